// The client list and form driven by keys, the credit rights and the mails.
#include "maestros/clientes.h"

#include <nlohmann/json.hpp>

#include "comun/smtp_peer.h"
#include "kit/gets.h"
#include "maestros/consultas.h"
#include "maestros_fixture.h"

namespace ventas::maestros::testing {
namespace {

// Fixture with two stored clients. The first has a ten-character rut, an 8000000 credit limit and
// level 2. The second has a blank-padded number, branch '01', a NULL rut_cl and a zero limit.
class ClientesTest : public MaestrosTest {
 protected:
  // The base SetUp must run first, so the company, users and conditions exist and jefe is logged
  // in before these rows go in. The doubled quote stores the name as O'HIGGINS.
  void SetUp() override {
    MaestrosTest::SetUp();
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, fax_cl, "
        "fono_cl, lim_credit, n_nivel, l_activo) values "
        "('76543210', '3', '', '76543210-3', 'PEÑA HERMANOS', 'FERRETERIA SUR', '2221111', "
        "8000000, 2, 1),"
        "(' 9876543', '3', '01', NULL, 'O''HIGGINS LTDA', 'ALMACEN', '', 0, 0, 1)");
  }
  // Opens the form of a new client (Ins) and types its key.
  void nuevo_cliente(const std::string& numero, const std::string& digito,
                     const std::string& sucursal) {
    key(kit::Key::Ins);
    // Every part ends with "\n" to leave its field. An empty branch still needs its "\n" to get
    // past the branch field and reach the name.
    type(numero + "\n" + digito + "\n" + sucursal + "\n");
  }
  // concat_ws joins the given columns with '|' and skips NULLs, so nullable columns must be
  // wrapped in ifnull to show up. `where` is pasted into the SQL as written, so callers quote
  // their own literals.
  std::string cliente(const std::string& columns, const std::string& where) {
    return scalar("select concat_ws('|', " + columns + ") from cliente where " + where);
  }
};

// All keys are queued before ABM_CLIENTES runs, which then consumes them in order: Ins and the
// key, the name, PgDn to end the form, "S" to confirm, then Esc. The typed "1234567" comes back
// right-aligned as " 1234567", and the rut as " 1234567-4", ten characters.
TEST_F(ClientesTest, ANewClientIsStoredWithItsTenCharacterRutAndListed) {
  nuevo_cliente("1234567", "4", "");
  type("COMERCIAL DOÑA ANA");
  key(kit::Key::PgDn);
  type("S");
  when_waiting(contains(" 1234567-4      COMERCIAL DOÑA ANA"));
  key(kit::Key::Esc);
  ABM_CLIENTES();
  // This question is the one the queued "S" answers.
  EXPECT_TRUE(was_shown("Confirma actualizar"));
  EXPECT_EQ(cliente("rut_cl, concat('[', numero_cl, ']'), l_activo", "nombre_cl like 'COMERCIAL%'"),
            " 1234567-4|[ 1234567]|1");
  // The save also gives every older row without it its derived key.
  EXPECT_EQ(cliente("rut_cl", "nombre_cl like 'O%'"), " 9876543-3");
}

// The hint lines show the key names in "+gr/bg" and the rest in "w/bg".
TEST_F(ClientesTest, HintLinesShowTheKeyNamesInTheirOwnColour) {
  // The check reads the hint line, screen row 32, as it is shown.
  backend_.add_check([this] {
    const kit::Screen& s = backend_.shown_screen();
    const std::string line = s.line(32);
    // find gives a byte offset, and text_width turns the text before it into screen columns.
    // Multibyte characters such as Ñ would otherwise shift the column.
    const int ins = kit::text_width(line.substr(0, line.find("[INS]")));
    const int agregar = kit::text_width(line.substr(0, line.find("Agregar")));
    EXPECT_EQ(s.at(32, ins).colour, (kit::Colour{14, 3}));
    // ins + 4 is the closing "]" of "[INS]", so both ends of the key name must carry the key
    // colour.
    EXPECT_EQ(s.at(32, ins + 4).colour, (kit::Colour{14, 3}));
    EXPECT_EQ(s.at(32, agregar).colour, (kit::Colour{7, 3}));
  });
  key(kit::Key::Esc);
  ABM_CLIENTES();
}

// The row inserted inside the check takes the new client's key before the "S" confirms the save.
TEST_F(ClientesTest, AKeyTakenMeanwhileByAnotherStationFailsTheWholeSave) {
  nuevo_cliente("1234567", "4", "");
  type("COMERCIAL DOÑA ANA");
  key(kit::Key::PgDn);
  // While the question waits, another station stores the same client.
  backend_.add_check([this] {
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl) "
        "values (' 1234567', '4', '', 'OTRA ESTACION')");
  });
  type("S");
  // The list no longer shows the new name, because the failed save added nothing.
  when_waiting(lacks("COMERCIAL DOÑA ANA"));
  key(kit::Key::Esc);
  ABM_CLIENTES();
  // The duplicate-key text comes from the server, which shows the whole save was refused rather
  // than only part of it.
  EXPECT_TRUE(was_shown("Duplicate entry"));
  // Nothing of the save stayed: the other station's row keeps its missing key.
  EXPECT_EQ(cliente("nombre_cl, ifnull(rut_cl, 'NULL')", "numero_cl=' 1234567'"),
            "OTRA ESTACION|NULL");
}

