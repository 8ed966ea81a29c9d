// The ledger's plumbing (how it reads and writes), its names and states, and
// the look-ups of counterparts and company data.
#include "ctacte/ctacte.h"

#include <array>
#include <stdexcept>

#include "base/notify.h"
#include "base/rut.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/sesion_actual.h"
#include "ctacte/internal/internos.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"
#include "documentos/tipos.h"

namespace ventas::ctacte {

namespace detail {

// Text is parsed, and text that does not parse gives 0, so "12.5" gives 12.5 and "abc" gives 0. A
// logical value gives 1 or 0. Any other kind is read as a decimal.
Decimal numero(const db::Value& value) {
  if (value.kind() == db::Value::Kind::Text) return Decimal::parse(value.as_text()).value_or(0);
  if (value.kind() == db::Value::Kind::Logical) return value.as_bool() ? 1 : 0;
  return value.as_decimal();
}

std::string texto(const db::Value& value) {
  return value.kind() == db::Value::Kind::Text ? value.as_text() : comun::texto(value);
}

// Builds a parenthesised list with one bound value per letter: "AB" gives ("A","B") and "" gives
// "()".
db::Sql lista(std::string_view letras) {
  db::Sql sql("(");
  for (std::size_t i = 0; i < letras.size(); ++i) {
    if (i > 0) sql += db::Sql(",");
    sql += db::Sql("{}", std::string(1, letras[i]));
  }
  return sql + db::Sql(")");
}

}  // namespace detail

using comun::ajustado;
using db::Sql;
using namespace detail;

bool detail::reintentable(unsigned error_number) {
  return error_number == db::kDeadlock || error_number == db::kLockWaitTimeout;
}

namespace {

constexpr char kIndefinido[] = "indefinido";

// The name of a one-letter code in a table of pairs, or "indefinido".
template <std::size_t N>
std::string nombre_de_codigo(std::string_view codigo,
                             const std::array<std::pair<char, const char*>, N>& nombres) {
  // Empty codes and codes longer than one character never match. In the table, the first pair with
  // the code's letter gives the name.
  if (codigo.size() == 1) {
    for (const auto& [letra, nombre] : nombres)
      if (letra == codigo[0]) return nombre;
  }
  return kIndefinido;
}

}  // namespace

CTACTE::CTACTE(std::string tablaCtaCte, std::string tablaAplica, std::string tablaDpagos,
               bool esVentas)
    : cTablaCtaCte(std::move(tablaCtaCte)),
      cTablaAplica(std::move(tablaAplica)),
      cTablaDpagos(std::move(tablaDpagos)),
      lEsVentas(esVentas) {}

// The client ledger passes true for esVentas, and that choice decides which master table, name
// columns and subtype book are used everywhere below.
CTACTE_CLI::CTACTE_CLI() : CTACTE("ctacte_doc_cli", "ctacte_apl_cli", "ctacte_pag_cli", true) {}

CTACTE_PRO::CTACTE_PRO() : CTACTE("ctacte_doc_pro", "ctacte_apl_pro", "ctacte_pag_pro", false) {}

// Clients come from the "cliente" table and providers from the "provee" table, both in the origin
// of the session's company.
std::string CTACTE::cTablaRUT() const {
  return db::DB_ORIGEN(comun::sesion().cod_empresa, lEsVentas ? "cliente" : "provee");
}

// Stores the pointer that was set before and restores it on destruction. This way a nested scope
// gives back the outer transaction instead of clearing it, and while the object lives every
// consultar goes through this transaction.
CTACTE::EnTransaccion::EnTransaccion(CTACTE& ledger, db::Transaction& transaction)
    : ledger_(ledger), previous_(ledger.transaccion_) {
  ledger_.transaccion_ = &transaction;
}

CTACTE::EnTransaccion::~EnTransaccion() {
  ledger_.transaccion_ = previous_;
}

// Inside a transaction a deadlock is not reported: the whole transaction is
// tried again, and only its final failure is shown.
db::Result<db::RowSet> CTACTE::consultar(const Sql& sql) {
  return transaccion_ ? db::query(*transaccion_, sql) : db::query(sql);
}

// A successful read returns its rows. A deadlock or lock timeout inside a transaction returns
// empty without a message, because the whole transaction is tried again. Any other failure shows
// the given message, or the server's text and the SQL when no message was given.
CTACTE::Lectura CTACTE::leer(const Sql& sql, std::string_view mensajeError) {
  db::Result<db::RowSet> result = consultar(sql);
  if (result) return {std::move(*result), true};
  if (transaccion_ && reintentable(result.error().number)) return {};
  if (mensajeError.empty()) {
    notify::info(result.error().text);
    notify::info(sql.text());
  } else {
    notify::console(std::string(mensajeError));
  }
  return {};
}

// Inside an open transaction the body just runs in it, and the outer one commits. Otherwise the
// body commits only if it returns true and the transaction has no error. paso_fallido keeps a
// failure that a step already reported from being shown twice; the transaction's own failure text
// is alerted only when no step failed.
bool CTACTE::en_una_transaccion(const std::function<bool()>& cuerpo) {
  if (transaccion_) return cuerpo();
  db::Server* server = db::oServer().get();
  if (!server) {
    notify::alert(std::string("Error:;") + db::kNoConnection);
    return false;
  }
  bool paso_fallido = false;
  db::TransactionFailure fallo;
  const bool hecho = db::run_transaction(
      *server,
      [&](db::Transaction& transaccion) {
        EnTransaccion dentro(*this, transaccion);
        const bool completo = cuerpo() && transaccion.error_number() == 0;
        // Deadlocks are retried silently; any other failed step has told the user.
        paso_fallido = !completo && !reintentable(transaccion.error_number());
        return completo ? db::Outcome::Commit : db::Outcome::Rollback;
      },
      &fallo);
  if (!hecho && !paso_fallido && !fallo.error.empty()) notify::alert("Error:;" + fallo.error);
  return hecho;
}

// Throws when the row or column is missing, so callers check that the read is not empty before
// asking for a value.
db::Value CTACTE::Lectura::valor(std::string_view columna, std::size_t fila) const {
  db::Result<db::Value> value = resultado.value(fila, columna);
  if (!value) throw std::logic_error(value.error().text);
  return *value;
}

// Returns the affected row count, so 0 means the statement ran but matched nothing. A failure
// gives nullopt and is alerted, except for a retriable error inside a transaction.
std::optional<std::uint64_t> CTACTE::ejecutar_contando(const Sql& sql) {
  db::Result<db::RowSet> result = consultar(sql);
  if (result) return result->affected_rows;
  if (!(transaccion_ && reintentable(result.error().number))) {
    notify::alert("Error:;" + result.error().text);
  }
  return std::nullopt;
}

bool CTACTE::ejecutar(const Sql& sql) {
  return ejecutar_contando(sql).has_value();
}

// The four key columns that identify one document. Every per-document statement below appends this
// to its own SQL.
Sql CTACTE::documento(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                      Numero numero) const {
  return Sql("rut={} and sucursal={} and t_docum={} and n_docum={}", rut, sucursal, tipo, numero);
}

// The named column of the first row as text; "" when there is none.
std::string CTACTE::texto_unico(const Sql& sql, std::string_view columna,
                                std::string_view mensajeError) {
  Lectura lectura = leer(sql, mensajeError);
  return lectura.vacia() ? "" : texto(lectura.valor(columna));
}

// ---- Documents ----------------------------------------------------------

bool CTACTE::AgregarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                          Numero numero, Date emision, Date vencim, std::string_view vendedor,
                          std::string_view moneda, Decimal cotiza, Decimal importe,
                          Decimal netoAfecto, Decimal netoExento, Decimal netoImpuesto1,
                          Decimal netoImpuesto2, Decimal iva, Decimal pIva, std::string_view estado,
                          std::string_view usuario) {
  // Only states 1, 2 and 4 may be added. Any other state is refused with a message and nothing is
  // inserted.
  if (estado != "1" && estado != "2" && estado != "4") {
    notify::console("Estado de documento no permitido");
    return false;
  }
  const db::QualifiedName tabla(cTablaCtaCte);
  // A reserved number belongs to no counterpart yet.
  if (estado == "4") {
    return ejecutar(
        Sql("insert into {} (t_docum, n_docum, f_emision, c_hora, c_estado) "
            "values ({},{},{},current_time(),{})",
            tabla, tipo, numero, emision, estado));
  }
  // An empty user means the session's user. The inserted row is flagged open with l_consaldo set
  // to true.
  const std::string quien = usuario.empty() ? comun::sesion().cod_usuario : std::string(usuario);
  return ejecutar(
      Sql("insert into {} (t_docum, n_docum, f_emision, c_hora, c_estado, rut, sucursal, "
          "f_vencim, c_vendedor, c_moneda, n_cotiza, n_importe, n_neto_afecto, n_neto_exento, "
          "n_neto_impuesto_1, n_neto_impuesto_2, n_iva, p_iva, c_usuario, l_consaldo) "
          "values ({},{},{},current_time(),{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},true)",
          tabla, tipo, numero, emision, estado, rut, sucursal, vencim, vendedor, moneda, cotiza,
          importe, netoAfecto, netoExento, netoImpuesto1, netoImpuesto2, iva, pIva, quien));
}

