// The folio register's windows: the register with its grid, the registration
// form, the folio annulment form, the log, and the check's message box.
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/decimal.h"
#include "base/picture.h"
#include "base/text.h"
#include "base/utf8.h"
#include "comun/ayuda_sistemas.h"
#include "dte/folios.h"
#include "kit/console.h"
#include "kit/form.h"
#include "kit/windows.h"

namespace ventas::dte {

namespace {

constexpr kit::Rgb kAzul{0, 0, 192};
constexpr kit::Rgb kRojo{192, 0, 0};
constexpr kit::Rgb kGris{128, 128, 128};
constexpr char kPictureFolio[] = "@E 999,999,999";

// Builds the combo items in the same order as `tipos`, so a combo's selected index points straight
// back to the TipoFolio at that index when letra_elegida reads it.
std::vector<std::string> nombres(const std::vector<TipoFolio>& tipos) {
  std::vector<std::string> lista;
  lista.reserve(tipos.size());
  for (const TipoFolio& tipo : tipos) lista.push_back(tipo.nombre);
  return lista;
}

std::string letra_elegida(const kit::ComboBox& combo, const std::vector<TipoFolio>& tipos) {
  const int elegido = combo.selected();
  return elegido < 0 || elegido >= static_cast<int>(tipos.size()) ? std::string()
                                                                  : tipos[elegido].letra;
}

// Returns the label so callers can colour it in the same statement, as the limit, type and
// observation labels do.
kit::Label& etiqueta(kit::Form& form, const char* nombre, std::string_view texto,
                     kit::Geometry lugar) {
  kit::Label& label = form.add<kit::Label>(nombre, lugar);
  label.set_caption(texto);
  return label;
}

// Numeric, right-aligned box with the given picture. Its value is read back through entero, so
// only whole numbers reach the records.
kit::TextBox& numero(kit::Form& form, const char* nombre, const char* picture,
                     kit::Geometry lugar) {
  kit::TextBox& caja = form.add<kit::TextBox>(nombre, lugar);
  caja.numeric = true;
  caja.picture = picture;
  caja.align = kit::Align::Right;
  return caja;
}

// The action is moved into the button, so each button holds its own lambda.
kit::Button& boton(kit::Form& form, const char* nombre, const char* texto, kit::Geometry lugar,
                   kit::Action accion) {
  kit::Button& b = form.add<kit::Button>(nombre, lugar);
  b.caption = texto;
  b.on_click = std::move(accion);
  return b;
}

// The document type chosen at the top of the registration and annulment forms.
void eleccion_documento(kit::Form& form, const std::vector<TipoFolio>& tipos,
                        kit::Action al_cambiar) {
  etiqueta(form, "lbl_documento", "Documento", {15, 15, 100, 20});
  // Both forms look this combo up by the name "cmb_documento". Its item order must match `tipos`,
  // or letra_elegida returns the wrong letter.
  auto& combo = form.add<kit::ComboBox>("cmb_documento", {120, 15, 200, 22});
  combo.set_items(nombres(tipos));
  combo.on_change = std::move(al_cambiar);
}

// Today as the program's clock has it (the virtual one in a scripted run).
Date hoy() {
  return kit::has_console() ? kit::console().clock().today() : real_clock().today();
}

std::int64_t entero(const kit::TextBox& caja) {
  // Rounds to whole units before converting, so a typed 12.6 becomes folio 13 rather than being
  // cut to 12.
  return caja.number().round(0).to_int();
}

// --- The registration form ---

class EdicionTimbraje {
 public:
  // n_registro 0 opens a blank form for a new range; any other id loads that registration. tipos_
  // is kept by reference, so the vector passed in must outlive run(). EDITTIMBRAJE meets this
  // because the temporary form lives only for that call.
  EdicionTimbraje(std::int64_t n_registro, const std::vector<TipoFolio>& tipos)
      : form_("win_edit_timbraje", "Edición de Timbraje de Ventas", 340, 400),
        tipos_(tipos),
        n_registro_(n_registro) {
    form_.flags.esc_closes = true;
    armar();
    // Loaded when the window opens. On a failed read, mostrar_registro shows the error and closes
    // the form again.
    if (n_registro_ != 0) form_.on_open = [this] { mostrar_registro(); };
  }
  // Blocks until the form closes. It returns true only when grabar wrote a range and closed the
  // form.
  bool run() {
    form_.run();
    return grabado_;
  }

