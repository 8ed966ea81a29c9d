/*
 * Reads and saves products in prodvtas and its purchase mirror prodcmp, and saves stock
 * adjustments, each write inside a database transaction. A FichaProducto becomes one
 * RegistroProducto that both table maps turn into assignments, and read rows come back through
 * ficha_de. A new code takes the next number under a six-digit prefix from a counter row in
 * prodvtas_secuencia. That row is created outside the transaction, then locked with select for
 * update so that concurrent saves queue on it. A duplicate key still met on insert retries the
 * whole transaction. GRABARPRODUCTO checks texts and prefix, shows failures and returns the code
 * in cCode.
 */
#include "maestros/productos_datos.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "comun/stock.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "maestros/internal/producto_registro.h"
#include "maestros/internal/productos.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::tabla_maestra;
using detail::con_ceros;
using detail::RegistroProducto;
using detail::tabla_prodcmp;
using detail::tabla_prodvtas;

namespace {

// Error number of a failed prodvtas insert that counts as a taken code and starts another attempt.
constexpr unsigned kClaveDuplicada = 1062;
// A writer that does not take the counter (an import, another program) may
// still take the number we chose; the key refuses ours and the whole save is
// tried again with the next number.
constexpr int kIntentosCodigo = 5;

// A save that wrote nothing, with the message the form shows as it is.
db::Error fallo(std::string mensaje, unsigned numero = 0) {
  // numero stays 0 when the failure is not a database error.
  return db::Error{numero, std::move(mensaje)};
}

// The two rows of the form's product, its codes as numbers.
RegistroProducto registro_de(const FichaProducto& f) {
  // The form's cost serves twice: as costo for prodvtas and, as text, as precio_compra for
  // prodcmp.
  RegistroProducto r;
  r.descripcion = f.descripcion;
  r.unidad = f.unidad;
  r.tipo = f.tipo;
  r.cuenta = f.cuenta;
  r.moneda = f.moneda;
  r.impuesto = f.impuesto;
  r.costo = f.costo;
  r.precio = f.precio;
  r.stock_min = f.stock_min;
  r.stock_max = f.stock_max;
  r.precio_compra = f.costo.str();
  r.activo = f.activo;
  r.ctrl_stk = f.ctrl_stk;
  r.ignorar_impuesto_vta = f.ignorar_impuesto_vta;
  r.ignorar_impuesto_cpa = f.ignorar_impuesto_cpa;
  return r;
}

// Texts lose their trailing padding and numeric codes are narrowed to int; precio_compra is not
// read back, so the form's cost comes from prodvtas.
FichaProducto ficha_de(const RegistroProducto& r) {
  FichaProducto f;
  f.descripcion = db::rtrim(r.descripcion);
  f.unidad = db::rtrim(r.unidad);
  f.tipo = db::rtrim(r.tipo);
  f.cuenta = static_cast<int>(r.cuenta.to_int());
  f.moneda = static_cast<int>(r.moneda.to_int());
  f.impuesto = static_cast<int>(r.impuesto.to_int());
  f.costo = r.costo;
  f.precio = r.precio;
  f.stock_min = r.stock_min;
  f.stock_max = r.stock_max;
  f.activo = r.activo;
  f.ctrl_stk = r.ctrl_stk;
  f.ignorar_impuesto_vta = r.ignorar_impuesto_vta;
  f.ignorar_impuesto_cpa = r.ignorar_impuesto_cpa;
  return f;
}

// The sequence counter of every prefix lives beside prodvtas, so companies
// that share their products also share the counter.
db::QualifiedName tabla_secuencia() {
  // Keeps everything up to and including the last dot: x.prodvtas gives x.prodvtas_secuencia, and
  // a bare prodvtas gives prodvtas_secuencia.
  const std::string productos = tabla_maestra("prodvtas").text;
  const std::size_t punto = productos.rfind('.');
  const std::string base = punto == std::string::npos ? "" : productos.substr(0, punto + 1);
  return db::QualifiedName(base + "prodvtas_secuencia");
}

// The counter row must exist before a save locks it. Created on its own, so
// stations that meet a new prefix at once never deadlock on creating it.
db::Result<bool> asegurar_secuencia(db::Server& server, std::string_view prefijo) {
  // The on-duplicate clause makes an existing row a no-op, so the call succeeds whether or not the
  // prefix was seen before; new rows start at ultimo 0.
  db::Result<db::RowSet> result =
      db::query(server, db::Sql("insert into {} (prefijo, ultimo) values ({}, 0) on duplicate key "
                                "update prefijo=prefijo",
                                tabla_secuencia(), prefijo));
  if (!result) return fallo("Error: " + result.error().text, result.error().number);
  return true;
}

// What a save attempt ended in, beyond what the transaction keeps.
struct Intento {
  // Set for a refusal such as a full prefix; statement errors stay in the transaction failure
  // instead.
  std::string mensaje;  // why it stopped, when not a failed statement
  bool codigo_tomado = false;
};

// The highest sequence under the prefix, from the counter (locked until the
// transaction ends) and from the products themselves; -1 when a query failed.
long mayor_secuencia(db::Transaction& t, std::string_view prefijo) {
  // for update holds the row until commit or rollback, so a second station waits here until the
  // first has written its product.
  db::Result<db::RowSet> contador = db::query(
      t, db::Sql("select ultimo from {} where prefijo={} for update", tabla_secuencia(), prefijo));
  // Exactly one counter row is required, which is why asegurar_secuencia runs before the
  // transaction.
  if (!contador || contador->rows.size() != 1) return -1;
  db::Result<db::Value> ultimo = contador->value(0, "ultimo");
  // Read after the lock is held, so every save that took it before has committed.
  db::Result<db::Value> maximo =
      db::first_value(db::query(t, db::Sql("SELECT RIGHT(codi_prod,03)+0 AS maximo FROM {} WHERE "
                                           "codi_prod LIKE {} ORDER BY codi_prod DESC LIMIT 1",
                                           tabla_maestra("prodvtas"), db::like_prefix(prefijo))),
                      "maximo");
  if (!ultimo || !maximo) return -1;
  // The larger of the two keeps numbering ahead of codes written without the counter: with the
  // counter at 5 and 010203009 already present the result is 9, so the next code is 010203010.
  return std::max<long>(ultimo->as_decimal().to_int(), maximo->as_decimal().to_int());
}

db::Outcome agregar_en(db::Transaction& t, std::string_view prefijo, const FichaProducto& ficha,
                       std::string& code, Intento& intento) {
  const long mayor = mayor_secuencia(t, prefijo);
  // No mensaje is set, so the transaction's own error is shown.
  if (mayor < 0) return db::Outcome::Rollback;
  if (mayor >= kMaxSecuencia) {
    intento.mensaje = "No quedan códigos libres en esta clasificación (máximo 999 productos)";
    return db::Outcome::Rollback;
  }
  code = std::string(prefijo) + con_ceros(mayor + 1, 3);
  const RegistroProducto registro = registro_de(ficha);
  db::Result<db::RowSet> venta = db::query(
      t, db::Sql("insert into {} set codi_prod={}, codi_form='', {}", tabla_maestra("prodvtas"),
                 code, tabla_prodvtas().assignments(registro)));
  if (!venta) {
    // Only the duplicate key marks a retry; any other insert error falls through to the failure
    // message in agregar_producto.
    intento.codigo_tomado = venta.error().number == kClaveDuplicada;
    return db::Outcome::Rollback;
  }
  // prodcmp and the counter are written in the same transaction, and && stops at the first failed
  // statement, so the counter advances only when both product rows exist.
  const bool grabado =
      db::query(t, db::Sql("insert into {} set codi_prod={}, {}", tabla_maestra("prodcmp"), code,
                           tabla_prodcmp().assignments(registro))) &&
      db::query(t, db::Sql("update {} set ultimo={} where prefijo={}", tabla_secuencia(), mayor + 1,
                           prefijo));
  return grabado ? db::Outcome::Commit : db::Outcome::Rollback;
}

// A new code under the prefix with both rows.
db::Result<std::string> agregar_producto(db::Server& server, std::string_view prefijo,
                                         const FichaProducto& ficha) {
  // If the counter row cannot be created, the save ends with that error.
  db::Result<bool> secuencia = asegurar_secuencia(server, prefijo);
  if (!secuencia) return secuencia.error();
  for (int vez = 0; vez < kIntentosCodigo; ++vez) {
    std::string code;
    Intento intento;
    db::TransactionFailure failure;
    if (db::run_transaction(
            server,
            [&](db::Transaction& t) {
              // Reset at every run of the body so no flag carries over from an earlier run.
              intento = {};
              return agregar_en(t, prefijo, ficha, code, intento);
            },
            &failure)) {
      return code;
    }
    // A retry opens a fresh transaction that reads the counter and products anew; a refusal keeps
    // its message and anything else shows the transaction's error.
    if (intento.codigo_tomado) continue;
    if (!intento.mensaje.empty()) return fallo(intento.mensaje);
    return fallo("Error: " + failure.error, failure.error_number);
  }
  // Reached only after kIntentosCodigo attempts in a row met a taken code.
  return fallo("No fue posible asignar un código nuevo, intente nuevamente");
}

// Every formula row of the product and its purchase mirror, both or neither.
db::Result<std::string> modificar_producto(db::Server& server, std::string_view code,
                                           const FichaProducto& ficha) {
  db::TransactionFailure failure;
  // Both updates share one where clause and run in one transaction. The second runs only after the
  // first query succeeds, and either failing rolls both back.
  const bool grabado = db::run_transaction(
      server,
      [&](db::Transaction& t) {
        const RegistroProducto registro = registro_de(ficha);
        const db::Sql donde(" where codi_prod={}", code);
        return db::query(
                   t,
                   tabla_prodvtas().at(tabla_maestra("prodvtas").text).update(registro, donde)) &&
                       db::query(t, tabla_prodcmp()
                                        .at(tabla_maestra("prodcmp").text)
                                        .update(registro, donde))
                   ? db::Outcome::Commit
                   : db::Outcome::Rollback;
      },
      &failure);
  if (!grabado) return fallo("Error: " + failure.error, failure.error_number);
  // The code returned is the one given, so callers handle adds and updates alike.
  return std::string(code);
}

db::Sql movimiento_ajuste(std::string_view code, int bodega, Decimal cantidad, Date fecha) {
  // Journal row for a manual adjustment: tipo_doc 'L', number 0, empty rut_doc and sucursal, the
  // signed quantity as given, and the session's user.
  return db::Sql(
      "insert into mov_stock set tipo_doc='L', nume_doc=0, fecha_doc={}, rut_doc='', "
      "sucursal='', tipo_prd='P', codi_prod={}, codi_form='', cantidad={}, numero_bod={}, "
      "bodega_rel=0, l_anular=false, usuario={}",
      fecha, code, cantidad, bodega, comun::sesion().cod_usuario);
}

// Both product tables: the description and accounting columns first, then the
// ones of each table, then the flags.
db::Table<RegistroProducto> tabla_producto(std::string nombre,
                                           std::vector<db::ColumnOf<RegistroProducto>> propias) {
  using R = RegistroProducto;
  std::vector<db::ColumnOf<R>> columnas{
      db::column("desc_prod", &R::descripcion, 50),
      db::column("unid_med", &R::unidad, 3),
      db::column("cuenta", &R::cuenta, 10),
      db::column("moneda", &R::moneda, 10),
      db::column("cod_impuesto_esp", &R::impuesto, 10),
  };
  // propias is placed between the shared leading columns and the flags, so the two tables differ
  // only in their middle columns.
  columnas.insert(columnas.end(), propias.begin(), propias.end());
  const std::vector<db::ColumnOf<R>> banderas{
      db::column("tipo_articulo", &R::tipo, 1),
      db::column("l_activo", &R::activo),
      db::column("l_ctrl_stk", &R::ctrl_stk),
      db::column("ignorar_impuesto_vta", &R::ignorar_impuesto_vta),
      db::column("ignorar_impuesto_cpa", &R::ignorar_impuesto_cpa),
  };
  columnas.insert(columnas.end(), banderas.begin(), banderas.end());
  return db::Table<R>(std::move(nombre), std::move(columnas));
}

}  // namespace

