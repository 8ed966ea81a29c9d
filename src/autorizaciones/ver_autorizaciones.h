// The authorisations given at the sellers' stations ("Autorizaciones"), and
// the requests waiting for a decision ("Solicitudes pendientes").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "db/result.h"

namespace ventas::autorizaciones {

struct Autorizacion {
  std::int64_t n_autorizacion = 0;
  Date fecha;
  std::string hora;
  std::string usuario;
  std::string t_docum;
  std::int64_t n_docum = 0;
  std::string rut;
  std::string sucursal;
  std::string nombre_cli;  // empty when the client is not in the client file
  std::string c_estado;
};

// A document number (not 0) finds its authorisations whatever the dates and
// words; otherwise the date range, and every word must be in the client's name.
struct BusquedaAutorizaciones {
  std::int64_t n_docum = 0;
  Date desde;
  Date hasta;
  std::string cliente;
};
db::Result<std::vector<Autorizacion>> buscar_autorizaciones(const BusquedaAutorizaciones& b);
db::Result<std::string> detalle_autorizacion(std::int64_t n_autorizacion);

// "NO UTILIZADO", "UTILIZADO   " or "Desconocido ".
std::string NOMBREESTADOAUTORIZACION(std::string_view estado);
// The browser's line: number, date, time, user, document, number, client and state.
std::string linea_autorizacion(const Autorizacion& a);

// The line of a pending request: number, date, time, requester, client, the
// pending document ("ON-LINE" without one), failed codes and amount (the
// credit asked for an on-line request).
struct SolicitudPendiente;
std::string linea_solicitud(const SolicitudPendiente& s);

// The screens (ver_autorizaciones_pantalla.cpp). Always true.
bool VER_AUTORIZACIONES();
void SOLICITUDES_PENDIENTES();

}  // namespace ventas::autorizaciones
