// The line screen end to end on the headless console: keys typed as a user
// would, the texts it shows and the lines it leaves in the document.
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "comun/screen_fixture.h"
#include "documentos/lineas.h"
#include "kit/headless/script.h"
#include "maestros/ayudas.h"

namespace ventas::documentos {
namespace {

using kit::Key;

// Builds a check for when_waiting that fails when the screen lacks the text, printing both. The
// lambda holds its own copy of texto, so the check outlives the call.
auto contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    EXPECT_NE(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}
auto no_contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    EXPECT_EQ(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}

// Every test starts from this: a new document that can be edited, with the list state left at its
// default.
OpcionesLineas nueva_editable() {
  OpcionesLineas opciones;
  opciones.nuevo = true;
  opciones.editable = true;
  return opciones;
}

// Each test queues keys, typed text and screen checks first, then calls the screen function, so
// everything queued is consumed during that call. A when_waiting check receives the whole screen
// text.
class PantallaLineasTest : public comun::testing::ScreenTest {
 protected:
  // Seeds P1/A01 at list price 1200 with stock control, active warehouse 1 holding 10 units of it,
  // and an F header of subtype 1 for client 1-9, branch 00.
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into prodvtas set codi_prod='P1', codi_form='A01', desc_prod='Cloro', "
        "desc_form='Litro', prec_vta=1200, l_ctrl_stk=1, l_activo=1");
    run("insert into bodegas set numero_bod=1, nombre_bod='Central', l_activo=1");
    run("insert into stock_bodegas set numero_bod=1, tipo_prd='P', codi_prod='P1', "
        "codi_form='A01', stock=10");
    documento.cabecera.t_docum = "F";
    documento.cabecera.c_subtipo = "1";
    documento.cabecera.rut = "1-9";
    documento.cabecera.sucursal = "00";
  }
  // A ready line of P1/A01 in warehouse 1 at price 100, whose maximum equals its quantity; only
  // the STOCK_OK test uses it.
  LineaDocumento linea(int cantidad, int item = 0) {
    LineaDocumento l;
    l.codi_prod = "P1";
    l.codi_form = "A01";
    l.nombre_producto = "Cloro";
    l.bodega = 1;
    l.cantidad = Decimal(cantidad);
    l.cantidad_maxima = Decimal(cantidad);
    l.precio = Decimal(100);
    l.n_item = item;
    return l;
  }
  // Marks the document as stored under id and inserts its header, numbered id, with the given
  // state and the document's current type and subtype. It also inserts one line of 4 units of
  // P1/A01 at 100 in warehouse 1. Set the type or subtype before calling, as the guide tests do.
  void guardado(int id, const std::string& estado) {
    documento.cabecera.n_registro = id;
    run("insert into ctacte_doc_cli set n_registro=" + std::to_string(id) + ", t_docum='" +
        documento.cabecera.t_docum + "', c_subtipo='" + documento.cabecera.c_subtipo +
        "', n_docum=" + std::to_string(id) + ", c_estado='" + estado + "'");
    run("insert into ctacte_itm_cli set n_interno=" + std::to_string(id) +
        ", codi_prod='P1', codi_form='A01', bodega=1, cantidad=4, precio=100, l_afecto=1");
  }

  DocumentoVenta documento;
  // How the list opened the screen; a new editable document unless a test says so.
  void abrir(bool nuevo, bool editable, const std::string& estado) {
    opciones.nuevo = nuevo;
    opciones.editable = editable;
    opciones.estado_lista = estado;
  }

  // Tests may add callbacks such as ejecutar, mostrar_totales or ver_saldos here before calling
  // BROWS_ITEM.
  OpcionesLineas opciones = nueva_editable();
};

