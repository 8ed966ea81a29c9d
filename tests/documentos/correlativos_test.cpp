// The number maintenance dialogs.
#include "documentos/correlativos.h"

#include "comun/comun_fixture.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "support/headless_input.h"

namespace ventas::documentos {
namespace {

class CorrelativosTest : public comun::testing::ComunTest {
 protected:
  CorrelativosTest() : backend_(*Date::from_ymd(2024, 3, 15)), scope_(backend_) {}
  void TearDown() override {
    ventas::testing::expect_input_used(backend_);
    ComunTest::TearDown();
  }
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet set id=1, n_factura_e=100, n_credito_e=7, n_guia_e=50");
    run("insert into ctacte_doc_cli (n_registro, t_docum, n_docum) values (1, 'F', 10), "
        "(2, 'F', 11), (3, 'C', 12)");
  }
  void type(const std::string& text) {
    for (char ch : text) backend_.add_key(ch == '\n' ? kit::Key::Enter : kit::Key::character(ch));
  }
  bool shown(const std::string& text) {
    for (const std::string& m : backend_.messages())
      if (m == text) return true;
    return false;
  }
  kit::HeadlessBackend backend_;
  kit::ConsoleScope scope_;
};

TEST_F(CorrelativosTest, ANumberOfTheSameTypeIsRefusedAnotherTypesIsNot) {
  DocumentoListado documento{1, "F", 10};
  type("11\nS");
  backend_.add_wait(std::chrono::seconds(3));  // the message box's own wait
  EXPECT_FALSE(CAMBIANUMDOCUM(documento));
  EXPECT_TRUE(shown("ERROR: Número de documento ya existe"));
  EXPECT_EQ(documento.n_docum, 10);
  type("12\nS");                               // 12 belongs to a credit note only
  backend_.add_wait(std::chrono::seconds(3));  // the message box's own wait
  EXPECT_TRUE(CAMBIANUMDOCUM(documento));
  EXPECT_TRUE(shown("Cambio grabado correctamente"));
  EXPECT_EQ(documento.n_docum, 12);
  EXPECT_EQ(scalar("select group_concat(n_docum order by n_registro) from ctacte_doc_cli"),
            "12,11,12");
}

// The list still shows a document another station deleted: the change writes
// nothing and says so. Keeping the same number is still a change made.
TEST_F(CorrelativosTest, ADocumentDeletedMeanwhileIsNotReportedAsChanged) {
  DocumentoListado borrado{2, "F", 11};
  run("delete from ctacte_doc_cli where n_registro=2");
  type("20\nS");
  backend_.add_wait(std::chrono::seconds(3));  // the message box's own wait
  EXPECT_FALSE(CAMBIANUMDOCUM(borrado));
  EXPECT_TRUE(shown("ERROR: No se pudo grabar el cambio"));
  EXPECT_FALSE(shown("Cambio grabado correctamente"));
  EXPECT_EQ(borrado.n_docum, 11);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where n_docum=20"), "0");

  db::Result<CambioNumero> igual = cambiar_numero({1, "F", 10}, 10);
  ASSERT_TRUE(igual);
  EXPECT_EQ(*igual, CambioNumero::Grabado);
}

// A document's payments and credits are applied to its number: renumbering it
// keeps them applied (both the ones it received and the ones it made), so its
// balance does not change. Another client's rows of the same number stay.
TEST_F(CorrelativosTest, ApplicationsFollowTheDocumentsNewNumber) {
  run("update ctacte_doc_cli set rut='1-9', sucursal='01' where n_registro in (1, 3)");
  run("insert into ctacte_apl_cli (rut, sucursal, t_docum, n_docum, t_docum_rel, n_docum_rel, "
      "n_importe) values ('1-9', '01', 'P', 5, 'F', 10, 400), ('1-9', '01', 'C', 12, 'F', 10, "
      "100), ('2-7', '01', 'P', 6, 'F', 10, 50), ('2-7', '01', 'C', 12, 'F', 3, 70)");
  ASSERT_TRUE(cambiar_numero({1, "F", 10}, 20));
  ASSERT_TRUE(cambiar_numero({3, "C", 12}, 13));
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', rut, t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel) order by n_registro separator ', ') from ctacte_apl_cli"),
            "1-9 P 5 F 20, 1-9 C 13 F 20, 2-7 P 6 F 10, 2-7 C 12 F 3");
}