// Check digit 3 is wrong for 1234567, whose digit is 4 in the test above, so the form refuses it.
// Typing "9876543" with branch "01" matches the stored ' 9876543', so the padding is applied
// before the existence check. Each Esc leaves one form, and the last Esc leaves the list.
TEST_F(ClientesTest, AWrongCheckDigitAndAnExistingKeyAreRefused) {
  nuevo_cliente("1234567", "3", "");
  key(kit::Key::Esc);
  nuevo_cliente("9876543", "3", "01");
  key(kit::Key::Esc);
  key(kit::Key::Esc);
  ABM_CLIENTES();
  const std::vector<std::string> texts = shown_texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "ERROR: RUT no valido"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Cliente ya existe"), texts.end());
  // Neither refused key wrote a row; the fixture's two remain.
  EXPECT_EQ(scalar("select count(*) from cliente"), "2");
}

// "(2)" is the row count the list shows.
TEST_F(ClientesTest, SearchesByPrefixAndByWordsInTheTablesOwnCodePage) {
  // First fill: every client (at most 21) by name.
  when_waiting(contains("(2)"));
  // Enter searches by name prefix, and the count drops to "(1)".
  type("PEÑA\n");
  when_waiting([](const std::string& screen) {
    contains("76543210-3      PEÑA HERMANOS")(screen);
    lacks("O'HIGGINS")(screen);
    contains("(1)")(screen);
  });
  // Del clears the search before the next one.
  key(kit::Key::Del);
  type("HIGGINS");
  // F8 searches by words, so "HIGGINS" matches in the middle of the name, and the title shows
  // "(filtro)".
  key(kit::Key::F8);
  when_waiting([](const std::string& screen) {
    contains(" 9876543-3  01  O'HIGGINS LTDA")(screen);
    contains("(filtro)")(screen);
  });
  key(kit::Key::Esc);
  ABM_CLIENTES();
}

// "%", "_" and quotes typed in "Buscar" are searched as themselves.
TEST_F(ClientesTest, PatternCharactersTypedAreSearchedLiterally) {
  when_waiting(contains("(2)"));
  // "%" is not treated as a wildcard, so nothing matches and the count shows "(0)".
  type("%\n");
  when_waiting([](const std::string& screen) {
    lacks("PEÑA HERMANOS")(screen);
    contains("(0)")(screen);
  });
  key(kit::Key::Del);
  // The quote is part of the prefix searched for, and it matches O'HIGGINS.
  type("O'H\n");
  when_waiting([](const std::string& screen) {
    contains(" 9876543-3  01  O'HIGGINS LTDA")(screen);
    contains("(1)")(screen);
  });
  key(kit::Key::Del);
  // "_" would match any single character as a LIKE pattern. Here it matches none, even in word
  // search.
  type("_");
  key(kit::Key::F8);
  when_waiting([](const std::string& screen) {
    lacks("O'HIGGINS")(screen);
    contains("(0)")(screen);
    contains("(filtro)")(screen);
  });
  key(kit::Key::Esc);
  ABM_CLIENTES();
}

