// Look-ups of clients, salesmen and sales conditions, and the condition check.
#include "maestros/consultas.h"

#include "base/text.h"
#include "kit/gets.h"
#include "maestros_fixture.h"

namespace ventas::maestros::testing {
namespace {

// One client has two branches, '02' inserted before '01'. A third client has level -1 and limit
// -1, and its condition is '90'.
class ConsultasTest : public MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl, fono_cl, c_condvta, "
        "c_vendedor, cta_cont, n_nivel, lim_credit, direcc_despacho) values "
        "(' 1234567', '4', '02', 'PEÑA Y CIA', '2223333', '30', '01', 110, 2, 500000, 'BODEGA 2'),"
        "(' 1234567', '4', '01', 'PEÑA Y CIA', '2221111', 'CON', '02', 110, 2, 500000, 'CASA'),"
        "('11111111', '1', '', 'SIN LIMITE SA', '', '90', '', 0, -1, -1, '')");
  }
};

TEST_F(ConsultasTest, SalesmanAndConditionLookUps) {
  // Names come padded to 50 columns. The messages expected below come only from the calls given a
  // true flag, one per call, in call order.
  EXPECT_EQ(NOMBRE_VENDEDOR("02"), "Ana Ñuñez" + std::string(41, ' '));
  EXPECT_EQ(NOMBRE_VENDEDOR("99", true), std::string(50, ' '));
  EXPECT_TRUE(EXISTE_VENDEDOR("01", true));
  EXPECT_FALSE(EXISTE_VENDEDOR("99", false, true));
  EXPECT_EQ(NOMBRE_CONDVTA("30"), "CREDITO 30 DIAS" + std::string(35, ' '));
  EXPECT_EQ(DIAS_CONDVTA("90"), 90);
  EXPECT_EQ(DIAS_CONDVTA("XX", true), 0);
  EXPECT_TRUE(EXISTE_CONDVTA("CON", true));
  EXPECT_FALSE(EXISTE_CONDVTA("XX", false, true));
  EXPECT_EQ(take_messages(),
            (std::vector<std::string>{"Vendedor no existe", "Vendedor ya existe",
                                      "Vendedor no existe", "Cond.Venta no existe",
                                      "Cond. de Venta ya existe", "Cond. de Venta no existe"}));
}

TEST_F(ConsultasTest, ClientDataTakeTheLowestBranchWhenNoneIsGiven) {
  // Texts come padded to their columns' widths, as every read does.
  const DatosCliente primera = DATOS_CLIENTE(" 1234567-4", "");
  EXPECT_EQ(primera[5], "2221111" + std::string(13, ' '));
  EXPECT_EQ(primera[8], "CON");
  const DatosCliente otra = DATOS_CLIENTE(" 1234567-4", "02");
  EXPECT_EQ(otra[0], "PEÑA Y CIA" + std::string(30, ' '));
  EXPECT_EQ(otra[5], "2223333" + std::string(13, ' '));
  // Numbers come back unpadded, unlike text columns.
  EXPECT_EQ(otra[10], "110");
  EXPECT_EQ(otra[11], "2");
  EXPECT_EQ(otra[12], "500000");
  EXPECT_EQ(otra[13], "BODEGA 2" + std::string(52, ' '));
  EXPECT_TRUE(take_messages().empty());

  // With the flag set, a missing client gives an empty DatosCliente and one message.
  EXPECT_EQ(DATOS_CLIENTE(" 7654321-0", "", true), DatosCliente());
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Cliente no existe"});
}

TEST_F(ConsultasTest, ConditionCheckAsksOnlyWhenTheConditionIsInactiveOrTooHigh) {
  struct Caso {
    const char* rut;
    const char* sucursal;
    const char* condicion;
    const char* pregunta;  // empty: no question
  };
  // Client ' 1234567-4' has level 2. Condition 30 has level 2 and is active, so no question is
  // asked. Condition 90 is inactive and has level 5, so both reasons are asked. Client 11111111-1
  // has level -1, so only the inactive reason is asked.
  const Caso casos[] = {
      {" 1234567-4", "01", "30", ""},
      {" 1234567-4", "", "90",
       "Cond.venta no activo  - Cond. venta no autorizada a cliente  << Desea continuar >>"},
      {"11111111-1", "", "90", "Cond.venta no activo   << Desea continuar >>"},
      {"11111111-1", "", "30", ""},  // level -1: no limit
      {" 7654321-0", "", "30", "Cond.venta no activo   << Desea continuar >>"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(std::string(caso.rut) + " " + caso.condicion);
    // Marking the transcript size limits the messages read to those of this one call.
    const std::size_t desde = backend_.transcript().size();
    // The queued "N" answers the question, so the check returns false exactly when a question was
    // asked.
    if (*caso.pregunta) type("N");
    EXPECT_EQ(CUMPLECONDVTA(caso.rut, caso.sucursal, caso.condicion), !*caso.pregunta);
    const std::vector<std::string> vistos = backend_.messages(desde);
    EXPECT_EQ(vistos.empty() ? "" : vistos[0], caso.pregunta);
  }
  // Answering "S" lets an inactive, too-high condition pass.
  type("S");
  EXPECT_TRUE(CUMPLECONDVTA(" 1234567-4", "", "90"));
}

TEST_F(ConsultasTest, PickListsTypeTheChosenCodeIntoTheField) {
  std::string condicion = "CON";
  std::string vendedor = "  ";
  // Active conditions in level order: CONTADO, CREDITO 30 DIAS (90 is inactive).
  when_waiting(lacks("CREDITO 90 DIAS"));
  // Inactive conditions are left out of the pick list. Enter puts the chosen code in the field
  // padded to its width, here "30 ".
  keys({kit::Key::Down, kit::Key::Down, kit::Key::Enter});
  // Salesmen by name: Ana Ñuñez, Pedro Soto; Esc leaves the field as it was.
  keys({kit::Key::Down, kit::Key::Esc, kit::Key::Enter});
  kit::Gets gets;
  gets.add(10, 10, "Cond:", condicion).when([&] { return AYUDACONDVTA(condicion); });
  gets.add(11, 10, "Vend:", vendedor).when([&] { return AYUDAVENDEDOR(vendedor); });
  gets.read();
  EXPECT_EQ(condicion, "30 ");
  EXPECT_EQ(vendedor, "  ");
}

TEST_F(ConsultasTest, UserDataNameUserAndWorkstation) {
  // The result has four lines, each ending in CRLF. Because the expected count is four, CTOARR
  // gives no trailing empty element after the last separator.
  const std::vector<std::string> lineas = CTOARR(DATOSUSUARIO(), "\r\n");
  ASSERT_EQ(lineas.size(), 4u);
  EXPECT_EQ(lineas[0], "Usuario    => jefe");
  EXPECT_EQ(lineas[1].rfind("Nombre PC  => ", 0), 0u);
  EXPECT_EQ(lineas[2].rfind("IP Usuario => ", 0), 0u);
  EXPECT_EQ(lineas[3].rfind("Login User => ", 0), 0u);
  EXPECT_TRUE(DATOSUSUARIO().ends_with("\r\n"));
}

}  // namespace
}  // namespace ventas::maestros::testing
