// The request and authorisation entries of the line screen: their questions,
// windows and notices; what they write is in autorizacion_nc.cpp.
#include "autorizaciones/autorizar.h"
#include "base/notify.h"
#include "base/text.h"
#include "comun/sesion_actual.h"
#include "ctacte/ctacte.h"
#include "emision/autorizacion_nc.h"
#include "kit/console.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::emision {

using documentos::DocumentoVenta;

namespace {

constexpr char kNoAutorizado[] = "No autorizado para esta operación";
constexpr char kSinGuias[] = "factura sin guías asociadas";
constexpr char kYaAutorizada[] = "Nota de crédito ya autorizada";

// The result of a write, or false after showing why it failed.
bool hecho(const db::Result<bool>& resultado) {
  if (resultado) return *resultado;
  notify::alert("Error:;" + resultado.error().text);
  return false;
}

// The invoice of guides the note is issued against, and the guides of it the
// authoriser chooses to release.
void elegir_guias(const documentos::CabeceraDocumento& nota, AutorizacionNota& a) {
  const std::string texto = kit::InputBox("Ingrese Nº factura", "Factura asociada");
  const std::optional<Decimal> numero = Decimal::parse(trim(texto));
  // Blank, unreadable, zero or negative input leaves factura at 0 and no guides. liberar_guias
  // stays set and the summary still shows it.
  if (!numero || *numero <= 0) return;
  a.factura = numero->to_int();
  db::Result<std::vector<std::int64_t>> guias =
      guias_de_factura(nota.rut, nota.sucursal, a.factura);
  // A failed read is treated the same as an invoice with no guides.
  if (!guias || guias->empty()) {
    notify::info(kSinGuias);
    return;
  }
  // Each guide is asked about separately; only the confirmed ones are released.
  for (std::int64_t guia : *guias)
    if (kit::CONFIRMAWIN("Liberar guía Nº " + std::to_string(guia))) a.guias.push_back(guia);
}

void avisar_autorizacion(const documentos::CabeceraDocumento& nota, const AutorizacionNota& a) {
  std::optional<Destinatarios> destinatarios = leer_destinatarios();
  // With no recipients, or a failed read, no mail goes. The authorisation is already stored either
  // way.
  if (!destinatarios || destinatarios->empty()) return;
  const std::string cliente =
      std::string(trim(ctacte::CTACTE_CLI().NombreRut(nota.rut, nota.sucursal)));
  kit::ScreenGuard guarda;
  kit::BOX(16, 30, 20, 70, "+w/r");
  kit::say(18, 37, "Procesando autorización...", "+w/r");
  enviar_aviso(*destinatarios, correo_autorizacion(comun::sesion().cod_usuario, cliente, a));
}

}  // namespace

bool eliminar_solicitud(DocumentoVenta& documento) {
  if (!kit::CONFIRMA("Eliminar solicitud")) return false;
  if (!hecho(quitar_solicitud(documento.cabecera.n_registro))) return false;
  documento.solicitud = false;
  return true;
}

bool eliminar_autorizacion(DocumentoVenta& documento) {
  if (!kit::CONFIRMA("Eliminar autorización")) return false;
  if (!hecho(quitar_autorizacion(documento.cabecera.n_registro))) return false;
  documento.autorizado = false;
  return true;
}

bool solicitar_autorizacion(DocumentoVenta& documento) {
  if (!kit::CONFIRMA("Solicitar autorización")) return false;
  db::Result<bool> pedida =
      pedir_autorizacion(documento.cabecera.n_registro, comun::sesion().cod_usuario);
  // A request already present shows this notice, then hecho returns false without an alert.
  if (pedida && !*pedida) notify::console(autorizaciones::kYaExisteSolicitud);
  if (!hecho(pedida)) return false;
  documento.solicitud = true;
  return true;
}

bool autorizar_impresion(DocumentoVenta& documento) {
  const std::string usuario = comun::sesion().cod_usuario;
  db::Result<bool> puede = autoriza_creditos(usuario);
  // A user without the permission sees the notice and the entry stops before asking anything.
  if (puede && !*puede) notify::info(kNoAutorizado);
  if (!hecho(puede)) return false;
  AutorizacionNota a;
  a.mueve_stock = kit::CONFIRMAWIN("Genera movimiento de stock");
  a.liberar_guias = kit::CONFIRMAWIN("Liberar guías asociadas");
  if (a.liberar_guias) elegir_guias(documento.cabecera, a);
  // WALERT answers 1 for the first button, "SI". Any other answer cancels before anything is
  // written.
  if (kit::WALERT(resumen_autorizacion(a), {"SI", "NO"}) != 1) return false;
  db::Result<bool> registrada = registrar_autorizacion_nota(documento.cabecera, usuario, a);
  if (registrada && !*registrada) notify::info(kYaAutorizada);
  if (!hecho(registrada)) return false;
  avisar_autorizacion(documento.cabecera, a);
  // With no request the values taken in memory are dropped. With one they stay, as cargar_valores
  // loaded them from the request.
  if (!documento.solicitud) documento.cabecera.valores.clear();
  documento.autorizado = true;
  return true;
}

}  // namespace ventas::emision