 private:
  // Both dates start at today and the expiry box starts checked, matching PropuestaTimbraje's
  // default con_vencimiento until a type's proposal replaces them.
  void armar() {
    eleccion_documento(form_, tipos_, [this] { elegir_tipo(); });
    etiqueta(form_, "lbl_timbraje", "Timbraje", {15, 50, 100, 20});
    form_.add<kit::DatePicker>("dpk_timbraje", {120, 50, 120, 22}).set_value(hoy());
    auto& vence = form_.add<kit::CheckBox>("chk_vencimiento", {15, 85, 250, 20});
    vence.caption = "Con Fecha de Vencimiento";
    vence.set_checked(true);
    vence.on_change = [this] { habilitar_vencimiento(); };
    etiqueta(form_, "lbl_vencimiento", "Vencimiento", {15, 115, 100, 20});
    form_.add<kit::DatePicker>("dpk_vencimiento", {120, 115, 120, 22}).set_value(hoy());
    etiqueta(form_, "lbl_folio_ini", "Folio Inicial", {15, 150, 100, 20});
    numero(form_, "txt_folio_ini", kPictureFolio, {120, 150, 120, 22});
    etiqueta(form_, "lbl_folio_fin", "Folio Final", {15, 180, 100, 20});
    numero(form_, "txt_folio_fin", kPictureFolio, {120, 180, 120, 22});
    etiqueta(form_, "lbl_alerta_folios", "Alerta Folios", {15, 215, 100, 20});
    numero(form_, "txt_alerta_folios", "999", {120, 215, 60, 22});
    etiqueta(form_, "lbl_alerta_dias", "Alerta Días", {15, 245, 100, 20});
    numero(form_, "txt_alerta_dias", "999", {120, 245, 60, 22});
    etiqueta(form_, "lbl_observ", "Observaciones", {15, 280, 100, 20});
    form_.add<kit::TextBox>("txt_observ", {15, 300, 305, 22}).max_length = 100;
    boton(form_, "btn_grabar", "Grabar", {60, 340, 100, 28}, [this] { grabar(); });
    boton(form_, "btn_salir", "Salir", {180, 340, 100, 28}, [this] { form_.close(); });
  }

  // The expiry date can be edited only while "Con Fecha de Vencimiento" is checked. changed() is
  // called after the flag is set so the picker reflects the new state.
  void habilitar_vencimiento() {
    form_.get<kit::DatePicker>("dpk_vencimiento").enabled =
        form_.get<kit::CheckBox>("chk_vencimiento").checked();
    form_.get<kit::DatePicker>("dpk_vencimiento").changed();
  }

  // Choosing a type loads its proposal: the first folio is the type's limit + 1, it is locked
  // unless this is the type's first range, and the type's stored alert settings fill the alert
  // boxes. For example, a limit of 500 proposes 501, read-only.
  void elegir_tipo() {
    const std::string letra = letra_elegida(form_.get<kit::ComboBox>("cmb_documento"), tipos_);
    // With no usable letter the fields are left as they are.
    if (letra.empty()) return;
    db::Result<PropuestaTimbraje> propuesta = propuesta_timbraje(letra);
    if (!propuesta) {
      kit::MSGSTOP(propuesta.error().text);
      return;
    }
    auto& inicio = form_.get<kit::TextBox>("txt_folio_ini");
    inicio.set_number(Decimal(propuesta->n_folio_ini));
    inicio.read_only = !propuesta->inicio_editable;
    inicio.changed();
    // The proposal may turn expiry off, so the picker is re-synced below.
    form_.get<kit::CheckBox>("chk_vencimiento").set_checked(propuesta->con_vencimiento);
    form_.get<kit::TextBox>("txt_alerta_folios").set_number(Decimal(propuesta->alerta_folios));
    form_.get<kit::TextBox>("txt_alerta_dias").set_number(Decimal(propuesta->alerta_dias));
    habilitar_vencimiento();
  }

