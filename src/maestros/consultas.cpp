// The look-ups as the screens use them: a failed query reads as "not found",
// and the warnings asked for go to the console. The rows come from
// consultas_datos.cpp.
#include "maestros/consultas.h"

#include <optional>
#include <string>
#include <vector>

#include "base/notify.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "kit/console.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "maestros/consultas_datos.h"

namespace ventas::maestros {

using comun::ajustado;

namespace {

constexpr std::size_t kAnchoNombre = 50;

// The row found, or nothing when it is missing or its query failed.
template <class T>
std::optional<T> hallado(db::Result<std::optional<T>> fila) {
  return fila ? std::move(*fila) : std::nullopt;
}

template <class T>
bool avisar_si_falta(const std::optional<T>& fila, bool warn, std::string_view missing) {
  if (!fila && warn) notify::console(std::string(missing));
  return fila.has_value();
}

bool existe(bool found, std::string_view ya_existe, std::string_view no_existe, bool warnIfExists,
            bool warnIfMissing) {
  if (found && warnIfExists) notify::console(std::string(ya_existe));
  if (!found && warnIfMissing) notify::console(std::string(no_existe));
  return found;
}

// A pick list of the options' texts; the chosen code is typed into the calling
// field. A list that cannot be read offers no codes.
void elegir_codigo(const db::Result<std::vector<Opcion>>& opciones, std::string_view actual,
                   kit::Rect caja, std::string_view colores) {
  std::vector<std::string> codigos, textos;
  for (const Opcion& o : opciones ? *opciones : std::vector<Opcion>()) {
    codigos.push_back(o.codigo);
    textos.push_back(o.texto);
  }
  kit::ScreenGuard keep;
  kit::BOX(caja.top, caja.left, caja.bottom, caja.right, colores);
  kit::set_colour(colores);
  int inicial = 1;
  for (std::size_t i = 0; i < codigos.size(); ++i)
    if (trim(codigos[i]) == trim(actual)) inicial = static_cast<int>(i) + 1;
  const kit::Rect lista{caja.top + 1, caja.left + 1, caja.bottom - 1, caja.right - 1};
  const int elegido = kit::choose_from_list(lista, textos, {}, inicial);
  if (elegido <= 0) return;
  kit::console().push_text(codigos[elegido - 1]);
  kit::console().push_key(kit::Key::Enter);
}

}  // namespace

std::string NOMBRE_VENDEDOR(std::string_view code, bool warn) {
  const std::optional<std::string> nombre = hallado(buscar_vendedor(code));
  avisar_si_falta(nombre, warn, "Vendedor no existe");
  return ajustado(nombre.value_or(""), kAnchoNombre);
}

bool EXISTE_VENDEDOR(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  return existe(hallado(buscar_vendedor(code)).has_value(), "Vendedor ya existe",
                "Vendedor no existe", warnIfExists, warnIfMissing);
}

std::string NOMBRE_CONDVTA(std::string_view code, bool warn) {
  const std::optional<CondicionVenta> condicion = hallado(buscar_condvta(code));
  avisar_si_falta(condicion, warn, "Cond.Venta no existe");
  return ajustado(condicion ? condicion->descripcion : "", kAnchoNombre);
}

int DIAS_CONDVTA(std::string_view code, bool warn) {
  const std::optional<CondicionVenta> condicion = hallado(buscar_condvta(code));
  avisar_si_falta(condicion, warn, "Cond.Venta no existe");
  return condicion ? static_cast<int>(condicion->dias.to_int()) : 0;
}

bool EXISTE_CONDVTA(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  return existe(hallado(buscar_condvta(code)).has_value(), "Cond. de Venta ya existe",
                "Cond. de Venta no existe", warnIfExists, warnIfMissing);
}

DatosCliente DATOS_CLIENTE(std::string_view rut, std::string_view sucursal, bool warn) {
  const std::optional<DatosCliente> datos = hallado(buscar_datos_cliente(rut, sucursal));
  if (!avisar_si_falta(datos, warn, "Cliente no existe")) return DatosCliente();
  return *datos;
}

bool CUMPLECONDVTA(std::string_view rut, std::string_view sucursal, std::string_view condicion) {
  // A pair that is not found reads as an inactive condition.
  const CondicionDelCliente par =
      hallado(buscar_condicion_cliente(rut, sucursal, condicion)).value_or(CondicionDelCliente());
  // A client level of -1 means no limit, as it does for credit.
  const bool autorizada = par.nivel_cliente == -1 || par.nivel_condicion <= par.nivel_cliente;
  std::string mensaje = par.activa ? "" : "Cond.venta no activo ";
  if (!autorizada)
    mensaje += (mensaje.empty() ? "" : " - ") + std::string("Cond. venta no autorizada a cliente");
  return mensaje.empty() || kit::CONFIRMA(mensaje + "  << Desea continuar >>");
}

bool AYUDAVENDEDOR(std::string_view actual) {
  elegir_codigo(vendedores(), actual, {5, 15, 25, 36}, "w/bg,+gr/n");
  return true;
}

bool AYUDACONDVTA(std::string_view actual) {
  elegir_codigo(condiciones_activas(), actual, {5, 48, 33, 73}, "w/bg,+gr/n,,,8/bg");
  return true;
}

std::string DATOSUSUARIO() {
  return "Usuario    => " + comun::sesion().cod_usuario + "\r\n" + "Nombre PC  => " +
         kit::GET_NOMBREPC() + "\r\n" + "IP Usuario => " + kit::IP_USER() + "\r\n" +
         "Login User => " + kit::LOGIN_USER() + "\r\n";
}

}  // namespace ventas::maestros
