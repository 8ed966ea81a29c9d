// Permission checks against the catalogue of access codes and the users' columns.
#include "comun/permisos.h"

#include "comun/screen_fixture.h"
#include "kit/headless/script.h"

namespace ventas::comun::testing {
namespace {

class PermisosTest : public ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    // The company template ships the catalogue; these tests decide its state.
    run("insert into nombre_accesos (cod_acceso, l_activo) values ('acc_ver_productos', 1), "
        "('acc_ver_condvtas', 1), ('acc_add_productos', 0), ('acc_add_ajustes_stk', 1) "
        "on duplicate key update l_activo=values(l_activo)");
    run("delete from nombre_accesos where cod_acceso='acc_ver_costos'");
    run("insert into usuarios (usuario, acc_ver_productos, acc_add_productos, acc_add_ajustes_stk) "
        "values ('ana', 1, 1, '1,3,10'), ('beto', 0, 0, 'x, 5 ,,'), ('jefe', 0, 0, '')");
    run("update usuarios set l_full_accesos=1 where usuario='jefe'");
  }
};

struct PermisoCase {
  const char* code;
  const char* user;
  bool show;
  bool allowed;
  const char* message;  // empty: none
};

TEST_F(PermisosTest, PlainPermissionsFollowTheCatalogueThenTheUser) {
  const PermisoCase cases[] = {
      {"acc_ver_productos", "ana", true, true, ""},
      {"acc_ver_condvtas", "ana", true, false, " - Acceso no permitido - "},
      {"acc_ver_condvtas", "ana", false, false, ""},
      {"acc_ver_condvtas", "jefe", true, true, ""},
      {"acc_ver_productos", "nadie", true, false, " - Acceso no permitido - "},
      // Switched off for everybody, the owner of the column and the full-access user included.
      {"acc_add_productos", "ana", false, false, "Acceso desactivado para todos los usuarios"},
      {"acc_add_productos", "jefe", true, false, "Acceso desactivado para todos los usuarios"},
      // A column of usuarios that the catalogue does not know.
      {"acc_ver_costos", "jefe", false, false,
       "Acceso inexistente - Consulte con el administrador del sistema"},
  };
  for (const PermisoCase& c : cases) {
    const std::string what = std::string(c.code) + " / " + c.user;
    EXPECT_EQ(SISTEMA_PERMITE(c.code, c.user, c.show), c.allowed) << what;
    std::vector<std::string> expected;
    if (*c.message) expected.push_back(c.message);
    for (const Message& message : messages) EXPECT_EQ(message.first, notify::Kind::Console) << what;
    EXPECT_EQ(take_messages(), expected) << what;

    EXPECT_EQ(WINSISTEMA_PERMITE(c.code, c.user, c.show), c.allowed) << what;
    for (const Message& message : messages) EXPECT_EQ(message.first, notify::Kind::Error) << what;
    EXPECT_EQ(take_messages(), expected) << what;
  }
}

TEST_F(PermisosTest, TheSessionUserIsTheDefault) {
  EXPECT_TRUE(SISTEMA_PERMITE("acc_ver_productos"));
  sesion().cod_usuario = "beto";
  EXPECT_FALSE(SISTEMA_PERMITE("acc_ver_productos"));
  EXPECT_EQ(take_messages(), std::vector<std::string>{" - Acceso no permitido - "});
}