  // An existing registration: its values in the fields, its type fixed.
  void mostrar_registro() {
    db::Result<RegistroFolios> r = leer_registro(n_registro_);
    if (!r) {
      kit::MSGSTOP(r.error().text);
      form_.close();
      return;
    }
    auto& combo = form_.get<kit::ComboBox>("cmb_documento");
    // There is no break, so if a letter appears twice the last match wins. A letter missing from
    // the list leaves the combo's selection unchanged.
    for (std::size_t i = 0; i < tipos_.size(); ++i)
      if (tipos_[i].letra == r->t_docum) combo.select(static_cast<int>(i));
    // An existing registration keeps its type. Whatever the change handler fills in is overwritten
    // by the stored values set below.
    combo.enabled = false;
    combo.changed();
    form_.get<kit::DatePicker>("dpk_timbraje").set_value(r->f_timbraje);
    form_.get<kit::CheckBox>("chk_vencimiento").set_checked(r->l_vencimiento);
    form_.get<kit::DatePicker>("dpk_vencimiento").set_value(r->f_vencim);
    form_.get<kit::TextBox>("txt_folio_ini").set_number(Decimal(r->n_folio_ini));
    form_.get<kit::TextBox>("txt_folio_fin").set_number(Decimal(r->n_folio_fin));
    form_.get<kit::TextBox>("txt_alerta_folios").set_number(Decimal(r->alerta_folios));
    form_.get<kit::TextBox>("txt_alerta_dias").set_number(Decimal(r->alerta_dias));
    form_.get<kit::TextBox>("txt_observ").set_value(r->observ);
    habilitar_vencimiento();
  }

  // Collects the form into a Timbraje. The type is empty when nothing is chosen; rejecting that is
  // left to validar_timbraje. The alert values are narrowed to int after rounding.
  Timbraje leido() const {
    Timbraje t;
    t.n_registro = n_registro_;
    t.t_docum = letra_elegida(form_.get<kit::ComboBox>("cmb_documento"), tipos_);
    t.f_timbraje = form_.get<kit::DatePicker>("dpk_timbraje").value();
    t.con_vencimiento = form_.get<kit::CheckBox>("chk_vencimiento").checked();
    t.f_vencim = form_.get<kit::DatePicker>("dpk_vencimiento").value();
    t.n_folio_ini = entero(form_.get<kit::TextBox>("txt_folio_ini"));
    t.n_folio_fin = entero(form_.get<kit::TextBox>("txt_folio_fin"));
    t.alerta_folios = static_cast<int>(entero(form_.get<kit::TextBox>("txt_alerta_folios")));
    t.alerta_dias = static_cast<int>(entero(form_.get<kit::TextBox>("txt_alerta_dias")));
    t.observ = form_.get<kit::TextBox>("txt_observ").value();
    return t;
  }

  // Runs validation, then the confirmation naming the range, then the write. On any failure or
  // refusal the form stays open with the user's input, so it can be corrected.
  void grabar() {
    const Timbraje t = leido();
    if (std::string mensaje = validar_timbraje(t); !mensaje.empty()) {
      kit::MSGSTOP(mensaje);
      return;
    }
    const std::string pregunta =
        "Confirma registrar nuevos folios de " + nombre_tipo_folio(t.t_docum) + " desde Nº " +
        std::to_string(t.n_folio_ini) + " hasta Nº " + std::to_string(t.n_folio_fin);
    if (!kit::CONFIRMAWIN(pregunta)) return;
    // The session user is recorded as the one who registered the range.
    db::Result<bool> hecho = grabar_timbraje(t, operador_actual().usuario);
    if (!hecho) {
      kit::MSGSTOP(hecho.error().text);
      return;
    }
    // Set only after a successful write, so run() reports true only then.
    grabado_ = true;
    form_.close();
  }

