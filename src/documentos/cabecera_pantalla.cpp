// The header form of a sales document: the credit note's reference, the
// fields in their order with their checks, the balance box, then the lines.
#include <optional>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "base/utf8.h"
#include "comun/lookups.h"
#include "documentos/cabecera.h"
#include "documentos/tipos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "maestros/consultas.h"

namespace ventas::documentos {

namespace {

// The edit picture of the three amounts in the balance box.
constexpr char kMontos[] = "@E 999,999,999";

// Trims first, then fits to the width, for display labels; ajustado below fits without trimming,
// for the padded field buffers.
std::string cortado(std::string_view texto, std::size_t ancho) {
  return utf8_fit(trim(texto), ancho);
}

// The form's state: the document, its state and what the fields hold.
struct Formulario {
  std::string letra;
  DocumentoAbierto abierto;
  bool nuevo = false;
  bool editable = false;
  bool con_referencia = false;
  // Held by reference, so a Formulario must not outlive the tools passed to EDITDOCUM.
  const HerramientasCabecera& herramientas;
  // Each buffer starts as blanks of its field's width: RUT 10, branch 2, salesman 2, condition 3,
  // order 15.
  std::string subtipo = " ";
  std::string rut = std::string(10, ' ');
  std::string sucursal = "  ";
  std::string vendedor = "  ";
  std::string condicion = "   ";
  std::string orden = std::string(15, ' ');

