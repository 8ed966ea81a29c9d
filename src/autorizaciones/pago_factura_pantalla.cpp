// The payment screen of a sale: the values taken with it, the checks, and
// when they fail the warning with its ways to authorise. The rules and the
// records are pago_factura.cpp's and autorizar.cpp's; this file lays them out
// and asks.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "admin/usuario.h"
#include "autorizaciones/autorizar.h"
#include "autorizaciones/pago_factura.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "ctacte/ctacte.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/password.h"
#include "kit/routines.h"

namespace ventas::autorizaciones {

namespace {

// Two decimals here, unlike the whole amounts of the report.
constexpr char kImporte[] = "@E 999,999,999.99";
constexpr char kErrorBase[] = "Error en base de datos";
// Both the interval between polls of an on-line request and the wait for Esc.
constexpr auto kEsperaSolicitud = std::chrono::seconds(3);

// Compares the last key the console read, so it has to be called after the list or Gets that
// consumed that key.
bool es_tecla(kit::Key tecla) {
  return kit::console().last_key() == tecla;
}

// Captures the string by reference, so the check reads the field as edited. The string has to live
// as long as the Gets does.
kit::GetField::Check requerido(const std::string& texto) {
  return [&texto] { return !trim(texto).empty(); };
}

// The rules by type: cash ("1") needs only a positive amount. Cheque and banker's cheque need
// bank, number and date. A deposit ("4") needs bank and date. The other kinds need only the bank
// field.
bool completo(const ValorTomado& v) {
  const std::string& t = v.tipo_valor;
  const bool con_banco = t != "1";
  const bool con_numero = t == "2" || t == "3";
  const bool con_fecha = t == "2" || t == "3" || t == "4";
  return v.importe > Decimal(0) && (!con_banco || !trim(v.banco).empty()) &&
         (!con_numero || !trim(v.n_cheque).empty()) && (!con_fecha || !v.fecha.empty());
}

// The fields of one value in the box at row 12, column 40; nothing on Esc.
std::optional<ValorTomado> pedir_valor(ValorTomado v, bool edicion) {
  // The guard is meant to restore what the box covers when the function returns.
  kit::ScreenGuard guarda;
  kit::BOX(12, 40, 17, 80);
  kit::Gets gets;
  // Copies the type, because v itself is edited by the fields.
  const std::string t = v.tipo_valor;
  // Every kind ends with the amount field at its own row, and it must be positive.
  const auto importe = [&](int fila, std::string_view etiqueta) {
    gets.add(fila, 42, etiqueta, v.importe, kImporte).valid([&v] {
      return v.importe > Decimal(0);
    });
  };
  std::string mensaje = "Ingrese importe    [Escape] Cancela";
  if (t == "1") {
    importe(13, "Importe:");
  } else if (t == "2" || t == "3") {
    const bool cheque = t == "2";
    if (!edicion)
      mensaje = cheque ? "Ingrese datos del cheque    [Escape] Cancela"
                       : "Ingrese datos del vale vista    [Escape] Cancela";
    gets.add(13, 42, cheque ? "Banco    :" : "Banco   :", v.banco).valid(requerido(v.banco));
    gets.add(14, 42, cheque ? "Nº Cheque:" : "Número  :", v.n_cheque).valid(requerido(v.n_cheque));
    gets.add(15, 42, cheque ? "Fecha Vto:" : "Fecha   :", v.fecha, "99/99/9999").valid([&v] {
      return !v.fecha.empty();
    });
    importe(16, cheque ? "Importe  :" : "Importe :");
  } else if (t == "4") {
    if (!edicion) mensaje = "Ingrese importe del deposito    [Escape] Cancela";
    // This bank field has no check of its own, but completo still requires a bank for a deposit,
    // so the loop below does not accept a deposit without one.
    gets.add(13, 42, "Banco   :", v.banco);
    gets.add(14, 42, "Fecha   :", v.fecha, "99/99/9999").valid([&v] { return !v.fecha.empty(); });
    importe(15, "Importe :");
  } else {
    const bool compensacion = t == "6";
    if (!edicion)
      mensaje = compensacion ? "Ingrese detalle de la compensación    [Escape] Cancela"
                             : "Ingrese detalle de Transacción    [Escape] Cancela";
    gets.add(13, 42, compensacion ? "Glosa     :" : "Tarjeta   :", v.banco)
        .valid(requerido(v.banco));
    if (compensacion) {
      // Padded to the 9 characters of the "!!!-!!!!!" picture before the field is added.
      v.n_cheque.resize(9, ' ');
      gets.add(14, 42, "Referencia:", v.n_cheque, "!!!-!!!!!");
    } else {
      gets.add(14, 42, "Referencia:", v.n_cheque);
    }
    importe(15, "Importe   :");
  }
  kit::MSG(mensaje);
  // Any exit from the fields other than Esc is re-checked. An incomplete value sends the user back
  // into the fields instead of being returned.
  while (gets.read() != kit::Key::Esc) {
    if (completo(v)) {
      // Bank and number are stored trimmed. The blank padding only serves the fixed-width fields.
      v.banco = std::string(trim(v.banco));
      v.n_cheque = std::string(trim(v.n_cheque));
      return v;
    }
  }
  return std::nullopt;
}

std::optional<std::string> elegir_tipo() {
  static const std::vector<std::pair<const char*, const char*>> kTipos{
      {"1", "Efectivo    "}, {"2", "Cheque      "}, {"3", "Vale Vista  "},
      {"4", "Deposito    "}, {"6", "Compensación"}, {"7", "Red Compra  "}};
  kit::ScreenGuard guarda;
  kit::MSG("[↑][↓]    [Enter] Selecciona tipo de valor    [Escape] Cancela");
  kit::BOX(9, 40, 17, 55);
  kit::say(9, 42, "Valores");
  std::vector<std::string> nombres;
  nombres.reserve(kTipos.size());
  for (const auto& [codigo, nombre] : kTipos) nombres.emplace_back(nombre);
  // The list returns a 1-based position, or 0 when cancelled. Type "5" is not offered.
  const int elegido = kit::choose_from_list({10, 41, 16, 54}, nombres);
  if (elegido == 0) return std::nullopt;
  return std::string(kTipos[static_cast<std::size_t>(elegido - 1)].first);
}

void ver_prepago(const ValorTomado& v) {
  kit::ScreenGuard guarda;
  kit::BOX(12, 40, 18, 80);
  kit::say(12, 42, "<Pago preingresado>");
  kit::say(13, 42, "Nº Pago  : " + std::to_string(v.n_anticipo));
  kit::say(14, 42, "Tipo     : " + ctacte::CTACTE::DescripTipoValor(v.tipo_valor));
  kit::say(15, 42, "Banco    : " + v.banco + "  " + v.n_cheque);
  kit::say(16, 42, "Fecha    : " + v.fecha.dmy());
  kit::say(17, 42, "Importe  : " + format_picture(v.importe, kImporte));
  // Only shows the value, closing after 8 seconds or a key. A prepaid value is not editable.
  kit::inkey(std::chrono::seconds(8));
}

class PantallaPagoFactura {
 public:
  explicit PantallaPagoFactura(DocumentoVenta& documento) : doc_(documento) {}

