// Who may authorise a sale that failed its checks, and the records of an
// authorisation: the one given at the seller's station, and the requests sent
// to another station (remote, with the pending document kept; on-line, while
// the seller waits) with their decision.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autorizaciones/pago_factura.h"
#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"

namespace ventas::autorizaciones {

inline constexpr char kCumplirCondiciones[] = "Se deben cumplir las condiciones de ventas";
inline constexpr char kYaExisteSolicitud[] = "Ya existe solicitud";
inline constexpr char kDocumentoReservado[] =
    "No se pueden autorizar en forma remota documentos reservados";

// A user who may authorise sales. In the three figures -1 means no limit.
struct Autorizador {
  std::string usuario;
  std::string nombre;
  Decimal max_credito;
  Decimal nivel_condvta;
  Decimal plazo_vencido;
  bool free_margen = false;
};

// What the failures of a sale ask of whoever authorises it.
struct Exigencias {
  std::string fallas;
  int nivel_condvta = 0;
  Decimal credito;
  std::int64_t atraso = 0;
};
Exigencias exigencias(const Evaluacion& e, const Antecedentes& a);

// The failed codes the user cannot clear (1, 5, 6 and 7 nobody can).
std::string fallas_sin_cubrir(const Autorizador& quien, const Exigencias& ex);
// The approver list's entry: "* " + name when he clears every failure, else two blanks.
std::string entrada_autorizador(const Autorizador& quien, const Exigencias& ex);

// The active users with acc_autoriza_ventas, by name.
db::Result<std::vector<Autorizador>> autorizadores();
// One of them; nothing when the login is not an active authoriser.
db::Result<std::optional<Autorizador>> autorizador(std::string_view usuario);

// Records the authorisation (state "0") of the document with the report; its number.
db::Result<std::int64_t> registrar_autorizacion(const DocumentoVenta& documento,
                                                std::string_view usuario, std::string_view detalle);

// The mail of an authorisation to the users with acc_mail_autoriza_ventas:
// "AUTORIZACION " (or "AUTORIZACION WEB - " for an on-line request) + the
// document's name, number and client; the body names who authorised it.
std::string asunto_autorizacion(const DocumentoVenta& documento, std::string_view cliente,
                                bool en_linea);
std::string cuerpo_autorizacion(std::string_view autorizado_por, std::string_view informe);
db::Result<std::vector<std::string>> correos_aviso();
// Sends it when someone is to hear of it; false when there was nobody or it did not go.
bool avisar_autorizacion(std::string_view asunto, std::string_view cuerpo);

// Why a remote request cannot be made, or nothing. `estado` is the stored
// document's state (empty when it is not stored).
std::optional<std::string> rechazo_remota(const Evaluacion& e, bool hay_solicitud,
                                          std::string_view estado);
// The on-line request is refused as the remote one is for what nobody may clear.
std::optional<std::string> rechazo_en_linea(const Evaluacion& e);

// The remote request in one transaction: a document not yet stored is stored
// as pending (state "1", number minus the next pending counter) with its
// lines; its values go to ctacte_pag_cli_temp and the request is written.
// On success the document carries its key, its number and the request flag.
struct DatosSolicitud {
  std::string usuario;
  std::string informe;
  std::string asunto;
  Exigencias exigencias;
};
db::Result<std::int64_t> solicitar_remota(DocumentoVenta& documento,
                                          const std::vector<ValorTomado>& valores,
                                          const DatosSolicitud& datos);
// The values stored with a pending document, in entry order.
db::Result<std::vector<ValorTomado>> valores_pendientes(std::int64_t n_registro);

// The on-line request: its number.
db::Result<std::int64_t> solicitar_en_linea(const DatosSolicitud& datos,
                                            std::string_view detalle_margen);

struct EstadoSolicitud {
  bool existe = false;
  std::string estado;  // "1" waiting, "2" approved, "3" rejected
  std::string usuario_aprueba;
};
db::Result<EstadoSolicitud> estado_solicitud(std::int64_t n_solicitud);
db::Result<bool> borrar_solicitud(std::int64_t n_solicitud);

// An approval counts only when its approver is an active authoriser who
// clears every failure of the request; nothing when it counts, else why not.
db::Result<std::optional<std::string>> aprobacion_invalida(const EstadoSolicitud& estado,
                                                           const Exigencias& ex);
// Puts an approval that did not count back to waiting.
db::Result<bool> reabrir_solicitud(std::int64_t n_solicitud);

// The approving side.
struct SolicitudPendiente {
  std::int64_t n_solicitud = 0;
  std::int64_t n_registro = 0;
  Date fecha;
  std::string hora;
  std::string usuario;
  std::string asunto;
  std::string detalle;
  Exigencias exigencias;
  // The pending document of a remote request (empty for an on-line one).
  std::string t_docum;
  std::int64_t n_docum = 0;
  Decimal importe;
};
db::Result<std::vector<SolicitudPendiente>> solicitudes_pendientes();
// Approves ("2") or rejects ("3") a waiting request with who and when; the
// approval of a remote request also records the authorisation of its pending
// document, in the same transaction, and the requester hears of it by mail. An
// approver who does not clear every failure is refused with the codes left;
// a request no longer waiting gives "Solicitud ya no está pendiente".
db::Result<bool> decidir_solicitud(const SolicitudPendiente& solicitud, bool aprobar,
                                   const Autorizador& quien);

}  // namespace ventas::autorizaciones