bool CTACTE::existeDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                         Numero numero) {
  return !leer(Sql("select n_registro from {} where ", db::QualifiedName(cTablaCtaCte)) +
                   documento(rut, sucursal, tipo, numero) + Sql(" limit 1"),
               kErrorLectura)
              .vacia();
}

bool CTACTE::AnularDocumReservado(Numero registro) {
  // Checks state 4 first. The conditional update then catches a change made between this check and
  // the write: if it changes 0 rows, the same message is shown and false is returned. A failed
  // statement was already alerted by ejecutar_contando.
  if (EstadoDocumReg(registro) != "4") {
    notify::console("No se puede anular documento");
    return false;
  }
  // Conditional, so a station that confirmed the number meanwhile is not undone.
  std::optional<std::uint64_t> cambiadas =
      ejecutar_contando(Sql("update {} set c_estado='3', l_consaldo=false "
                            "where n_registro={} and c_estado='4'",
                            db::QualifiedName(cTablaCtaCte), registro));
  if (cambiadas && *cambiadas == 0) notify::console("No se puede anular documento");
  return cambiadas && *cambiadas > 0;
}

bool CTACTE::EliminarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero) {
  // The applications are removed before the row, in one transaction, so if either step fails both
  // are rolled back.
  return en_una_transaccion([&] {
    return desaplicar_todo(rut, sucursal, tipo, numero) &&
           borrar_documento(rut, sucursal, tipo, numero);
  });
}