// "P1\nA01\n\n" fills product and formula and accepts the warehouse. "2" and four Enters pass the
// rest, so the line takes price 1200 and a net of 2 × 1200 = 2400. Del on the only line leaves a
// blank one, and Esc plus "S" leave without confirming.
TEST_F(PantallaLineasTest, ANewLineTakesTheFormulasPriceAndDeletingTheOnlyLineBlanksIt) {
  when_waiting(contiene("Código    Frm Descripción"));
  when_waiting(contiene("[Enter]Modificar  [Ins]Agregar  [Del]Eliminar"));
  key(Key::Ins);
  when_waiting(contiene("<Nuevo>"));
  type("P1\nA01\n\n");
  when_waiting(contiene("(En stock:"));
  type("2\n\n\n\n");
  when_waiting(contiene("P1        A01 Cloro"));
  when_waiting(contiene("1.200,00"));
  when_waiting(contiene("2.400"));
  key(Key::Del);
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
}

// PgDn ends the line form from any field: the fields it skipped are checked
// then, so no line is kept without a warehouse or with a product its price and
// formula do not belong to.
TEST_F(PantallaLineasTest, EndingTheLineFormWithPgDnStillChecksTheSkippedFields) {
  key(Key::Ins);
  type("P1\nA01");
  key(Key::PgDn);  // the warehouse is still 0: refused, the form stays
  when_waiting(contiene("<Nuevo>"));
  type("\n\n\n");  // product, formula, and warehouse 1 from the pick list
  when_waiting(contiene("(En stock:"));
  type("3");
  key(Key::PgDn);
  when_waiting(contiene("P1        A01 Cloro"));
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  // The refused first PgDn left the unknown-code message. The second PgDn keeps the line with the
  // formula's price of 1200.
  EXPECT_TRUE(was_shown("Código no existe"));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].codi_prod, "P1");
  EXPECT_EQ(documento.lineas[0].bodega, 1);
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(3));
  EXPECT_EQ(documento.lineas[0].precio, Decimal(1200));
}

TEST_F(PantallaLineasTest, AProductChangedAndLeftWithPgDnTakesItsFormulasPrice) {
  run("insert into prodvtas set codi_prod='P2', codi_form='A01', desc_prod='Soda', "
      "desc_form='Litro', prec_vta=500, l_activo=1");
  guardado(33, "1");
  abrir(false, true, "1");
  // Enter edits the stored line of 4. PgDn after typing P2 still runs the formula step, so the
  // price becomes P2/A01's 500 while the quantity of 4 stays.
  key(Key::Enter);
  when_waiting(contiene("<Edición>"));
  type("P2");
  key(Key::PgDn);
  when_waiting(contiene("P2        A01 Soda"));
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].codi_prod, "P2");
  EXPECT_EQ(documento.lineas[0].precio, Decimal(500));
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(4));
}

TEST_F(PantallaLineasTest, AnUnknownFormulaIsRefusedAsAnUnknownCode) {
  key(Key::Ins);
  // ZZZ has no product row, so the form stays on it and only the unknown-code text is shown.
  // Nothing changed, so the second Esc leaves without the quit question.
  type("P1\nZZZ\n");
  key(Key::Esc);  // the form, still on the formula
  key(Key::Esc);  // the list, nothing changed
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_EQ(shown_texts(), (std::vector<std::string>{"Código no existe"}));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
}

// A line just added is the current one: Del right after removes it, not the
// line the cursor was on before.
TEST_F(PantallaLineasTest, ANewLineBecomesTheCurrentLine) {
  guardado(35, "1");
  abrir(false, true, "1");
  // The stored line of 4 is already there. The added line of 2 becomes current, so Del removes it
  // and leaves the stored one.
  key(Key::Ins);
  type("P1\nA01\n\n");
  when_waiting(contiene("(En stock:"));
  type("2\n\n\n\n");
  when_waiting(contiene("P1        A01 Cloro                                           2"));
  key(Key::Del);
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(4));
}

