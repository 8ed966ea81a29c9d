// The F1 look-up of console fields, against the scratch company.
#include <gtest/gtest.h>

#include <string>

#include "kit/console.h"
#include "kit/gets.h"
#include "kit/headless/script.h"
#include "maestros/ayudas.h"
#include "maestros/maestros_fixture.h"

namespace ventas::maestros {
namespace {

class AyudasTest : public testing::MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    // The doubled quote stores the name O'HIGGINS LTDA. The two products differ in tipo_articulo,
    // 'C' and 'V'.
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl, l_activo) values "
        "(' 9876543', '3', '01', 'O''HIGGINS LTDA', 1)");
    run("insert into prodvtas (codi_prod, desc_prod, tipo_articulo, l_activo) values "
        "('010100001', 'HARINA', 'C', 1), ('010101001', 'PAN', 'V', 1)");
  }
  // The Centro de Costos window lists every product and the first is double-clicked.
  void pick_first_product() {
    // Only window blocks are queued: the block lists every product and double-clicks the first row
    // of grd_productos.
    for (kit::ScriptAction& action : kit::parse_script("window Centro de Costos\n"
                                                       "click btn_todos\n"
                                                       "double-click grd_productos 1\n"
                                                       "end-window\n"))
      windows_.add_block(action.window);
  }
  // A console field named `name` with F1 bound to the look-up.
  std::string read_field(const std::string& name, int width) {
    // F1 is bound only for this call. The field edits `value`, which starts as `width` spaces, in
    // place, and is returned after read.
    kit::ScopedHotKey f1(kit::Key::F1, [] { HELP_F1(); });
    std::string value(width, ' ');
    kit::Gets gets;
    gets.add(5, 5, "Campo:", value).name(name);
    gets.read();
    return value;
  }
};

TEST_F(AyudasTest, F1InAClientRutFieldPicksFromTheClientList) {
  kit::ScopedHotKey f1(kit::Key::F1, [] { HELP_F1(); });
  std::string rut(10, ' '), sucursal(2, ' ');
  kit::Gets gets;
  gets.add(5, 5, "RUT:", rut).name("CRUT");
  gets.add(6, 5, "Suc:", sucursal);
  // F1 fills both fields from the chosen client. The RUT becomes number-digit, " 9876543-3" in 10
  // characters, and the branch goes into the next field.
  keys({kit::Key::F1, kit::Key::Left});
  gets.read();
  EXPECT_EQ(rut, " 9876543-3");
  EXPECT_EQ(sucursal, "01");
}

TEST_F(AyudasTest, ProductAndPurchaseItemFieldsOpenTheProductsOfTheirType) {
  struct Caso {
    const char* campo;
    const char* codigo;
  };
  // Each field double-clicks row 1 of the full list yet gets a different code: PAN (type 'V') for
  // CPRODUCTO and HARINA (type 'C') for CXINSUMO. So each list holds only its own type.
  for (const Caso& caso : {Caso{"CPRODUCTO", "010101001"}, Caso{"CXINSUMO", "010100001"}}) {
    pick_first_product();
    // F1 is queued before read_field, so the field reads it as typed input.
    key(kit::Key::F1);
    EXPECT_EQ(read_field(caso.campo, 9), caso.codigo) << caso.campo;
  }
}

TEST_F(AyudasTest, OtherFieldsOpenNothing) {
  // CRUTA is close to CRUT but not equal, and the empty name matches nothing. No window opens and
  // no typeahead is left.
  for (const char* campo : {"NCANTIDAD", "XRUT", "CRUTA", ""}) {
    HELP_F1("VENTAS", 10, campo);
  }
  EXPECT_TRUE(windows_.opened().empty());
  EXPECT_FALSE(kit::console().has_typeahead());
}

class BusquedaTest : public testing::MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    // PEÑA CERRADA is inactive, and two clients have an empty branch. One purchase item is
    // inactive too.
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) values "
        "('76543210', '3', '', '76543210-3', 'PEÑA HERMANOS', 1),"
        "(' 9876543', '3', '01', ' 9876543-3', 'O''HIGGINS LTDA', 1),"
        "(' 5555555', '5', '', ' 5555555-5', 'PEÑA CERRADA', 0)");
    run("insert into prodcmp (codi_prod, desc_prod, unid_med, l_activo) values "
        "('010100001', 'HARINA FLOR', 'KG', 1), ('010100002', 'HARINA VIEJA', 'KG', 0)");
    run("insert into provee (codigo_pr, nombre_pr, l_activo) values "
        "('77111222-K', 'FERRETERIA O''HIGGINS', 1)");
  }
  // Searches `text` in the window and double-clicks the first row found.
  void pick(const std::string& title, const std::string& text) {
    // Types the text, presses Enter to search, then double-clicks the first result row.
    script("window " + title + "\nset txt_buscar " + text +
           "\nkey Enter\ndouble-click grd_lista 1\nend-window\n");
  }
  void script(const std::string& text) {
    // Unlike the kit fixture, this queues only window blocks and ignores answers.
    for (kit::ScriptAction& action : kit::parse_script(text)) windows_.add_block(action.window);
  }
  static std::string joined(const std::vector<std::string>& values) {
    std::string text;
    // A "|" goes between values, with empty ones kept: {"a", "", "b"} gives "a||b".
    for (const std::string& v : values) text += (text.empty() ? "" : "|") + v;
    return text;
  }
};

