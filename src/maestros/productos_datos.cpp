#include "maestros/productos_datos.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/session.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::logico;
using comun::tabla_maestra;
using comun::texto;
using detail::con_ceros;

namespace {

constexpr unsigned kClaveDuplicada = 1062;
// A writer that does not take the counter (an import, another program) may
// still take the number we chose; the key refuses ours and the whole save is
// tried again with the next number.
constexpr int kIntentosCodigo = 5;

// A save that wrote nothing, with the message the form shows as it is.
db::Error fallo(std::string mensaje, unsigned numero = 0) {
  return db::Error{numero, std::move(mensaje)};
}

db::Sql campos_prodvtas(const FichaProducto& f) {
  return db::Sql(
      "desc_prod={}, unid_med={}, cuenta={}, moneda={}, cod_impuesto_esp={}, costo_cst={}, "
      "prec_vta={}, stock_min={}, stock_max={}, tipo_articulo={}, l_activo={}, l_ctrl_stk={}, "
      "ignorar_impuesto_vta={}, ignorar_impuesto_cpa={}",
      f.descripcion, f.unidad, f.cuenta, f.moneda, f.impuesto, f.costo, f.precio, f.stock_min,
      f.stock_max, f.tipo, f.activo, f.ctrl_stk, f.ignorar_impuesto_vta, f.ignorar_impuesto_cpa);
}

// The purchase price is kept as the text of the number.
db::Sql campos_prodcmp(const FichaProducto& f) {
  return db::Sql(
      "desc_prod={}, unid_med={}, cuenta={}, moneda={}, cod_impuesto_esp={}, prec_comp={}, "
      "tipo_articulo={}, l_activo={}, l_ctrl_stk={}, ignorar_impuesto_vta={}, "
      "ignorar_impuesto_cpa={}",
      f.descripcion, f.unidad, f.cuenta, f.moneda, f.impuesto, f.costo.str(), f.tipo, f.activo,
      f.ctrl_stk, f.ignorar_impuesto_vta, f.ignorar_impuesto_cpa);
}

// The sequence counter of every prefix lives beside prodvtas, so companies
// that share their products also share the counter.
db::QualifiedName tabla_secuencia() {
  const std::string productos = tabla_maestra("prodvtas").text;
  const std::size_t punto = productos.rfind('.');
  const std::string base = punto == std::string::npos ? "" : productos.substr(0, punto + 1);
  return db::QualifiedName(base + "prodvtas_secuencia");
}

// The counter row must exist before a save locks it. Created on its own, so
// stations that meet a new prefix at once never deadlock on creating it.
db::Result<bool> asegurar_secuencia(db::Server& server, std::string_view prefijo) {
  const db::QueryResult result =
      server.Query(db::Sql("insert into {} (prefijo, ultimo) values ({}, 0) on duplicate key "
                           "update prefijo=prefijo",
                           tabla_secuencia(), prefijo));
  if (result.NetErr()) return fallo("Error: " + result.Error());
  return true;
}

// What a save attempt ended in, beyond what the transaction keeps.
struct Intento {
  std::string mensaje;  // why it stopped, when not a failed statement
  bool codigo_tomado = false;
};

// The highest sequence under the prefix, from the counter (locked until the
// transaction ends) and from the products themselves; -1 when a query failed.
long mayor_secuencia(db::Transaction& t, std::string_view prefijo) {
  db::QueryResult contador = t.query(
      db::Sql("select ultimo from {} where prefijo={} for update", tabla_secuencia(), prefijo));
  if (contador.NetErr() || contador.LastRec() != 1) return -1;
  // Read after the lock is held, so every save that took it before has committed.
  db::QueryResult productos =
      t.query(db::Sql("SELECT RIGHT(codi_prod,03)+0 AS maximo FROM {} WHERE "
                      "LEFT(codi_prod,06)={} ORDER BY codi_prod DESC LIMIT 1",
                      tabla_maestra("prodvtas"), prefijo));
  if (productos.NetErr()) return -1;
  const long maximo = productos.LastRec() == 0 ? 0 : productos.FieldGet(1).as_decimal().to_int();
  return std::max<long>(contador.FieldGet(1).as_decimal().to_int(), maximo);
}

db::Outcome agregar_en(db::Transaction& t, std::string_view prefijo, const FichaProducto& ficha,
                       std::string& code, Intento& intento) {
  const long mayor = mayor_secuencia(t, prefijo);
  if (mayor < 0) return db::Outcome::Rollback;
  if (mayor >= kMaxSecuencia) {
    intento.mensaje = "No quedan códigos libres en esta clasificación (máximo 999 productos)";
    return db::Outcome::Rollback;
  }
  code = std::string(prefijo) + con_ceros(mayor + 1, 3);
  if (!t.execute(db::Sql("insert into {} set codi_prod={}, codi_form='', ",
                         tabla_maestra("prodvtas"), code) +
                 campos_prodvtas(ficha))) {
    intento.codigo_tomado = t.error_number() == kClaveDuplicada;
    return db::Outcome::Rollback;
  }
  const bool grabado =
      t.execute(db::Sql("insert into {} set codi_prod={}, ", tabla_maestra("prodcmp"), code) +
                campos_prodcmp(ficha)) &&
      t.execute(db::Sql("update {} set ultimo={} where prefijo={}", tabla_secuencia(), mayor + 1,
                        prefijo));
  return grabado ? db::Outcome::Commit : db::Outcome::Rollback;
}

// A new code under the prefix with both rows.
db::Result<std::string> agregar_producto(db::Server& server, std::string_view prefijo,
                                         const FichaProducto& ficha) {
  db::Result<bool> secuencia = asegurar_secuencia(server, prefijo);
  if (!secuencia) return secuencia.error();
  for (int vez = 0; vez < kIntentosCodigo; ++vez) {
    std::string code;
    Intento intento;
    db::TransactionFailure failure;
    if (db::run_transaction(
            server,
            [&](db::Transaction& t) {
              intento = {};
              return agregar_en(t, prefijo, ficha, code, intento);
            },
            &failure)) {
      return code;
    }
    if (intento.codigo_tomado) continue;
    if (!intento.mensaje.empty()) return fallo(intento.mensaje);
    return fallo("Error: " + failure.error, failure.error_number);
  }
  return fallo("No fue posible asignar un código nuevo, intente nuevamente");
}

// Every formula row of the product and its purchase mirror, both or neither.
db::Result<std::string> modificar_producto(db::Server& server, std::string_view code,
                                           const FichaProducto& ficha) {
  db::TransactionFailure failure;
  const bool grabado = db::run_transaction(
      server,
      [&](db::Transaction& t) {
        const db::Sql donde(" where codi_prod={}", code);
        return t.execute(db::Sql("update {} set ", tabla_maestra("prodvtas")) +
                         campos_prodvtas(ficha) + donde) &&
                       t.execute(db::Sql("update {} set ", tabla_maestra("prodcmp")) +
                                 campos_prodcmp(ficha) + donde)
                   ? db::Outcome::Commit
                   : db::Outcome::Rollback;
      },
      &failure);
  if (!grabado) return fallo("Error: " + failure.error, failure.error_number);
  return std::string(code);
}

}  // namespace