std::string detail::con_ceros(long numero, std::size_t ancho) {
  std::string text = std::to_string(numero);
  return std::string(ancho > text.size() ? ancho - text.size() : 0, '0') + text;
}

const db::Table<RegistroProducto>& detail::tabla_prodvtas() {
  using R = RegistroProducto;
  // prodvtas carries cost, sale price and stock limits as width 15, scale 4.
  static const db::Table<RegistroProducto> tabla =
      tabla_producto("prodvtas", {db::column("costo_cst", &R::costo, 15, 4),
                                  db::column("prec_vta", &R::precio, 15, 4),
                                  db::column("stock_min", &R::stock_min, 15, 4),
                                  db::column("stock_max", &R::stock_max, 15, 4)});
  return tabla;
}

const db::Table<RegistroProducto>& detail::tabla_prodcmp() {
  using R = RegistroProducto;
  // prodcmp keeps only the purchase price, held as text of up to 20 characters.
  static const db::Table<RegistroProducto> tabla =
      tabla_producto("prodcmp", {db::column("prec_comp", &R::precio_compra, 20)});
  return tabla;
}

std::string prefijo_clasificacion(int nFam, int nSub, int nSubSub) {
  for (int numero : {nFam, nSub, nSubSub}) {
    // Any level outside 1 to 99 stops with one message before digits are built.
    if (numero < 1 || numero > kMaxNivel) {
      notify::info("Clasificación no válida: cada nivel va de 1 a 99");
      return {};
    }
  }
  return con_ceros(nFam, 2) + con_ceros(nSub, 2) + con_ceros(nSubSub, 2);
}