TEST_F(PantallaLineasTest, PassingThroughTheFormulaResetsThePriceAndAShortageOnlyWarns) {
  run("insert into bodegas set numero_bod=2, nombre_bod='Norte', l_activo=1");
  guardado(32, "1");
  abrir(false, true, "1");
  // The stored line is priced 100 in warehouse 1. Down in the warehouse pick list moves to
  // warehouse 2. The formula step resets the price to 1200, and 5 units in warehouse 2, which has
  // no stock row, only warn: the line is kept there.
  key(Key::Enter);
  type("\n\n");  // product and formula left as they are
  when_waiting(contiene("<Origen>"));
  when_waiting(contiene("  2 Norte"));
  key(Key::Down);
  key(Key::Enter);
  when_waiting(contiene("Precio  :       1.200,00"));
  type("5\n\n\n\n");
  when_waiting(
      contiene("P1        A01 Cloro                                           5       1.200,00"));
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("Stock Insuficiente"));
  EXPECT_EQ(documento.lineas[0].bodega, 2);
  EXPECT_EQ(documento.lineas[0].precio, Decimal(1200));
}

// Only the formula was passed through, which reset the price: Esc still asks
// before discarding that change.
TEST_F(PantallaLineasTest, APriceResetByTheFormulaIsAChangeEscAsksAbout) {
  guardado(36, "1");
  abrir(false, true, "1");
  // Passing every field unchanged replaces the stored price 100 with 1200, so the line counts as
  // changed.
  key(Key::Enter);
  type("\n\n\n");  // product, formula, and warehouse 1 kept from the pick list
  when_waiting(contiene("Precio  :       1.200,00"));
  type("\n\n\n\n");
  key(Key::Esc);
  type("N");  // keeps the list
  bool lista_sigue = false;
  // Records whether the screen after "N" shows the list's key hints again.
  when_waiting([&](const std::string& pantalla) {
    lista_sigue = pantalla.find("[Enter]Modificar") != std::string::npos;
  });
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(lista_sigue);
  EXPECT_EQ(documento.lineas[0].precio, Decimal(1200));
}

TEST_F(PantallaLineasTest, ADeliveredInvoiceShowsItsDeliveryAndTheTotalsFollowTheLines) {
  // Subtype 4 in state 2 is opened read-only. mostrar_totales records the line count each time it
  // is drawn, and ver_saldos counts its calls, which Enter and F2 must bring to exactly one.
  documento.cabecera.c_subtipo = "4";
  guardado(33, "2");
  std::vector<std::size_t> lineas_al_dibujar;
  int saldos = 0;
  abrir(false, false, "2");
  opciones.mostrar_totales = [&](DocumentoVenta& d) {
    lineas_al_dibujar.push_back(d.lineas.size());
  };
  opciones.ver_saldos = [&](const CabeceraDocumento&) { ++saldos; };
  key(Key::Enter);
  key(Key::F2);
  key(Key::Del);  // not editable: nothing
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("mostrar entrega"));
  EXPECT_EQ(saldos, 1);
  EXPECT_EQ(documento.lineas.size(), 1u);
  EXPECT_FALSE(lineas_al_dibujar.empty());
}

TEST_F(PantallaLineasTest, AStoredDocumentsLinesAndItsActionMenu) {
  guardado(30, "2");
  // The menu table enables entries 4, 6 and 7 for state 2. Choosing from the menu still leaves
  // BROWS_ITEM false and the stored line of 4 untouched.
  abrir(false, false, "2");
  when_waiting(contiene("P1        A01 Cloro"));
  key(Key::F8);
  when_waiting(contiene("Salir sin grabar los cambios"));
  when_waiting(contiene("Reimprimir Documento"));
  key(Key::Enter);  // the bar rests on the first enabled entry from 2: entry 4
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(4));
}

TEST_F(PantallaLineasTest, ConfirmingWaitsForItemNumbersThenRunsTheSavesAction) {
  // Item numbers are required and the document starts with no lines. The script adds P1/A01 × 3
  // with item number 7. F8 and Enter pass ConfirmarImprimir to ejecutar, and its true result is
  // what BROWS_ITEM returns.
  documento.cabecera.obliga_num_item = true;
  documento.lineas = {};
  std::vector<AccionDocumento> ejecutadas;
  opciones.ejecutar = [&](AccionDocumento accion, DocumentoVenta&) {
    ejecutadas.push_back(accion);
    return true;
  };
  key(Key::Ins);
  type("P1\nA01\n\n3\n\n\n\n7\n");
  when_waiting(contiene("P1        A01 ITEM 7: Cloro"));
  key(Key::F8);
  key(Key::Enter);
  EXPECT_TRUE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(ejecutadas.size(), 1u);
  EXPECT_EQ(ejecutadas[0], AccionDocumento::ConfirmarImprimir);
}

