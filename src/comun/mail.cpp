#include "comun/mail.h"

#include <curl/curl.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "kit/windows.h"

namespace ventas::comun {

namespace {

constexpr long kConnectSeconds = 30;
// A large attachment on a slow line still gets through; a dead server does not hang the screen.
constexpr long kSendSeconds = 300;
// Encoded words stay within 75 characters: 45 bytes are 60 in base64, plus "=?UTF-8?B??=".
constexpr std::size_t kEncodedWordBytes = 45;

using CurlPtr = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using MimePtr = std::unique_ptr<curl_mime, decltype(&curl_mime_free)>;
using ListPtr = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Everything of one message once the defaults are filled in.
struct Mensaje {
  std::string nombre_remitente;
  std::string remitente;
  std::string clave;
  std::vector<std::string> para;
  std::string copia_oculta;  // empty: no blind copy
  std::string asunto;
  std::string cuerpo;
  bool html = false;
  std::string adjunto;
};

// Why a message did not go, in the terms of the failure box.
struct Fallo {
  long codigo = 0;     // the transport's error code
  long respuesta = 0;  // the server's last reply code
  long codigo_os = 0;  // the operating system's error number
  std::string subsistema;
  std::string descripcion;
};

Fallo fallo_local(std::string descripcion) {
  return {.subsistema = "ENVIARMAIL", .descripcion = std::move(descripcion)};
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

// An address as it may stand in an envelope and inside "<...>": one word with
// an "@", no blanks, controls or angle brackets that could end the field early.
bool is_plain_address(std::string_view address) {
  if (address.empty() || address.find('@') == std::string_view::npos) return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>') return false;
  return true;
}

// Non-ASCII header text as RFC 2047 encoded words, folded between words and
// never splitting a UTF-8 character.
std::string encoded_words(std::string_view utf8) {
  std::string out;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = std::min(start + kEncodedWordBytes, utf8.size());
    while (end < utf8.size() && end > start + 1 && (utf8[end] & 0xC0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + base64_encode(utf8.substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

std::string header_text(std::string_view text) {
  return is_ascii(text) ? std::string(text) : encoded_words(text);
}

// A display name as a phrase: plain words as they are, ASCII with specials quoted.
std::string display_name(std::string_view name) {
  if (!is_ascii(name)) return encoded_words(name);
  if (name.find_first_of("()<>[]:;@\\,.\"") == std::string_view::npos) return std::string(name);
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

// Line breaks as CR LF, so the quoted-printable body keeps its lines.
std::string crlf_lines(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// RFC 5322 date of the moment of sending, in UTC (English names whatever the locale).
std::string date_header() {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "Date: %s, %02d %s %04d %02d:%02d:%02d +0000",
                kDays[utc.tm_wday], utc.tm_mday, kMonths[utc.tm_mon], utc.tm_year + 1900,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

void append(ListPtr& list, const std::string& line) {
  curl_slist* head = curl_slist_append(list.get(), line.c_str());
  if (head && !list) list.reset(head);
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : std::string(separator)) + item;
  return out;
}

// Control characters as "?", so a refused address shows on one line of the box.
std::string printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ') c = '?';
  return text;
}

// Header fields that would let a subject, name or address add fields of their
// own are refused, not cleaned: a silently changed mail is worse than none.
std::optional<Fallo> refused_fields(const Mensaje& m) {
  if (has_line_break(m.asunto) || has_line_break(m.nombre_remitente))
    return fallo_local("El asunto o el nombre del remitente contiene saltos de línea");
  if (m.para.empty()) return fallo_local("El mensaje no tiene destinatarios");
  std::vector<std::string> addresses = m.para;
  addresses.push_back(m.remitente);
  if (!m.copia_oculta.empty()) addresses.push_back(m.copia_oculta);
  for (const std::string& address : addresses)
    if (!is_plain_address(address))
      return fallo_local("Dirección de correo no válida: \"" + printable(address) + "\"");
  if (!m.adjunto.empty() && !std::filesystem::is_regular_file(m.adjunto))
    return fallo_local("No se encuentra el archivo adjunto " + m.adjunto);
  return std::nullopt;
}

void add_text_part(curl_mime* mime, const std::string& text, const char* type) {
  curl_mimepart* part = curl_mime_addpart(mime);
  curl_mime_data(part, text.data(), text.size());
  curl_mime_type(part, type);
  curl_mime_encoder(part, "quoted-printable");
}

// multipart/mixed holding the text (or the plain and HTML alternatives of the
// same text) and the attachment in base64.
MimePtr message_body(CURL* curl, const Mensaje& m) {
  MimePtr mime(curl_mime_init(curl), curl_mime_free);
  const std::string body = crlf_lines(m.cuerpo);
  if (m.html) {
    curl_mime* alternatives = curl_mime_init(curl);
    add_text_part(alternatives, body, "text/plain; charset=UTF-8");
    add_text_part(alternatives, body, "text/html; charset=UTF-8");
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_subparts(part, alternatives);
    curl_mime_type(part, "multipart/alternative");
  } else {
    add_text_part(mime.get(), body, "text/plain; charset=UTF-8");
  }
  if (!m.adjunto.empty()) {
    curl_mimepart* part = curl_mime_addpart(mime.get());
    curl_mime_filedata(part, m.adjunto.c_str());
    curl_mime_encoder(part, "base64");
  }
  return mime;
}

ListPtr message_headers(const Mensaje& m) {
  ListPtr headers(nullptr, curl_slist_free_all);
  append(headers, date_header());
  append(headers, "From: " + display_name(m.nombre_remitente) + "<" + m.remitente + ">");
  append(headers, "To: " + joined(m.para, ", "));
  append(headers, "Subject: " + header_text(m.asunto));
  return headers;
}

ListPtr envelope_recipients(const Mensaje& m) {
  ListPtr recipients(nullptr, curl_slist_free_all);
  for (const std::string& address : m.para) append(recipients, "<" + address + ">");
  if (!m.copia_oculta.empty()) append(recipients, "<" + m.copia_oculta + ">");
  return recipients;
}

std::string server_url(const CuentaCorreo& cuenta) {
  return "smtps://" + cuenta.servidor + ":" + std::to_string(cuenta.puerto);
}

Fallo transport_failure(CURL* curl, CURLcode code, const char* detail, const std::string& url) {
  long reply = 0;
  long os_error = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
  curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &os_error);
  std::string description = curl_easy_strerror(code);
  if (*detail) description += std::string(" (") + detail + ")";
  return {static_cast<long>(code), reply, os_error, url, description};
}

// Implicit TLS from the first byte; the certificate and the host name are always verified.
void set_server(CURL* c, const CuentaCorreo& cuenta, const std::string& url, char* detail) {
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  if (!cuenta.ca_archivo.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, cuenta.ca_archivo.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kSendSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
}

std::optional<Fallo> submit(const CuentaCorreo& cuenta, const Mensaje& m) {
  CurlPtr curl(curl_easy_init(), curl_easy_cleanup);
  const std::string url = server_url(cuenta);
  if (!curl) return Fallo{.subsistema = url, .descripcion = "No se pudo iniciar libcurl"};
  char detail[CURL_ERROR_SIZE] = "";
  MimePtr body = message_body(curl.get(), m);
  ListPtr headers = message_headers(m);
  ListPtr recipients = envelope_recipients(m);
  const std::string from = "<" + m.remitente + ">";
  CURL* c = curl.get();
  set_server(c, cuenta, url, detail);
  curl_easy_setopt(c, CURLOPT_USERNAME, m.remitente.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, m.clave.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_MIMEPOST, body.get());
  CURLcode code = curl_easy_perform(c);
  if (code != CURLE_OK) return transport_failure(c, code, detail, url);
  return std::nullopt;
}

std::string failure_text(const std::string& remitente, const Fallo& f) {
  return "No se pudo enviar eMail\r\nDesde: " + remitente +
         "\r\nError: " + std::to_string(f.codigo) + "\r\nSubC: " + std::to_string(f.respuesta) +
         "\r\nOSCode: " + std::to_string(f.codigo_os) + "\r\nSubSystem: " + f.subsistema +
         "\r\nMensaje: " + f.descripcion;
}

// The progress window for the length of the send, when asked for.
class Progreso {
 public:
  explicit Progreso(bool show) : shown_(show) {
    if (shown_) kit::OPENWINPROCESO("Sistema", "Enviando mensaje...");
  }
  ~Progreso() {
    if (shown_) kit::CLOSEWINPROCESO();
  }
  Progreso(const Progreso&) = delete;
  Progreso& operator=(const Progreso&) = delete;

 private:
  bool shown_;
};

std::optional<Fallo> send(const CuentaCorreo& cuenta, const Mensaje& m) {
  if (std::optional<Fallo> refused = refused_fields(m)) return refused;
  return submit(cuenta, m);
}

}  // namespace

CuentaCorreo CuentaCorreo::from(const Settings& settings) {
  return {settings.get("correo", "servidor"), settings.get_int("correo", "puerto", 465),
          settings.get("correo", "cuenta"), settings.get("correo", "clave"),
          settings.get("correo", "ca_archivo")};
}

std::vector<std::string> direcciones(const Destinatarios& recipients) {
  std::vector<std::string> out;
  auto add = [&out](std::string_view address) {
    address = trim(address);
    // "Name <address>" in a text: only the address goes. A piece with a line
    // break stays whole, so the check of the addresses refuses it.
    std::size_t open = address.rfind('<');
    if (open != std::string_view::npos && address.ends_with('>') && !has_line_break(address))
      address = trim(address.substr(open + 1, address.size() - open - 2));
    if (!address.empty()) out.emplace_back(address);
  };
  if (const auto* text = std::get_if<std::string>(&recipients)) {
    std::string_view rest = *text;
    for (std::size_t cut; (cut = rest.find(';')) != std::string_view::npos;
         rest.remove_prefix(cut + 1))
      add(rest.substr(0, cut));
    add(rest);
  } else {
    for (const Destinatario& d : std::get<std::vector<Destinatario>>(recipients)) add(d.direccion);
  }
  return out;
}

std::string texto_destinatarios(const Destinatarios& recipients) {
  if (const auto* text = std::get_if<std::string>(&recipients)) return *text;
  std::string out;
  for (const Destinatario& d : std::get<std::vector<Destinatario>>(recipients))
    out += d.direccion + "; ";
  return out;
}

bool ENVIARMAIL(std::string senderName, std::string senderAddress, std::string senderPassword,
                std::string_view /*recipientNames*/, const Destinatarios& recipients,
                std::string_view subject, std::string_view body, bool showError, bool html,
                const std::string& attachment, bool ignoreSwitch, bool showProgress) {
  std::optional<Fallo> fallo;
  CuentaCorreo cuenta;
  try {
    cuenta = CuentaCorreo::from(ajustes());
  } catch (const SettingsError& e) {
    fallo = fallo_local(e.what());
  }
  if (senderName.empty()) senderName = "Sistemas " + sesion().empresa;
  if (senderAddress.empty()) senderAddress = cuenta.cuenta;
  if (senderPassword.empty()) senderPassword = cuenta.clave;
  std::string copia_oculta = ENVIARMAILLOG() ? GETMAILLOG() : std::string();
  if (!ignoreSwitch && DESACTIVARENVIOS()) {
    kit::MSGINFO2("Envío de mensajes desactivado", "Sistema", 1);
    return false;
  }
  Mensaje m{std::move(senderName),
            senderAddress,
            std::move(senderPassword),
            direcciones(recipients),
            std::move(copia_oculta),
            std::string(subject),
            std::string(body),
            html,
            attachment};
  {
    Progreso progreso(showProgress);
    if (!fallo) fallo = send(cuenta, m);
  }
  if (fallo && showError) kit::MSGSTOP(failure_text(senderAddress, *fallo));
  return !fallo;
}

}  // namespace ventas::comun
