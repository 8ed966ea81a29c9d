// Presence checks and name look-ups against a company database.
#include "comun/lookups.h"

#include <functional>

#include "comun_fixture.h"
#include "db/origen.h"

namespace ventas::comun::testing {
namespace {

// Every test starts from the same rows: one client with a full eight-digit number and one
// right-aligned by a leading blank, one active product with formula 001 and one inactive with an
// empty formula, a purchase item, a supplier whose code carries two leading blanks, active
// warehouse 1, inactive warehouse 2, and the session user ana.
class LookupsTest : public ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_numitem, "
        "l_xml_numitem) values ('12345678', '5', '00', '12345678-5', 'Comercial Ñandú Ltda', 1, "
        "0), (' 7654321', '6', '01', ' 7654321-6', 'Ferretería Sur', 0, 1)");
    run("insert into prodvtas (codi_prod, codi_form, desc_prod, desc_form, unid_med, cuenta, "
        "l_activo) values ('010203001', '001', 'Pintura látex', 'Galón', 'GL', 110201, 1), "
        "('010203002', '', 'Barniz', '', 'LT', 0, 0)");
    run("insert into prodcmp (codi_prod, desc_prod, unid_med) values ('990000001', 'Resina', "
        "'KG')");
    run("insert into provee (codigo_pr, sucur_pr, nombre_pr) values ('  76543210', '00', "
        "'Proveedor del Sur')");
    run("insert into bodegas (numero_bod, nombre_bod, l_activo) values (1, 'Central', 1), "
        "(2, 'Antigua', 0)");
    run("insert into usuarios (usuario, nombre, nivel_condvta_otorgable, max_credito_otorgable) "
        "values ('ana', 'Ana Pérez', 3, 5000000)");
  }
};

// A presence check with its expected result and the single message shown when both warnings are
// requested.
struct ExisteCase {
  const char* what;
  std::function<bool(bool, bool)> check;  // (warnIfExists, warnIfMissing)
  bool exists;
  const char* message;  // shown when both warnings are asked for
};

TEST_F(LookupsTest, PresenceChecksFindTheirKeysAndSayWhatTheyLookedFor) {
  // In every case the message depends only on whether the key was found: "ya existe" for a found
  // key and "no existe" for a missing one.
  const ExisteCase cases[] = {
      {"client and branch", [](bool e, bool m) { return EXISTE_CLIENTE("12345678-5", "00", e, m); },
       true, "Cliente ya existe"},
      {"another branch", [](bool e, bool m) { return EXISTE_CLIENTE("12345678-5", "01", e, m); },
       false, "Cliente no existe"},
      {"right-aligned number",
       [](bool e, bool m) { return EXISTE_CLIENTE(" 7654321-6", "01", e, m); }, true,
       "Cliente ya existe"},
      {"RUT with blanks", [](bool e, bool m) { return EXISTE_RUT(" 12345678-5 ", e, m); }, true,
       "RUT ya existe"},
      {"unknown RUT", [](bool e, bool m) { return EXISTE_RUT("11111111-1", e, m); }, false,
       "RUT no existe"},
      {"product", [](bool e, bool m) { return EXISTE_PRODUCTO("010203001", e, m); }, true,
       "Código ya existe"},
      {"unknown product", [](bool e, bool m) { return EXISTE_PRODUCTO("010203099", e, m); }, false,
       "Código no existe"},
      {"product and formula",
       [](bool e, bool m) { return EXISTE_FORMULA("010203001", "001", e, m); }, true,
       "Código ya existe"},
      {"other formula", [](bool e, bool m) { return EXISTE_FORMULA("010203001", "002", e, m); },
       false, "Código no existe"},
      {"active warehouse", [](bool e, bool m) { return EXISTE_BODEGA(1, e, m); }, true,
       "Código ya existe"},
      {"unknown warehouse", [](bool e, bool m) { return EXISTE_BODEGA(9, e, m); }, false,
       "Código no existe"},
      {"user", [](bool e, bool m) { return EXISTE_USUARIO("ana", e, m); }, true,
       "Usuario ya existe"},
      {"unknown user", [](bool e, bool m) { return EXISTE_USUARIO("nadie", e, m); }, false,
       "Usuario no existe"},
      {"supplier typed without its blanks",
       [](bool e, bool m) { return EXISTE_PROVEE("76543210", e, m); }, true, "Proveedor ya existe"},
      {"unknown supplier", [](bool e, bool m) { return EXISTE_PROVEE("1", e, m); }, false,
       "Proveedor no existe"},
  };
  // Three calls per case. With no flags nothing is shown. With both flags exactly one message is
  // shown. With only the flag that does not match the outcome, nothing is shown; for example, an
  // existing client called as (false, true) asks only for the missing warning.
  for (const ExisteCase& c : cases) {
    EXPECT_EQ(c.check(false, false), c.exists) << c.what;
    EXPECT_TRUE(take_messages().empty()) << c.what << ": silent without flags";
    EXPECT_EQ(c.check(true, true), c.exists) << c.what;
    // take_messages also clears the recorder, so each step sees only the messages of its own call.
    EXPECT_EQ(take_messages(), std::vector<std::string>{c.message}) << c.what;
    // Only the warning that applies is ever shown.
    c.check(!c.exists, c.exists);
    EXPECT_TRUE(take_messages().empty()) << c.what;
  }
}