std::string detail::con_ceros(long numero, std::size_t ancho) {
  std::string text = std::to_string(numero);
  return std::string(ancho > text.size() ? ancho - text.size() : 0, '0') + text;
}

std::string prefijo_clasificacion(int nFam, int nSub, int nSubSub) {
  for (int numero : {nFam, nSub, nSubSub}) {
    if (numero < 1 || numero > kMaxNivel) {
      notify::info("Clasificación no válida: cada nivel va de 1 a 99");
      return {};
    }
  }
  return con_ceros(nFam, 2) + con_ceros(nSub, 2) + con_ceros(nSubSub, 2);
}

std::vector<std::string> impuestos_especiales() {
  std::vector<std::string> nombres = {"Sin impuesto"};
  const db::FetchedRows rows = comun::consulta(
      db::Sql("select nombre_tab from tablas where tipo_tabla='Z' order by codi_tabla"));
  for (const db::Row& row : rows.rows) nombres.push_back(db::rtrim(texto(row[0])));
  return nombres;
}

std::optional<FichaProducto> leer_producto(std::string_view code) {
  const db::FetchedRows rows = comun::consulta(db::Sql(
      "select codi_prod, desc_prod, unid_med, moneda, cuenta, stock_min, stock_max, costo_cst, "
      "prec_vta, l_activo, l_ctrl_stk, cod_impuesto_esp, tipo_articulo, ignorar_impuesto_vta, "
      "ignorar_impuesto_cpa from {} where codi_prod={}",
      tabla_maestra("prodvtas"), code));
  if (rows.rows.empty()) return std::nullopt;
  const db::Row& r = rows.rows[0];
  FichaProducto f;
  f.descripcion = db::rtrim(texto(r[1]));
  f.unidad = db::rtrim(texto(r[2]));
  f.cuenta = static_cast<int>(r[4].as_decimal().to_int());
  f.stock_min = r[5].as_decimal();
  f.stock_max = r[6].as_decimal();
  f.costo = r[7].as_decimal();
  f.precio = r[8].as_decimal();
  f.activo = logico(r[9]);
  f.ctrl_stk = logico(r[10]);
  f.impuesto = static_cast<int>(r[11].as_decimal().to_int());
  f.tipo = db::rtrim(texto(r[12]));
  f.ignorar_impuesto_vta = logico(r[13]);
  f.ignorar_impuesto_cpa = logico(r[14]);
  return f;
}

db::Result<std::string> guardar_producto(db::Server& server, bool nuevo, std::string_view codigo,
                                         std::string_view prefijo, const FichaProducto& ficha) {
  return nuevo ? agregar_producto(server, prefijo, ficha)
               : modificar_producto(server, codigo, ficha);
}

bool texto_producto_guardable(const FichaProducto& ficha) {
  return db::texto_permitido(ficha.descripcion) && db::texto_permitido(ficha.unidad);
}

// The form's save: the checks that show their own message, then the save, whose
// failure is shown here.
bool GRABARPRODUCTO(db::Server& server, bool lAdd, std::string& cCode, int nFam, int nSub,
                    int nSubSub, const FichaProducto& ficha) {
  if (!texto_producto_guardable(ficha)) return false;
  const std::string prefijo = lAdd ? prefijo_clasificacion(nFam, nSub, nSubSub) : std::string();
  if (lAdd && prefijo.empty()) return false;
  db::Result<std::string> grabado = guardar_producto(server, lAdd, cCode, prefijo, ficha);
  if (!grabado) {
    if (lAdd) cCode.clear();
    notify::info(grabado.error().text);
    return false;
  }
  cCode = *grabado;
  return true;
}
bool GRABARPRODUCTO(bool lAdd, std::string& cCode, int nFam, int nSub, int nSubSub,
                    const FichaProducto& ficha) {
  db::Server* server = db::oServer().get();
  if (!server) {
    notify::info("Error: " + std::string(db::kNoConnection));
    return false;
  }
  return GRABARPRODUCTO(*server, lAdd, cCode, nFam, nSub, nSubSub, ficha);
}

}  // namespace ventas::maestros
