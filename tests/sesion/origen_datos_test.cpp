// The data-origin screen, reached from the applications window: supervisor
// password, the edit dialog, the row it writes and the table map it reloads.
#include "sesion/origen_datos.h"

#include "db/origen.h"
#include "sesion_fixture.h"

namespace ventas::sesion {
namespace {

// Opens the data-origin screen through the applications window's btn_3. Each test then answers the
// supervisor password prompt.
const std::string kAbrirOrigenes =
    "key Alt+F11\n"
    "window Aplicaciones\n"
    "  click btn_3\n"
    "end-window\n";

// origins() also reads the three origen_cliente_* columns, which TearDown does not reset, so every
// test expects them unchanged.
class OrigenDatos : public SesionTest {
 protected:
  // The demo group reads every master table from the company's own database.
  void TearDown() override {
    admin_.execute(
        "update sistemas.origen_datos o join sistemas.empresas e using (cod_empresa) set "
        "o.origen_cliente=e.base_datos, o.origen_provee=e.base_datos, "
        "o.origen_prodvtas=e.base_datos, o.origen_prodcmp=e.base_datos, "
        "o.origen_formulas=e.base_datos, o.origen_operario=e.base_datos, "
        "o.origen_unidmed=e.base_datos");
  }

  // Joins all ten origin columns of one company with spaces into a single text read through
  // count(). An untouched Tarvos row gives "tarvos" ten times.
  std::string origins(const std::string& company) {
    return count(
        "select concat_ws(' ', origen_cliente, origen_provee, origen_prodvtas, origen_prodcmp, "
        "origen_formulas, origen_operario, origen_unidmed, origen_cliente_cvta_log, "
        "origen_cliente_cvta_doc, origen_cliente_codi_prd) from sistemas.origen_datos where "
        "cod_empresa='" +
        company + "'");
  }

  // What the session's table map answers now, without asking it to re-read.
  std::vector<std::string> map_seen_;
  // Each probe records where the map sends three tables, each as "database.table", in the order
  // cliente, prodvtas, provee.
  std::function<void()> look_ = [this] {
    map_seen_.push_back(db::DB_ORIGEN(actual().cod_empresa, "cliente") + " " +
                        db::DB_ORIGEN(actual().cod_empresa, "prodvtas") + " " +
                        db::DB_ORIGEN(actual().cod_empresa, "provee"));
  };
};

// Rows by company name: Dostrel, Empresa de pruebas, Quelbrin, Tarvos, Test
// Velmora, Velmora. Tarvos may take Velmora's data (it shares its database) or
// the universal one.
TEST_F(OrigenDatos, SavingWritesTheCompanysRowAndReloadsTheTableMap) {
  // Row 4 of the name-ordered grid is Tarvos: Dostrel, Empresa de pruebas, Quelbrin, Tarvos. Its
  // dialog opens showing Tarvos as the client origin.
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") + kProbe + kAbrirOrigenes +
                             "answer super123\n"
                             "answer S\n"
                             "window Configuración de origen de datos\n"
                             "  double-click grd_origen 4\n"
                             "  close\n"
                             "end-window\n"
                             "window Edición de origen de datos\n"
                             "  expect-control lbl_empresa Tarvos Ltda.\n"
                             "  expect-control cmb_cliente Tarvos Ltda.\n"
                             "  set cmb_cliente Velmora Chile S.P.A.\n"
                             "  set cmb_prodvtas Base de datos universal\n"
                             "  click btn_grabar\n"
                             "end-window\n" +
                             kProbe + "key Esc S\n",
                         look_))
      << output_;
  // Only the two edited columns change. "Base de datos universal" is stored as empresas, and the
  // rest stay tarvos.
  EXPECT_EQ(origins("007"),
            "velmora tarvos empresas tarvos tarvos tarvos tarvos tarvos tarvos tarvos");
  // Velmora's own row, company 333, is left as it was.
  EXPECT_EQ(origins("333"),
            "velmora velmora velmora velmora velmora velmora velmora velmora "
            "velmora velmora");
  // The first probe is taken before the edit. The second is taken after saving without asking for
  // a re-read, so the new cliente and prodvtas origins show that saving reloaded the map. provee
  // stays on tarvos.
  ASSERT_EQ(map_seen_.size(), 2u);
  EXPECT_EQ(map_seen_[0], "tarvos.cliente tarvos.prodvtas tarvos.provee");
  EXPECT_EQ(map_seen_[1], "velmora.cliente empresas.prodvtas tarvos.provee");
}

// After the N answer, neither the dialog left with Salir nor the one saved with Grabar changes any
// of the ten columns.
TEST_F(OrigenDatos, LeavingTheDialogOrRefusingTheConfirmationWritesNothing) {
  ASSERT_TRUE(run(login("007", "demo", "demo1234") + kAbrirOrigenes +
                  "answer super123\n"
                  "answer N\n"
                  "window Configuración de origen de datos\n"
                  "  menu grd_origen Editar origen de datos\n"
                  "  double-click grd_origen 4\n"
                  "  close\n"
                  "end-window\n"
                  "window Edición de origen de datos\n"
                  "  set cmb_cliente Base de datos universal\n"
                  "  click btn_salir\n"
                  "end-window\n"
                  "window Edición de origen de datos\n"
                  "  set cmb_cliente Base de datos universal\n"
                  "  click btn_grabar\n"
                  "  close\n"
                  "end-window\n"
                  "key Esc S\n"))
      << output_;
  EXPECT_EQ(origins("007"),
            "tarvos tarvos tarvos tarvos tarvos tarvos tarvos tarvos tarvos tarvos");
}

// super124 is refused inside the password window. Salir then returns to the main menu without
// opening the screen.
TEST_F(OrigenDatos, AWrongSupervisorPasswordKeepsTheScreenClosed) {
  ASSERT_TRUE(run(login("007", "demo", "demo1234") + kAbrirOrigenes +
                  "window Origen de datos\n"
                  "  set txt_password super124\n"
                  "  click btn_aceptar\n"
                  "  expect-message Password incorrecta\n"
                  "  click btn_salir\n"
                  "end-window\n"
                  "expect-screen Seleccione opción\n"
                  "key Esc S\n"))
      << output_;
}

}  // namespace
}  // namespace ventas::sesion
