// Annulment of a document with everything that hangs on it: its applications,
// a payment's cheque twin and value, a deferred guide's guide-invoice record,
// the guides of an invoice made from guides. All of it commits together, so a
// failure half-way never leaves a document annulled with its links still open.
#include "base/notify.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"
#include "db/session.h"

namespace ventas::ctacte {

using db::Sql;
using namespace detail;

namespace {
constexpr char kNoAnular[] = "ERROR: No se puede anular";
constexpr char kValorNoEnCaja[] = "Valor no se encuentra en caja";

bool es_uno_de(std::string_view tipo, std::string_view letras) {
  return tipo.size() == 1 && letras.find(tipo[0]) != std::string_view::npos;
}
}  // namespace

bool CTACTE::AnularDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                         Numero numero) {
  if (EstadoDocum(rut, sucursal, tipo, numero) == "3") {
    notify::console(kNoAnular);
    return false;
  }
  if (tipo == "P" && EstadoValor(numero) != "1") {
    notify::console(kValorNoEnCaja);
    return false;
  }
  if (es_uno_de(tipo, "QATU")) {
    notify::console("No se puede eliminar este tipo de documento");
    return false;
  }
  return en_una_transaccion([&] { return anular_en_transaccion(rut, sucursal, tipo, numero); });
}

bool CTACTE::anular_en_transaccion(std::string_view rut, std::string_view sucursal,
                                   std::string_view tipo, Numero numero) {
  // Read first: in the provider ledger the row itself is about to go. The
  // lock comes before the applications are read, so one being written to the
  // document at another station is waited for and undone with the rest.
  std::optional<std::string> subtipo = subtipo_de(rut, sucursal, tipo, numero);
  return subtipo && desaplicar_todo(rut, sucursal, tipo, numero) &&
         marcar_anulado(rut, sucursal, tipo, numero) &&
         anular_seguimiento(rut, sucursal, tipo, numero, *subtipo);
}

std::optional<std::string> CTACTE::subtipo_de(std::string_view rut, std::string_view sucursal,
                                              std::string_view tipo, Numero numero) {
  Lectura lectura = leer(Sql("select c_subtipo from {} where ", db::QualifiedName(cTablaCtaCte)) +
                             documento(rut, sucursal, tipo, numero) + Sql(" limit 1 for update"),
                         kErrorLectura);
  if (!lectura.ok) return std::nullopt;
  return lectura.vacia() ? "" : texto(lectura.valor("c_subtipo"));
}

// Only confirmed or reserved rows change (an empty or pending state is neither);
// when none did, the document was not annullable or another station got there first.
bool CTACTE::marcar_anulado(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                            Numero numero) {
  const db::QualifiedName tabla(cTablaCtaCte);
  Sql sql = lEsVentas ? Sql("update {} set c_estado='3', l_consaldo=false where ", tabla)
                      : Sql("delete from {} where ", tabla);
  std::optional<std::uint64_t> filas = ejecutar_contando(
      sql + documento(rut, sucursal, tipo, numero) + Sql(" and c_estado in ('2','4')"));
  if (filas && *filas == 0) notify::console(kNoAnular);
  return filas && *filas > 0;
}

bool CTACTE::anular_seguimiento(std::string_view rut, std::string_view sucursal,
                                std::string_view tipo, Numero numero, const std::string& subtipo) {
  if (tipo == "P") return anular_pago(rut, sucursal, numero);
  if (tipo == "G" && subtipo == "3") return quitar_registro_enlace(rut, sucursal, "U", numero);
  if (es_uno_de(tipo, "FEHJ") && subtipo == "2") {
    return liberar_guias(rut, sucursal, numero) &&
           quitar_registro_enlace(rut, sucursal, "T", numero);
  }
  return true;
}

// The value leaves the cash only if it is still there: a deposit made meanwhile
// at another station stops the annulment.
bool CTACTE::anular_pago(std::string_view rut, std::string_view sucursal, Numero numero) {
  if (!borrar_documento(rut, sucursal, "Q", numero)) return false;
  std::optional<std::uint64_t> filas =
      ejecutar_contando(Sql("update {} set c_estado_valor='6' where n_docum={} and "
                            "c_estado_valor='1'",
                            db::QualifiedName(cTablaDpagos), numero));
  if (filas && *filas == 0) notify::console(kValorNoEnCaja);
  return filas && *filas > 0;
}

bool CTACTE::quitar_registro_enlace(std::string_view rut, std::string_view sucursal,
                                    std::string_view tipo, Numero numero) {
  return desaplicar_todo(rut, sucursal, tipo, numero) &&
         borrar_documento(rut, sucursal, tipo, numero);
}

// The guides an invoice was made from become plain open guides again.
bool CTACTE::liberar_guias(std::string_view rut, std::string_view sucursal, Numero numero) {
  Lectura guias = leer(Sql("select n_docum_rel from {} where rut={} and sucursal={} and "
                           "t_docum='T' and n_docum={}",
                           db::QualifiedName(cTablaAplica), rut, sucursal, numero),
                       kErrorLectura);
  if (!guias.ok) return false;
  for (std::size_t i = 0; i < guias.filas(); ++i) {
    const Numero guia = detail::numero(guias.valor("n_docum_rel", i)).to_int();
    if (!ejecutar(Sql("update {} set c_subtipo='1', l_consaldo=true where ",
                      db::QualifiedName(cTablaCtaCte)) +
                  documento(rut, sucursal, "G", guia))) {
      return false;
    }
  }
  return true;
}

}  // namespace ventas::ctacte