TEST_F(PantallaLineasTest, ADeferredDispatchGuideTakesNoNewLineAndNoMoreThanIsPending) {
  // Type G subtype 3 is the deferred guide class, and Ins is refused there. Raising the stored 4
  // to 5 exceeds what is pending, so the form stays and Esc drops the change. A second edit to 3
  // is kept.
  documento.cabecera.t_docum = "G";
  documento.cabecera.c_subtipo = "3";
  guardado(31, "1");
  abrir(false, true, "2");
  key(Key::Ins);
  key(Key::Enter);
  when_waiting(contiene("<Edición>"));
  type("\n5\n");  // the warehouse kept; 4 pending
  when_waiting(contiene("Cantidad:       5,00 (En stock:         10,00)"));
  key(Key::Esc);
  key(Key::Enter);
  type("\n3\n");
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("Operación no permitida"));
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(3));
}

TEST_F(PantallaLineasTest, ANewDeferredDispatchGuideLoadsWhatIsPending) {
  // With no lines, the screen first offers the client's pending invoice 70: 10 ordered and 4
  // delivered. Enter takes a line of 6, with maximum 6, that points back to register 8.
  documento.cabecera.t_docum = "G";
  documento.cabecera.c_subtipo = "3";
  run("insert into ctacte_doc_cli set n_registro=8, t_docum='F', c_subtipo='4', n_docum=70, "
      "rut='1-9', sucursal='00', c_estado='2', f_emision='2024-04-10'");
  run("insert into ctacte_itm_cli set n_interno=8, codi_prod='P1', codi_form='A01', bodega=1, "
      "cantidad=10, entregado=4, precio=100");
  when_waiting(contiene("< Pendientes >"));
  when_waiting(contiene("10/04/2024│      70│Cloro"));
  key(Key::Enter);
  when_waiting(contiene("P1        A01 Cloro                                           6"));
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].cantidad_maxima, Decimal(6));
  EXPECT_EQ(documento.lineas[0].n_interno_origen, 8);
}

// Nothing is queued because the screen never opens; only the message appears.
TEST_F(PantallaLineasTest, NothingPendingToDispatchDoesNotOpen) {
  documento.cabecera.t_docum = "G";
  documento.cabecera.c_subtipo = "3";
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("No se encuentran productos pendientes por despachar"));
}

TEST_F(PantallaLineasTest, MissingItemNumberRefusesConfirmation) {
  // After item number 5, then F9 and "0", confirming through F8 is refused with the missing-number
  // message.
  documento.cabecera.obliga_num_item = true;
  documento.lineas = {};
  key(Key::Ins);
  type("P1\nA01\n\n3\n\n\n\n5\n");
  key(Key::F9);
  type("0\n");
  key(Key::F8);
  key(Key::Enter);
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("Falta asignar número de item"));
}

TEST_F(PantallaLineasTest, NoGuideMarkedClosesTheScreen) {
  // Subtype 2 builds the invoice from guides, so the client's state-2 guides are listed first by
  // date and number. Enter toggles a mark, and Esc with none marked closes.
  documento.cabecera.c_subtipo = "2";
  run("insert into ctacte_doc_cli set t_docum='G', n_docum=15, rut='1-9', sucursal='00', "
      "c_subtipo='1', c_estado='2', f_emision='2024-05-02'");
  when_waiting(contiene("02/05/2024       15"));
  key(Key::Enter);  // marks it
  key(Key::Enter);  // and unmarks it
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("No se han seleccionado guías"));
}

TEST_F(PantallaLineasTest, AChosenGuideWithoutLinesGivesOneBlankLine) {
  // The marked guide has no item rows. After the message the list opens on one blank line, and the
  // header keeps guide 15.
  documento.cabecera.c_subtipo = "2";
  run("insert into ctacte_doc_cli set t_docum='G', n_docum=15, rut='1-9', sucursal='00', "
      "c_subtipo='1', c_estado='2', f_emision='2024-05-02'");
  when_waiting(contiene("02/05/2024       15"));
  key(Key::Enter);
  key(Key::Esc);
  when_waiting(contiene("[Enter]Modificar"));
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(was_shown("Documento no posee items de productos"));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
  EXPECT_EQ(documento.cabecera.guias, (std::vector<std::int64_t>{15}));
}