// By default inactive warehouse 2 is refused with "Bodega no activa"; false as the fourth argument
// accepts it by its row alone, and nothing is shown.
TEST_F(LookupsTest, AnInactiveWarehouseIsRefusedUnlessActivityIsIgnored) {
  EXPECT_FALSE(EXISTE_BODEGA(2));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Bodega no activa"});
  EXPECT_TRUE(EXISTE_BODEGA(2, false, false, false));
  EXPECT_TRUE(take_messages().empty());
}

// A name look-up with its result and the message expected when warn is true; the message is empty
// when the row exists.
struct NombreCase {
  const char* what;
  std::function<std::string(bool)> name;  // (warn)
  std::string expected;
  const char* message;  // shown with warn; empty when the row exists
};

// Width is counted in characters, so each two-byte accented letter is subtracted from the byte
// size. For example, "Pintura látex" is 14 bytes with one accent, so 13 characters and 37 blanks
// to reach 50. The width must be at least the character count.
std::string padded(const std::string& text, std::size_t width, std::size_t accents = 0) {
  // The accented letters take two bytes each but one character of the width.
  return text + std::string(width - (text.size() - accents), ' ');
}

// Client, product, formula, purchase-item and supplier names come back padded to 50 characters, or
// as 50 blanks when missing. User names and the account come unpadded, or empty when missing.
TEST_F(LookupsTest, NameLookupsGiveFixedWidthNamesOrBlanks) {
  const std::string blanks(50, ' ');
  const NombreCase cases[] = {
      {"client", [](bool w) { return NOMBRE_CLIENTE("12345678-5", "00", w); },
       padded("Comercial Ñandú Ltda", 50, 2), ""},
      {"unknown client", [](bool w) { return NOMBRE_CLIENTE("12345678-5", "09", w); }, blanks,
       "Cliente no existe"},
      {"product", [](bool w) { return NOMBRE_PRODUCTO("010203001", w); },
       padded("Pintura látex", 50, 1), ""},
      {"unknown product", [](bool w) { return NOMBRE_PRODUCTO("x", w); }, blanks,
       "Código no existe"},
      {"formula", [](bool w) { return NOMBRE_FORMULA("010203001", "001", w); },
       padded("Galón", 50, 1), ""},
      {"unknown formula", [](bool w) { return NOMBRE_FORMULA("010203001", "7", w); }, blanks,
       "Código no existe"},
      {"purchase item", [](bool w) { return NOMBRE_INSUMO("990000001", w); }, padded("Resina", 50),
       ""},
      {"unknown purchase item", [](bool w) { return NOMBRE_INSUMO("010203001", w); }, blanks,
       "Código no existe"},
      {"supplier as stored", [](bool w) { return NOMBRE_PROVEEDOR("  76543210", w); },
       padded("Proveedor del Sur", 50), ""},
      // Unlike the presence check, the name look-up takes the code as passed.
      {"supplier without its blanks", [](bool w) { return NOMBRE_PROVEEDOR("76543210", w); },
       blanks, "Proveedor no existe"},
      {"session user", [](bool w) { return NOMBRE_USUARIO(sesion().cod_usuario, w); }, "Ana Pérez",
       ""},
      {"unknown user", [](bool w) { return NOMBRE_USUARIO("nadie", w); }, "", "Usuario no existe"},
      {"account", [](bool w) { return CUENTA_PRODUCTO("010203001", w); }, "110201", ""},
      {"account of unknown product", [](bool w) { return CUENTA_PRODUCTO("x", w); }, "",
       "Código no existe"},
  };
  // Each look-up returns the same value with warn false and warn true; warn adds a message only
  // for a missing row.
  for (const NombreCase& c : cases) {
    EXPECT_EQ(c.name(false), c.expected) << c.what;
    EXPECT_TRUE(take_messages().empty()) << c.what;
    EXPECT_EQ(c.name(true), c.expected) << c.what;
    std::vector<std::string> expected_messages;
    // message is a C string, and an empty one means no message is expected.
    if (*c.message) expected_messages.push_back(c.message);
    EXPECT_EQ(take_messages(), expected_messages) << c.what;
  }
  // With no argument the look-up uses the session user, ana.
  EXPECT_EQ(NOMBRE_USUARIO(), "Ana Pérez");
}

// Kind "P" reads prodvtas and kind "I" reads prodcmp. A code looked up in the other kind's table
// gives three blanks, and units come padded to three characters, so GL becomes "GL ".
TEST_F(LookupsTest, UnitOfMeasureComesFromTheTableOfTheKind) {
  EXPECT_EQ(UNIDAD_MEDIDA("P", "010203001", "001"), "GL ");
  EXPECT_EQ(UNIDAD_MEDIDA("I", "990000001", ""), "KG ");
  EXPECT_EQ(UNIDAD_MEDIDA("I", "010203001", "001"), "   ");
  EXPECT_EQ(UNIDAD_MEDIDA("P", "990000001", ""), "   ");
  EXPECT_TRUE(messages.empty());
}

