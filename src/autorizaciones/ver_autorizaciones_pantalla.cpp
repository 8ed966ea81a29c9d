// The authorisations browser and the pending requests, on the console.
#include <optional>
#include <string>
#include <vector>

#include "autorizaciones/autorizar.h"
#include "autorizaciones/ver_autorizaciones.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "comun/permisos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"

namespace ventas::autorizaciones {

namespace {

// The column widths match linea_autorizacion: 5, 10, 5, 12, 10, 8, 29 and 12 characters, each
// followed by one separator position.
constexpr char kCabecera[] =
    "Nº    Fecha      Hora  Usuario      Documento  Nº Docum Cliente                       "
    "Estado      ";
constexpr char kAyuda[] =
    "[F1]Ayuda   [F2]Saldos   [F3]Mov.Vtas   [F6]Solicitudes   [F8]Buscar   [Enter]Ver   "
    "[Escape]Salir";
constexpr char kSinVistas[] = "Saldos del cliente aún no disponibles en esta versión";

// Reads the console's last key, so it only means something inside a list callback, after a key has
// ended the list's wait.
bool es_tecla(kit::Key tecla) {
  return kit::console().last_key() == tecla;
}

// The search form; nothing on Esc.
std::optional<BusquedaAutorizaciones> pedir_busqueda(BusquedaAutorizaciones b) {
  kit::ScreenGuard guarda;
  kit::MSG("Ingrese parámetros de búsqueda    [Escape]Salir");
  kit::BOX(29, 27, 34, 78, "+gr/g");
  // The number is edited as a Decimal with the 8-digit picture and converted back at the end.
  Decimal numero(b.n_docum);
  std::string cliente = b.cliente;
  // Padded to 40 so the field offers 40 columns; the blanks are trimmed off again after reading.
  cliente.resize(40, ' ');
  kit::Gets gets;
  // Negatives are refused. A 0 means "search by dates and client words instead".
  gets.add(30, 29, "Nº Docum:", numero, "99999999").valid([&] { return numero >= Decimal(0); });
  // Gates the other three fields: once a document number is typed, dates and client are skipped,
  // matching how filtro ignores them.
  const auto sin_numero = [&] { return numero.is_zero(); };
  gets.add(31, 29, "Desde   :", b.desde, "99/99/9999").when(sin_numero).valid([&] {
    return !b.desde.empty();
  });
  gets.add(32, 29, "Hasta   :", b.hasta, "99/99/9999").when(sin_numero).valid([&] {
    return !b.hasta.empty() && b.hasta >= b.desde;
  });
  gets.add(33, 29, "Cliente :", cliente).when(sin_numero);
  // On Esc the caller gets nothing and keeps its previous search.
  if (gets.read() == kit::Key::Esc) return std::nullopt;
  b.n_docum = numero.to_int();
  b.cliente = std::string(trim(cliente));
  return b;
}

class Navegador {
 public:
  // Draws the frame, then starts with no document number, no words, and the range from the first
  // of the month to today. For example, 17/05/2024 gives 01/05/2024 to 17/05/2024.
  bool correr() {
    kit::ScreenGuard guarda;
    kit::clear_area({2, 0, kit::MAXROW(), kit::MAXCOL()}, "+g/b");
    kit::say(2, 36, "Autorizaciones", "+w/b");
    kit::DISPLINEA(3, 0, kit::MAXCOL());
    kit::DISPLINEA(34, 0, kit::MAXCOL());
    kit::say(4, 1, kCabecera);
    const Date hoy = kit::console().clock().today();
    busqueda_ = {0, hoy.first_of_month(), hoy, ""};
    cargar();
    // Captured by reference and rebuilt after every key the callback handles, so a reload or a new
    // search shows up in the list.
    std::vector<std::string> lineas = lineas_();
    kit::choose_from_list({5, 1, 33, kit::MAXCOL() - 1}, lineas,
                          [&](kit::ListMode modo, int item, int) {
                            kit::MSG(kAyuda);
                            // Only the Exception and NoItem modes are acted on; every other mode
                            // lets the list continue unchanged.
                            if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
                              return kit::ListAnswer::Continue;
                            if (es_tecla(kit::Key::Esc)) return kit::ListAnswer::Leave;
                            tecla(item);
                            lineas = lineas_();
                            return kit::ListAnswer::Continue;
                          });
    return true;
  }

 private:
  void cargar() {
    db::Result<std::vector<Autorizacion>> leidas = buscar_autorizaciones(busqueda_);
    if (!leidas) {
      // On error filas_ keeps its previous rows, so the list still shows the last successful
      // search.
      kit::MSGBOX2("Error:" + leidas.error().text);
      return;
    }
    filas_ = std::move(*leidas);
  }

  std::vector<std::string> lineas_() const {
    std::vector<std::string> lineas;
    for (const Autorizacion& a : filas_) lineas.push_back(linea_autorizacion(a));
    // A single blank line keeps the list from being empty. Its item number then lies past filas_,
    // which the check in tecla catches.
    if (lineas.empty()) lineas.emplace_back(" ");
    return lineas;
  }