db::Result<std::vector<std::string>> impuestos_especiales() {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select nombre_tab from tablas where tipo_tabla='Z' order by codi_tabla"));
  if (!filas) return filas.error();
  // Index 0 is "Sin impuesto" and the type Z rows follow by codi_tabla, so real taxes start at
  // position 1. A name that cannot be read fails the whole list.
  std::vector<std::string> nombres = {"Sin impuesto"};
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    db::Result<db::Value> nombre = filas->value(i, "nombre_tab");
    if (!nombre) return nombre.error();
    nombres.push_back(db::rtrim(nombre->as_text()));
  }
  return nombres;
}

// Three outcomes: a database error, an empty optional when no row has the code, or the first row
// as a form.
db::Result<std::optional<FichaProducto>> leer_producto(std::string_view code) {
  const db::Table<RegistroProducto> tabla = tabla_prodvtas().at(tabla_maestra("prodvtas").text);
  db::Result<db::RowSet> filas =
      db::query(tabla.select(db::Sql(" where codi_prod={} limit 1", code)));
  if (!filas) return filas.error();
  db::Result<std::vector<RegistroProducto>> registros = tabla.read(*filas);
  if (!registros) return registros.error();
  if (registros->empty()) return std::optional<FichaProducto>();
  return std::optional<FichaProducto>(ficha_de(registros->front()));
}