TEST_F(PermisosTest, WarehousePermissionsAreNumbersOfTheUsersList) {
  const struct {
    const char* user;
    int warehouse;
    bool allowed;
  } cases[] = {
      {"ana", 10, true},  {"ana", 1, true},   {"ana", 3, true},
      {"ana", 0, false},  {"ana", 13, false}, {"beto", 5, true},
      {"beto", 0, false}, {"jefe", 42, true}, {"nadie", 1, false},
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.user) + " / " + std::to_string(c.warehouse);
    EXPECT_EQ(SISTEMA_PERMITE_BOD("acc_add_ajustes_stk", c.warehouse, c.user), c.allowed) << what;
    std::vector<std::string> expected;
    if (!c.allowed) expected.push_back("Acceso no permitido para esta bodega");
    EXPECT_EQ(take_messages(), expected) << what;
  }
  EXPECT_FALSE(SISTEMA_PERMITE_BOD("acc_add_ajustes_stk", 0, "ana", false));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PermisosTest, WarehousePermissionsOfAnotherCompany) {
  ventas::testing::ScratchDatabase otra(admin, "otra",
                                        ventas::testing::Template{{schema("empresa.sql")}});
  register_company("002", otra.name());
  admin.execute("insert into " + otra.name() +
                ".nombre_accesos (cod_acceso, l_activo) values ('acc_add_transferencias', 1) "
                "on duplicate key update l_activo=1");
  admin.execute("insert into " + otra.name() +
                ".usuarios (usuario, acc_add_transferencias) values ('ana', '7')");
  // The same user has no such right in her own company: the other database decides.
  EXPECT_TRUE(SISTEMA_PERMITE_BOD_EMPRESAS("acc_add_transferencias", "002", "", 7));
  EXPECT_TRUE(SISTEMA_PERMITE_BOD_EMPRESAS("acc_add_transferencias", "", otra.name(), 7, "ana"));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(SISTEMA_PERMITE_BOD_EMPRESAS("acc_add_transferencias", "002", "", 1, "", false));
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(SISTEMA_PERMITE_BOD_EMPRESAS("acc_add_transferencias", "777", "", 7));
  EXPECT_EQ(messages, (Messages{{notify::Kind::Error, "ERROR: No se puede conectar a usuarios"}}));
}

TEST_F(PermisosTest, AHostileAccessCodeNeverReachesTheServerAsSql) {
  const std::string hostile = "l_full_accesos from usuarios union select 1,1 -- ";
  // Not in the catalogue: refused by the catalogue look-up, where it is only a quoted value.
  EXPECT_FALSE(SISTEMA_PERMITE(hostile, "jefe"));
  EXPECT_EQ(take_messages(), std::vector<std::string>{
                                 "Acceso inexistente - Consulte con el administrador del sistema"});
  // Even a tampered catalogue cannot turn it into a column: the statement is
  // refused before it is sent, and the check refuses.
  run("insert into nombre_accesos (cod_acceso, l_activo) values ('" + hostile + "', 1)");
  const auto sent_before = server->statement_count();
  EXPECT_FALSE(SISTEMA_PERMITE(hostile, "ana"));
  EXPECT_EQ(server->statement_count() - sent_before, 1u);  // the catalogue look-up only
  EXPECT_EQ(take_messages(), std::vector<std::string>{"ERROR: No se puede conectar a usuarios"});
}

// The refusal for another company's warehouse is a notice that closes by
// itself after one second, with nobody pressing anything.
class PermisosVentanaTest : public ScreenTest {};

TEST_F(PermisosVentanaTest, AnotherCompanysWarehouseRefusalClosesAfterOneSecond) {
  ventas::testing::ScratchDatabase otra(admin, "otra", {schema("empresa.sql")});
  register_company("002", otra.name());
  admin.execute("insert into " + otra.name() +
                ".nombre_accesos (cod_acceso, l_activo) values ('acc_add_transferencias', 1) "
                "on duplicate key update l_activo=1");
  admin.execute("insert into " + otra.name() +
                ".usuarios (usuario, acc_add_transferencias) values ('ana', '7')");
  // The user waits five seconds without touching the notice.
  for (kit::ScriptAction& action : kit::parse_script("window Sistema\nwait 5\nend-window\n"))
    windows_.add_block(action.window);
  const Clock::TimePoint start = backend_.virtual_clock().now();
  EXPECT_FALSE(SISTEMA_PERMITE_BOD_EMPRESAS("acc_add_transferencias", "002", "", 1));
  EXPECT_EQ(backend_.virtual_clock().now() - start, std::chrono::seconds(1));
  ASSERT_EQ(windows_.opened().size(), 1u);
  EXPECT_EQ(windows_.opened()[0].name, "_Win_1");
  EXPECT_TRUE(was_shown("Acceso no permitido para esta bodega"));
  EXPECT_FALSE(windows_.script_left());
}

}  // namespace
}  // namespace ventas::comun::testing
