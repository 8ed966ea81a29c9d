// The line screen of a sales document: the line list, its keys, the line form,
// the item-number dialog, the guide picker, the action menu and the stock list.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/lookups.h"
#include "comun/stock.h"
#include "documentos/lineas.h"
#include "documentos/tipos.h"
#include "documentos/totales.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"

namespace ventas::documentos {

namespace {

// Column headings of the line list, drawn on row 9 by dibujar above the rows that textos builds,
// so the two must keep the same column widths.
constexpr char kCabecera[] =
    "Código    Frm Descripción                              Cantidad         Precio  Dcto I"
    "        Neto";
// Key help shown by kit::MSG when the screen is drawn; the keys themselves are handled in
// tecla_lista.
constexpr char kAyuda[] =
    "[Enter]Modificar  [Ins]Agregar  [Del]Eliminar  [F2]Saldos  [F3]Mov.Vtas  [F8]Grabar  "
    "[Escape]Salir";
// Appended to a guide's row in the picker while that guide is marked; each Enter on the row
// toggles it.
constexpr char kMarca[] = "\u25c4";    // console character 17
// Put in front of each enabled entry of the action menu; disabled entries get a blank instead.
constexpr char kPuntero[] = "\u25ba";  // console character 16

// State shared by BROWS_ITEM, tecla_lista, editar_linea, formulario_linea and menu_acciones for
// one opening of the screen. It holds references to the caller's document and options, so it must
// not outlive them.
struct PantallaLineas {
  DocumentoVenta& documento;
  const OpcionesLineas& opciones;
  ClaseDocumento clase;
  Decimal descuento_cliente;
  // Set by a stored new line, an edited or repriced line, or a deletion. Esc asks for confirmation
  // only when it is set.
  bool hay_cambios = false;
  // Set only when an executed menu entry closes the screen, and returned by BROWS_ITEM. Esc and
  // "Salir sin grabar" leave it false.
  bool cerrada_por_accion = false;
  // The redraw loop in BROWS_ITEM runs while this is true. Esc, "Salir sin grabar" and any entry
  // that closes the screen clear it.
  bool seguir = true;
  // A 1-based list position. For example, a new line stored at index 3 makes the list start on row
  // 4 when it is drawn again.
  int inicio = 1;  // the line the list starts on when it is drawn again
};

// One row per line, so line i is list item i+1. The rows are rebuilt after every key, because any
// key may change the lines.
std::vector<std::string> textos(const DocumentoVenta& documento) {
  std::vector<std::string> filas;
  for (const LineaDocumento& linea : documento.lineas)
    filas.push_back(linea_mostrada(linea, linea.nombre_producto));
  return filas;
}

// ---- Loading ---------------------------------------------------------------

// The guides marked in the picker; none after Esc without a mark.
std::optional<std::vector<std::int64_t>> elegir_guias(const CabeceraDocumento& cabecera) {
  // A read error and an empty result both end the picker with no choice, so cargar_lineas returns
  // false and the screen does not open.
  db::Result<std::vector<GuiaPendiente>> guias =
      guias_por_facturar(cabecera.rut, cabecera.sucursal);
  if (!guias) {
    notify::console("Error: No se pueden obtener datos");
    return std::nullopt;
  }
  if (guias->empty()) {
    notify::console("No se encuentran guías pendientes para facturar");
    return std::nullopt;
  }
  kit::ScreenGuard guarda;
  kit::BOX(10, 37, 30, 59);
  kit::say(11, 38, "Fecha      Número   ");
  kit::DISPLINEA(12, 37, 59);
  std::vector<std::string> filas;
  // Runs parallel to the guides: fila(i) rebuilds row i from its flag, so a toggle only has to
  // replace that one row.
  std::vector<bool> marcadas(guias->size(), false);
  const auto fila = [&](std::size_t i) {
    return (*guias)[i].f_emision.dmy() + " " +
           format_picture(Decimal((*guias)[i].n_docum), "99999999") + " " +
           (marcadas[i] ? kMarca : " ");
  };
  for (std::size_t i = 0; i < guias->size(); ++i) filas.push_back(fila(i));
  // Only Exception-mode keys matter here. Esc leaves the list, and Enter toggles a mark while the
  // list stays open, so several guides can be marked in one pass.
  const auto teclas = [&](kit::ListMode modo, int item, int) {
    if (modo != kit::ListMode::Exception) return kit::ListAnswer::Continue;
    const kit::Key tecla = kit::console().last_key();
    if (tecla == kit::Key::Esc) return kit::ListAnswer::Leave;
    // Item is 1-based and 0 means no current row, so Enter with an empty selection does nothing.
    if (tecla == kit::Key::Enter && item > 0) {
      const auto i = static_cast<std::size_t>(item - 1);
      marcadas[i] = !marcadas[i];
      filas[i] = fila(i);
    }
    return kit::ListAnswer::Continue;
  };
  kit::choose_from_list({13, 38, 29, 58}, filas, teclas);
  // The guide numbers are kept in the order the picker showed them.
  std::vector<std::int64_t> elegidas;
  for (std::size_t i = 0; i < guias->size(); ++i)
    if (marcadas[i]) elegidas.push_back((*guias)[i].n_docum);
  // Esc with nothing marked, or marking and then unmarking every guide, both count as no choice.
  if (elegidas.empty()) {
    notify::console("No se han seleccionado guías");
    return std::nullopt;
  }
  return elegidas;
}

// The pending lines shown before they become the guide's lines.
void mostrar_pendientes(const std::vector<PendienteDespacho>& pendientes) {
  // The list is only shown: any key that reaches the handler closes it, and nothing chosen in it
  // is used.
  kit::ScreenGuard guarda;
  kit::BOX(8, 7, 34, 92);
  kit::say(8, 9, "< Pendientes >");
  kit::say(9, 8,
           "Fecha       Factura Producto                                  Solicitado       Saldo");
  kit::DISPLINEA(10, 7, 92);
  kit::say(34, 9, "< Pulse una tecla para continuar >");
  std::vector<std::string> filas;
  filas.reserve(pendientes.size());
  for (const PendienteDespacho& p : pendientes) {
    // The columns are split by "│". The name is cut or padded to 40 characters so the columns line
    // up under the heading.
    filas.push_back(p.f_emision.dmy() + "│" + format_picture(Decimal(p.n_docum), "99999999") + "│" +
                    comun::ajustado(p.linea.nombre_producto, 40) + "│" +
                    format_picture(p.solicitado, "@E 999,999,999") + "│" +
                    format_picture(p.linea.cantidad, "@E 999,999,999"));
  }
  const auto cualquier_tecla = [](kit::ListMode modo, int, int) {
    return modo == kit::ListMode::Exception ? kit::ListAnswer::Leave : kit::ListAnswer::Continue;
  };
  kit::choose_from_list({11, 8, 33, 91}, filas, cualquier_tecla);
}

// Replaces every line of the document with the pending lines. On a read error or when nothing is
// pending it returns false and leaves the lines as they were.
bool lineas_pendientes(DocumentoVenta& documento) {
  db::Result<std::vector<PendienteDespacho>> pendientes =
      pendientes_de_despacho(documento.cabecera.rut, documento.cabecera.sucursal);
  if (!pendientes) {
    notify::alert("Error:;" + pendientes.error().text);
    return false;
  }
  if (pendientes->empty()) {
    notify::console("No se encuentran productos pendientes por despachar");
    return false;
  }
  mostrar_pendientes(*pendientes);
  documento.lineas.clear();
  for (const PendienteDespacho& p : *pendientes) documento.lineas.push_back(p.linea);
  return true;
}

// A credit note's lines come from the referenced invoice. When that read fails or is empty, the
// user decides whether to open the screen anyway, with the document's lines unchanged.
bool lineas_de_la_factura_referida(DocumentoVenta& documento) {
  db::Result<std::vector<LineaDocumento>> lineas =
      lineas_de_factura(documento.referencia.t_docum, documento.referencia.n_docum);
  if (lineas && !lineas->empty()) {
    documento.lineas = std::move(*lineas);
    return true;
  }
  // An empty result and a failed read get different messages. The lines are left as they were in
  // both cases.
  notify::error(lineas ? "No se encuentran items de factura" : "Error al buscar items de factura");
  return kit::CONFIRMA("Desea continuar");
}

// Reads a stored document by its id. With no stored lines the document gets one blank line, so the
// list always has a row to edit.
bool lineas_guardadas(DocumentoVenta& documento) {
  db::Result<std::vector<LineaDocumento>> lineas =
      lineas_del_documento(documento.cabecera.n_registro);
  if (!lineas) {
    notify::alert("Error:;" + lineas.error().text);
    return false;
  }
  if (lineas->empty()) {
    documento.lineas = {LineaDocumento{}};
    notify::console("Documento no posee items de productos");
    return true;
  }
  documento.lineas = std::move(*lineas);
  return true;
}

// The cases are tried in order: a credit note with a reference number, an invoice of guides, a
// deferred-dispatch guide, a new document, and finally a stored one. False means the screen must
// not open.
bool cargar_lineas(PantallaLineas& p) {
  DocumentoVenta& documento = p.documento;
  // Guides and pending dispatches are offered only for a new document or one whose list state is
  // pending or reserved. In any other state the stored lines are read.
  const bool pendiente = p.opciones.nuevo || p.opciones.estado_lista == estado::kPendiente ||
                         p.opciones.estado_lista == estado::kReservado;
  if (documento.cabecera.t_docum == "C" && documento.referencia.n_docum != 0)
    return lineas_de_la_factura_referida(documento);
  if (p.clase.factura_guias && pendiente) {
    std::optional<std::vector<std::int64_t>> guias = elegir_guias(documento.cabecera);
    if (!guias) return false;
    db::Result<std::vector<LineaDocumento>> lineas =
        lineas_de_guias(documento.cabecera.rut, documento.cabecera.sucursal, *guias);
    if (!lineas) {
      notify::alert("Error:;" + lineas.error().text);
      return false;
    }
    if (lineas->empty()) notify::console("Documento no posee items de productos");
    // With no lines found, a single blank line is used instead. The chosen guides are still added
    // to the header.
    documento.lineas = lineas->empty() ? std::vector<LineaDocumento>{{}} : std::move(*lineas);
    // The guides are appended, so numbers already in the header's guide list are kept.
    documento.cabecera.guias.insert(documento.cabecera.guias.end(), guias->begin(), guias->end());
    return true;
  }
  if (p.clase.guia_diferida && pendiente) return lineas_pendientes(documento);
  if (p.opciones.nuevo) {
    documento.lineas = {LineaDocumento{}};
    return true;
  }
  return lineas_guardadas(documento);
}

// ---- The line form ---------------------------------------------------------

// The warehouse pick list on entering the field: a choice is typed into it
// with Enter. The field is entered either way.
bool AYUDABODEGA(int actual) {
  db::Result<std::vector<Bodega>> lista = bodegas();
  if (!lista || lista->empty()) return true;
  std::vector<std::string> filas;
  // The row of the current warehouse, or 1 when that warehouse is not listed. For example,
  // warehouse 5 at index 2 starts the list on row 3.
  int inicial = 1;
  for (std::size_t i = 0; i < lista->size(); ++i) {
    filas.push_back(format_picture(Decimal((*lista)[i].numero), "999") + " " +
                    comun::ajustado((*lista)[i].nombre, 23));
    if ((*lista)[i].numero == actual) inicial = static_cast<int>(i) + 1;
  }
  int elegida = 0;
  {
    kit::ScreenGuard guarda;
    kit::BOX(3, 71, 30, 99);
    kit::say(3, 73, "<Origen>");
    elegida = kit::choose_from_list({4, 72, 29, 98}, filas, {}, inicial);
  }
  // The number and an Enter are pushed as keystrokes, so the field reads them and its own check
  // runs as if they had been typed.
  if (elegida > 0) {
    kit::console().push_text(
        std::to_string((*lista)[static_cast<std::size_t>(elegida - 1)].numero));
    kit::console().push_key(kit::Key::Enter);
  }
  return true;
}

// The product field's name, which the field helps look for.
constexpr char kCampoProducto[] = "CPRODUCTO";

// F1 while the line form is read: the caller's product help in the product
// field, and what F1 did before (the session's field help) in the others.
class AyudaProducto {
 public:
  // Installs the F1 handler and keeps the action install returned. The lambda holds a reference to
  // the caller's std::function, so that function must outlive this object.
  explicit AyudaProducto(const std::function<void()>& ayuda)
      : anterior_(kit::console().hot_keys().install(kit::Key::F1, [this, &ayuda] {
          if (kit::current_field_name() == kCampoProducto)
            ayuda();
          else if (anterior_)
            anterior_();
        })) {}
  // Puts the previous F1 action back. Copying is deleted, so this happens exactly once per
  // installation.
  ~AyudaProducto() { kit::console().hot_keys().install(kit::Key::F1, std::move(anterior_)); }
  AyudaProducto(const AyudaProducto&) = delete;
  AyudaProducto& operator=(const AyudaProducto&) = delete;