TEST_F(BusquedaTest, ClientsAreFoundByNameWordsOrRutStart) {
  struct Caso {
    const char* buscar;
    const char* fila;
  };
  // "peña" matches regardless of case, but never the inactive PEÑA CERRADA. "HIGGINS o'" matches
  // words in any order. "7654" matches the start of the RUT. A row reads rut|branch|name.
  for (const Caso& caso : {Caso{"peña", "76543210-3||PEÑA HERMANOS"},
                           Caso{"HIGGINS o'", " 9876543-3|01|O'HIGGINS LTDA"},
                           Caso{"7654", "76543210-3||PEÑA HERMANOS"}}) {
    pick("Clientes", caso.buscar);
    EXPECT_EQ(joined(WIN_HELP_CLIENTES()), caso.fila) << caso.buscar;
  }
}

TEST_F(BusquedaTest, PurchaseItemsAndSuppliersReturnTheirRow) {
  pick("Insumos", "harina");  // the inactive one never shows
  EXPECT_EQ(joined(WIN_HELP_INSUMOS()), "010100001|HARINA FLOR|KG");
  pick("Proveedores", "o'higgins");
  EXPECT_EQ(joined(WIN_HELP_PROVEE()), "77111222-K|FERRETERIA O'HIGGINS");
}

TEST_F(BusquedaTest, OneCharacterSearchesNothingAndEscReturnsNothing) {
  // A one-letter search fills nothing. Esc then returns an empty row, while a double-click on the
  // empty list throws.
  script("window Clientes\nset txt_buscar P\nkey Enter\nkey Esc\nend-window\n");
  EXPECT_TRUE(WIN_HELP_CLIENTES().empty());
  script("window Clientes\nset txt_buscar P\nkey Enter\ndouble-click grd_lista 1\nend-window\n");
  EXPECT_ANY_THROW(WIN_HELP_CLIENTES());  // no row to click: the list stayed empty
}

class AyudaProductosTest : public BusquedaTest {
 protected:
  void SetUp() override {
    BusquedaTest::SetUp();
    // Warehouse 3 is inactive. Stock is 5 of 010101001 in warehouse 2 and 3 of 010101002 in
    // warehouse 1.
    run("insert into bodegas (numero_bod, nombre_bod, l_activo) values (1, 'CENTRAL', 1), "
        "(2, 'SALA', 1), (3, 'CERRADA', 0)");
    run("insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med, costo_cst, l_activo) "
        "values ('010101001', '', 'PAN DE MOLDE', 'UN', 450.25, 1),"
        "('010101002', '', 'PAN INTEGRAL', 'UN', 500, 1),"
        "('010101003', '', 'PAN VIEJO', 'UN', 1, 0)");
    run("insert into stock_bodegas values (2, 'P', '010101001', '', 5), "
        "(1, 'P', '010101002', '', 3)");
  }
};

TEST_F(AyudaProductosTest, AProductRowReturnsTheProductWithoutWarehouse) {
  // By default the stock filter is off and every warehouse is listed. Selecting row 2 shows PAN
  // INTEGRAL, but the double-click on row 1 returns PAN DE MOLDE. No warehouse is returned, since
  // the pick came from the product grid.
  script(
      "window Productos\nexpect-control chk_solo_stock NO\nexpect-control cmb_bodega Todas\n"
      "set txt_buscar pan\nkey Enter\nselect grd_productos 2\n"
      "expect-control grd_productos 010101002 |  | PAN INTEGRAL | UN\n"
      "double-click grd_productos 1\nend-window\n");
  const std::optional<ProductoElegido> elegido = WIN_HELP_PRODUCTOS();
  ASSERT_TRUE(elegido);
  EXPECT_EQ(
      elegido->codigo + "|" + elegido->formula + "|" + elegido->descripcion + "|" + elegido->unidad,
      "010101001||PAN DE MOLDE|UN");
  EXPECT_EQ(elegido->costo, *Decimal::parse("450.25"));
  EXPECT_FALSE(elegido->bodega);
}

// Without the filter PAN DE MOLDE would come first.
TEST_F(AyudaProductosTest, AWarehouseLimitsToItsStockAndAStockRowGivesIt) {
  script(
      "window Productos\nexpect-control chk_solo_stock SI\nexpect-control cmb_bodega CENTRAL\n"
      "set txt_buscar pan\nkey Enter\nselect grd_productos 1\n"
      "expect-control grd_productos 010101002 |  | PAN INTEGRAL | UN\n"
      "select grd_stock 1\nexpect-control grd_stock 1 | CENTRAL | 3,00\n"
      "double-click grd_stock 1\nend-window\n");
  // As the block's expectations show, these arguments start with CENTRAL chosen and the stock
  // filter on. So only PAN INTEGRAL is listed, and double-clicking its stock row returns warehouse
  // 1.
  const std::optional<ProductoElegido> elegido = WIN_HELP_PRODUCTOS({}, 1, false, true);
  ASSERT_TRUE(elegido);
  EXPECT_EQ(elegido->codigo, "010101002");
  EXPECT_EQ(elegido->bodega, 1);
}

TEST_F(AyudaProductosTest, UntickingStockShowsAllAndAStockRowMayBeRefused) {
  script(
      "window Productos\nset txt_buscar integral\nkey Enter\n"
      "click chk_solo_stock\nexpect-control cmb_bodega Todas\n"
      "select grd_productos 1\nexpect-control grd_productos 010101002 |  | PAN INTEGRAL | UN\n"
      "double-click grd_stock 1\nkey Esc\nend-window\n");
  // The double-click on a stock row only shows the given message. Esc then closes with no choice.
  EXPECT_FALSE(WIN_HELP_PRODUCTOS({}, 2, false, false, "Elija solo el producto"));
  EXPECT_TRUE(was_shown("Elija solo el producto"));
}

}  // namespace
}  // namespace ventas::maestros