  CabeceraDocumento& cabecera() { return abierto.documento.cabecera; }
};

std::string ajustado(std::string_view texto, std::size_t ancho) {
  return utf8_fit(texto, ancho);
}

// The balance box (MUESTRASALDOS); always accepts.
void mostrar_saldos(const Formulario& f) {
  // Without a balance tool no box is drawn.
  if (!f.herramientas.saldo) return;
  const Decimal total = f.herramientas.saldo(f.rut, f.sucursal, false);
  const Decimal vencido = f.herramientas.saldo(f.rut, f.sucursal, true);
  kit::BOX(30, 35, 35, 65, "+gr/g");
  kit::say(31, 36, "Saldo Vencido   : " + format_picture(vencido, kMontos), "+gr/g");
  // The amount still to fall due is the total minus the overdue part: a total of 1,000 with 300
  // overdue shows 700.
  kit::say(32, 36, "Saldo por Vencer: " + format_picture(total - vencido, kMontos), "+gr/g");
  kit::say(33, 53, std::string(11, '-'), "+gr/g");
  kit::say(34, 36, "Total           : " + format_picture(total, kMontos), "+gr/g");
}

bool valida_sucursal(Formulario& f) {
  if (!comun::EXISTE_CLIENTE(f.rut, f.sucursal, false, true)) return false;
  const maestros::DatosCliente datos = maestros::DATOS_CLIENTE(f.rut, f.sucursal);
  // Only the first five client columns are checked for completeness; any missing one rejects the
  // branch with the list as the alert text.
  const std::string faltan =
      datos_cliente_faltantes(std::vector<std::string>(datos.begin(), datos.begin() + 5));
  if (!faltan.empty()) {
    kit::ALERT("- Error -;;" + faltan);
    return false;
  }
  kit::say(4, 34, cortado(datos[0], 25), "+gr/b");
  kit::say(4, 61, cortado(datos[2], 25), "+gr/b");
  kit::say(4, 87, cortado(datos[3], 12), "+gr/b");
  // Only a new document takes the client's condition and salesman; an opened one keeps its own.
  if (f.nuevo) {
    f.condicion = ajustado(trim(datos[8]), 3);
    f.vendedor = ajustado(trim(datos[9]), 2);
  }
  mostrar_saldos(f);
  // An inactive RUT rejects the branch, and that rejection comes before the overdue question.
  if (f.herramientas.rut_activo && !f.herramientas.rut_activo(f.rut, f.sucursal)) return false;
  // With an overdue balance, the user's answer to the confirmation becomes the field's validation
  // result.
  if (f.herramientas.saldo && f.herramientas.saldo(f.rut, f.sucursal, true) > 0)
    return kit::CONFIRMA(kSaldoVencido);
  return true;
}

// ADVERTIRREINGRESO: a purchase order already on confirmed documents is confirmed.
bool advertir_reingreso(const Formulario& f) {
  if (trim(f.orden).empty()) return true;
  db::Result<std::int64_t> cantidad = documentos_de_orden(f.rut, trim(f.orden));
  // A failed count is treated like zero documents, so the field is accepted without the question.
  if (!cantidad || *cantidad == 0) return true;
  return kit::CONFIRMA(kOrdenConDocumentos);
}

std::vector<std::string> subtipos_ingresables(std::string_view letra) {
  if (letra == "G") return {"Normal N/F", "Consignac.", "D.Diferido"};
  if (letra == "C") return {"Normal"};
  return {"Normal", "De Guias", "FactConsig", "Desp.Difer"};
}

// Runs as the Tipo field's when clause: the list is drawn under a ScreenGuard whose scope ends
// before the choice's digit is pushed as typed text, so the field then receives it; returning true
// keeps the field enterable even when nothing is chosen.
bool elegir_subtipo(Formulario& f) {
  int eleccion = 0;
  {
    kit::ScreenGuard guardar(2, 20, 7, 31);
    kit::BOX(2, 20, 7, 31);
    eleccion = kit::choose_from_list({3, 21, 6, 30}, subtipos_ingresables(f.letra));
  }
  if (eleccion > 0) kit::console().push_text(std::to_string(eleccion));
  return true;
}

bool valida_subtipo(Formulario& f) {
  // Dispatch guides ("G") accept subtypes 1 to 3; every other letter accepts 1 to 4.
  const char maximo = f.letra == "G" ? '3' : '4';
  if (f.subtipo.size() != 1 || f.subtipo[0] < '1' || f.subtipo[0] > maximo)
    return kit::MSGBOX2("Tipo no permitido");
  kit::say(3, 23, DescripSubTipo(f.letra, f.subtipo), "+gr/b");
  return true;
}

void agregar_campos(kit::Gets& gets, Formulario& f) {
  CabeceraDocumento& c = f.cabecera();
  gets.add(3, 14, "Tipo:", f.subtipo).when([&f] { return elegir_subtipo(f); }).valid([&f] {
    return valida_subtipo(f);
  });
  gets.add(3, 40, "Fecha:", c.f_emision).when([&f] {
    return f.abierto.c_estado == estado::kPendiente;
  });
  // With a referenced invoice, the client, branch, salesman, condition and order fields are
  // skipped because they came from that invoice.
  const auto sin_referencia = [&f] { return !f.con_referencia; };
  gets.add(4, 1, "Cliente", f.rut, "@!").name("CRUT").when(sin_referencia).valid([&f] {
    // Example: "1234567-8" has nine characters and gets one leading space to fill ten.
    const std::string tecleado(trim(f.rut));  // right-aligned to 10, as RUTs are kept
    f.rut = std::string(tecleado.size() < 10 ? 10 - tecleado.size() : 0, ' ') + tecleado;
    return comun::EXISTE_RUT(f.rut, false, true);
  });
  gets.add(4, 20, "Sucursal:", f.sucursal, "XX").when(sin_referencia).valid([&f] {
    return valida_sucursal(f);
  });
  // The field is entered only when there is no reference and the AYUDAVENDEDOR call in the when
  // clause returns true.
  gets.add(5, 1, "Vendedor:", f.vendedor, "!!")
      .when([&f] { return !f.con_referencia && maestros::AYUDAVENDEDOR(f.vendedor); })
      .valid([&f] {
        if (!maestros::EXISTE_VENDEDOR(f.vendedor, false, true)) return false;
        kit::say(5, 14, cortado(maestros::NOMBRE_VENDEDOR(f.vendedor), 20), "+gr/b");
        return true;
      });
  gets.add(5, 36, "Cond. Vta:", f.condicion)
      .when([&f] { return !f.con_referencia && maestros::AYUDACONDVTA(f.condicion); })
      .valid([&f] {
        if (!maestros::EXISTE_CONDVTA(f.condicion, false, true) ||
            !maestros::CUMPLECONDVTA(f.rut, "", f.condicion))
          return false;
        kit::say(5, 52, cortado(maestros::NOMBRE_CONDVTA(f.condicion), 20), "+gr/b");
        // The due date is recomputed each time the condition validates: a 30-day condition puts it
        // 30 days after the emission date.
        f.cabecera().f_vencim = f.cabecera().f_emision + maestros::DIAS_CONDVTA(trim(f.condicion));
        return true;
      });
  gets.add(6, 1, "O.Compra:", f.orden).when(sin_referencia).valid([&f] {
    return advertir_reingreso(f);
  });
  // The order date is asked only when an order number was typed, and it may not be left empty.
  gets.add(6, 30, "Fecha O.Compra", c.f_orden_compra)
      .when([&f] { return !trim(f.orden).empty(); })
      .valid([&c] { return !c.f_orden_compra.empty(); });
}

void dibujar(const Formulario& f) {
  kit::clear_area({2, 0, 35, 99}, "+g/b");
  kit::BOX(2, 0, 7, 99, "+g/b");
  kit::say(2, 2, "<" + std::string(trim(DescripDocum(f.letra))) + ">", "+gr/b");
  // A pending document shows nine blanks in place of its number.
  const bool pendiente = f.abierto.c_estado == estado::kPendiente;
  kit::say(3, 1, "Nº:", "+w/b");
  kit::say(3, 5,
           pendiente ? std::string(9, ' ')
                     : format_picture(Decimal(f.abierto.documento.cabecera.n_docum), "99999999"),
           "+gr/b");
}

// The credit note's invoice: asked, read and copied. False ends the form.
bool pedir_referencia(Formulario& f) {
  const int boton = kit::WALERT("Tipo de Documento a ser aplicado",
                                {"Factura Afecta", "Factura Exenta", "Boleta"}, "Documento");
  const std::string letra = letra_referencia(boton);
  // No number is asked when no button was chosen; the typed text is converted by VAL.
  const std::int64_t numero =
      letra.empty()
          ? 0
          : VAL(kit::InputBox("Nº de documento", "Para ser aplicada contra documento")).to_int();
  // Each failure returns MSGBOX2's result, which EDITDOCUM reads as whether the form goes on.
  if (letra.empty() || numero == 0) return kit::MSGBOX2(kFacturaInvalida);
  db::Result<std::optional<DatosReferencia>> referencia = leer_referencia(letra, numero);
  if (!referencia) return kit::MSGBOX2(kErrorFactura);
  if (!*referencia) return kit::MSGBOX2(kFacturaNoExiste);
  copiar_referencia(f.cabecera(), **referencia);
  // The credit note keeps the invoice's number and letter as its reference.
  f.abierto.documento.referencia = {numero, letra};
  f.con_referencia = true;
  return true;
}

// Pads or cuts the header values to the buffer widths the field pictures expect.
void cargar_campos(Formulario& f) {
  const CabeceraDocumento& c = f.cabecera();
  f.subtipo = ajustado(c.c_subtipo, 1);
  f.rut = ajustado(c.rut, 10);
  f.sucursal = ajustado(c.sucursal, 2);
  f.vendedor = ajustado(c.c_vendedor, 2);
  f.condicion = ajustado(c.c_cond_venta, 3);
  f.orden = ajustado(c.c_orden_compra, 15);
}

void guardar_campos(Formulario& f) {
  CabeceraDocumento& c = f.cabecera();
  // Subtype, salesman, condition and order are stored trimmed, while RUT and branch stay padded as
  // the buffers hold them.
  c.c_subtipo = std::string(trim(f.subtipo));
  c.rut = f.rut;
  c.sucursal = f.sucursal;
  c.c_vendedor = std::string(trim(f.vendedor));
  c.c_cond_venta = std::string(trim(f.condicion));
  c.c_orden_compra = std::string(trim(f.orden));
  // These two client obligations are taken again from the client and branch as they stand after
  // editing.
  c.obliga_num_item = comun::OBLIGANUMITEM(c.rut, c.sucursal);
  c.obliga_xml_num_item = comun::OBLIGAXMLNUMITEM(c.rut, c.sucursal);
}

std::optional<DocumentoAbierto> abrir(std::string_view letra, std::int64_t n_registro, bool nuevo,
                                      Decimal iva) {
  if (nuevo) return documento_nuevo(letra, kit::session_clock().today(), iva);
  db::Result<std::optional<DocumentoAbierto>> leido = leer_documento(n_registro, iva);
  // A read error is shown and ends the form; a document that is gone also yields nothing, without
  // a message.
  if (!leido) {
    kit::MSGBOX2("Error:" + leido.error().text);
    return std::nullopt;
  }
  return *leido;
}

void mostrar_observacion(const Formulario& f) {
  db::Result<std::string> memo =
      observacion_documento(f.letra, f.abierto.documento.cabecera.n_docum);
  if (memo && !memo->empty()) kit::WINVERMEMO(*memo);
}

}  // namespace

bool EDITDOCUM(std::string_view letra, std::int64_t n_registro, bool nuevo,
               const HerramientasCabecera& herramientas) {
  // The folio check runs only for a new document with an alert tool, and only when paramet's flag
  // reads true; a failed read of the flag lets the document go on.
  if (nuevo && herramientas.alerta_folios) {
    db::Result<bool> control = control_de_folios();
    if (control && *control && !herramientas.alerta_folios(std::string(letra))) return false;
  }
  // With no VAT tool, the rate is a default-constructed Decimal.
  const Decimal iva = herramientas.iva_vigente ? herramientas.iva_vigente() : Decimal();
  std::optional<DocumentoAbierto> abierto = abrir(letra, n_registro, nuevo, iva);
  if (!abierto) return true;
  kit::ScreenGuard guardar;
  // editable starts false and is set just below from the state and the authorisation flags.
  Formulario f{std::string(letra), std::move(*abierto), nuevo, false, false, herramientas};
  f.editable = cabecera_editable(f.abierto);
  cargar_campos(f);
  dibujar(f);
  // Credit notes ("C"), new or reserved, must first name the invoice they apply to; cancelling
  // there ends the form.
  if (letra == "C" && (nuevo || f.abierto.c_estado == estado::kReservado)) {
    if (!pedir_referencia(f)) return true;
    // The fields are loaded again so the buffers show the values copied from the invoice.
    cargar_campos(f);
  }
  kit::Gets gets;
  agregar_campos(gets, f);
  if (f.editable) {
    // Esc leaves without storing the fields or opening the lines.
    if (gets.read() == kit::Key::Esc) return true;
  } else {
    gets.show();
  }
  // The buffers are copied back even when the header was only shown, before the lines screen
  // receives the document.
  guardar_campos(f);
  if (!f.editable) mostrar_observacion(f);
  if (herramientas.lineas) herramientas.lineas(f.abierto.documento, nuevo, f.editable);
  return true;
}

}  // namespace ventas::documentos