 private:
  // The F1 action that was installed before. When it is empty, F1 in fields other than the product
  // field does nothing.
  kit::HotKeyAction anterior_;
};

// Edits `linea` in the form; false after Esc. PgDn or PgUp end the form
// without leaving the fields after the current one, so their checks run then:
// a line is stored only with a product and formula checked together (and
// priced by them), a valid warehouse and a valid quantity.
bool formulario_linea(PantallaLineas& p, LineaDocumento& linea, bool nueva) {
  const CabeceraDocumento& cabecera = p.documento.cabecera;
  const bool diferida = p.clase.guia_diferida;
  const bool con_item = cabecera.obliga_num_item;
  const bool con_bodega = pide_bodega(cabecera.t_docum, cabecera.c_subtipo);
  kit::ScreenGuard guarda;
  kit::set_colour("w/bg,+w/r,,,n/w");
  // The box grows by two rows when item numbers are required, to hold the separator and the item
  // field.
  kit::BOX(22, 13, con_item ? 32 : 30, 85);
  kit::say(22, 15, nueva ? "<Nuevo>" : "<Edición>");
  std::string producto = comun::ajustado(linea.codi_prod, 9);
  std::string formula = comun::ajustado(linea.codi_form, 3);
  int bodega = linea.bodega;
  // The form edits local copies, which are written to linea only after a read that did not end
  // with Esc. The product, formula, name and tax slot, however, are set on linea by formula_valida
  // as soon as that check passes.
  Decimal cantidad = linea.cantidad, precio = linea.precio, descuento = linea.descuento;
  std::string impuesto = linea.afecto ? "A" : "E";
  int item = static_cast<int>(linea.n_item);
  // This is compared with the final price to detect a reprice, and it is handed to plegar_precio.
  const Decimal precio_anterior = linea.precio;  // already folded on a receipt
  // The warehouse and quantity last accepted by their checks; a stored line's
  // own were accepted when it was made.
  std::optional<int> bodega_aceptada;
  // linea_completa reruns a field's check only when the value differs from the one last accepted.
  // On a new line nothing has been accepted yet, so both checks run.
  std::optional<Decimal> cantidad_aceptada;
  if (!nueva) {
    bodega_aceptada = bodega;
    cantidad_aceptada = cantidad;
  }
  kit::Gets gets;
  // An empty code fails before the existence lookup. When the code exists, its name is shown
  // beside the field.
  const auto producto_valido = [&] {
    if (trim(producto).empty() || !comun::EXISTE_PRODUCTO(trim(producto), false, true))
      return false;
    kit::say(23, 34, comun::ajustado(comun::NOMBRE_PRODUCTO(trim(producto)), 50));
    return true;
  };
  // Checks the product and formula together. On success the line takes the list price and the
  // local price follows it, so passing through this field again discards a price the user typed.
  const auto formula_valida = [&] {
    db::Result<std::optional<DatosProducto>> datos = datos_producto(trim(producto), trim(formula));
    if (!datos || !*datos) {
      notify::console("Código no existe");  // as the formula's existence check says it
      return false;
    }
    linea.codi_prod = trim(producto);
    linea.codi_form = trim(formula);
    al_salir_formula(linea, **datos);
    precio = linea.precio;
    kit::say(24, 34, comun::ajustado(comun::NOMBRE_FORMULA(linea.codi_prod, linea.codi_form), 40));
    gets.show();  // the price field shows the list price at once
    return true;
  };
  // On type J a warehouse of 0 is accepted only after confirmation. Every other value must exist
  // as a warehouse.
  const auto bodega_valida = [&] {
    const bool valida = (bodega == 0 && cabecera.t_docum == "J")
                            ? kit::CONFIRMA("Continuar sin especificar bodega ?")
                            : comun::EXISTE_BODEGA(bodega, false, true);
    if (valida) bodega_aceptada = bodega;
    return valida;
  };
  // Checks a copy of the line carrying the field's quantity and warehouse. A stock shortage only
  // warns, and with warehouse 0 the stock is taken as 0.
  const auto cantidad_aceptable = [&] {
    LineaDocumento propuesta = linea;
    propuesta.cantidad = cantidad;
    propuesta.bodega = bodega;
    if (!cantidad_valida(propuesta, diferida)) return false;
    // The product and formula come from the line, as set by the last passed formula check, and not
    // from the field texts.
    const Decimal stock =
        bodega == 0 ? Decimal() : comun::STOCK(bodega, "P", linea.codi_prod, linea.codi_form);
    if (advertir_stock(propuesta, p.clase, cabecera.t_docum, stock))
      notify::console("Stock Insuficiente");
    cantidad_aceptada = cantidad;
    return true;
  };
  // On a deferred-dispatch guide the product, formula, price, discount and tax fields are skipped,
  // because those values come from the invoice.
  gets.add(23, 14, "Producto:", producto, "@!")
      .name(kCampoProducto)
      .when([&] { return !diferida; })
      .valid(producto_valido);
  gets.add(24, 14, "Fórmula :", formula, "@!")
      .when([&] { return !diferida; })
      .valid(formula_valida);
  // The field is entered only when pide_bodega allows it, and entering it first opens the
  // warehouse pick list.
  gets.add(25, 14, "Bodega  :", bodega, "999")
      .when([&] { return con_bodega && AYUDABODEGA(bodega); })
      .valid(bodega_valida);
  // On each entry the field shows the stock for the current warehouse, product and formula texts.
  // It never blocks entry.
  gets.add(26, 14, "Cantidad:", cantidad, "@E 999,999.99")
      .when([&] {
        const Decimal stock = comun::STOCK(bodega, "P", trim(producto), trim(formula));
        kit::say(26, 35, "(En stock:" + format_picture(stock, "@E 999,999,999.99") + ")");
        return true;
      })
      .valid(cantidad_aceptable);
  gets.add(27, 14, "Precio  :", precio, "@E 999,999,999.99")
      .when([&] { return !diferida; })
      .valid([&] { return precio >= Decimal(); });
  gets.add(28, 14, "Descto. :", descuento, "@E 99.99").when([&] { return !diferida; }).valid([&] {
    return descuento >= Decimal();
  });
  // The tax field is also skipped on type H, which keeps whatever the line already had.
  gets.add(29, 14, "Impuesto:", impuesto, "!")
      .when([&] { return !diferida && cabecera.t_docum != "H"; })
      .valid([&] { return impuesto == "A" || impuesto == "E"; });
  kit::say(29, 27, "[A] afecto    [E] exento");
  if (con_item) {
    kit::DISPLINEA(30, 13, 85);
    // This check accepts only -1 or a positive number.
    gets.add(31, 14, "Número de item:", item, "999").valid([&] {
      return numero_item_valido(item);
    });
  }
  // The checks of the fields a PgDn or PgUp skipped, in the form's order; the
  // formula's only when the product or formula changed since it ran, as it
  // resets the price.
  const auto linea_completa = [&] {
    // True when the line already holds the fields' product and formula from a passed formula
    // check. An empty code means that check has never passed.
    const bool producto_al_dia = !linea.codi_prod.empty() && trim(producto) == linea.codi_prod &&
                                 trim(formula) == linea.codi_form;
    // On a deferred-dispatch guide the product and formula are not checked again, because their
    // fields are skipped.
    if (!diferida && !producto_al_dia && !(producto_valido() && formula_valida())) return false;
    if (con_bodega && bodega_aceptada != bodega && !bodega_valida()) return false;
    if (cantidad_aceptada != cantidad && !cantidad_aceptable()) return false;
    return precio >= Decimal() && descuento >= Decimal() && (impuesto == "A" || impuesto == "E") &&
           (!con_item || numero_item_valido(item));
  };
  // The F1 override lasts only while the form is open. Destroying the optional at return restores
  // the previous action.
  std::optional<AyudaProducto> ayuda;
  if (p.opciones.ayuda_producto) ayuda.emplace(p.opciones.ayuda_producto);
  bool cambiada = false;
  kit::Key fin = kit::Key::Enter;
  // A read ended by PgDn or PgUp with a failing check is read again. The form is left only with a
  // complete line or with Esc.
  do {
    fin = gets.read();
    // Changes are accumulated over every pass, so an edit made in an earlier pass still counts.
    cambiada = cambiada || gets.updated();
  } while ((fin == kit::Key::PgDn || fin == kit::Key::PgUp) && !linea_completa());
  // Esc leaves linea half-updated by formula_valida, but linea is editar_linea's copy, which is
  // then dropped.
  if (fin == kit::Key::Esc) return false;
  // Passing through the formula may reset the price without the price field
  // being edited: that is a change too.
  if (cambiada || precio != precio_anterior) p.hay_cambios = true;
  linea.bodega = bodega;
  linea.cantidad = cantidad;
  linea.precio = precio;
  linea.descuento = descuento;
  linea.afecto = impuesto == "A";
  linea.n_item = item;
  // Called last, after the price is copied back, with the price the line had before the form.
  plegar_precio(p.documento, linea, precio_anterior);
  return true;
}

// True when a new line was added; it becomes the line the list starts on.
bool editar_linea(PantallaLineas& p, std::optional<std::size_t> indice) {
  // Ins, or Enter on a line with no product code such as the initial blank line, makes a new line.
  // guardar_linea then appends it and drops the blank one.
  const bool nueva = !indice || p.documento.lineas[*indice].codi_prod.empty();
  LineaDocumento linea = nueva ? linea_nueva(p.documento.cabecera.t_docum, p.descuento_cliente)
                               : p.documento.lineas[*indice];
  if (!formulario_linea(p, linea, nueva)) return false;
  if (nueva) p.hay_cambios = true;
  // An edited line replaces the line at its index, and a new line is appended.
  const std::size_t guardada = guardar_linea(p.documento, linea, nueva ? std::nullopt : indice);
  if (nueva) p.inicio = static_cast<int>(guardada) + 1;
  // Only an added line returns true, which makes the list redraw starting on it. Edits reach the
  // screen through the row rebuild in BROWS_ITEM.
  return nueva;
}

// The F9 dialog accepts any number from -1 upward and does not mark the document as changed. Esc
// keeps the old number.
void numero_item(PantallaLineas& p, std::size_t indice) {
  kit::ScreenGuard guarda;
  kit::BOX(21, 40, 25, 60);
  int numero = static_cast<int>(p.documento.lineas[indice].n_item);
  kit::Gets gets;
  gets.add(23, 42, "Número de item:", numero, "999").valid([&] { return numero >= -1; });
  if (gets.read() == kit::Key::Esc) return;
  p.documento.lineas[indice].n_item = numero;
}

// ---- The action menu -------------------------------------------------------

void menu_acciones(PantallaLineas& p) {
  // The state and flags are read again each time the menu opens. On a read error the menu does not
  // open.
  db::Result<SituacionDocumento> situacion = leer_situacion(p.documento);
  if (!situacion) {
    notify::alert("Error:;" + situacion.error().text);
    return;
  }
  // The entries carried out below work with the flags as they stand now.
  p.documento.solicitud = situacion->solicitud;
  p.documento.autorizado = situacion->autorizado;
  const auto habilitadas = entradas_habilitadas(*situacion);
  // Documents other than credit notes show only the first nine entries, so the two authorisation
  // entries never appear for them.
  const int entradas = p.documento.cabecera.t_docum == "C" ? kEntradasAccion : 9;
  std::vector<std::string> filas;
  std::vector<bool> elegibles;
  for (int i = 0; i < entradas; ++i) {
    const auto accion = static_cast<AccionDocumento>(i + 1);
    // Only the entries flagged in elegibles can be chosen, and the list starts on the second
    // entry.
    filas.push_back(std::string(habilitadas[static_cast<std::size_t>(i)] ? kPuntero : " ") + " " +
                    std::string(texto_accion(accion)));
    elegibles.push_back(habilitadas[static_cast<std::size_t>(i)]);
  }
  int elegida = 0;
  {
    kit::ScreenGuard guarda;
    kit::BOX(15, 29, 27, 71, "n/gr");
    kit::set_colour("n/gr,+g/n,,,8/gr");
    elegida = kit::choose_from_list({16, 30, 26, 70}, filas, {}, 2, 0, elegibles);
  }
  // Zero means the menu was left without a choice.
  if (elegida == 0) return;
  // The rows follow the enum's order from 1, so the chosen row number is the entry's value.
  const auto accion = static_cast<AccionDocumento>(elegida);
  // This runs before any entry, but according to faltan_numeros_item only confirming and
  // reprinting can be stopped here.
  if (faltan_numeros_item(p.documento, accion)) {
    notify::console("Falta asignar número de item");
    return;
  }
  // This entry is handled without ejecutar, and cerrada_por_accion stays false, so BROWS_ITEM
  // returns false as it does after Esc.
  if (accion == AccionDocumento::SalirSinGrabar) {
    p.seguir = false;
    return;
  }
  // When no callback is set or the entry fails, the screen stays open.
  if (!p.opciones.ejecutar || !p.opciones.ejecutar(accion, p.documento)) return;
  if (cierra_pantalla(accion)) {
    p.seguir = false;
    p.cerrada_por_accion = true;
  }
}

// ---- The line list ---------------------------------------------------------

void totales(PantallaLineas& p) {
  if (p.opciones.mostrar_totales) p.opciones.mostrar_totales(p.documento);
}

// Draws the frame, headings, help and totals. The list area inside it is cleared and refilled on
// each pass of BROWS_ITEM's loop.
void dibujar(PantallaLineas& p) {
  kit::clear_area({8, 0, 35, kit::MAXCOL()}, "b/b");
  kit::DISPLINEA(8, 0, kit::MAXCOL());
  kit::say(9, 1, kCabecera);
  kit::DISPLINEA(10, 0, kit::MAXCOL());
  kit::DISPLINEA(30, 0, kit::MAXCOL());
  kit::MSG(kAyuda);
  totales(p);
}

// Only Exception and NoItem keys are handled. Answering Leave makes BROWS_ITEM draw the list
// again, or close it once seguir is false.
kit::ListAnswer tecla_lista(PantallaLineas& p, kit::ListMode modo, int item) {
  if (modo != kit::ListMode::Exception && modo != kit::ListMode::NoItem)
    return kit::ListAnswer::Continue;
  const kit::Key tecla = kit::console().last_key();
  // The current line as a 0-based index, or none when the list has no current item, for example in
  // NoItem mode.
  const std::optional<std::size_t> actual =
      item > 0 ? std::optional<std::size_t>(static_cast<std::size_t>(item - 1)) : std::nullopt;
  const bool editable = p.opciones.editable;
  if (tecla == kit::Key::Esc) {
    // When the user declines to discard the changes, the list stays open.
    if (p.hay_cambios && !kit::CONFIRMA("Existen cambios - Desea salir descartando los cambios"))
      return kit::ListAnswer::Continue;
    p.seguir = false;
    return kit::ListAnswer::Leave;
  }
  const CabeceraDocumento& cabecera = p.documento.cabecera;
  const bool hay_cliente = !trim(cabecera.rut).empty();
  if (tecla == kit::Key::Enter && !editable && cabecera.t_docum == "F" &&
      cabecera.c_subtipo == "4" && p.opciones.estado_lista == estado::kConfirmado) {
    notify::alert("mostrar entrega");
  } else if (tecla == kit::Key::F2 && hay_cliente && p.opciones.ver_saldos) {
    p.opciones.ver_saldos(cabecera);
  } else if (tecla == kit::Key::F3 && hay_cliente && p.opciones.ver_movimientos) {
    p.opciones.ver_movimientos(cabecera);
  } else if (tecla == kit::Key::Ins && editable && p.clase.guia_diferida) {
    notify::console("Operación no permitida");
  } else if ((tecla == kit::Key::Ins || tecla == kit::Key::Enter) && editable) {
    // The list is drawn again to start on a line just added.
    if (editar_linea(p, tecla == kit::Key::Ins ? std::nullopt : actual))
      return kit::ListAnswer::Leave;
  } else if (tecla == kit::Key::Del && editable && actual) {
    // eliminar_linea blanks the only line instead of removing it.
    eliminar_linea(p.documento, *actual);
    p.hay_cambios = true;
  } else if (tecla == kit::Key::F9 && actual) {
    numero_item(p, *actual);
  } else if (tecla == kit::Key::F8) {
    menu_acciones(p);
    // The list is left only when the menu closed the screen.
    if (!p.seguir) return kit::ListAnswer::Leave;
  }
  return kit::ListAnswer::Continue;
}

// ---- Observations and delivery address --------------------------------------

constexpr int kLargoObservacion = 100;

// The observations from `desde` (0-based) edited one per row from `fila`.
kit::Key editar_observaciones(DocumentoVenta& documento, std::size_t desde, int fila) {
  kit::Gets gets;
  // Each field is bound to the observation string itself, so edits land in the document at once.
  // The vector's size sets how many fields there are.
  for (std::size_t i = desde; i < documento.cabecera.observaciones.size(); ++i) {
    std::string& texto = documento.cabecera.observaciones[i];
    texto = comun::ajustado(texto, kLargoObservacion);
    gets.add(fila++, 1, "", texto, "@S98").width(98);
  }
  return gets.read();
}

// Empties every observation from desde onward. After Esc this drops both the typed edits and the
// texts that were there before.
void blanquear_observaciones(DocumentoVenta& documento, std::size_t desde) {
  for (std::size_t i = desde; i < documento.cabecera.observaciones.size(); ++i)
    documento.cabecera.observaciones[i].clear();
}

// The referenced document's check on leaving "Contra docum:".
bool referencia_valida(DocumentoVenta& documento, int numero, Date& f_emision) {
  // A number below 1 is rejected without a lookup.
  if (numero < 1) return false;
  db::Result<DocumentoReferido> referido =
      controlar_referencia(documento.referencia.t_docum, numero, documento.cabecera.rut);
  if (!referido) {
    notify::alert("Error:;" + referido.error().text);
    return false;
  }
  switch (referido->control) {
    case ControlReferencia::NoExiste:
      notify::console("No existe documento");
      return false;
    case ControlReferencia::Duplicado:
      notify::console("Error: existen mas de un registro con ese documento");
      return false;
    case ControlReferencia::NoActivo:
      notify::console("Documento no se encuentra activo");
      return false;
    case ControlReferencia::Valido:
      break;
  }
  // A document of a different client is accepted only after confirmation.
  if (referido->rut_distinto && !kit::CONFIRMA("Advertencia: RUT distintos - Desea continuar"))
    return false;
  // The date is set only when the check passes, so the dialog shows the date of the accepted
  // number.
  f_emision = referido->f_emision;
  return true;
}

// Precondition: the document must already have at least one observation, because the first one is
// overwritten here.
bool observaciones_nota_electronica(DocumentoVenta& documento) {
  kit::BOX(10, 30, 14, 57, "+gr/bg");
  int numero = static_cast<int>(documento.referencia.n_docum);
  Date f_emision;
  kit::Gets gets;
  gets.add(11, 31, "Contra docum:", numero, "99999999").valid([&] {
    return referencia_valida(documento, numero, f_emision);
  });
  // After Esc the reference number stays as it was and the dialog returns false.
  if (gets.read() == kit::Key::Esc) return false;
  documento.referencia.n_docum = numero;
  kit::say(13, 31, "Fecha  Docum.: " + f_emision.dmy());
  kit::BOX(14, 54, 18, 60, "+gr/bg");
  static const std::vector<std::string> kElecciones{"TEXTO", "MONTO", "ANULA"};
  // The choice is 1 to 3 in the order of kElecciones, and 0 means the menu was left.
  const int eleccion = kit::Menu::column(15, 55, kElecciones).choose();
  if (eleccion == 0) return false;
  documento.cabecera.observaciones[0] = observacion_referencia(
      kElecciones[static_cast<std::size_t>(eleccion - 1)], f_emision, numero);
  kit::BOX(17, 0, 23, kit::MAXCOL(), "+gr/bg");
  kit::say(17, 2, "< Observaciones >");
  kit::DISPLINEA(18, 0, kit::MAXCOL());
  // The remaining observations start at index 1. Esc blanks those but keeps the reference
  // observation.
  if (editar_observaciones(documento, 1, 19) == kit::Key::Esc)
    blanquear_observaciones(documento, 1);
  return true;
}

}  // namespace

// The reference dialog runs only for an electronic type C document. Every other document edits all
// observations and always returns true.
bool INGRESAOBSERV(DocumentoVenta& documento, bool electronico) {
  kit::ScreenGuard guarda;
  if (electronico && documento.cabecera.t_docum == "C")
    return observaciones_nota_electronica(documento);
  kit::BOX(10, 0, 17, kit::MAXCOL(), "+gr/bg");
  kit::say(10, 2, "< Observaciones >");
  kit::DISPLINEA(11, 0, kit::MAXCOL());
  if (editar_observaciones(documento, 0, 12) == kit::Key::Esc)
    blanquear_observaciones(documento, 0);
  return true;
}

DireccionDespacho GETDIRECCDESPACHO(std::string_view rut, std::string_view sucursal) {
  db::Result<DireccionDespacho> del_cliente = direccion_despacho_cliente(rut, sucursal);
  // When the lookup fails, the dialog starts from an empty address.
  DireccionDespacho despacho = del_cliente ? *del_cliente : DireccionDespacho{};
  kit::ScreenGuard guarda;
  kit::BOX(20, 2, 24, 78, "+bg/n");
  kit::say(20, 4, "< Datos de Despacho >", "+bg/n");
  // The values are padded to 60 characters so each field can be edited to its full width.
  despacho.direccion = comun::ajustado(despacho.direccion, 60);
  despacho.comuna = comun::ajustado(despacho.comuna, 60);
  despacho.ciudad = comun::ajustado(despacho.ciudad, 60);
  kit::Gets gets;
  gets.add(21, 4, "Dirección", despacho.direccion, "@s60");
  gets.add(22, 4, "Comuna   ", despacho.comuna, "@s60");
  gets.add(23, 4, "Ciudad   ", despacho.ciudad, "@s60");
  // The edited values are returned whatever key ended the read.
  gets.read();
  return despacho;
}

bool BROWS_ITEM(DocumentoVenta& documento, const OpcionesLineas& opciones) {
  const CabeceraDocumento& cabecera = documento.cabecera;
  const std::optional<ClaseDocumento> clase = clase_documento(cabecera.t_docum, cabecera.c_subtipo);
  if (!clase) {
    notify::console("Documento no permitido");
    return false;
  }
  // The client discount starts at 0.
  PantallaLineas p{documento, opciones, *clase, Decimal()};
  // The discount is read only for an editable or new document, and a failed read leaves it at 0.
  if (opciones.editable || opciones.nuevo) {
    db::Result<Decimal> descuento = descuento_cliente(cabecera.rut, cabecera.sucursal);
    if (descuento) p.descuento_cliente = *descuento;
    if (opciones.nuevo && !p.descuento_cliente.is_zero())
      notify::info("Cliente con descuento pre-asignado de % " +
                   format_picture(p.descuento_cliente, "@E 99.99"));
  }
  // When the lines cannot be loaded, the screen does not open and the call returns false.
  if (!cargar_lineas(p)) return false;
  kit::ScreenGuard guarda;
  dibujar(p);
  while (p.seguir) {
    // A blank line is added on every pass, so the list is never empty.
    if (documento.lineas.empty()) documento.lineas.push_back(LineaDocumento{});
    kit::clear_area({11, 1, 29, 98});
    std::vector<std::string> filas = textos(documento);
    // After each key the rows are rebuilt from the document. The totals are redrawn only after
    // keys handled in Exception mode.
    const auto teclas = [&](kit::ListMode modo, int item, int) {
      const kit::ListAnswer respuesta = tecla_lista(p, modo, item);
      filas = textos(documento);
      if (modo == kit::ListMode::Exception) totales(p);
      return respuesta;
    };
    // choose_from_list returns when the handler answers Leave, and the loop then draws the list
    // again unless seguir is false.
    kit::choose_from_list({11, 1, 29, 98}, filas, teclas, p.inicio);
  }
  return p.cerrada_por_accion;
}

bool STOCK_OK(const std::vector<LineaDocumento>& lineas) {
  // A read error counts as not OK, so the caller stops just as it does for a shortage.
  db::Result<std::vector<FaltaStock>> faltas = faltas_de_stock(lineas);
  if (!faltas) {
    notify::alert("Error:;" + faltas.error().text);
    return false;
  }
  if (faltas->empty()) return true;
  kit::console().backend().tone(500, 2);
  kit::ScreenGuard guarda;
  kit::BOX(5, 4, 30, 89);
  kit::say(5, 6, "< STOCK INSUFICIENTE >");
  kit::say(6, 5,
           "Código    Frm Descripción                                  Solicitado          Stock");
  std::vector<std::string> filas;
  for (const FaltaStock& falta : *faltas) {
    filas.push_back(comun::ajustado(falta.codi_prod, 9) + " " +
                    comun::ajustado(falta.codi_form, 3) + " " + comun::ajustado(falta.nombre, 40) +
                    " " + format_picture(falta.solicitado, "@E 999,999,999.99") + " " +
                    format_picture(falta.stock, "@E 999,999,999.99"));
  }
  // The shortages are only shown, and the result is false whatever key closes the list.
  kit::choose_from_list({7, 5, 29, 88}, filas);
  return false;
}

}  // namespace ventas::documentos