  // A remote request, a type C document, or a guide of subtype 2 or 3 skips the values list and
  // goes straight to the checks. Everything else is checked only on F8.
  bool correr(bool& forzar_salida) {
    const documentos::CabeceraDocumento& c = doc_.cabecera;
    const bool guia_sin_control = c.t_docum == "G" && (c.c_subtipo == "2" || c.c_subtipo == "3");
    if (doc_.solicitud) cargar_valores_pendientes();
    if (doc_.solicitud || c.t_docum == "C" || guia_sin_control) {
      controlar();
    } else {
      lista_valores();
    }
    // Reports through the out parameter whatever the checks or menus left in forzar_, and returns
    // resultado_.
    forzar_salida = forzar_;
    return resultado_;
  }

 private:
  Decimal total() const { return doc_.totales.total; }
  Decimal pagado() const {
    Decimal suma;
    for (const ValorTomado& v : valores_) suma += v.importe;
    return suma;
  }

  // The values saved for the pending request are used. If that read fails or finds nothing, the
  // values already in the document header are used instead.
  void cargar_valores_pendientes() {
    db::Result<std::vector<ValorTomado>> guardados = valores_pendientes(doc_.cabecera.n_registro);
    valores_ = guardados && !guardados->empty() ? *guardados : doc_.cabecera.valores;
  }

  // --- The values list ---