bool CTACTE::borrar_documento(std::string_view rut, std::string_view sucursal,
                              std::string_view tipo, Numero numero) {
  return ejecutar(Sql("delete from {} where ", db::QualifiedName(cTablaCtaCte)) +
                  documento(rut, sucursal, tipo, numero));
}

bool CTACTE::CambiarVencim(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero, Date vencim) {
  return ejecutar(Sql("update {} set f_vencim={} where ", db::QualifiedName(cTablaCtaCte), vencim) +
                  documento(rut, sucursal, tipo, numero));
}

// ---- States and names ---------------------------------------------------

bool CTACTE::EsDebito(std::string_view tipo) {
  // Only a single letter found in kDebitos counts as a debit. An empty type or a longer one is
  // never a debit.
  return tipo.size() == 1 && kDebitos.find(tipo[0]) != std::string_view::npos;
}

std::vector<std::string> CTACTE::arrTipoDebito() {
  std::vector<std::string> letras;
  // One single-letter string for each letter of kDebitosSql, in that order.
  for (char letra : kDebitosSql) letras.emplace_back(1, letra);
  return letras;
}

// The names of types and states are the document model's; the ledger shows the same.
std::string CTACTE::DescripDocum(std::string_view tipo, bool corto) {
  return documentos::DescripDocum(tipo, corto);
}

std::string CTACTE::DescripEstado(std::string_view estado) {
  return documentos::DescripEstado(estado);
}

std::string CTACTE::DescripTipoValor(std::string_view tipoValor) {
  static constexpr std::array<std::pair<char, const char*>, 6> kTipos{{{'1', "Efectivo"},
                                                                       {'2', "Cheque"},
                                                                       {'3', "Vale Vista"},
                                                                       {'4', "Deposito"},
                                                                       {'6', "Compensación"},
                                                                       {'7', "Red Compra"}}};
  // Padded or cut to 12 by ajustado. Code '5', or any code not in the table, gives "indefinido".
  return ajustado(nombre_de_codigo(tipoValor, kTipos), 12);
}

std::string CTACTE::DescripEstadoValor(std::string_view estadoValor) {
  static constexpr std::array<std::pair<char, const char*>, 6> kEstados{{{'1', "En caja"},
                                                                         {'2', "Depositado"},
                                                                         {'3', "Acreditado"},
                                                                         {'4', "Protestado"},
                                                                         {'5', "Canjeado"},
                                                                         {'6', "Anulado"}}};
  return ajustado(nombre_de_codigo(estadoValor, kEstados), 10);
}

std::string CTACTE::DescripSubTipo(std::string_view tipo, std::string_view subtipo) const {
  // The ledger's flag chooses the sales book or the purchases book for the subtype's name.
  return documentos::DescripSubTipo(
      tipo, subtipo, lEsVentas ? documentos::Libro::Ventas : documentos::Libro::Compras);
}

std::string CTACTE::EstadoDocum(std::string_view rut, std::string_view sucursal,
                                std::string_view tipo, Numero numero) {
  // The state of the first matching row, or "" when the document does not exist.
  return texto_unico(Sql("select c_estado from {} where ", db::QualifiedName(cTablaCtaCte)) +
                         documento(rut, sucursal, tipo, numero) + Sql(" limit 1"),
                     "c_estado", kErrorLectura);
}