// An invoice of guides is tied to its guides by a link row of its number:
// renumbered, the link follows, so annulling the invoice still finds and
// releases its guides. Another client's link of the old number stays.
TEST_F(CorrelativosTest, TheGuideLinkOfAnInvoiceOfGuidesFollowsItsNewNumber) {
  run("update ctacte_doc_cli set rut='1-9', sucursal='01', c_subtipo='2' where n_registro=1");
  run("insert into ctacte_doc_cli (n_registro, t_docum, n_docum, rut, sucursal) values "
      "(4, 'T', 10, '1-9', '01'), (5, 'T', 10, '2-7', '01')");
  run("insert into ctacte_apl_cli (rut, sucursal, t_docum, n_docum, t_docum_rel, n_docum_rel, "
      "n_importe) values ('1-9', '01', 'T', 10, 'G', 5, 400), ('2-7', '01', 'T', 10, 'G', 6, 50)");
  ASSERT_TRUE(cambiar_numero({1, "F", 10}, 20));
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', rut, n_docum) order by n_registro) from "
                   "ctacte_doc_cli where t_docum='T'"),
            "1-9 20,2-7 10");
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', rut, t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel) order by n_registro separator ', ') from ctacte_apl_cli"),
            "1-9 T 20 G 5, 2-7 T 10 G 6");
}

TEST_F(CorrelativosTest, CountersAreEditedAfterTheConfirmation) {
  type("120\n8\n55\nS");
  backend_.add_wait(std::chrono::seconds(3));  // the message box's own wait
  EXPECT_TRUE(CAMBIARCORRELATIVO());
  EXPECT_EQ(scalar("select concat_ws(',', n_factura_e, n_credito_e, n_guia_e) from paramet"),
            "120,8,55");
  type("1\n2\n3\nN");
  EXPECT_FALSE(CAMBIARCORRELATIVO());
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "120");
}

// The reads and writes behind the dialogs, without a console.
TEST_F(CorrelativosTest, TheNumbersAreReadAndWrittenWithoutAConsole) {
  db::Result<std::optional<Correlativos>> leidos = leer_correlativos();
  ASSERT_TRUE(leidos && *leidos) << (leidos ? "" : leidos.error().text);
  EXPECT_EQ(
      (*leidos)->facturas.str() + "," + (*leidos)->creditos.str() + "," + (*leidos)->guias.str(),
      "100,7,50");
  db::Result<bool> grabados = grabar_correlativos(**leidos, {101, 8, 51});
  ASSERT_TRUE(grabados);
  EXPECT_TRUE(*grabados);
  EXPECT_EQ(scalar("select concat_ws(',', n_factura_e, n_credito_e, n_guia_e) from paramet"),
            "101,8,51");

  db::Result<CambioNumero> usado = cambiar_numero({1, "F", 10}, 11);
  ASSERT_TRUE(usado);
  EXPECT_EQ(*usado, CambioNumero::Usado);
  db::Result<CambioNumero> grabado = cambiar_numero({1, "F", 10}, 12);
  ASSERT_TRUE(grabado);
  EXPECT_EQ(*grabado, CambioNumero::Grabado);

  run("drop table paramet");
  EXPECT_FALSE(leer_correlativos());
  EXPECT_FALSE(grabar_correlativos({0, 0, 0}, {1, 1, 1}));
  EXPECT_TRUE(messages.empty());
}

// Other stations keep taking numbers while the counter dialog is open: a
// counter the user left alone keeps the numbers they took, and one the user
// changed that moved meanwhile is not written (nor is anything else).
TEST_F(CorrelativosTest, CountersTakenMeanwhileAreNotSetBack) {
  struct Caso {
    const char* otra_estacion;
    Correlativos nuevos;
    bool grabado;
    const char* quedan;
  };
  const Correlativos leidos{100, 7, 50};
  for (const Caso& caso : {
           Caso{"update paramet set n_guia_e=51", {120, 7, 50}, true, "120,7,51"},
           Caso{"update paramet set n_factura_e=101", {130, 9, 50}, false, "101,7,50"},
           Caso{"update paramet set n_credito_e=8", {100, 7, 50}, true, "100,8,50"},
       }) {
    SCOPED_TRACE(caso.otra_estacion);
    run("update paramet set n_factura_e=100, n_credito_e=7, n_guia_e=50");
    run(caso.otra_estacion);
    db::Result<bool> grabados = grabar_correlativos(leidos, caso.nuevos);
    ASSERT_TRUE(grabados) << grabados.error().text;
    EXPECT_EQ(*grabados, caso.grabado);
    EXPECT_EQ(scalar("select concat_ws(',', n_factura_e, n_credito_e, n_guia_e) from paramet"),
              caso.quedan);
  }
}

TEST_F(CorrelativosTest, ReservationIsSwitchedOff) {
  backend_.add_wait(std::chrono::seconds(3));  // the message box's own wait
  EXPECT_FALSE(RESERVARDOCUMVELMORA("F"));
  EXPECT_TRUE(shown("Opción desactivada"));
}

}  // namespace
}  // namespace ventas::documentos