  void lista_valores() {
    kit::ScreenGuard guarda;
    kit::BOX(5, 26, 22, 59);
    kit::BOX(6, 29, 15, 56);
    kit::say(7, 30, "Valores            Importe");
    kit::DISPLINEA(8, 29, 56);
    kit::BOX(16, 29, 21, 56);
    totales();
    mensaje_lista();
    std::vector<std::string> lineas = lineas_valores();
    bool fin = false;
    // The callback only acts when the list cannot handle a key itself (Exception) or has no item
    // (NoItem). It then rebuilds the lines and totals so edits show at once.
    kit::choose_from_list({9, 30, 14, 55}, lineas, [&](kit::ListMode modo, int item, int) {
      if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
        return kit::ListAnswer::Continue;
      // The list position is 1-based. A 0, as on an empty list, becomes an index past the end, so
      // Enter and Del do nothing.
      fin = tecla(item > 0 ? static_cast<std::size_t>(item - 1) : valores_.size());
      lineas = lineas_valores();
      totales();
      mensaje_lista();
      return fin ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
    });
  }

  void mensaje_lista() {
    kit::MSG(
        "[↑][↓]  [Ins]Agregar  [Ctrl-Ins]PrePago  [Del]Elimina  [Enter]Edición  [F8]Aplicar "
        "Pago  [Escape]Cancela");
  }

  void totales() {
    kit::say(17, 30, "Comprobante " + format_picture(total(), kImporte));
    kit::say(18, 30, "Total Pagos " + format_picture(pagado(), kImporte));
    kit::DISPLINEA(19, 29, 56);
    // The balance can go negative when more is paid than the total.
    kit::say(20, 30, "S A L D O   " + format_picture(total() - pagado(), kImporte));
  }

  std::vector<std::string> lineas_valores() const {
    std::vector<std::string> lineas;
    for (const ValorTomado& v : valores_) lineas.push_back(linea_valor(v));
    // Keeps the list from being empty. The entry does not map to a value, since the index check in
    // tecla goes by valores_.
    if (lineas.empty()) lineas.emplace_back(" ");
    return lineas;
  }

