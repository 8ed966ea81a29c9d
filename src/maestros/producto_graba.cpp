/*
 * Saves a product from the form into prodvtas, then mirrors it into prodcmp under the same code.
 * For a new product, GRABARPRODUCTO builds the six-digit classification prefix. agregar_producto
 * then asks siguiente_codigo for the next three-digit sequence and inserts the prodvtas row,
 * reading a fresh number whenever the insert is refused as a duplicate key. An update rewrites the
 * prodvtas rows of the code. prodcmp is written only after prodvtas succeeded, and GRABARPRODUCTO
 * returns true without looking at the prodcmp result.
 */
#include <cstddef>
#include <string>

#include "base/notify.h"
#include "comun/consulta.h"
#include "db/session.h"
#include "db/sql.h"
#include "maestros/productos.h"

namespace ventas::maestros {

using comun::detail::consulta;
using comun::detail::tabla_maestra;
using detail::con_ceros;

namespace {

// Error number of a failed insert that means the code already exists; any other error number ends
// the add.
constexpr unsigned kClaveDuplicada = 1062;
// Another station may take the number we read before our insert lands; the
// unique key refuses the second insert and we read the next number again.
constexpr int kIntentosCodigo = 5;

// Shared by the prodvtas insert and update. Placeholders and arguments line up in the same order,
// fourteen each, so a column added to one list needs its value at the same place in the other.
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
  // prodcmp has no sale price or stock limits; its purchase price is the form's cost. Eleven
  // placeholders pair with eleven arguments.
  return db::Sql(
      "desc_prod={}, unid_med={}, cuenta={}, moneda={}, cod_impuesto_esp={}, prec_comp={}, "
      "tipo_articulo={}, l_activo={}, l_ctrl_stk={}, ignorar_impuesto_vta={}, "
      "ignorar_impuesto_cpa={}",
      f.descripcion, f.unidad, f.cuenta, f.moneda, f.impuesto, f.costo.str(), f.tipo, f.activo,
      f.ctrl_stk, f.ignorar_impuesto_vta, f.ignorar_impuesto_cpa);
}

// Outcome of one insert: written, refused because the code exists (worth another number), or any
// other failure, already shown to the user.
enum class Alta { Hecha, CodigoTomado, Fallida };

// Inserts on the open server connection with an empty codi_form; errors other than the duplicate
// key are shown here before returning Fallida.
Alta insertar_prodvtas(const std::string& code, const FichaProducto& ficha) {
  const db::Sql sql =
      db::Sql("insert into {} set codi_prod={}, codi_form='', ", tabla_maestra("prodvtas"), code) +
      campos_prodvtas(ficha);
  db::QueryResult result = db::run_on(db::oServer().get(), sql);
  if (!result.NetErr()) return Alta::Hecha;
  if (result.ErrorNumber() == kClaveDuplicada) return Alta::CodigoTomado;
  notify::info("Error: " + result.Error());
  return Alta::Fallida;
}

// A new code under the prefix and its prodvtas row; empty when none was written.
std::string agregar_producto(const std::string& prefijo, const FichaProducto& ficha) {
  // Each pass reads the highest number again. If prefix 010203 tops at 010203007 and another
  // station writes 010203008 first, our insert of 008 is refused and the next pass builds
  // 010203009.
  for (int intento = 0; intento < kIntentosCodigo; ++intento) {
    const std::string code = siguiente_codigo(prefijo);
    // siguiente_codigo has already shown why it produced nothing, either a query error or a full
    // prefix.
    if (code.empty()) return {};
    const Alta alta = insertar_prodvtas(code, ficha);
    if (alta == Alta::Hecha) return code;
    // Fallida was reported by insertar_prodvtas, so no second message is shown.
    if (alta == Alta::Fallida) return {};
  }
  // Reached only after kIntentosCodigo refusals in a row.
  notify::info("No fue posible asignar un código nuevo, intente nuevamente");
  return {};
}

// Rewrites every prodvtas row with this code and leaves codi_form as stored; the boolean decides
// whether prodcmp is touched.
bool actualizar_prodvtas(const std::string& code, const FichaProducto& ficha) {
  return db::EJECUTA_SQL(db::Sql("update {} set ", tabla_maestra("prodvtas")) +
                         campos_prodvtas(ficha) + db::Sql(" where codi_prod={}", code));
}

// lAdd inserts a prodcmp row for the new code, otherwise the rows with that code are updated; the
// statement's result is not passed back.
void grabar_prodcmp(bool lAdd, const std::string& code, const FichaProducto& ficha) {
  const db::QualifiedName tabla = tabla_maestra("prodcmp");
  if (lAdd) {
    db::EJECUTA_SQL(db::Sql("insert into {} set codi_prod={}, ", tabla, code) +
                    campos_prodcmp(ficha));
  } else {
    db::EJECUTA_SQL(db::Sql("update {} set ", tabla) + campos_prodcmp(ficha) +
                    db::Sql(" where codi_prod={}", code));
  }
}

}  // namespace