// Chinese or an emoji typed in a field is refused there, with no server error.
TEST_F(ClientesTest, TextTheTablesCannotHoldIsRefusedAtTheField) {
  nuevo_cliente("1234567", "4", "");
  // The field refuses the text itself, so nothing reaches the server. Two Esc leave the form and
  // then the list.
  type("COMERCIAL 漢字😀\n");
  key(kit::Key::Esc);
  key(kit::Key::Esc);
  ABM_CLIENTES();
  EXPECT_TRUE(was_shown("Texto contiene caracteres no permitidos"));
  // No shown text may contain "Error", which rules out a server error reaching the screen.
  for (const std::string& text : shown_texts()) EXPECT_EQ(text.find("Error"), std::string::npos);
  EXPECT_EQ(scalar("select count(*) from cliente"), "2");
}

TEST_F(ClientesTest, LookUpModeTypesRutAndBranchIntoTheCallingField) {
  // Name order: O'HIGGINS LTDA, PEÑA HERMANOS.
  key(kit::Key::Left);
  // In look-up mode, the pick on the highlighted first row is left as typed input, which the
  // following read types into the two fields. The widths 10 and 2 match a rut and a branch.
  ABM_CLIENTES(true);
  std::string rut(10, ' '), sucursal(2, ' ');
  kit::Gets gets;
  gets.add(5, 5, "RUT:", rut);
  gets.add(6, 5, "Suc:", sucursal);
  gets.read();
  EXPECT_EQ(rut, " 9876543-3");
  EXPECT_EQ(sucursal, "01");
}

// Each case goes through both checks with the same expected answer. Values: 8000000 stored and
// kept is allowed above a 5000000 cap. 6000000 is refused. 5000000 equals the cap and is allowed.
// -1 is refused under a finite cap unless already stored. Under an unlimited cap of -1, -2 is
// refused and 99999999 is allowed.
TEST_F(ClientesTest, CreditAndLevelRights) {
  struct Caso {
    int valor;
    std::optional<Decimal> guardado;
    int maximo;
    bool aceptado;
  };
  const Caso casos[] = {
      {8000000, Decimal(8000000), 5000000, true},  // kept unchanged
      {6000000, Decimal(8000000), 5000000, false},
      {5000000, std::nullopt, 5000000, true},
      {-1, std::nullopt, 5000000, false},  // -1 is unlimited credit
      {-1, Decimal(-1), 5000000, true},
      {-1, std::nullopt, -1, true},
      {-2, std::nullopt, -1, false},
      {99999999, std::nullopt, -1, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.valor);
    EXPECT_EQ(credito_autorizado(c.valor, c.guardado, c.maximo), c.aceptado);
    EXPECT_EQ(nivel_autorizado(c.valor, c.guardado, c.maximo), c.aceptado);
  }
  // Discards the messages from the loop, so the next comparison sees only the two refusals below.
  take_messages();
  EXPECT_FALSE(credito_autorizado(6000000, Decimal(8000000), 5000000));
  EXPECT_FALSE(nivel_autorizado(4, std::nullopt, 3));
  // The caps are printed with dots as thousands separators: 5000000 becomes 5.000.000.
  EXPECT_EQ(take_messages(),
            (std::vector<std::string>{"Monto de crédito no autorizado - Máximo: 5.000.000",
                                      "Nivel Cond.Vta. no autorizado - Máximo nivel: 3"}));
}