  // True when the screen ends.
  bool tecla(std::size_t i) {
    // Handles one key. Only Esc, and F8 when controlar ends, close the screen.
    const bool hay_valor = i < valores_.size();
    if (es_tecla(kit::Key::Esc)) return true;
    // Ctrl-Ins opens the prepayment pick list and Ins adds a new value.
    if (es_tecla(kit::ctrl(kit::Key::Ins))) {
      prepago();
    } else if (es_tecla(kit::Key::Ins)) {
      nuevo_valor();
    } else if (es_tecla(kit::Key::Enter) && hay_valor) {
      // A prepaid value (n_anticipo ≠ 0) is only shown, so its amount stays the available balance
      // of the prepayment.
      if (valores_[i].n_anticipo != 0) {
        ver_prepago(valores_[i]);
      } else if (std::optional<ValorTomado> v = pedir_valor(valores_[i], true)) {
        valores_[i] = *v;
      }
    } else if (es_tecla(kit::Key::Del) && hay_valor) {
      valores_.erase(valores_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (es_tecla(kit::Key::F8)) {
      return controlar();
    }
    return false;
  }

  void nuevo_valor() {
    std::optional<std::string> tipo = elegir_tipo();
    if (!tipo) return;
    // The amount starts at the remaining balance and never below 0. Total 100000 with 120000 paid
    // offers 0. Bank and number start as 15 and 12 blanks, the date is today, and 0 means no
    // prepayment.
    ValorTomado v{
        std::max(Decimal(0), total() - pagado()), *tipo, std::string(15, ' '), std::string(12, ' '),
        kit::console().clock().today(),           0};
    if (std::optional<ValorTomado> hecho = pedir_valor(v, false)) valores_.push_back(*hecho);
  }

  void prepago() {
    // Prepayments cannot be used on delivery guides.
    if (doc_.cabecera.t_docum == "G") {
      kit::MSGBOX2("No aplicable a Guías de despacho");
      return;
    }
    db::Result<std::vector<Prepago>> lista =
        prepagos_cliente(doc_.cabecera.rut, doc_.cabecera.sucursal);
    if (!lista) {
      kit::MSGBOX2(kErrorBase);
      return;
    }
    if (lista->empty()) {
      kit::MSGBOX2("No se encuentran pagos a cuenta");
      return;
    }
    kit::ScreenGuard guarda;
    kit::BOX(10, 7, 20, 92);
    kit::say(11, 8,
             "N° Pago  F. Ingreso Tipo Valor      Banco        Número        F. Vencim  "
             "Disponible");
    kit::DISPLINEA(12, 7, 92);
    std::vector<std::string> lineas;
    for (const Prepago& p : *lista) lineas.push_back(linea_prepago(p));
    const int elegido = kit::choose_from_list({13, 8, 19, 91}, lineas);
    if (elegido == 0) return;
    // A rejection comes back as text and is shown. Otherwise the value has already been appended.
    if (std::optional<std::string> rechazo =
            agregar_prepago(valores_, (*lista)[static_cast<std::size_t>(elegido - 1)]))
      kit::MSGBOX2(*rechazo);
  }

  // --- The checks and the warning ---

  // True when the screen ends.
  bool controlar() {
    // Reads the antecedents, evaluates the current values, and either approves or opens the
    // warning. After the warning the screen always ends, whichever option closed it.
    const documentos::CabeceraDocumento& c = doc_.cabecera;
    // A document no check applies to has nothing to read: it goes ahead.
    if (controles_aplicables(c.t_docum, c.c_subtipo).empty()) return aprobar();
    db::Result<Antecedentes> a = leer_antecedentes(doc_);
    if (!a) {
      // Only the sales-condition error keeps its own message; any other read error shows the
      // generic one.
      kit::MSGBOX2(a.error().text == kErrorCondicion ? kErrorCondicion : kErrorBase);
      return false;
    }
    // Kept so that the warning, the report and the requirements all use the same read.
    antecedentes_ = *a;
    evaluacion_ = evaluar_venta(doc_, valores_, antecedentes_);
    if (evaluacion_.aprobada) return aprobar();
    // The report is only built when the sale fails, since only authorisations and requests use it.
    informe_ = informe_venta(doc_, valores_, antecedentes_, evaluacion_);
    advertencia();
    return true;
  }

  bool aprobar() {
    // For a remote request the values stay stored with the request, and the header is left
    // untouched.
    if (!doc_.solicitud) doc_.cabecera.valores = valores_;
    resultado_ = true;
    return true;
  }

  void advertencia() {
    static const std::vector<std::string> kOpciones{
        " Ver detalle                     ", " Autorizar venta e imprimir      ",
        " Autorizar venta en forma remota ", " Solicitar autorización remota   ",
        " Solicitar autorización ON-LINE  ", " Cancelar            "};
    kit::ScreenGuard guarda;
    // The box grows with the failures. Three codes put the bottom at row 24 and the menu at rows
    // 18 to 23.
    const int n = static_cast<int>(evaluacion_.fallas.size());
    const int abajo = 21 + n;
    kit::BOX(13, 22, abajo, 78);
    kit::say(13, 42, "< ADVERTENCIA >");
    for (int i = 0; i < n; ++i)
      kit::say(14 + i, 24, linea_falla(evaluacion_.fallas[static_cast<std::size_t>(i)]));
    kit::DISPLINEA(14 + n, 22, 78);
    kit::say(abajo, 24, "<↑> <↓>");
    bool fin = false;
    while (!fin) {
      kit::MSG("Seleccione opción");
      const int opcion = kit::choose_from_list({15 + n, 24, 20 + n, 76}, kOpciones);
      // The menu repeats until an option returns true. "Ver detalle" never ends it, and Cancelar
      // or Esc (0) fall to default.
      switch (opcion) {
        case 1:
          kit::VERMEMO(informe_);
          break;
        case 2:
          fin = autorizar_local(false);
          break;
        case 3:
          // Authorising remotely only makes sense for a document that came from a request.
          if (!doc_.solicitud) {
            kit::MSGBOX2("No existe solicitud");
          } else {
            fin = autorizar_local(true);
          }
          break;
        case 4:
          fin = solicitar_remota_();
          break;
        case 5:
          fin = solicitar_en_linea_();
          break;
        default:
          resultado_ = false;
          fin = true;
      }
    }
  }

  // Recomputed from the current evaluation and antecedents each time it is called.
  Exigencias exigencias_() const { return exigencias(evaluacion_, antecedentes_); }

  // True when the menu ends.
  bool autorizar_local(bool remota) {
    // Lists the authorisers with what each can clear, asks the chosen one for a password, checks
    // that they cover every failure, and then records the authorisation.
    db::Result<std::vector<Autorizador>> lista = autorizadores();
    if (!lista) {
      kit::MSGBOX2(kErrorBase);
      return false;
    }
    if (lista->empty()) {
      kit::MSGBOX2("No existen usuarios que puedan autorizar");
      return false;
    }
    std::vector<std::string> entradas;
    for (const Autorizador& quien : *lista)
      entradas.push_back(entrada_autorizador(quien, exigencias_()));
    kit::ScreenGuard guarda;
    // The list shows at most 8 rows.
    const int alto = std::min<int>(static_cast<int>(entradas.size()), 8);
    kit::BOX(5, 10, 6 + alto, 55);
    const int elegido = kit::choose_from_list({6, 11, 5 + alto, 54}, entradas);
    if (elegido == 0) return false;
    const Autorizador& quien = (*lista)[static_cast<std::size_t>(elegido - 1)];
    // Puts the password box beside the chosen row.
    const int fila = 5 + elegido;
    kit::BOX(fila, 56, fila + 2, 75);
    kit::say(fila + 1, 57, "Clave:");
    const std::string clave = kit::GETPASS(fila + 1, 64, 1, 10);
    // An empty or wrong password leaves the menu open without a message.
    if (clave.empty() || !admin::Usuario().VerifPassword(quien.usuario, clave)) return false;
    // Any failure this authoriser cannot clear is listed, and the menu stays open.
    const std::string quedan = fallas_sin_cubrir(quien, exigencias_());
    if (!quedan.empty()) {
      ALERTAFALLAS(quedan);
      return false;
    }
    if (!kit::CONFIRMA("Autorizar venta")) return false;
    db::Result<std::int64_t> hecho = registrar_autorizacion(doc_, quien.usuario, informe_);
    if (!hecho) {
      kit::MSGBOX2(kErrorBase);
      return false;
    }
    avisar(false, entradas[static_cast<std::size_t>(elegido - 1)]);
    if (!doc_.solicitud) doc_.cabecera.valores = valores_;
    // A local authorisation lets the sale be stored and printed. A remote one, on an existing
    // request, only marks the document as authorised. forzar_ ends document entry when the
    // document came from a request.
    resultado_ = !remota;
    forzar_ = doc_.solicitud;
    doc_.autorizado = remota;
    return true;
  }

  void avisar(bool en_linea, std::string_view autorizado_por) {
    db::Result<std::vector<std::string>> correos = correos_aviso();
    // No mail addresses, or a failed read, skips the mail and its progress box.
    if (!correos || correos->empty()) return;
    kit::ScreenGuard guarda;
    kit::BOX(11, 30, 13, 62);
    kit::say(12, 32, "Procesando autorización...");
    kit::console().refresh();
    avisar_autorizacion(asunto_autorizacion(doc_, antecedentes_.nombre_cliente, en_linea),
                        cuerpo_autorizacion(autorizado_por, informe_));
  }

  DatosSolicitud datos_solicitud() const {
    return {comun::sesion().cod_usuario, informe_, antecedentes_.nombre_cliente, exigencias_()};
  }

  bool solicitar_remota_() {
    std::string estado;
    // A document without a registry number has no state to check, so an empty state is passed.
    if (doc_.cabecera.n_registro != 0)
      estado = ctacte::CTACTE_CLI().EstadoDocumReg(doc_.cabecera.n_registro);
    if (std::optional<std::string> rechazo = rechazo_remota(evaluacion_, doc_.solicitud, estado)) {
      kit::MSGBOX2(*rechazo);
      return false;
    }
    if (!kit::CONFIRMA("Solicitar autorización remota")) return false;
    db::Result<std::int64_t> hecho = solicitar_remota(doc_, valores_, datos_solicitud());
    if (!hecho) {
      kit::MSGBOX2(kErrorBase);
      return false;
    }
    // The request is stored: document entry ends without storing the sale.
    forzar_ = true;
    resultado_ = false;
    return true;
  }

  bool solicitar_en_linea_() {
    if (std::optional<std::string> rechazo = rechazo_en_linea(evaluacion_)) {
      kit::MSGBOX2(*rechazo);
      return false;
    }
    if (!kit::CONFIRMA("Solicitar autorización remota ON-LINE")) return false;
    db::Result<std::int64_t> numero =
        solicitar_en_linea(datos_solicitud(), detalle_margenes(doc_, antecedentes_));
    if (!numero) {
      kit::MSGBOX2(kErrorBase);
      return false;
    }
    // Approval comes only through the polling loop.
    return esperar(*numero);
  }

  // Polls the request every three seconds of the session clock. True when a
  // decision ends the menu.
  bool esperar(std::int64_t numero) {
    // Each turn waits up to three seconds for Esc, then reads the request. It ends on Esc, when
    // the request is deleted, approved ("2") or rejected ("3"). Other states keep polling.
    kit::ScreenGuard guarda;
    kit::BOX(13, 15, 22, 85);
    kit::say(15, 20, "Solicitud Nº " + std::to_string(numero));
    kit::say(17, 20, "ESPERANDO AUTORIZACION REMOTA..........");
    kit::say(20, 20, "pulse <Esc> para cancelar espera");
    // The requirements are taken once, when the request was made, and every approval is checked
    // against them.
    const Exigencias ex = exigencias_();
    while (true) {
      // Esc withdraws the request; the result of the delete is ignored.
      if (kit::inkey(kEsperaSolicitud) == kit::Key::Esc) {
        (void)borrar_solicitud(numero);
        resultado_ = false;
        return false;
      }
      db::Result<EstadoSolicitud> estado = estado_solicitud(numero);
      if (!estado) continue;  // a lost read is tried again at the next turn
      if (!estado->existe) {
        kit::MSGBOX2("Solicitud Nº " + std::to_string(numero) + " fue eliminada");
        resultado_ = false;
        return false;
      }
      if (estado->estado == "2") {
        db::Result<std::optional<std::string>> invalida = aprobacion_invalida(*estado, ex);
        // A failed read of the approval check also retries on the next turn.
        if (!invalida) continue;
        if (*invalida) {
          (void)reabrir_solicitud(numero);
          kit::MSGBOX2(**invalida);
          continue;
        }
        avisar(true, estado->usuario_aprueba);
        // Approval stores the values in the header, even for a request, and lets the sale be
        // stored without ending entry.
        doc_.cabecera.valores = valores_;
        resultado_ = true;
        forzar_ = false;
        doc_.autorizado = false;
        kit::MSGBOX2("Solicitud aprobado por " + estado->usuario_aprueba);
        return true;
      }
      if (estado->estado == "3") {
        // A rejection closes the menu without approving the sale.
        resultado_ = false;
        forzar_ = false;
        kit::MSGBOX2("Solicitud reprobada por " + estado->usuario_aprueba);
        return true;
      }
    }
  }

  // The document belongs to the caller and has to outlive the screen.
  DocumentoVenta& doc_;
  // The values being edited. They reach the header only through an approval or an authorisation.
  std::vector<ValorTomado> valores_;
  Antecedentes antecedentes_;
  Evaluacion evaluacion_;
  std::string informe_;
  // resultado_ is what PAGOFACTURA returns; forzar_ goes out as forzar_salida.
  bool resultado_ = false;
  bool forzar_ = false;
};

}  // namespace

// Each call builds a new screen, so nothing carries over between payments.
bool PAGOFACTURA(DocumentoVenta& documento, bool& forzar_salida) {
  return PantallaPagoFactura(documento).correr(forzar_salida);
}

void ALERTAFALLAS(std::string_view codigos) {
  std::vector<std::string> lineas;
  // Only codes 1 to 7 are listed, since code 8 has no authorisation text.
  for (char codigo : codigos)
    if (codigo >= '1' && codigo <= '7') lineas.push_back("- " + texto_falla_autorizacion(codigo));
  kit::console().backend().tone(880, 1);
  kit::ScreenGuard guarda;
  // The box grows with the lines. Three lines put its bottom at row 25, with the prompt one row
  // above.
  const int abajo = 18 + 4 + static_cast<int>(lineas.size());
  kit::BOX(18, 32, abajo, 88);
  kit::say(18, 41, "< ADVERTENCIA: Autorización fallida >");
  for (std::size_t i = 0; i < lineas.size(); ++i) kit::say(20 + static_cast<int>(i), 34, lineas[i]);
  kit::say(abajo - 1, 44, "< Pulse una tecla para continuar >");
  // Closes after 15 seconds or a key.
  kit::inkey(std::chrono::seconds(15));
}

}  // namespace ventas::autorizaciones