db::Result<std::string> guardar_producto(db::Server& server, bool nuevo, std::string_view codigo,
                                         std::string_view prefijo, const FichaProducto& ficha) {
  // codigo is used only for updates and prefijo only for new products.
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
  // The text and prefix checks show their own messages, so only a failed save is shown here. A
  // failed add clears cCode, and success stores the saved code.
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
    // With no connection nothing is attempted and the failure is shown like any other.
    notify::info("Error: " + std::string(db::kNoConnection));
    return false;
  }
  return GRABARPRODUCTO(*server, lAdd, cCode, nFam, nSub, nSubSub, ficha);
}

// The balance and its journal row belong together: a journal that fails must
// not leave a balance nobody can account for.
bool GRABARAJUSTE(std::string_view cCode, int nBodega, Decimal cantidad, Date fecha) {
  db::Server* server = db::oServer().get();
  // The stock sum and the journal insert commit together. Any failure inside rolls back, and no
  // server or no commit shows one message and returns false.
  const bool grabado =
      server && db::run_transaction(*server, [&](db::Transaction& transaction) {
        // Uses product type "P" and an empty codi_form, the same as the journal row's tipo_prd and
        // codi_form.
        if (!comun::SUMA_STOCK(*server, nBodega, "P", cCode, "", cantidad)) {
          return db::Outcome::Rollback;
        }
        return db::query(transaction, movimiento_ajuste(cCode, nBodega, cantidad, fecha))
                   ? db::Outcome::Commit
                   : db::Outcome::Rollback;
      });
  if (!grabado) notify::info("Ha ocurrido un error");
  return grabado;
}

}  // namespace ventas::maestros