// A missing product is reported whatever the flag. Inactive 010203002 returns false either way but
// shows its message only with true. Active 010203001 passes silently.
TEST_F(LookupsTest, AMissingProductIsAlwaysReportedAndAnInactiveOneOnlyWhenAsked) {
  EXPECT_FALSE(PRODUCTO_ACTIVO("010203099", "001", false));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Código no existe"});
  EXPECT_FALSE(PRODUCTO_ACTIVO("010203099", "001", true));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Código no existe"});
  EXPECT_FALSE(PRODUCTO_ACTIVO("010203002", "", false));
  EXPECT_TRUE(take_messages().empty());
  EXPECT_FALSE(PRODUCTO_ACTIVO("010203002", "", true));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Producto no activo en el sistema"});
  EXPECT_TRUE(PRODUCTO_ACTIVO("010203001", "001", true));
  EXPECT_TRUE(take_messages().empty());
}

// The flags come from l_numitem and l_xml_numitem of the client and branch. An unknown branch
// gives false, and with true as the third argument each call shows "Cliente no existe".
TEST_F(LookupsTest, LineNumberingFlagsOfTheClient) {
  EXPECT_TRUE(OBLIGANUMITEM("12345678-5", "00"));
  EXPECT_FALSE(OBLIGAXMLNUMITEM("12345678-5", "00"));
  EXPECT_FALSE(OBLIGANUMITEM(" 7654321-6", "01"));
  EXPECT_TRUE(OBLIGAXMLNUMITEM(" 7654321-6", "01"));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(OBLIGANUMITEM("12345678-5", "05", true));
  EXPECT_FALSE(OBLIGAXMLNUMITEM("12345678-5", "05", true));
  EXPECT_EQ(take_messages(), (std::vector<std::string>{"Cliente no existe", "Cliente no existe"}));
}

// With no argument the session user is read, and an unknown user gives 0. Once usuarios is
// dropped, each call gives 1 and shows a connection error.
TEST_F(LookupsTest, GrantingLimitsOfTheUser) {
  EXPECT_EQ(MAXNIVEL_OTORGABLE(), Decimal(3));
  EXPECT_EQ(MAXCRED_OTORGABLE("ana"), Decimal(5000000));
  EXPECT_EQ(MAXNIVEL_OTORGABLE("nadie"), Decimal(0));
  EXPECT_TRUE(messages.empty());
  run("drop table usuarios");
  EXPECT_EQ(MAXNIVEL_OTORGABLE(), Decimal(1));
  EXPECT_EQ(MAXCRED_OTORGABLE(), Decimal(1));
  EXPECT_EQ(take_messages(), (std::vector<std::string>{"ERROR: No se puede conectar a usuarios",
                                                       "ERROR: No se puede conectar a usuarios"}));
}

// Company 002 gets its master tables mapped to a separate scratch database holding only product
// 777000001. The session then switches to 002, and the origin cache is cleared before any look-up,
// so no mapping resolved for 001 is reused.
TEST_F(LookupsTest, MasterTablesAreReadWhereTheCompanyKeepsThem) {
  ventas::testing::ScratchDatabase maestros(admin, "maestros",
                                            ventas::testing::Template{{schema("empresa.sql")}});
  admin.execute(
      "insert into " + maestros.name() +
      ".prodvtas (codi_prod, codi_form, desc_prod) values ('777000001', '', 'Compartido')");
  map_masters("002", maestros.name());
  sesion().cod_empresa = "002";
  db::clear_origin_cache();
  EXPECT_TRUE(EXISTE_PRODUCTO("777000001"));
  EXPECT_FALSE(EXISTE_PRODUCTO("010203001"));  // the company's own table is not the origin
  EXPECT_EQ(NOMBRE_PRODUCTO("777000001"), padded("Compartido", 50));
  EXPECT_FALSE(EXISTE_BODEGA(9));  // warehouses stay in the company's own database
  // Warehouse 1 exists only in the empresa database, so finding it confirms that warehouses are
  // not redirected.
  EXPECT_TRUE(EXISTE_BODEGA(1));
}

// Company 999 has no origen_datos row, so master look-ups find nothing. The client check is false,
// and the product name is 50 blanks, with a single "Código no existe" from the warn flag.
TEST_F(LookupsTest, AnUnmappedCompanyReadsAsNotFound) {
  sesion().cod_empresa = "999";
  db::clear_origin_cache();
  EXPECT_FALSE(EXISTE_CLIENTE("12345678-5", "00"));
  EXPECT_EQ(NOMBRE_PRODUCTO("010203001", true), std::string(50, ' '));
  EXPECT_EQ(take_messages(), std::vector<std::string>{"Código no existe"});
}

}  // namespace
}  // namespace ventas::comun::testing