  kit::Form form_;
  const std::vector<TipoFolio>& tipos_;
  std::int64_t n_registro_;
  bool grabado_ = false;
};

// --- The folio annulment form ---

class AnulacionForm {
 public:
  explicit AnulacionForm(const std::vector<TipoFolio>& tipos)
      : form_("win_anular_folios", "Anular Folios", 340, 400) {
    for (const TipoFolio& tipo : tipos)
      if (!tipo.letra.empty()) tipos_.push_back(tipo);
    form_.flags.esc_closes = true;
    armar();
  }
  bool run() {
    form_.run();
    return anulado_;
  }

 private:
  void armar() {
    eleccion_documento(form_, tipos_, [this] { elegir_tipo(); });
    // Blank until a type is chosen; it then shows the type's limit in blue.
    etiqueta(form_, "lbl_limite", "", {120, 40, 200, 20}).foreground = kAzul;
    etiqueta(form_, "lbl_folio_ini", "Folio Inicial", {15, 70, 100, 20});
    numero(form_, "txt_folio_ini", kPictureFolio, {120, 70, 120, 22});
    etiqueta(form_, "lbl_folio_fin", "Folio Final", {15, 100, 100, 20});
    numero(form_, "txt_folio_fin", kPictureFolio, {120, 100, 120, 22});
    etiqueta(form_, "lbl_fecha", "Con Fecha", {15, 130, 100, 20});
    form_.add<kit::DatePicker>("dpk_fecha", {120, 130, 120, 22}).set_value(hoy());
    etiqueta(form_, "lbl_observ", "Observaciones", {15, 160, 100, 20});
    form_.add<kit::EditBox>("edt_observ", {15, 180, 305, 140});
    boton(form_, "btn_grabar", "Grabar", {60, 335, 100, 28}, [this] { grabar(); });
    boton(form_, "btn_salir", "Salir", {180, 335, 100, 28}, [this] { form_.close(); });
  }

  std::string letra() const {
    return letra_elegida(form_.get<kit::ComboBox>("cmb_documento"), tipos_);
  }

  // Proposes the folio after the type's current counter as the first to annul, and shows the
  // highest last folio of the type's active ranges as the limit. For example, a counter of 120 and
  // a limit of 500 give 121 and "Límite: 500". If either query fails, the first error is shown and
  // neither field changes.
  void elegir_tipo() {
    db::Result<std::int64_t> actual = NUMACTUALFOLIO(letra());
    db::Result<std::int64_t> limite = NUMLIMITEFOLIO(letra());
    if (!actual || !limite) {
      kit::MSGSTOP(!actual ? actual.error().text : limite.error().text);
      return;
    }
    // Counter + 1 is the only start anular_folios accepts, because the counter must still sit just
    // before the first folio.
    form_.get<kit::TextBox>("txt_folio_ini").set_number(Decimal(*actual + 1));
    form_.get<kit::Label>("lbl_limite")
        .set_caption("Límite: " +
                     std::string(trim(format_picture(Decimal(*limite), kPictureFolio))));
  }