// Down picks PEÑA HERMANOS, the second row in name order, and ctrl+Enter opens it for editing.
// Both 6000000 and -1 are refused with the same message, hence the count of 2. The stored limit
// then passes because it is unchanged.
TEST_F(ClientesTest, AUserCappedAtFiveMillionKeepsEightMillionButCannotRaiseOrUnlimitIt) {
  as_user("vendedor");
  // Name order: O'HIGGINS LTDA, PEÑA HERMANOS (8.000.000).
  keys({kit::Key::Down, kit::ctrl(kit::Key::Enter)});
  type("\n\n\n\n\n\n\n\n\n\n");  // name to delivery address, account
  keys({kit::Key::Esc});         // condition pick list
  type("\n");
  keys({kit::Key::Esc});  // salesman pick list
  type("\n");
  type("6000000\n");
  type("-1\n");
  type("8000000\n");  // the stored limit, kept
  key(kit::Key::PgDn);
  type("S");
  key(kit::Key::Esc);
  ABM_CLIENTES();
  const std::vector<std::string> texts = shown_texts();
  EXPECT_EQ(
      std::count(texts.begin(), texts.end(), "Monto de crédito no autorizado - Máximo: 5.000.000"),
      2);
  EXPECT_EQ(cliente("lim_credit", "numero_cl='76543210'"), "8000000");
}

// miron lacks the credit, level and active rights, so after the salesman field the next input
// lands in the discount. Ending that field is followed straight by the save question.
TEST_F(ClientesTest, WithoutTheRightsCreditLevelAndActiveFlagAreSkipped) {
  as_user("miron");
  keys({kit::Key::Down, kit::ctrl(kit::Key::Enter)});
  type("\n\n\n\n\n\n\n\n\n\n");  // name to delivery address, account
  key(kit::Key::Esc);
  type("\n");
  key(kit::Key::Esc);
  type("\n");
  type("5\n");  // straight into the discount, the last field this user may enter
  type("S");
  key(kit::Key::Esc);
  ABM_CLIENTES();
  // Only the discount changed; the three guarded columns keep the fixture's values.
  EXPECT_EQ(cliente("lim_credit, n_nivel, descuento, l_activo", "numero_cl='76543210'"),
            "8000000|2|5.00|1");
}

TEST_F(ClientesTest, ChangeMailListsOnlyTheReportedFieldsThatChanged) {
  FichaCliente antes;
  antes.numero = "76543210";
  antes.digito = "3";
  antes.nombre = "PEÑA HERMANOS";
  antes.fono = "2221111";
  antes.limite_credito = 100000;
  FichaCliente despues = antes;
  despues.direccion_despacho = "OTRA BODEGA";
  despues.descuento = 5;
  // The delivery address and discount are not reported fields, so changing only them yields an
  // empty body.
  EXPECT_EQ(aviso_cambio_cliente(antes, despues).cuerpo, "");

  despues.fono = "2223333";
  despues.limite_credito = 1500000;
  despues.activo = "N";
  // The changes are listed in the order phone, limit, active. Activo shows "S" before, which is
  // the default of a FichaCliente never set. Limits are right-aligned in 11 columns: 100000
  // becomes "    100.000" and 1500000 becomes "  1.500.000".
  const Aviso aviso = aviso_cambio_cliente(antes, despues);
  EXPECT_EQ(aviso.asunto, "Cambio de datos cliente PEÑA HERMANOS");
  EXPECT_EQ(aviso.cuerpo,
            "Cliente: 76543210-3 Suc:    PEÑA HERMANOS\r\n\r\n"
            "----- Cambios -----\r\n"
            "Fono       Anterior=> 2221111  Nuevo=> 2223333\r\n"
            "Lim.Cred.  Anterior=>     100.000  Nuevo=>   1.500.000\r\n"
            "Activo     Anterior=> S  Nuevo=> N\r\n"
            "\r\n----- Datos usuario -----\r\n" +
                DATOSUSUARIO() + "\r\n");
}

