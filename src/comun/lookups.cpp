/*
 * Builds one SQL statement for each check or look-up and runs it through a few shared helpers.
 * `leer_valor` reads the first row's column and keeps the error. `primer_valor` and `existe` turn
 * a failed query into "not found". `buscar` turns a missing row into an empty value and can print
 * a console message. Names go through `nombre`, which pads them to the name width, and the user
 * limits go through `limite_usuario`, which tells a failed query apart from an unknown user. Small
 * condition helpers build the customer key, the product formula and the supplier code, so the
 * presence checks and the name look-ups match rows the same way.
 */
#include "comun/lookups.h"

#include <optional>

#include "base/notify.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "db/query.h"

namespace ventas::comun {

namespace {

// The width of the padded names; `NOMBRE_USUARIO` trims instead, and `CUENTA_PRODUCTO` is left as
// read.
constexpr std::size_t kAnchoNombre = 50;
constexpr char kCodigoNoExiste[] = "Código no existe";
constexpr char kClienteNoExiste[] = "Cliente no existe";
constexpr char kErrorUsuarios[] = "ERROR: No se puede conectar a usuarios";

// The named column of the first row: nothing when there is no row, the error
// when the query failed or does not give that column.
db::Result<std::optional<db::Value>> leer_valor(const db::Sql& sql, std::string_view columna) {
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  // An empty result is not an error: the caller gets an empty optional, which `limite_usuario`
  // reads as 0 rather than as its failure value 1.
  if (filas->rows.empty()) return std::optional<db::Value>();
  db::Result<db::Value> valor = filas->value(0, columna);
  if (!valor) return valor.error();
  return std::optional<db::Value>(*valor);
}

// True when the statement found a row; the messages name what was looked for.
// A failed query reads as "not found", as these checks are documented.
bool existe(const db::Sql& sql, std::string_view subject, bool warnIfExists, bool warnIfMissing) {
  db::Result<db::RowSet> filas = db::query(sql);
  // A failed query and an empty result both give `found == false`, so with warnIfMissing a
  // database error shows as "<subject> no existe".
  const bool found = filas && !filas->rows.empty();
  if (found && warnIfExists) notify::console(std::string(subject) + " ya existe");
  if (!found && warnIfMissing) notify::console(std::string(subject) + " no existe");
  return found;
}

// The named column of the first row; nothing when the query failed or found nothing.
std::optional<db::Value> primer_valor(const db::Sql& sql, std::string_view columna) {
  db::Result<std::optional<db::Value>> valor = leer_valor(sql, columna);
  return valor ? *valor : std::nullopt;
}

// A missing row is reported when asked and reads as an empty value.
db::Value buscar(const db::Sql& sql, std::string_view columna, bool warn,
                 std::string_view missing) {
  std::optional<db::Value> value = primer_valor(sql, columna);
  if (!value && warn) notify::console(std::string(missing));
  // A failed query and a missing row both give an empty `db::Value`; whether a message appears
  // depends only on `warn`.
  return value.value_or(db::Value());
}

std::string nombre(const db::Sql& sql, std::string_view columna, bool warn,
                   std::string_view missing) {
  // Padding applies to a missing name too, so "not found" comes out as 50 blanks, the same width
  // as a found name.
  return ajustado(texto(buscar(sql, columna, warn, missing)), kAnchoNombre);
}

// The description of a product of the sales or the purchases table.
std::string descripcion_producto(std::string_view tabla, std::string_view code, bool warn) {
  return nombre(db::Sql("select desc_prod from {} where codi_prod={}", tabla_maestra(tabla), code),
                "desc_prod", warn, kCodigoNoExiste);
}

// The customer key as stored: number (positions 1-8), check character (10), branch.
db::Sql condicion_cliente(std::string_view rut, std::string_view sucursal) {
  // With "12345678-9" the number is "12345678" and the check character is "9"; the "-" in the
  // ninth position is skipped.
  return db::Sql("numero_cl={} and digito_cl={} and sucur_cl={}", tramo(rut, 0, 8),
                 tramo(rut, 9, 1), sucursal);
}

db::Sql condicion_formula(std::string_view code, std::string_view formula) {
  return db::Sql("codi_prod={} and codi_form={}", code, formula);
}

// Supplier codes are stored right-aligned in 10 characters.
std::string codigo_proveedor(std::string_view code) {
  // Trims first, keeps only the last 10 characters, then pads on the left: " 123 " becomes seven
  // blanks and "123", and "ABCDEFGHIJKL" becomes "CDEFGHIJKL".
  std::string_view trimmed = trim(code);
  if (trimmed.size() > 10) trimmed.remove_prefix(trimmed.size() - 10);
  return std::string(10 - trimmed.size(), ' ') + std::string(trimmed);
}

Decimal limite_usuario(std::string_view columna, std::string_view user) {
  // The column is passed as `db::Name` and not as a plain value, because it names what is selected
  // rather than a value to compare.
  db::Result<std::optional<db::Value>> limite = leer_valor(
      db::Sql("select {} from usuarios where usuario={}", db::Name(std::string(columna)), user),
      columna);
  if (!limite) {
    notify::console(kErrorUsuarios);
    // Returns 1 after the console message, which keeps a query failure apart from an unknown user,
    // who gets 0.
    return 1;
  }
  return *limite ? (*limite)->as_decimal() : Decimal();
}

}  // namespace

bool EXISTE_CLIENTE(std::string_view rut, std::string_view sucursal, bool warnIfExists,
                    bool warnIfMissing) {
  return existe(db::Sql("select * from {} where {}", tabla_maestra("cliente"),
                        condicion_cliente(rut, sucursal)),
                "Cliente", warnIfExists, warnIfMissing);
}

bool EXISTE_RUT(std::string_view rut, bool warnIfExists, bool warnIfMissing) {
  // Compares the whole stored RUT, trimmed, and ignores the branch, so a row for any branch of
  // that RUT counts.
  return existe(
      db::Sql("select * from {} where trim(rut_cl)={}", tabla_maestra("cliente"), trim(rut)), "RUT",
      warnIfExists, warnIfMissing);
}

bool EXISTE_PRODUCTO(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  // Checks the code alone, so a row with any formula of that code counts.
  return existe(db::Sql("select * from {} where codi_prod={}", tabla_maestra("prodvtas"), code),
                "Código", warnIfExists, warnIfMissing);
}

bool EXISTE_FORMULA(std::string_view code, std::string_view formula, bool warnIfExists,
                    bool warnIfMissing) {
  // The messages say "Código", the same words as the plain product check.
  return existe(db::Sql("select * from {} where {}", tabla_maestra("prodvtas"),
                        condicion_formula(code, formula)),
                "Código", warnIfExists, warnIfMissing);
}

bool EXISTE_BODEGA(int number, bool warnIfExists, bool warnIfMissing, bool checkActive) {
  // A failed query and a missing warehouse look the same here: no value.
  std::optional<db::Value> activa =
      primer_valor(db::Sql("select l_activo from bodegas where numero_bod={}", number), "l_activo");
  // When checkActive is set, an inactive warehouse returns false before the exists/missing
  // messages, so only "Bodega no activa" shows. Without checkActive, an inactive warehouse counts
  // as present.
  if (activa && checkActive && !logico(*activa)) {
    notify::console("Bodega no activa");
    return false;
  }
  if (activa && warnIfExists) notify::console("Código ya existe");
  if (!activa && warnIfMissing) notify::console(kCodigoNoExiste);
  return activa.has_value();
}

bool EXISTE_USUARIO(std::string_view user, bool warnIfExists, bool warnIfMissing) {
  return existe(db::Sql("select * from usuarios where usuario={}", user), "Usuario", warnIfExists,
                warnIfMissing);
}

bool EXISTE_PROVEE(std::string_view code, bool warnIfExists, bool warnIfMissing) {
  // The code is aligned here, while `NOMBRE_PROVEEDOR` sends the caller's text unchanged.
  return existe(db::Sql("select * from {} where codigo_pr={}", tabla_maestra("provee"),
                        codigo_proveedor(code)),
                "Proveedor", warnIfExists, warnIfMissing);
}

std::string NOMBRE_CLIENTE(std::string_view rut, std::string_view sucursal, bool warn) {
  return nombre(db::Sql("select nombre_cl from {} where {}", tabla_maestra("cliente"),
                        condicion_cliente(rut, sucursal)),
                "nombre_cl", warn, kClienteNoExiste);
}

std::string NOMBRE_PRODUCTO(std::string_view code, bool warn) {
  return descripcion_producto("prodvtas", code, warn);
}

std::string NOMBRE_FORMULA(std::string_view code, std::string_view formula, bool warn) {
  return nombre(db::Sql("select desc_form from {} where {}", tabla_maestra("prodvtas"),
                        condicion_formula(code, formula)),
                "desc_form", warn, kCodigoNoExiste);
}

std::string NOMBRE_INSUMO(std::string_view code, bool warn) {
  return descripcion_producto("prodcmp", code, warn);
}

std::string NOMBRE_PROVEEDOR(std::string_view code, bool warn) {
  return nombre(
      db::Sql("select nombre_pr from {} where codigo_pr={}", tabla_maestra("provee"), code),
      "nombre_pr", warn, "Proveedor no existe");
}

std::string NOMBRE_USUARIO(std::string_view user, bool warn) {
  db::Value name = buscar(db::Sql("select nombre from usuarios where usuario={}", user), "nombre",
                          warn, "Usuario no existe");
  // Trimmed rather than padded, so a missing user gives an empty string.
  return std::string(trim(texto(name)));
}

std::string CUENTA_PRODUCTO(std::string_view code, bool warn) {
  return texto(
      buscar(db::Sql("select cuenta from {} where codi_prod={}", tabla_maestra("prodvtas"), code),
             "cuenta", warn, kCodigoNoExiste));
}

std::string UNIDAD_MEDIDA(std::string_view type, std::string_view code, std::string_view formula) {
  // Type "I" reads the purchase items by code alone; any other type, an empty one included, reads
  // the products by code and formula.
  db::Sql sql = type == "I" ? db::Sql("select unid_med from {} where codi_prod={}",
                                      tabla_maestra("prodcmp"), code)
                            : db::Sql("select unid_med from {} where {}", tabla_maestra("prodvtas"),
                                      condicion_formula(code, formula));
  // No warning and no missing text are given, so a missing unit comes back as three blanks without
  // any message.
  return ajustado(texto(buscar(sql, "unid_med", false, {})), 3);
}

bool PRODUCTO_ACTIVO(std::string_view code, std::string_view formula, bool warn) {
  std::optional<db::Value> activo =
      primer_valor(db::Sql("select l_activo from {} where {}", tabla_maestra("prodvtas"),
                           condicion_formula(code, formula)),
                   "l_activo");
  // A failed query also ends here and shows "Código no existe", whatever `warn` is.
  if (!activo) {
    notify::console(kCodigoNoExiste);
    return false;
  }
  if (!logico(*activo) && warn) notify::console("Producto no activo en el sistema");
  return logico(*activo);
}

bool OBLIGANUMITEM(std::string_view rut, std::string_view sucursal, bool warn) {
  // A missing customer or a failed query gives an empty value to `logico`, which the header
  // documents as false.
  return logico(buscar(db::Sql("select l_numitem from {} where {}", tabla_maestra("cliente"),
                               condicion_cliente(rut, sucursal)),
                       "l_numitem", warn, kClienteNoExiste));
}

bool OBLIGAXMLNUMITEM(std::string_view rut, std::string_view sucursal, bool warn) {
  return logico(buscar(db::Sql("select L_XML_NUMITEM from {} where {}", tabla_maestra("cliente"),
                               condicion_cliente(rut, sucursal)),
                       "L_XML_NUMITEM", warn, kClienteNoExiste));
}

Decimal MAXNIVEL_OTORGABLE(std::string_view user) {
  // Both limits read a fixed column of `usuarios` through `limite_usuario`, so they share its
  // 1-on-failure and 0-when-unknown results.
  return limite_usuario("nivel_condvta_otorgable", user);
}

Decimal MAXCRED_OTORGABLE(std::string_view user) {
  return limite_usuario("max_credito_otorgable", user);
}

}  // namespace ventas::comun
