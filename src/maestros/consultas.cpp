#include "maestros/consultas.h"

#include <string>
#include <vector>

#include "base/notify.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "db/sql.h"
#include "kit/console.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::maestros {

using comun::ajustado;
using comun::consulta;
using comun::logico;
using comun::tabla_maestra;
using comun::texto;
using comun::tramo;

namespace {

constexpr std::size_t kAnchoNombre = 50;

// The first row the statement finds; empty when none or when it failed.
db::Row primera_fila(const db::Sql& sql) {
  db::FetchedRows result = consulta(sql);
  return result.rows.empty() ? db::Row() : std::move(result.rows[0]);
}

bool existe(const db::Sql& sql, std::string_view ya_existe, std::string_view no_existe,
            bool warnIfExists, bool warnIfMissing) {
  const bool found = !primera_fila(sql).empty();
  if (found && warnIfExists) notify::console(std::string(ya_existe));
  if (!found && warnIfMissing) notify::console(std::string(no_existe));
  return found;
}

// The first column of the statement's row, as text; a missing row is reported when asked.
std::string primer_texto(const db::Sql& sql, bool warn, std::string_view missing) {
  db::Row row = primera_fila(sql);
  if (row.empty()) {
    if (warn) notify::console(std::string(missing));
    return {};
  }
  return texto(row[0]);
}

// The client key as stored: number (positions 1-8) and check character (10),
// then the branch, or the first branch when none is given. The table goes by
// the alias "cliente" wherever it lives.
db::Sql clave_cliente(std::string_view rut, std::string_view sucursal) {
  db::Sql where("cliente.numero_cl={} and cliente.digito_cl={}", tramo(rut, 0, 8),
                tramo(rut, 9, 1));
  if (trim(sucursal).empty()) return where + db::Sql(" order by cliente.sucur_cl limit 1");
  return where + db::Sql(" and cliente.sucur_cl={}", sucursal);
}

// A pick list of codes and what shows for each; the chosen code is typed into
// the calling field.
void elegir_codigo(const std::vector<std::string>& codigos, const std::vector<std::string>& textos,
                   std::string_view actual, kit::Rect caja, std::string_view colores) {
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
  return ajustado(primer_texto(db::Sql("select n_vendedor from vendedor where c_vendedor={}", code),
                               warn, "Vendedor no existe"),
                  kAnchoNombre);
}

bool EXISTE_VENDEDOR(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  return existe(db::Sql("select c_vendedor from vendedor where c_vendedor={}", code),
                "Vendedor ya existe", "Vendedor no existe", warnIfExists, warnIfMissing);
}

std::string NOMBRE_CONDVTA(std::string_view code, bool warn) {
  return ajustado(primer_texto(db::Sql("select c_descrip from condvtas where c_condvta={}", code),
                               warn, "Cond.Venta no existe"),
                  kAnchoNombre);
}

int DIAS_CONDVTA(std::string_view code, bool warn) {
  const std::string dias =
      primer_texto(db::Sql("select n_dias from condvtas where c_condvta={}", code), warn,
                   "Cond.Venta no existe");
  return dias.empty() ? 0 : std::stoi(dias);
}

bool EXISTE_CONDVTA(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  return existe(db::Sql("select c_condvta from condvtas where c_condvta={}", code),
                "Cond. de Venta ya existe", "Cond. de Venta no existe", warnIfExists,
                warnIfMissing);
}

DatosCliente DATOS_CLIENTE(std::string_view rut, std::string_view sucursal, bool warn) {
  db::Row row = primera_fila(
      db::Sql("select nombre_cl, giro_cl, direcc_cl, comuna_cl, ciudad_cl, fono_cl, fax_cl, "
              "email_cl, c_condvta, c_vendedor, cta_cont, n_nivel, lim_credit, direcc_despacho, "
              "comuna_despacho, ciudad_despacho from {} cliente where {}",
              tabla_maestra("cliente"), clave_cliente(rut, sucursal)));
  DatosCliente datos;
  if (row.empty()) {
    if (warn) notify::console("Cliente no existe");
    return datos;
  }
  for (std::size_t i = 0; i < datos.size(); ++i) datos[i] = texto(row[i]);
  return datos;
}

bool CUMPLECONDVTA(std::string_view rut, std::string_view sucursal, std::string_view condicion) {
  db::Row row = primera_fila(db::Sql(
      "select cliente.n_nivel as nivel_cliente, cliente.lim_credit, condvtas.n_nivel as "
      "nivel_condvta, condvtas.l_activo as condvta_activo from {} cliente inner join condvtas on "
      "condvtas.c_condvta={} where {}",
      tabla_maestra("cliente"), condicion, clave_cliente(rut, sucursal)));
  // A pair that is not found reads as an inactive condition.
  const bool activa = !row.empty() && logico(row[3]);
  const Decimal nivel_cliente = row.empty() ? Decimal() : row[0].as_decimal();
  const Decimal nivel_condicion = row.empty() ? Decimal() : row[2].as_decimal();
  // A client level of -1 means no limit, as it does for credit.
  const bool autorizada = nivel_cliente == -1 || nivel_condicion <= nivel_cliente;
  std::string mensaje = activa ? "" : "Cond.venta no activo ";
  if (!autorizada)
    mensaje += (mensaje.empty() ? "" : " - ") + std::string("Cond. venta no autorizada a cliente");
  return mensaje.empty() || kit::CONFIRMA(mensaje + "  << Desea continuar >>");
}

bool AYUDAVENDEDOR(std::string_view actual) {
  std::vector<std::string> codigos, nombres;
  for (const db::Row& row :
       consulta(db::Sql("select c_vendedor, n_vendedor from vendedor order by n_vendedor")).rows) {
    codigos.push_back(texto(row[0]));
    nombres.push_back(texto(row[1]));
  }
  elegir_codigo(codigos, nombres, actual, {5, 15, 25, 36}, "w/bg,+gr/n");
  return true;
}

bool AYUDACONDVTA(std::string_view actual) {
  std::vector<std::string> codigos, descripciones;
  for (const db::Row& row : consulta(db::Sql("select c_condvta, c_descrip, l_activo from condvtas "
                                             "where l_activo order by n_nivel"))
                                .rows) {
    codigos.push_back(texto(row[0]));
    descripciones.push_back(texto(row[1]));
  }
  elegir_codigo(codigos, descripciones, actual, {5, 48, 33, 73}, "w/bg,+gr/n,,,8/bg");
  return true;
}

std::string DATOSUSUARIO() {
  return "Usuario    => " + comun::sesion().cod_usuario + "\r\n" + "Nombre PC  => " +
         kit::GET_NOMBREPC() + "\r\n" + "IP Usuario => " + kit::IP_USER() + "\r\n" +
         "Login User => " + kit::LOGIN_USER() + "\r\n";
}

}  // namespace ventas::maestros