// Left-pads with zeros up to ancho and never cuts a longer number: con_ceros(7, 3) gives 007,
// con_ceros(1234, 3) gives 1234.
std::string detail::con_ceros(long numero, std::size_t ancho) {
  std::string text = std::to_string(numero);
  return std::string(ancho > text.size() ? ancho - text.size() : 0, '0') + text;
}

// All three levels are checked before any digits are built, so 1, 2, 3 gives 010203, while a 0 or
// 100 at any level gives one message and an empty string.
std::string prefijo_clasificacion(int nFam, int nSub, int nSubSub) {
  for (int numero : {nFam, nSub, nSubSub}) {
    if (numero < 1 || numero > kMaxNivel) {
      notify::info("Clasificación no válida: cada nivel va de 1 a 99");
      return {};
    }
  }
  return con_ceros(nFam, 2) + con_ceros(nSub, 2) + con_ceros(nSubSub, 2);
}

// Takes the last code under the prefix, reads its last three characters as a number and adds one:
// a highest code of 010203042 yields 010203043.
std::string siguiente_codigo(std::string_view prefijo) {
  const db::FetchedRows rows =
      consulta(db::Sql("SELECT RIGHT(codi_prod,03)+0 AS maximo FROM {} WHERE LEFT(codi_prod,06)={} "
                       "ORDER BY codi_prod DESC LIMIT 1",
                       tabla_maestra("prodvtas"), prefijo));
  if (rows.NetErr()) {
    notify::info("Error: " + rows.error);
    return {};
  }
  // No rows means the classification has no products yet, so numbering starts at 001.
  const long maximo = rows.rows.empty() ? 0 : rows.rows[0][0].as_decimal().to_int();
  // One more than 999 would not fit the three sequence digits.
  if (maximo >= kMaxSecuencia) {
    notify::info("No quedan códigos libres en esta clasificación (máximo 999 productos)");
    return {};
  }
  return std::string(prefijo) + con_ceros(maximo + 1, 3);
}

// Rejected description or unit texts stop the save before anything is written. For lAdd, cCode
// receives the new code or an empty string; otherwise cCode must already hold the code and the
// classification numbers are not used.
bool GRABARPRODUCTO(bool lAdd, std::string& cCode, int nFam, int nSub, int nSubSub,
                    const FichaProducto& ficha) {
  if (!db::texto_permitido(ficha.descripcion) || !db::texto_permitido(ficha.unidad)) return false;
  if (lAdd) {
    const std::string prefijo = prefijo_clasificacion(nFam, nSub, nSubSub);
    if (prefijo.empty()) return false;
    cCode = agregar_producto(prefijo, ficha);
    if (cCode.empty()) return false;
  } else if (!actualizar_prodvtas(cCode, ficha)) {
    return false;
  }
  grabar_prodcmp(lAdd, cCode, ficha);
  return true;
}

}  // namespace ventas::maestros