  void tecla(int item) {
    // Items are 1-based. They are bounded by filas_ because the placeholder line has no
    // authorisation behind it.
    const bool hay = item > 0 && static_cast<std::size_t>(item) <= filas_.size();
    if (es_tecla(kit::Key::Enter) && hay) {
      ver(filas_[static_cast<std::size_t>(item - 1)]);
    } else if (es_tecla(kit::Key::F8)) {
      // The form starts from the current search. Esc leaves both the search and the rows
      // untouched.
      if (std::optional<BusquedaAutorizaciones> b = pedir_busqueda(busqueda_)) {
        busqueda_ = *b;
        cargar();
      }
    } else if (es_tecla(kit::Key::F6)) {
      // The list is reloaded after the requests screen so the browser shows the state left by any
      // decisions taken there.
      SOLICITUDES_PENDIENTES();
      cargar();
    } else if (es_tecla(kit::Key::F2) || es_tecla(kit::Key::F3) ||
               es_tecla(kit::ctrl(kit::Key::F2)) || es_tecla(kit::ctrl(kit::Key::F3))) {
      // Balance and sales-movement keys, plain or with Ctrl, only show the notice.
      kit::MSGBOX2(kSinVistas);
    }
  }

  void ver(const Autorizacion& a) {
    // Without the "acc_autoriza_ventas" permission, Enter returns here without reading or showing
    // the detail.
    if (!comun::SISTEMA_PERMITE("acc_autoriza_ventas")) return;
    db::Result<std::string> detalle = detalle_autorizacion(a.n_autorizacion);
    if (!detalle) {
      kit::MSGBOX2("Error:" + detalle.error().text);
      return;
    }
    kit::VERMEMO(*detalle, "+bg/bg,+w/bg");
  }

  BusquedaAutorizaciones busqueda_;
  std::vector<Autorizacion> filas_;
};

}  // namespace

// Always returns true.
bool VER_AUTORIZACIONES() {
  return Navegador().correr();
}

void SOLICITUDES_PENDIENTES() {
  // Only a user for whom autorizador finds a record may open the screen. A database error and a
  // missing record give different messages.
  db::Result<std::optional<Autorizador>> quien = autorizador(comun::sesion().cod_usuario);
  if (!quien) {
    kit::MSGBOX2("Error en base de datos");
    return;
  }
  if (!*quien) {
    kit::MSGBOX2(" - Acceso no permitido - ");
    return;
  }
  kit::ScreenGuard guarda;
  kit::BOX(4, 0, 33, kit::MAXCOL());
  kit::say(4, 3, "< Solicitudes pendientes >");
  kit::say(5, 2,
           "Nº    Fecha      Hora  Usuario      Cliente                   Documento      "
           "Fallas   Monto");
  kit::DISPLINEA(6, 0, kit::MAXCOL());
  std::vector<SolicitudPendiente> pendientes;
  std::vector<std::string> lineas;
  // On error, pendientes keeps its previous contents, but the lines are still rebuilt from it. An
  // empty result shows one blank placeholder line.
  const auto cargar = [&] {
    db::Result<std::vector<SolicitudPendiente>> leidas = solicitudes_pendientes();
    if (leidas)
      pendientes = std::move(*leidas);
    else
      kit::MSGBOX2("Error:" + leidas.error().text);
    lineas.clear();
    for (const SolicitudPendiente& s : pendientes) lineas.push_back(linea_solicitud(s));
    if (lineas.empty()) lineas.emplace_back(" ");
  };
  cargar();
  kit::choose_from_list(
      {7, 1, 32, kit::MAXCOL() - 1}, lineas, [&](kit::ListMode modo, int item, int) {
        kit::MSG("[Enter]Ver   [F5]Aprobar   [F6]Rechazar   [Escape]Salir");
        if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
          return kit::ListAnswer::Continue;
        if (es_tecla(kit::Key::Esc)) return kit::ListAnswer::Leave;
        // Skips the placeholder line and any item beyond the loaded requests.
        if (item <= 0 || static_cast<std::size_t>(item) > pendientes.size())
          return kit::ListAnswer::Continue;
        const SolicitudPendiente& s = pendientes[static_cast<std::size_t>(item - 1)];
        if (es_tecla(kit::Key::Enter)) {
          kit::VERMEMO(s.detalle);
        } else if (es_tecla(kit::Key::F5) || es_tecla(kit::Key::F6)) {
          // F5 approves and F6 rejects, both after confirmation. The list is reloaded even when
          // the decision fails, after its error has been shown.
          const bool aprobar = es_tecla(kit::Key::F5);
          if (kit::CONFIRMA(aprobar ? "Aprobar solicitud" : "Rechazar solicitud")) {
            db::Result<bool> hecho = decidir_solicitud(s, aprobar, **quien);
            if (!hecho) kit::MSGBOX2(hecho.error().text);
            cargar();
          }
        }
        return kit::ListAnswer::Continue;
      });
}

}  // namespace ventas::autorizaciones
