// The header form end to end on the headless console: the credit note's
// reference and the client checks, with the ledger's figures given as tools.
#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "documentos/cabecera.h"

namespace ventas::documentos {
namespace {

using kit::Key;

class CabeceraTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into paramet set id=1");
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, giro_cl, "
        "direcc_cl, comuna_cl, ciudad_cl, c_vendedor, c_condvta, l_activo) values "
        "('11111111', '1', '01', '11111111-1', 'Comercial Andes', 'Comercio', 'Av. Uno 1', "
        "'Centro', 'Santiago', '01', '030', 1)");
    run("insert into ctacte_doc_cli (n_registro, t_docum, c_subtipo, n_docum, rut, sucursal, "
        "f_emision, c_vendedor, c_cond_venta, c_orden_compra, f_orden_compra, c_bodega, c_estado) "
        "values (1, 'F', '1', 501, '11111111-1', '01', '2024-05-02', '01', '030', 'OC-77', "
        "'2024-04-30', '001', '2')");
    herramientas.lineas = [this](DocumentoVenta& d, bool, bool editable) {
      abiertos.push_back(d);
      editables.push_back(editable);
    };
    herramientas.saldo = [this](const std::string&, const std::string&, bool vencido) {
      return vencido ? saldo_vencido : Decimal(250000);
    };
  }

  HerramientasCabecera herramientas;
  Decimal saldo_vencido;
  std::vector<DocumentoVenta> abiertos;
  std::vector<bool> editables;
};

TEST_F(CabeceraTest, ACreditNoteWithoutAnInvoiceNumberEndsTheForm) {
  windows_.add_answer("1");  // "Factura Afecta"
  windows_.add_answer("0");
  EXPECT_TRUE(EDITDOCUM("C", 0, true, herramientas));
  EXPECT_TRUE(was_shown(kFacturaInvalida));
  EXPECT_TRUE(abiertos.empty());
}

TEST_F(CabeceraTest, ACreditNoteAgainstAMissingInvoiceEndsTheForm) {
  windows_.add_answer("2");  // "Factura Exenta": 501 is an invoice, not an exempt one
  windows_.add_answer("501");
  EXPECT_TRUE(EDITDOCUM("C", 0, true, herramientas));
  EXPECT_TRUE(was_shown(kFacturaNoExiste));
  EXPECT_TRUE(abiertos.empty());
}

TEST_F(CabeceraTest, ACreditNoteTakesTheClientAndOrderOfItsInvoice) {
  windows_.add_answer("1");
  windows_.add_answer("501");
  key(Key::Enter);  // the subtype list: "Normal"
  key(Key::Enter);  // the subtype typed by the list
  key(Key::Enter);  // the issue date; client, salesman, condition and order come from the invoice
  key(Key::Enter);  // the order's date
  EXPECT_TRUE(EDITDOCUM("C", 0, true, herramientas));
  ASSERT_EQ(abiertos.size(), 1u);
  const CabeceraDocumento& c = abiertos[0].cabecera;
  EXPECT_EQ(c.rut, "11111111-1");
  EXPECT_EQ(c.sucursal, "01");
  EXPECT_EQ(c.c_vendedor, "01");
  EXPECT_EQ(c.c_cond_venta, "030");
  EXPECT_EQ(c.c_orden_compra, "OC-77");
  EXPECT_EQ(c.c_subtipo, "1");
  EXPECT_TRUE(c.f_vencim.empty());
  EXPECT_EQ(abiertos[0].referencia.t_docum, "F");
  EXPECT_EQ(abiertos[0].referencia.n_docum, 501);
  EXPECT_TRUE(editables[0]);
}

TEST_F(CabeceraTest, AnOverdueClientIsConfirmedBeforeTheFormGoesOn) {
  saldo_vencido = 1000;
  key(Key::Enter);
  key(Key::Enter);
  key(Key::Enter);
  type("11111111-1\n");
  type("01\n");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("Total           :     250.000"), std::string::npos) << pantalla;
  });
  type("N");  // not with an overdue balance: the branch is asked again
  key(Key::Esc);
  EXPECT_TRUE(EDITDOCUM("F", 0, true, herramientas));
  EXPECT_TRUE(was_shown(kSaldoVencido));
  EXPECT_TRUE(abiertos.empty());
}

TEST_F(CabeceraTest, APurchaseOrderAlreadyOnAConfirmedDocumentIsConfirmed) {
  run("update cliente set n_nivel=-1");
  run("insert into vendedor (c_vendedor, n_vendedor, l_activo) values ('01', 'Pedro Soto', 1)");
  run("insert into condvtas (c_condvta, c_descrip, n_dias, n_nivel, l_activo) values "
      "('030', 'Crédito 30 días', 30, 1, 1)");
  key(Key::Enter);
  key(Key::Enter);
  key(Key::Enter);
  type("11111111-1\n01\n");
  key(Key::Enter);  // the salesmen's list: the client's own, then the field
  key(Key::Enter);  // the conditions' list
  type("OC-77\n");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("Pedro Soto"), std::string::npos) << pantalla;
    EXPECT_NE(pantalla.find("Crédito 30 días"), std::string::npos) << pantalla;
  });
  type("N");  // the order is asked again
  key(Key::Esc);
  EXPECT_TRUE(EDITDOCUM("F", 0, true, herramientas));
  EXPECT_TRUE(was_shown(kOrdenConDocumentos));
  EXPECT_FALSE(was_shown(kSaldoVencido));
  EXPECT_TRUE(abiertos.empty());
}

TEST_F(CabeceraTest, AConfirmedDocumentIsShownNotEditedAndOpenedByItsId) {
  run("insert into ctacte_doc_cli (n_registro, t_docum, n_docum, rut, c_estado, p_iva) values "
      "(2, 'F', 501, '22222222-2', '2', 19)");
  EXPECT_TRUE(EDITDOCUM("F", 1, false, herramientas));
  ASSERT_EQ(abiertos.size(), 1u);
  EXPECT_EQ(abiertos[0].cabecera.rut, "11111111-1");  // not the other document numbered 501
  EXPECT_EQ(abiertos[0].cabecera.n_registro, 1);
  EXPECT_FALSE(editables[0]);
}

}  // namespace
}  // namespace ventas::documentos
