// The login against the demo group: what reaches the menu, what is refused, and
// what is written to the access log.
#include "sesion_fixture.h"

namespace ventas::sesion {
namespace {

// Esc then S leaves the main menu and ends the run. Every test that reaches the menu finishes with
// it.
const std::string kSalirDelMenu = "key Esc S\n";

// Counts demo's rows in one company's access log. The database name is back-quoted as an
// identifier: "tarvos" gives select count(*) from `tarvos`.accesos where usuario='demo'.
std::string accesos(const std::string& database) {
  return "select count(*) from `" + database + "`.accesos where usuario='demo'";
}

TEST_F(SesionTest, LoginReachesTheMenuAndRecordsTheAccess) {
  // Taking a count before and after means rows left by other tests do not matter. A successful
  // login must add exactly one.
  const std::string before = count(accesos("tarvos"));
  ASSERT_TRUE(run(login("007", "demo", "demo1234") + "dump\n" + kSalirDelMenu)) << output_;
  // substr works on bytes: 25 bytes are the two 3-byte UTF-8 bars plus the 19 characters between
  // them, which is one whole menu cell.
  EXPECT_EQ(dumped_row(5).substr(0, 25), "│Facturas           │");
  EXPECT_EQ(dumped_row(34).substr(0, 25), "│Salir del sistema  │");
  EXPECT_NE(dumped_row(13).find("Ordenes de clientes"), std::string::npos);
  EXPECT_NE(dumped_row(11).find("Ultimos accesos que Ud. registra en el servidor"),
            std::string::npos);
  EXPECT_NE(dumped_row(13).find("  Ingreso sistema ventas"), std::string::npos) << output_;
  EXPECT_EQ(std::stoi(count(accesos("tarvos"))), std::stoi(before) + 1);
  // Ordering by id descending picks the row this login has just added.
  EXPECT_EQ(
      count("select acceso from tarvos.accesos where usuario='demo' order by id desc limit 1"),
      "03/06/23  10:15");
}

// The menu's status line: the text in "w/b", the key name in "n/w". The script
// ends while the menu waits, so the last screen shown is the menu's.
TEST_F(SesionTest, TheMenuStatusLineShowsTheKeyNameInItsOwnColour) {
  // The script is driven directly rather than through run() so the backend's last shown screen can
  // be read afterwards. The date and time are fixed for the backend.
  kit::HeadlessBackend backend(*Date::from_ymd(2023, 6, 3),
                               std::chrono::hours(10) + std::chrono::minutes(15));
  std::ostringstream out;
  kit::run_script(kit::parse_script(login("007", "demo", "demo1234")), program, backend, out);
  const kit::Screen& screen = backend.shown_screen();
  const std::string line = screen.line(35);
  ASSERT_NE(line.find("Seleccione opción   -   [Escape] Salir"), std::string::npos) << out.str();
  // text_width counts columns, not bytes, so the "ó" before "[Escape]" counts as one. key is the
  // column of "[Escape]", and text is the column where "Seleccione" starts.
  const int key = kit::text_width(line.substr(0, line.find("[Escape]")));
  const int text = kit::text_width(line.substr(0, line.find("Seleccione")));
  // key and key+7 are the first and last of the eight columns of "[Escape]". Both must carry the
  // key colour, and the text keeps the other one.
  EXPECT_EQ(screen.at(35, key).colour, (kit::Colour{0, 7}));
  EXPECT_EQ(screen.at(35, key + 7).colour, (kit::Colour{0, 7}));
  EXPECT_EQ(screen.at(35, text).colour, (kit::Colour{7, 1}));
}

// name identifies each case: PrintTo and the instantiation's name generator both use it, so
// failures show the case rather than the raw texts.
struct Refusal {
  const char* name;
  std::string company, user, password, message;
  friend void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }
};

class LoginRefusal : public SesionTest, public ::testing::WithParamInterface<Refusal> {};

// Each refusal shows its message and goes back to the server menu, with no access
// recorded; Esc there ends the program.
TEST_P(LoginRefusal, ShowsItsMessageAndRecordsNothing) {
  const Refusal& r = GetParam();
  // All of Tarvos's access rows are counted, not just demo's, because some cases log in under
  // other user names.
  const std::string before = count("select count(*) from tarvos.accesos");
  ASSERT_TRUE(run(login(r.company, r.user, r.password) + "expect-message " + r.message +
                  "\nwait 3\nexpect-screen LocalHost.\nkey Esc\n"))
      << output_;
  EXPECT_EQ(count("select count(*) from tarvos.accesos"), before);
  // A refusal must come only as its message, with no error text in the runner's output.
  EXPECT_EQ(output_.find("Error:"), std::string::npos) << output_;
}

// QuotedUser and UserWithBackslash put a quote or a trailing backslash in the user name. Both must
// still fail as an ordinary mismatch.
INSTANTIATE_TEST_SUITE_P(
    Demo, LoginRefusal,
    ::testing::Values(
        Refusal{"WrongPassword", "007", "demo", "demo9999", "Usuario y/o password incorrecto"},
        Refusal{"Inactive", "007", "inactivo", "inac1234",
                "ERROR: Usuario no activo en el sistema"},
        Refusal{"UnknownCompany", "123", "demo", "demo1234",
                "ADVERTENCIA: No existe base de datos para empresa ingresada"},
        Refusal{"QuotedUser", "007", "' or '1'='1", "demo1234", "Usuario y/o password incorrecto"},
        Refusal{"UserWithBackslash", "007", "demo\\", "demo1234",
                "Usuario y/o password incorrecto"},
        // Text the tables cannot hold is no server error ("Error al validar usuario");
        // the password field takes only letters and digits.
        Refusal{"UserOutsideTheCodePage", "007", "用户😀", "demo1234",
                "Usuario y/o password incorrecto"}),
    [](const auto& info) { return info.param.name; });

// Company 999 works on the test database. It warns that there is no version control, still reaches
// the menu and writes no access row there.
TEST_F(SesionTest, TestCompanyHasNoVersionControlAndNoAccessRecord) {
  const std::string before = count(accesos("test"));
  ASSERT_TRUE(run(login("999", "demo", "demo1234") +
                  "expect-message ATENCION: SISTEMA SIN CONTROL DE VERSION\n" + kSalirDelMenu))
      << output_;
  EXPECT_EQ(count(accesos("test")), before);
}

// Quelbrin's stored version is changed for the test and put back afterwards.
class VersionControl : public SesionTest {
 protected:
  // Runs however the test ended. It restores the stored version the other tests rely on and
  // removes the user one test inserts.
  void TearDown() override {
    admin_.execute("update quelbrin.paramet set version_sistema_ventas='0306232218'");
    admin_.execute("delete from quelbrin.usuarios where usuario='tquiller'");
  }
  void stored_version(const std::string& version) {
    admin_.execute("update quelbrin.paramet set version_sistema_ventas='" + version + "'");
  }
};

// The stored version differs from the restored one in its last character. The program ends after
// the message, so the script sends no key to leave and no access row is written.
TEST_F(VersionControl, ANewerVersionEndsTheProgramWithoutAccessRecord) {
  stored_version("0306232219");
  const std::string before = count(accesos("quelbrin"));
  ASSERT_TRUE(run(login("555", "demo", "demo1234") +
                  "expect-message Existe una nueva versión de este sistema - debe actualizarla "
                  "para continuar\n"))
      << output_;
  EXPECT_EQ(count(accesos("quelbrin")), before);
}

// The stored text is the restored value with "-b" appended. Only as many leading characters as the
// program's own stamp are compared, so the login goes on to the menu.
TEST_F(VersionControl, OnlyTheStampsLengthOfTheStoredVersionCounts) {
  stored_version("0306232218-b");
  ASSERT_TRUE(
      run(login("555", "demo", "demo1234") + "expect-screen Salir del sistema\n" + kSalirDelMenu))
      << output_;
}

// The inserted user gets the same newer stored version but is asked whether to leave instead of
// being stopped. N continues to the menu.
TEST_F(VersionControl, TheDeveloperMayGoOnWithAnOutdatedProgram) {
  stored_version("0306232219");
  admin_.execute(
      "insert into quelbrin.usuarios (usuario, password_md5, l_activo, acc_sistema_ventas2) "
      "values ('tquiller', md5('clave123'), 1, 1)");
  ASSERT_TRUE(run(login("555", "tquiller", "clave123") +
                  "expect-message Sistema modificado - Desea salir\nkey N\n"
                  "expect-screen Salir del sistema\n" +
                  kSalirDelMenu))
      << output_;
}

// With the configured master password, an unknown user name ("fantasma") enters and is shown on
// screen. Version control is reported off, and no access row is written.
TEST_F(SesionTest, MasterPasswordSkipsUserChecksAndVersionControl) {
  const std::string before = count("select count(*) from tarvos.accesos");
  ASSERT_TRUE(run(login("007", "fantasma", configuracion().maestra_ingreso) +
                  "expect-message Control de versión desactivada para esta password\n"
                  "expect-screen fantasma\n" +
                  kSalirDelMenu))
      << output_;
  EXPECT_EQ(count("select count(*) from tarvos.accesos"), before);
}

// Once the setting is cleared, the same text is just a wrong password and the run ends at the
// server menu.
TEST_F(SesionTest, AnEmptyMasterPasswordSettingDisablesIt) {
  const std::string master = configuracion().maestra_ingreso;
  configuracion().maestra_ingreso.clear();
  ASSERT_TRUE(run(login("007", "fantasma", master) +
                  "expect-message Usuario y/o password incorrecto\nwait 3\nkey Esc\n"))
      << output_;
}

// Stored hashes are md5 of the Windows-1252 bytes: "año1" is 61 F1 6F 31 there.
TEST_F(SesionTest, PasswordsWithNonAsciiLettersMatchTheStoredHashes) {
  // The hash is built from raw bytes, so the login must convert the typed "año1" to those same
  // bytes before hashing.
  admin_.execute(
      "insert into tarvos.usuarios (usuario, password_md5, l_activo, acc_sistema_ventas2) "
      "values ('nino', md5(unhex('61F16F31')), 1, 1)");
  const bool entered =
      run(login("007", "nino", "año1") + "expect-screen Salir del sistema\n" + kSalirDelMenu);
  // The user is deleted before the result is checked, so the row goes even when the login failed.
  admin_.execute("delete from tarvos.usuarios where usuario='nino'");
  EXPECT_TRUE(entered) << output_;
}

}  // namespace
}  // namespace ventas::sesion