// The invoice a credit note goes against has no lines: a stop window, then the
// question; no closes the screen, yes opens it on a blank line.
TEST_F(PantallaLineasTest, ACreditNoteWhoseInvoiceHasNoLinesAsksToContinue) {
  // Register 45 exists without item rows. Each call shows the stop once, so messages is cleared
  // between runs: "N" ends the first call, and "S" lets the second open a blank list.
  documento.cabecera.t_docum = "C";
  documento.referencia = {45, "F"};
  run("insert into ctacte_doc_cli set n_registro=45, t_docum='F', n_docum=45, c_estado='2'");
  const comun::testing::Message parada{notify::Kind::Error, "No se encuentran items de factura"};
  type("N");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_EQ(messages, (comun::testing::Messages{parada}));
  messages.clear();
  type("S");
  when_waiting(contiene("[Enter]Modificar"));
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_EQ(messages, (comun::testing::Messages{parada}));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_TRUE(documento.lineas[0].codi_prod.empty());
}

TEST_F(PantallaLineasTest, ACreditNoteAgainstDocumentOneAfterTwoRefusals) {
  // INGRESAOBSERV asks for the referenced number. Number 2 is refused as not active and 3 as
  // duplicated, while 1 is accepted and its date shown. "A" picks the annulling text for the first
  // observation line, and the typed text fills the second.
  documento.cabecera.t_docum = "C";
  documento.referencia.t_docum = "F";
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=1, rut='1-9', c_estado='2', "
      "f_emision='2024-03-05'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=2, rut='1-9', c_estado='3'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=3, rut='1-9', c_estado='2'");
  run("insert into ctacte_doc_cli set t_docum='F', n_docum=3, rut='1-9', c_estado='2'");
  when_waiting(contiene("Contra docum:"));
  type("2\n");
  type("3\n");
  type("1\n");
  when_waiting(contiene("Fecha  Docum.: 05/03/2024"));
  when_waiting(contiene("MONTO"));
  type("A");  // ANULA
  when_waiting(contiene("< Observaciones >"));
  type("Anula por error de precio\n\n\n");
  EXPECT_TRUE(INGRESAOBSERV(documento, true));
  EXPECT_EQ(shown_texts(),
            (std::vector<std::string>{"Documento no se encuentra activo",
                                      "Error: existen mas de un registro con ese documento"}));
  EXPECT_EQ(documento.referencia.n_docum, 1);
  EXPECT_EQ(documento.cabecera.observaciones[0], "ANULA 05/03/2024 1                    ");
  EXPECT_EQ(std::string(trim(documento.cabecera.observaciones[1])), "Anula por error de precio");
}

TEST_F(PantallaLineasTest, PlainObservationsAndEscKeepsThemBlank) {
  // The first call keeps the text after Enter through every field. In the second, Esc clears the
  // first line yet INGRESAOBSERV still returns true.
  type("Entregar en portería\n\n\n\n");
  EXPECT_TRUE(INGRESAOBSERV(documento, false));
  EXPECT_EQ(std::string(trim(documento.cabecera.observaciones[0])), "Entregar en portería");
  type("Otra cosa");
  key(Key::Esc);
  EXPECT_TRUE(INGRESAOBSERV(documento, false));
  EXPECT_TRUE(documento.cabecera.observaciones[0].empty());
}

