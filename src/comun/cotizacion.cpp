#include "comun/cotizacion.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/picture.h"
#include "base/settings.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "kit/console.h"
#include "kit/windows.h"

namespace ventas::comun {

namespace {

constexpr long kConnectSeconds = 15;
constexpr long kRequestSeconds = 30;

struct Respuesta {
  long status = 0;
  std::string body;
};

// The service's address as the settings give it; the information box shows it too.
std::string service_address() {
  // No address: the request fails like an unreachable service.
  std::string address = ajustes().get("servicios", "indicadores");
  while (address.ends_with('/')) address.pop_back();
  return address;
}

std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::string*>(body)->append(data, size * count);
  return size * count;
}

// One GET, synchronously; nullopt when no answer came (no network, unknown host).
std::optional<Respuesta> http_get(const std::string& url) {
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
      curl_slist_append(nullptr, "Content-Type: application/json"), curl_slist_free_all);
  if (!curl || !headers) return std::nullopt;
  Respuesta answer;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, keep_body);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kRequestSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  if (curl_easy_perform(c) != CURLE_OK) return std::nullopt;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

// "serie"[0]."valor" of the answer; nullopt when the answer has no such number.
std::optional<Decimal> rate_in(const std::string& body) {
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  if (!answer.is_object()) return std::nullopt;
  auto serie = answer.find("serie");
  if (serie == answer.end() || !serie->is_array() || serie->empty()) return std::nullopt;
  const nlohmann::json& first = serie->front();
  if (!first.is_object()) return std::nullopt;
  auto valor = first.find("valor");
  if (valor == first.end() || !valor->is_number()) return std::nullopt;
  // The shortest text of the number is what the service wrote: no binary noise.
  return Decimal::parse(valor->dump());
}

std::string dashed(Date fecha) {
  std::string text = fecha.dmy();
  std::replace(text.begin(), text.end(), '/', '-');
  return text;
}

void show_rate(const std::string& address, Date fecha, Decimal rate) {
  kit::MSGINFO2("Cotización Dólar Observado\r\nFuente: " + address + "\r\nFecha: " + fecha.dmy() +
                "\r\nValor: " + std::string(trim(format_picture(rate, "@E 999,999,999.99"))));
}

// The service's rate, shown to the user; 0 (after saying why) when there is none.
Decimal rate_from_service(Date fecha) {
  const std::string address = service_address();
  std::optional<Respuesta> answer = http_get(address + "/api/dolar/" + dashed(fecha));
  if (!answer) {
    kit::MSGSTOP("Error de apertura de link");
    return {};
  }
  if (answer->status != 200) {
    kit::MSGINFO2("Error de acceso a API");
    return {};
  }
  std::optional<Decimal> rate = rate_in(answer->body);
  if (!rate) {
    kit::MSGSTOP("ERROR EXTERNO AL BUSCAR COTIZACION DE DOLAR");
    return {};
  }
  show_rate(address, fecha, *rate);
  return *rate;
}

Decimal rate_from_user() {
  std::string typed = kit::InputBox("Dolar", "Cotización", ultima_cotizacion_texto());
  std::replace(typed.begin(), typed.end(), ',', '.');
  return VAL(typed);
}

Date today() {
  return kit::session_clock().today();
}

}  // namespace

Decimal COTIZADOLAR(Date fecha) {
  if (fecha.empty()) fecha = today();
  Decimal rate = rate_from_service(fecha);
  if (rate.is_zero()) rate = rate_from_user();
  return rate;
}

}  // namespace ventas::comun