  // Reads the form and cuts the observation to 500 characters as utf8_length counts them. With no
  // type chosen it returns without a message. It then validates, asks for confirmation and the
  // root password, and annuls.
  void grabar() {
    AnulacionFolios a;
    a.t_docum = letra();
    a.primero = entero(form_.get<kit::TextBox>("txt_folio_ini"));
    a.ultimo = entero(form_.get<kit::TextBox>("txt_folio_fin"));
    a.fecha = form_.get<kit::DatePicker>("dpk_fecha").value();
    a.observacion = form_.get<kit::EditBox>("edt_observ").value();
    if (utf8_length(a.observacion) > 500) a.observacion = utf8_fit(a.observacion, 500);
    if (a.t_docum.empty()) return;
    db::Result<std::string> problema = validar_anulacion(a);
    // Goes on only when the query succeeds and returns an empty message. A failed query shows its
    // error text; a non-empty message such as "Rango incorrecto" is shown as is.
    if (!problema || !problema->empty()) {
      kit::MSGSTOP(problema ? *problema : problema.error().text);
      return;
    }
    const std::string pregunta = "Está seguro de anular folios desde " + std::to_string(a.primero) +
                                 " hasta " + std::to_string(a.ultimo) + " con fecha " +
                                 a.fecha.dmy();
    // The confirmation comes before the password. Cancelling either one returns before anything is
    // written.
    if (!kit::CONFIRMAWIN(pregunta) || !kit::WINPASSROOT("Anular Folios")) return;
    // The session user and company name are passed on to anular_folios together with the range.
    db::Result<bool> hecho = anular_folios(a, operador_actual().usuario, operador_actual().empresa);
    if (!hecho) {
      kit::MSGSTOP(hecho.error().text);
      return;
    }
    // Set only on success, so the register window reloads its grid only when folios were annulled.
    anulado_ = true;
    kit::MSGINFO2("Proceso terminado", "Folios");
    form_.close();
  }

  kit::Form form_;
  std::vector<TipoFolio> tipos_;
  bool anulado_ = false;
};

// --- The register window ---

class RegistroVentana {
 public:
  // Header with the type combo, the grid and the footer. Ins adds a range, and Ctrl+F6 / Alt+F6
  // open the help viewer and help configuration for "REGISTRARFOLIOS". The grid is filled when the
  // window opens and again on each combo change.
  explicit RegistroVentana(std::string_view letra)
      : form_("win_registro_folios", "Registro de Folios de Ventas", 905, 495) {
    form_.flags.esc_closes = true;
    armar_cabecera(letra);
    armar_grilla();
    armar_pie();
    form_.keys[kit::Key::Ins] = [this] { agregar(); };
    form_.keys[kit::ctrl(kit::Key::F6)] = [] { comun::HELP_SISTEMAS_VER("REGISTRARFOLIOS"); };
    form_.keys[kit::alt(kit::Key::F6)] = [] { comun::HELP_SISTEMAS_CFG("REGISTRARFOLIOS"); };
    form_.on_open = [this] { refrescar(); };
  }
  void run() { form_.run(); }

 private:
  kit::Grid& grilla() const { return form_.get<kit::Grid>("grd_folios"); }

  void armar_cabecera(std::string_view letra) {
    form_.add<kit::Frame>("frm_cabecera", {10, 5, 885, 60});
    etiqueta(form_, "lbl_documento", "Documento", {20, 25, 80, 20});
    auto& combo = form_.add<kit::ComboBox>("cmb_documento", {100, 25, 220, 22});
    combo.set_items(nombres(tipos_folio()));
    int inicial = 0;
    for (std::size_t i = 0; i < tipos_folio().size(); ++i)
      if (tipos_folio()[i].letra == letra) inicial = static_cast<int>(i);
    combo.select(inicial);
    combo.on_change = [this] { refrescar(); };
    etiqueta(form_, "lbl_ultimo", "Ultimo Nº utilizado:", {340, 25, 130, 20});
    etiqueta(form_, "lbl_ultimo_valor", "", {470, 25, 100, 20}).foreground = kRojo;
    etiqueta(form_, "lbl_tipo", "", {580, 25, 180, 20}).foreground = kAzul;
    boton(form_, "btn_log", "Log", {770, 22, 55, 26}, [] { ver_log(); });
    boton(form_, "btn_salir", "Salir", {830, 22, 55, 26}, [this] { form_.close(); });
  }