std::string CTACTE::EstadoValor(Numero pago) {
  // Looked up by the payment number alone.
  return texto_unico(
      Sql("select c_estado_valor from {} where n_docum={}", db::QualifiedName(cTablaDpagos), pago),
      "c_estado_valor", kErrorLectura);
}

std::string CTACTE::EstadoDocumReg(Numero registro) {
  return texto_unico(
      Sql("select c_estado from {} where n_registro={}", db::QualifiedName(cTablaCtaCte), registro),
      "c_estado", kErrorLectura);
}

// ---- Counterparts and company data --------------------------------------

std::string CTACTE::NombreRut(std::string_view rut, std::string_view sucursal) {
  const db::QualifiedName maestro(cTablaRUT());
  // Clients are matched by number and check digit joined with a hyphen, providers by their code.
  // The name is trimmed of spaces.
  Sql sql = lEsVentas ? Sql("select nombre_cl as nombre from {} where "
                            "concat(numero_cl,'-',digito_cl)={} and sucur_cl={}",
                            maestro, rut, sucursal)
                      : Sql("select nombre_pr as nombre from {} where codigo_pr={} and sucur_pr={}",
                            maestro, rut, sucursal);
  return std::string(trim(texto_unico(sql, "nombre", kErrorLectura)));
}

bool CTACTE::RutActivo(std::string_view rut, std::string_view sucursal) {
  const db::QualifiedName maestro(cTablaRUT());
  Sql sql = lEsVentas ? Sql("select l_activo from {} where concat(numero_cl,'-',digito_cl)={} "
                            "and sucur_cl={}",
                            maestro, rut, sucursal)
                      : Sql("select l_activo from {} where codigo_pr={} and sucur_pr={}", maestro,
                            rut, sucursal);
  Lectura lectura = leer(sql, kErrorLectura);
  // A counterpart that is missing, or one whose flag is false, is reported as not active, and
  // false is returned.
  const bool activo = !lectura.vacia() && comun::logico(lectura.valor("l_activo"));
  if (!activo) {
    notify::console(std::string(lEsVentas ? "Cliente" : "Proveedor") + " no activo en el sistema");
  }
  return activo;
}

std::int64_t CTACTE::cuentaContable(std::string_view rut, std::string_view sucursal,
                                    std::string_view baseDatos) {
  const db::QualifiedName maestro(cTablaRUT());
  Sql sql = lEsVentas ? Sql("select cta_cont from {} where rut_cl={} and sucur_cl={}", maestro, rut,
                            sucursal)
                      : Sql("select cta_cont from {} where codigo_pr={} and sucur_pr={}", maestro,
                            rut, sucursal);
  Lectura propia = leer(sql, kErrorLectura);
  // The counterpart's own account is used only when it exists and is not zero.
  if (!propia.vacia() && !numero(propia.valor("cta_cont")).is_zero()) {
    return numero(propia.valor("cta_cont")).to_int();
  }
  // No account of its own: the company's default account of the ledger.
  const std::string paramet =
      baseDatos.empty() ? "paramet" : std::string(trim(baseDatos)) + ".paramet";
  const db::Name columna(lEsVentas ? "cliente" : "provee");
  Lectura omision =
      leer(Sql("select {} from {}", columna, db::QualifiedName(paramet)), kErrorLectura);
  // 0 when the company's parameter row cannot be read either.
  return omision.vacia() ? 0 : numero(omision.valor(columna.text)).to_int();
}

Decimal CTACTE::IvaActual() {
  Lectura lectura = leer(Sql("select I_V_A from paramet"), "ERROR: No se puede obtener IVA actual");
  return lectura.vacia() ? Decimal(0) : numero(lectura.valor("I_V_A"));
}

// The server's date; the workstation's when the server cannot say, after its error.
Date CTACTE::FechaActual() {
  // Goes through consultar, so inside a transaction it reads on that transaction's connection.
  db::Result<db::Value> hoy = db::first_value(consultar(Sql("select curdate() as fecha")), "fecha");
  if (hoy) return hoy->as_date();
  notify::info(hoy.error().text);
  return real_clock().today();
}

std::string CTACTE::formatoRut(std::string_view rut) {
  // Trims, then cuts to 10 characters or left-pads with spaces to 10: "1234-5" gives four spaces
  // followed by "1234-5".
  std::string limpio(trim(rut));
  if (limpio.size() >= 10) return limpio.substr(0, 10);
  return std::string(10 - limpio.size(), ' ') + limpio;
}

bool CTACTE::validaRut(std::string_view rut) {
  // The hyphen is checked first, so a RUT without one gets the format message, not the validity
  // one.
  if (rut.find('-') == std::string_view::npos) {
    notify::console("Error en formato de RUT");
    return false;
  }
  if (!rut_valido(rut)) {
    notify::console("ERROR: RUT no valido");
    return false;
  }
  return true;
}

}  // namespace ventas::ctacte
