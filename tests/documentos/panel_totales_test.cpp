// The totals panel drawn on the headless console: rows 30 to 33 as the line
// screen shows them, the figures from the lines in memory, and the same panel
// redrawn by the line screen after a line is added.
#include <gtest/gtest.h>

#include <string>

#include "comun/screen_fixture.h"
#include "documentos/lineas.h"
#include "documentos/panel_totales.h"
#include "kit/colour.h"

namespace ventas::documentos {
namespace {

using kit::Key;

// Tests DSPTOTALES on the headless console. A three-line fixture document is totalled, and the
// figures, the text of rows 30 to 33 and the colours of chosen cells are checked. A call with
// display off must leave the screen unchanged, and an empty document must show zero items. The
// last test drives BROWS_ITEM with scripted keys and waits until the panel, redrawn through the
// mostrar_totales hook, shows the added line's totals. linea builds one line of form 001 with an
// optional special-tax slot and rate.
LineaDocumento linea(const std::string& codigo, int cantidad, int precio, int descuento,
                     bool afecto, int impuesto = 0, int tasa = 0) {
  LineaDocumento l;
  l.codi_prod = codigo;
  l.codi_form = "001";
  l.cantidad = Decimal(cantidad);
  l.precio = Decimal(precio);
  l.descuento = Decimal(descuento);
  l.afecto = afecto;
  l.impuesto_especial = impuesto;
  l.tasa_impuesto_especial = Decimal(tasa);
  return l;
}

class PanelTotalesTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    documento.cabecera.t_docum = "F";
    documento.cabecera.c_subtipo = "1";
    documento.cabecera.p_iva = Decimal(19);
    // 3 x 1,000 less 10%, an exempt 500, and 2 x 1,000 with a 10% special tax.
    documento.lineas = {linea("A", 3, 1000, 10, true), linea("B", 1, 500, 0, false),
                        linea("C", 2, 1000, 0, true, 1, 10)};
  }
  std::string fila(int numero) { return backend_.shown_screen().line(numero); }
  // The cells as text; a box character reads "#".
  std::string celdas(int numero, int columna, int ancho) {
    std::string texto;
    for (int c = columna; c < columna + ancho; ++c) {
      const char32_t ch = backend_.shown_screen().at(numero, c).ch;
      // Box-drawing characters are outside ASCII, so they read as '#' and the frame can be
      // compared as plain text.
      texto += ch < 128 ? static_cast<char>(ch) : '#';
    }
    return texto;
  }
  kit::Colour color(int numero, int columna) {
    return backend_.shown_screen().at(numero, columna).colour;
  }

  DocumentoVenta documento;
};

TEST_F(PanelTotalesTest, DibujaLasFilasDelPanel) {
  const TotalesDocumento t = DSPTOTALES(documento);
  screen_text();

  // 6,293 = taxable 4,700 (2,700 + 2,000) + exempt 500 + VAT 893 (19% of 4,700) + special tax 200
  // (10% of C's 2,000).
  EXPECT_EQ(t.total, Decimal(6293));
  EXPECT_EQ(documento.totales.total, Decimal(6293));
  EXPECT_EQ(fila(30).substr(0, 10), " Items:  3");
  // The subtotal of 5,500 is the gross 3,000 + 500 + 2,000 before the 300 discount; thousands are
  // separated by a dot.
  EXPECT_EQ(fila(31).substr(0, 78),
            " SubTotal:       5.500     Descuento:         300     Impuestos  :         200");
  EXPECT_EQ(fila(32).substr(0, 78),
            " Afecto  :       4.700     Exento   :         500     I.V.A.     :         893");
  EXPECT_EQ(celdas(31, 86, 13), "####Total####");
  // The total sits right-aligned in the eleven cells inside the frame, under the "Total" title of
  // the top border.
  EXPECT_EQ(celdas(32, 86, 13), "#      6.293#");
  EXPECT_EQ(celdas(33, 86, 13), "#############");
  EXPECT_EQ(color(31, 1), kit::colour_of("w/b"));
  EXPECT_EQ(color(31, 20), kit::colour_of("+bg/n"));
  EXPECT_EQ(color(30, 9), kit::colour_of("+bg/b"));
  EXPECT_EQ(color(32, 90), kit::colour_of("+w/g"));
  EXPECT_EQ(color(33, 86), kit::colour_of("+g/g"));
}

// Without display the totals are computed and kept, and nothing is drawn.
TEST_F(PanelTotalesTest, SinMostrarSoloCalcula) {
  const std::string antes = screen_text();
  // The second argument off: the totals are still stored in the document.
  DSPTOTALES(documento, false);
  EXPECT_EQ(documento.totales.iva, Decimal(893));
  EXPECT_EQ(screen_text(), antes);
}

// A blank line is not an item.
TEST_F(PanelTotalesTest, LaLineaEnBlancoNoCuenta) {
  DocumentoVenta nuevo;
  nuevo.cabecera.t_docum = "F";
  nuevo.cabecera.c_subtipo = "1";
  DSPTOTALES(nuevo);
  screen_text();
  EXPECT_EQ(fila(30).substr(0, 10), " Items:  0");
  // With no lines the frame still shows a total of 0.
  EXPECT_EQ(celdas(32, 86, 13), "#          0#");
}

auto contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    // On failure the whole screen is printed next to the missing text.
    EXPECT_NE(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}

TEST_F(PanelTotalesTest, LaPantallaDeLineasRedibujaElPanelAlAgregarUnaLinea) {
  run("insert into prodvtas set codi_prod='P1', codi_form='A01', desc_prod='Cloro', "
      "desc_form='Litro', prec_vta=1200, l_activo=1");
  run("insert into bodegas set numero_bod=1, nombre_bod='Central', l_activo=1");
  DocumentoVenta nuevo;
  nuevo.cabecera.t_docum = "F";
  nuevo.cabecera.c_subtipo = "1";
  nuevo.cabecera.rut = "1-9";
  nuevo.cabecera.sucursal = "00";
  nuevo.cabecera.p_iva = Decimal(19);
  OpcionesLineas opciones;
  opciones.nuevo = true;
  opciones.editable = true;
  // The line screen calls this hook after a change, so the panel is redrawn with the document's
  // new lines.
  opciones.mostrar_totales = [](DocumentoVenta& d) { DSPTOTALES(d); };

  // The '├' is the border join drawn just before the items count.
  when_waiting(contiene("├Items:  0"));
  key(Key::Ins);
  when_waiting(contiene("<Nuevo>"));
  type("P1\nA01\n\n");
  when_waiting(contiene("(En stock:"));
  type("2\n\n\n\n");
  when_waiting(contiene("├Items:  1"));
  when_waiting(contiene(" Afecto  :       2.400"));
  when_waiting(contiene("I.V.A.     :         456"));
  // One line of 2 x 1,200 gives taxable 2,400, VAT 456 (19%) and total 2,856.
  when_waiting(contiene("      2.856"));
  key(Key::Esc);
  // Esc leaves the line screen and "S" answers the question that follows.
  type("S");
  EXPECT_FALSE(BROWS_ITEM(nuevo, opciones));
  // The hook's DSPTOTALES call left the total stored in the document.
  EXPECT_EQ(nuevo.totales.total, Decimal(2856));
}

}  // namespace
}  // namespace ventas::documentos
