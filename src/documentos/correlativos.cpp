#include "documentos/correlativos.h"

#include "base/decimal.h"
#include "db/session.h"
#include "db/transaction.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::documentos {

namespace {

constexpr char kErrorGrabar[] = "ERROR: No se pudo grabar el cambio";
constexpr char kNumeroUsado[] = "ERROR: Número de documento ya existe";
constexpr char kSeparador[] = "====================================";

bool no_negativo(const Decimal& value) {
  return value >= Decimal(0);
}

// Outcome of writing a new number: the number may already belong to another
// document of the type.
enum class Cambio { Grabado, Usado, Fallido };

// The check and the write run in one transaction: the locking read keeps another
// station from giving the same number to another document in between.
Cambio grabar_numero(const DocumentoListado& documento, std::int64_t numero) {
  const std::shared_ptr<db::Server>& server = db::oServer();
  if (!server) return Cambio::Fallido;
  Cambio cambio = Cambio::Fallido;
  db::run_transaction(*server, [&](db::Transaction& tx) {
    cambio = Cambio::Fallido;
    db::QueryResult usado = tx.query(
        db::Sql("select n_registro from ctacte_doc_cli where t_docum={} and n_docum={} and "
                "n_registro<>{} for update",
                documento.t_docum, numero, documento.n_registro));
    if (usado.NetErr()) return db::Outcome::Rollback;
    if (usado.LastRec() > 0) {
      cambio = Cambio::Usado;
      return db::Outcome::Rollback;
    }
    if (!tx.execute(db::Sql("update ctacte_doc_cli set n_docum={} where n_registro={}", numero,
                            documento.n_registro))) {
      return db::Outcome::Rollback;
    }
    cambio = Cambio::Grabado;
    return db::Outcome::Commit;
  });
  return cambio;
}

bool informar_cambio(Cambio cambio) {
  if (cambio == Cambio::Usado) return kit::MSGBOX2(kNumeroUsado);
  if (cambio == Cambio::Fallido) return kit::MSGBOX2(kErrorGrabar);
  kit::MSGBOX2("Cambio grabado correctamente");
  return true;
}

}  // namespace

bool CAMBIANUMDOCUM(DocumentoListado& documento) {
  if (documento.n_registro == 0) return false;
  kit::ScreenGuard keep;
  kit::BOX(6, 40, 12, 77, "+gr/bg");
  kit::say(7, 42, "Cambiar Num de documento", "+gr/bg");
  kit::say(8, 41, kSeparador, "+gr/bg");
  Decimal numero(documento.n_docum);
  kit::Gets gets;
  gets.add(10, 42, "NUMERO :", numero, "99999999").valid([&] { return numero > Decimal(0); });
  if (gets.read() != kit::Key::Enter || !kit::CONFIRMA("Reservar grabar cambio")) return false;
  if (!informar_cambio(grabar_numero(documento, numero.to_int()))) return false;
  documento.n_docum = numero.to_int();
  return true;
}

bool CAMBIARCORRELATIVO() {
  const db::Rows rows =
      db::SQL_SELECTARR(db::Sql("select n_factura_e, n_credito_e, n_guia_e from paramet"));
  if (rows.empty()) return kit::MSGBOX2("ERROR: No se puede obterner numeración");
  Decimal facturas = rows[0][0].as_decimal();
  Decimal creditos = rows[0][1].as_decimal();
  Decimal guias = rows[0][2].as_decimal();
  kit::ScreenGuard keep;
  kit::BOX(6, 30, 12, 67, "+gr/bg");
  kit::say(7, 31, "Correlativos (ultimo num. utilizado)", "+gr/bg");
  kit::say(8, 31, kSeparador, "+gr/bg");
  kit::Gets gets;
  gets.add(9, 32, "FACTURAS  :", facturas, "99999999").valid([&] { return no_negativo(facturas); });
  gets.add(10, 32, "CREDITOS  :", creditos, "99999999").valid([&] {
    return no_negativo(creditos);
  });
  gets.add(11, 32, "G.DESPACHO:", guias, "99999999").valid([&] { return no_negativo(guias); });
  if (gets.read() != kit::Key::Enter || !kit::CONFIRMA("Reservar grabar cambios")) return false;
  if (!db::EJECUTA_SQL(db::Sql("update paramet set n_factura_e={}, n_credito_e={}, n_guia_e={}",
                               facturas, creditos, guias),
                       false)) {
    return kit::MSGBOX2(kErrorGrabar);
  }
  kit::MSGBOX2("Cambios grabados correctamente");
  return true;
}

bool RESERVARDOCUMVELMORA(std::string_view) {
  return kit::MSGBOX2("Opción desactivada");
}

}  // namespace ventas::documentos