TEST_F(PantallaLineasTest, DeliveryAddressPresetToTheClients) {
  run("insert into cliente set numero_cl='1', digito_cl='9', sucur_cl='00', rut_cl='1-9', "
      "direcc_despacho='Bodega Sur 12', comuna_despacho='Maipú', ciudad_despacho='Santiago'");
  // The form opens with the client's stored delivery data. Enter keeps the address, "Pudahuel"
  // replaces the comuna, and after Esc the result holds these values, with the city as stored.
  when_waiting(contiene("< Datos de Despacho >"));
  when_waiting(contiene("Dirección Bodega Sur 12"));
  key(Key::Enter);
  type("Pudahuel\n");
  key(Key::Esc);
  const DireccionDespacho despacho = GETDIRECCDESPACHO("1-9", "00");
  EXPECT_EQ(std::string(trim(despacho.direccion)), "Bodega Sur 12");
  EXPECT_EQ(std::string(trim(despacho.comuna)), "Pudahuel");
  EXPECT_EQ(std::string(trim(despacho.ciudad)), "Santiago");
}

TEST_F(PantallaLineasTest, F1InTheProductFieldTypesTheProductChosenInTheHelp) {
  run("update prodvtas set tipo_articulo='V' where codi_prod='P1'");
  // ayuda_producto opens the general help with "CPRODUCTO". The scripted window clicks btn_todos
  // and double-clicks row 1 of grd_productos. Exactly one window may open, so the second F1 must
  // not bring up that help again.
  opciones.ayuda_producto = [] { maestros::HELP_F1("", 0, "CPRODUCTO"); };
  for (kit::ScriptAction& accion : kit::parse_script("window Centro de Costos\n"
                                                     "click btn_todos\n"
                                                     "double-click grd_productos 1\n"
                                                     "end-window\n"))
    windows_.add_block(accion.window);
  key(Key::Ins);
  key(Key::F1);  // the help types P1 and Enter
  when_waiting(contiene("Producto: P1        Cloro"));
  key(Key::F1);  // in the formula field: not the product help
  type("A01\n\n2\n\n\n\n");
  when_waiting(contiene("P1        A01 Cloro"));
  key(Key::Esc);
  type("S");
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  ASSERT_EQ(documento.lineas.size(), 1u);
  EXPECT_EQ(documento.lineas[0].codi_prod, "P1");
  EXPECT_EQ(documento.lineas[0].cantidad, Decimal(2));
  EXPECT_EQ(windows_.opened().size(), 1u);
}

// Another station asks an authorisation for the pending document while its
// lines are open: the next F8 offers what a requested document allows.
TEST_F(PantallaLineasTest, F8ReadsTheRequestAgainEachTimeItOpens) {
  guardado(34, "1");
  abrir(false, true, "1");
  // The test reads this marker before an entry's text as that entry being enabled.
  const std::string puntero = "\u25ba ";
  key(Key::F8);
  when_waiting(contiene(puntero + "Grabar lo cambios y salir"));
  when_waiting(no_contiene(puntero + "Eliminar solicitud"));
  // Runs while the first menu is shown and inserts a request for register 34, so the next F8 must
  // reflect it.
  when_waiting([this](const std::string&) {
    run("insert into autorizaciones_ventas_solicitadas set n_registro=34, usuario='otro'");
  });
  key(Key::Esc);
  key(Key::F8);
  // The reopened menu follows the pending-requested row: saving is gone and deleting the request
  // is offered.
  when_waiting(no_contiene(puntero + "Grabar lo cambios y salir"));
  when_waiting(contiene(puntero + "Eliminar solicitud"));
  key(Key::Esc);
  key(Key::Esc);
  EXPECT_FALSE(BROWS_ITEM(documento, opciones));
  EXPECT_TRUE(documento.solicitud);
  EXPECT_FALSE(documento.autorizado);
}

TEST_F(PantallaLineasTest, TwoLinesOfSixAgainstStockTenAreRefused) {
  // STOCK_OK is called directly. Two lines of 6 make 12 against 10 in stock, so its window lists
  // the product and Esc closes it. The second call, 6 + 4 = 10, fits and shows nothing.
  when_waiting(contiene("< STOCK INSUFICIENTE >"));
  when_waiting(contiene("P1        A01 Cloro"));
  when_waiting(contiene("12,00"));
  key(Key::Esc);
  EXPECT_FALSE(STOCK_OK({linea(6), linea(6)}));
  EXPECT_TRUE(STOCK_OK({linea(6), linea(4)}));
}

}  // namespace
}  // namespace ventas::documentos
