// The notification mails of the client file.
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/settings.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "comun/mail.h"
#include "kit/console.h"
#include "maestros/clientes.h"
#include "maestros/consultas.h"

namespace ventas::maestros {

namespace {

// Mail lines end in CR LF.
constexpr char kFin[] = "\r\n";

std::string credito(Decimal limite) {
  return format_picture(limite, "@E 999,999,999");
}

// The reported fields in mail order: label (padded to 11) and value.
std::vector<std::pair<const char*, std::string>> campos_reportados(const FichaCliente& f) {
  // Both mails build from this list, and the change mail pairs the before and after lists by
  // index, so entries must stay in the same order for any FichaCliente.
  return {{"Nombre     ", std::string(trim(f.nombre))},
          {"Dirección  ", std::string(trim(f.direccion))},
          {"Comuna     ", std::string(trim(f.comuna))},
          {"Ciudad     ", std::string(trim(f.ciudad))},
          {"Fono       ", std::string(trim(f.fono))},
          {"Fax        ", std::string(trim(f.fantasia))},
          {"Mail       ", std::string(trim(f.mail))},
          {"Giro       ", std::string(trim(f.giro))},
          {"Cuenta     ", f.cuenta.str()},
          {"Cond.Vta.  ", std::string(trim(f.condvta))},
          {"Lim.Cred.  ", credito(f.limite_credito)},
          {"Nivel Vta. ", f.nivel.str()},
          {"Vendedor   ", std::string(trim(f.vendedor))},
          {"Activo     ", f.activo}};
}

std::string datos_usuario() {
  return std::string("----- Datos usuario -----") + kFin + DATOSUSUARIO() + kFin;
}

// The recipients of the client notices; none when the settings name nobody.
std::string destinatarios() {
  // Reads the recipients from settings section "correo", key "avisos_clientes"; blank means
  // enviar_aviso sends nothing.
  return comun::ajustes().get("correo", "avisos_clientes");
}

}  // namespace

Aviso aviso_cliente_nuevo(const FichaCliente& ficha) {
  std::string cuerpo = std::string("Nuevo cliente:") + kFin + kFin;
  // The key fields appear only in the new-client mail; the change mail names the client in its
  // first line instead.
  cuerpo += "Rut        " + ficha.rut() + kFin;
  cuerpo += "Sucursal   " + std::string(trim(ficha.sucursal)) + kFin;
  for (const auto& [etiqueta, valor] : campos_reportados(ficha)) cuerpo += etiqueta + valor + kFin;
  cuerpo += std::string(kFin) + kFin + datos_usuario();
  return {"Nuevo cliente " + std::string(trim(ficha.nombre)), cuerpo};
}

Aviso aviso_cambio_cliente(const FichaCliente& antes, const FichaCliente& despues) {
  const auto viejos = campos_reportados(antes);
  const auto nuevos = campos_reportados(despues);
  std::string lineas;
  for (std::size_t i = 0; i < viejos.size(); ++i) {
    // Values are compared after trimming, so a change in blanks alone yields no line; a new city
    // gives "Ciudad     Anterior=> X  Nuevo=> Y".
    if (viejos[i].second == nuevos[i].second) continue;
    lineas += std::string(viejos[i].first) + "Anterior=> " + viejos[i].second + "  Nuevo=> " +
              nuevos[i].second + kFin;
  }
  const std::string nombre(trim(antes.nombre));
  // An empty body marks no changes; enviar_aviso skips it.
  if (lineas.empty()) return {"Cambio de datos cliente " + nombre, ""};
  return {"Cambio de datos cliente " + nombre,
          "Cliente: " + antes.rut() + " Suc:" + antes.sucursal + "  " + nombre + kFin + kFin +
              "----- Cambios -----" + kFin + lineas + kFin + datos_usuario()};
}

void enviar_aviso(const Aviso& aviso) {
  const std::string para = destinatarios();
  // Both checks come before the screen notice, so nothing is shown when no mail goes out.
  if (aviso.cuerpo.empty() || trim(para).empty()) return;
  // The notice is drawn and the screen refreshed before the send, so it shows while ENVIARMAIL
  // runs.
  kit::say(kit::MAXROW(), 84, " Procesando... ", "+gr/r");
  kit::console().refresh();
  comun::ENVIARMAIL("", "", "", "", para, aviso.asunto, aviso.cuerpo);
}

}  // namespace ventas::maestros