  void armar_grilla() {
    auto& grid = form_.add<kit::Grid>("grd_folios", {10, 75, 885, 330});
    // The column order must match the cell order in refrescar's add_row. The last column carries
    // the raw letter next to the type's name.
    grid.columns = {{"Registro", 0},
                    {"Usuario", 0},
                    {"Fecha / Hora", 0},
                    {"Documento", 140},
                    {"Timbraje", 80},
                    {"Vencim", 60, kit::Align::Centre},
                    {"F. Vencim", 80},
                    {"Folio INICIAL", 100, kit::Align::Right, kPictureFolio},
                    {"Folio FINAL", 100, kit::Align::Right, kPictureFolio},
                    {"Alerta Folios", 90, kit::Align::Right},
                    {"Alerta Días", 80, kit::Align::Right},
                    {"Estado", 130, kit::Align::Centre},
                    {"Observ", 0},
                    {"Tipo Doc", 0}};
    // Each row change refreshes the footer from registros_ at that row index.
    grid.on_row_change = [this](int row) { mostrar_fila(row); };
    grid.context_menu = {{"Agregar Registro de Timbraje", [this] { agregar(); }},
                         {"Anular  Registro de Timbraje", [this] { anular_registro_elegido(); }},
                         kit::menu_separator(),
                         {"Anular Folios", [this] { anular(); }},
                         kit::menu_separator(),
                         {"Generar Planilla Excel",
                          [this] { grilla().export_rows(kit::GridExport::Excel, "Timbrajes"); }}};
  }

  void armar_pie() {
    form_.add<kit::Frame>("frm_pie", {10, 410, 885, 75});
    etiqueta(form_, "lbl_usuario", "Usuario:", {20, 425, 80, 20});
    etiqueta(form_, "lbl_usuario_valor", "", {100, 425, 150, 20});
    etiqueta(form_, "lbl_fecha", "Fecha/Hora:", {260, 425, 90, 20});
    etiqueta(form_, "lbl_fecha_valor", "", {350, 425, 150, 20});
    etiqueta(form_, "lbl_observ", "", {20, 450, 860, 20}).foreground = kRojo;
  }

  std::string letra_combo() const {
    return letra_elegida(form_.get<kit::ComboBox>("cmb_documento"), tipos_folio());
  }

  void mostrar_ultimo(std::string_view letra) {
    std::string valor;
    if (!letra.empty()) {
      db::Result<std::int64_t> actual = NUMACTUALFOLIO(letra);
      valor = actual ? std::string(trim(format_picture(Decimal(*actual), kPictureFolio)))
                     : std::string();
    }
    form_.get<kit::Label>("lbl_ultimo_valor").set_caption(valor);
    form_.get<kit::Label>("lbl_tipo").set_caption(nombre_tipo_folio(letra));
  }

  void refrescar() {
    kit::Grid& grid = grilla();
    grid.clear();
    db::Result<std::vector<RegistroFolios>> registros = listar_registros(letra_combo());
    if (!registros) {
      kit::MSGSTOP(registros.error().text);
      return;
    }
    // Row i of the grid is registros_[i]; elegido and mostrar_fila both rely on this.
    registros_ = std::move(*registros);
    for (const RegistroFolios& r : registros_) {
      // One cell per column, in column order. The expiry date cell is blank when the range has no
      // expiry.
      const int fila = grid.add_row(
          {Decimal(r.n_registro), r.usuario, r.momento, nombre_tipo_folio(r.t_docum), r.f_timbraje,
           std::string(r.l_vencimiento ? "SI" : "NO"),
           r.l_vencimiento ? kit::CellValue(r.f_vencim) : kit::CellValue(std::string()),
           Decimal(r.n_folio_ini), Decimal(r.n_folio_fin), Decimal(r.alerta_folios),
           Decimal(r.alerta_dias), std::string(r.l_activo ? "OK" : "Anulado"), r.observ,
           r.t_docum});
      // Active ranges are shown in blue and annulled ones in grey. The second colour is left at
      // the grid's default.
      grid.set_row_colours(fila, r.l_activo ? kAzul : kGris, std::nullopt);
    }
    // Refreshes the counter label for the combo's type even when the list is empty.
    mostrar_ultimo(letra_combo());
    if (!registros_.empty()) grid.select_row(0);
  }