TEST_F(ClientesTest, NewClientMailHasEveryFieldInOrder) {
  FichaCliente f;
  f.numero = " 1234567";
  f.digito = "4";
  f.nombre = "COMERCIAL O'HIGGINS";
  f.condvta = "30 ";
  f.limite_credito = 2500000;
  f.nivel = 2;
  // Every field appears in a fixed order even when empty. Labels are padded to 11 columns, so
  // "Rut" followed by the ten-character " 1234567-4" prints with nine spaces. The condition "30 "
  // shows trimmed. The account defaults to 0 and Activo to S.
  const Aviso aviso = aviso_cliente_nuevo(f);
  EXPECT_EQ(aviso.asunto, "Nuevo cliente COMERCIAL O'HIGGINS");
  EXPECT_EQ(aviso.cuerpo,
            "Nuevo cliente:\r\n\r\nRut         1234567-4\r\nSucursal   \r\n"
            "Nombre     COMERCIAL O'HIGGINS\r\nDirección  \r\nComuna     \r\n"
            "Ciudad     \r\nFono       \r\nFax        \r\nMail       \r\n"
            "Giro       \r\nCuenta     0\r\nCond.Vta.  30\r\n"
            "Lim.Cred.    2.500.000\r\nNivel Vta. 2\r\nVendedor   \r\n"
            "Activo     S\r\n\r\n\r\n----- Datos usuario -----\r\n" +
                DATOSUSUARIO() + "\r\n");
}

// Mails through the local SMTP test server.
class AvisosTest : public ClientesTest {
 protected:
  // Modifies PEÑA HERMANOS: `teclear` types into the form from the name field.
  void modificar(const std::function<void()>& teclear) {
    // Down then ctrl+Enter opens PEÑA HERMANOS, the second client in name order, at the name
    // field.
    keys({kit::Key::Down, kit::ctrl(kit::Key::Enter)});
    teclear();
    key(kit::Key::PgDn);
    type("S");
  }

  comun::testing::SmtpPeer smtp;
  // conf is built from smtp.ajustes(), so smtp must stay declared before it. The recipient list is
  // separated by ';', and the test expects it split into two recipients.
  comun::testing::SettingsFile conf{
      contexto, smtp.ajustes() + "avisos_clientes = ventas@ventas.test;gerencia@ventas.test\n"};
};

TEST_F(AvisosTest, ANewClientIsAnnouncedWithItsData) {
  key(kit::Key::Ins);
  type("1234567\n4\n\nCOMERCIAL O'HIGGINS");
  key(kit::Key::PgDn);
  type("S");
  key(kit::Key::Esc);
  ABM_CLIENTES();
  const std::vector<nlohmann::json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], "Nuevo cliente COMERCIAL O'HIGGINS");
  const std::string cuerpo = mails[0]["plain"];
  // rfind with position 0 only matches at the start, so this checks the body's opening.
  EXPECT_EQ(cuerpo.rfind("Nuevo cliente:\r\n\r\nRut         1234567-4\r\n", 0), 0u) << cuerpo;
}

// The first edit skips four fields to reach the phone. The second skips eight to reach the
// delivery address, which is not a reported field, so only the first edit sends a mail.
TEST_F(AvisosTest, OnlyAPhoneChangeSendsOneMailAndADeliveryChangeNone) {
  modificar([this] {
    type("\n\n\n\n");
    key(kit::ctrl('Y'));  // clears the old phone
    type("2223333\n");
  });
  modificar([this] { type("\n\n\n\n\n\n\n\nCASA MATRIZ\n"); });
  key(kit::Key::Esc);
  ABM_CLIENTES();
  EXPECT_EQ(cliente("fono_cl, direcc_despacho", "numero_cl='76543210'"), "2223333|CASA MATRIZ");
  const std::vector<nlohmann::json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], "Cambio de datos cliente PEÑA HERMANOS");
  EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json({"ventas@ventas.test", "gerencia@ventas.test"}));
  const std::string cuerpo = mails[0]["plain"];
  // The blank line right after the phone line shows the phone was the only change listed.
  EXPECT_NE(
      cuerpo.find("----- Cambios -----\r\nFono       Anterior=> 2221111  Nuevo=> 2223333\r\n\r\n"),
      std::string::npos)
      << cuerpo;
}

}  // namespace
}  // namespace ventas::maestros::testing