  // Returns null when no row is selected or the selection lies outside registros_.
  const RegistroFolios* elegido() const {
    const int fila = grilla().selected_row();
    return fila < 0 || fila >= static_cast<int>(registros_.size()) ? nullptr : &registros_[fila];
  }

  void mostrar_fila(int fila) {
    const RegistroFolios* r =
        fila < 0 || fila >= static_cast<int>(registros_.size()) ? nullptr : &registros_[fila];
    form_.get<kit::Label>("lbl_usuario_valor").set_caption(r ? r->usuario : "");
    form_.get<kit::Label>("lbl_fecha_valor").set_caption(r ? r->momento : "");
    form_.get<kit::Label>("lbl_observ").set_caption(r ? r->observ : "");
    // With a row, this shows the counter of that row's type; without one, the counter of the
    // combo's type.
    mostrar_ultimo(r ? r->t_docum : letra_combo());
  }

  std::vector<TipoFolio> tipos_sin_todos() const {
    std::vector<TipoFolio> tipos;
    for (const TipoFolio& tipo : tipos_folio())
      if (!tipo.letra.empty()) tipos.push_back(tipo);
    return tipos;
  }

  void agregar() {
    const std::vector<TipoFolio> tipos = tipos_sin_todos();
    // 0 opens the form for a new range. The grid is reloaded only when a range was written.
    if (EDITTIMBRAJE(0, tipos)) refrescar();
  }

  void anular_registro_elegido() {
    const RegistroFolios* r = elegido();
    if (!r) {
      kit::MSGSTOP(kSeleccioneActivo);
      return;
    }
    // The checks first, so the password is asked only for a registration that may go.
    RegistroFolios copia = *r;
    db::Result<bool> puede = puede_anular_registro(copia);
    if (!puede) {
      kit::MSGSTOP(puede.error().text);
      return;
    }
    if (!kit::WINPASSROOT("Anular Registro de Folios")) return;
    // Repeats the same check before deactivating, so a registration that stopped qualifying after
    // the password is still refused.
    db::Result<bool> hecho = anular_registro(copia);
    if (!hecho) kit::MSGSTOP(hecho.error().text);
    // Reloads even after a failure, so the grid shows the register's current state.
    refrescar();
  }

  void anular() {
    if (ANULARFOLIOS(tipos_sin_todos())) refrescar();
  }

  // Static because it uses no window state. An empty log shows "Sin Datos" instead of an empty
  // viewer.
  static void ver_log() {
    db::Result<std::string> log = log_folios();
    if (!log) {
      kit::MSGSTOP(log.error().text);
      return;
    }
    if (log->empty()) {
      kit::MSGINFO2("Sin Datos");
      return;
    }
    kit::WINVERTEXTO(*log, "Log");
  }

  kit::Form form_;
  std::vector<RegistroFolios> registros_;
};

}  // namespace

// A failed check refuses the document. Otherwise any alerts are shown, yet the answer is still
// permitido: a warning alone does not stop the document.
bool ALERTAFOLIOS(std::string_view letra) {
  db::Result<ControlFolios> control = control_folios(letra);
  if (!control) {
    kit::MSGSTOP(control.error().text);
    return false;
  }
  if (!control->mensajes.empty()) kit::MSGINFO2(control->mensajes, "Sistema", 20);
  return control->permitido;
}

void REGISTRARFOLIOS(std::string_view letra) {
  RegistroVentana(letra).run();
}

// The form holds `tipos` by reference. The temporary built here lives only until run() returns, so
// the caller's vector outlives it.
bool EDITTIMBRAJE(std::int64_t n_registro, const std::vector<TipoFolio>& tipos) {
  return EdicionTimbraje(n_registro, tipos).run();
}

bool ANULARFOLIOS(const std::vector<TipoFolio>& tipos) {
  return AnulacionForm(tipos).run();
}

}  // namespace ventas::dte
