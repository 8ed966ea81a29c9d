// The permission editor: its lines, and the columns it may write.
#include "admin/accesos.h"

#include "admin_fixture.h"

namespace ventas::admin::testing {
namespace {

using AccesosTest = AdminTest;

TEST_F(AccesosTest, LinesShowTheDottedDescriptionAndTheValue) {
  run("update usuarios set acc_sistema_abm=1, acc_add_ajustes_stk='1,3' where usuario='vendedor'");
  const std::uint64_t before = server->statement_count();
  const std::vector<std::string> lineas = lineas_accesos("vendedor");
  EXPECT_EQ(server->statement_count() - before, 2u);  // catalogue and user row, not two per line
  ASSERT_EQ(lineas.size(), lista_accesos().size());
  EXPECT_EQ(lineas[0], "-");
  EXPECT_EQ(lineas[1], "==> ACCESO A SISTEMAS");
  EXPECT_EQ(lineas[2], "Permite ingresar al sistema ABM........................> Acceso :SI");
  EXPECT_EQ(kit::text_width(lineas[2]), 67);
  const auto ajustes = std::find_if(lineas.begin(), lineas.end(), [](const std::string& l) {
    return l.starts_with("Ajustar stock de bodega");
  });
  ASSERT_NE(ajustes, lineas.end());
  EXPECT_EQ(*ajustes, linea_acceso("Ajustar stock de bodega", "Bodegas:1,3"));
  // Every code of the list is in the catalogue and in the table.
  for (const std::string& linea : lineas) {
    EXPECT_EQ(linea.find("NO EXISTE"), std::string::npos) << linea;
    EXPECT_EQ(linea.find("Error..."), std::string::npos) << linea;
  }
}

TEST_F(AccesosTest, SingleLookUpsAgreeWithTheList) {
  EXPECT_EQ(GETNOMBREACCESO("acc_ver"), "Ver vales de producción");
  EXPECT_EQ(GETNOMBREACCESO("acc_nada"), "acc_nada ==> NO EXISTE....");
  EXPECT_EQ(GETCAMPOACCESO("acc_add_ajustes_stk", "vendedor"), "Bodegas:3");
  EXPECT_EQ(GETCAMPOACCESO("acc_ver", "vendedor"), "Acceso :NO");
  EXPECT_EQ(GETCAMPOACCESO("acc_ver", "nadie"), "acc_ver ==> NO EXISTE....");
  EXPECT_EQ(GETCAMPOACCESO("acc_nada", "vendedor"), "Error...");
  EXPECT_EQ(GETCAMPOACCESO("acc_ver from usuarios; --", "vendedor"), "Error...");
}

TEST_F(AccesosTest, OnlyCatalogueCodesThatAreColumnsAreWritten) {
  EXPECT_TRUE(SETVALORCAMPO("acc_ver", "vendedor", db::Value(true)));
  EXPECT_EQ(scalar("select acc_ver from usuarios where usuario='vendedor'"), "1");
  run("insert into nombre_accesos values ('acc_fantasma', 'No es columna', 1)");
  struct Case {
    const char* code;
    db::Value value;
  };
  for (const Case& c : {Case{"acc_fantasma", db::Value(true)},
                        Case{"password_md5", db::Value("")},  // a column, but not a permission
                        Case{"l_full_accesos=1, acc_ver", db::Value(true)}}) {
    SCOPED_TRACE(c.code);
    EXPECT_FALSE(SETVALORCAMPO(c.code, "vendedor", c.value));
    EXPECT_TRUE(was_shown("ERROR: No se pudo actualizar permiso"));
  }
  EXPECT_EQ(scalar("select concat(password_md5=md5('vende123'), l_full_accesos) from usuarios "
                   "where usuario='vendedor'"),
            "10");
}

TEST_F(AccesosTest, EnterFlipsAFlagAndStoresAWarehouseList) {
  // The editor opens on the first code: Enter flips it at once.
  backend_.add_keys({kit::Key::Enter});
  when_waiting([](const std::string& screen) {
    EXPECT_NE(screen.find("Permite ingresar al sistema ABM........................> Acceso :SI"),
              std::string::npos);
  });
  const auto& lista = lista_accesos();
  const auto ajustes = std::find_if(lista.begin(), lista.end(), [](const LineaAccesos& l) {
    return l.texto == "acc_add_ajustes_stk";
  });
  for (auto i = lista.begin() + 2; i != ajustes; ++i)
    if (i->es_codigo) key(kit::Key::Down);
  key(kit::Key::Enter);
  key(kit::ctrl('Y'));
  type("1,2\n");
  key(kit::Key::Esc);
  EDITACCESOS("vendedor");
  EXPECT_EQ(scalar("select concat(acc_sistema_abm, ' ', acc_add_ajustes_stk) from usuarios where "
                   "usuario='vendedor'"),
            "1 1,2");
}

TEST_F(AccesosTest, ACodeWithoutColumnCannotBeUpdated) {
  run("alter table usuarios drop column acc_sistema_abm");
  backend_.add_keys({kit::Key::Enter, kit::Key::Esc});
  EDITACCESOS("vendedor");
  EXPECT_TRUE(was_shown("ERROR: No se pudo actualizar permiso"));
}

// Headings and "-" lines are never highlighted: Up on the first code stays
// there, and Down and Up step from one group's last code to the next group's
// first over the lines between.
TEST_F(AccesosTest, TheBarRestsOnlyOnCodeLines) {
  when_waiting([](const std::string& screen) {
    EXPECT_NE(screen.find("==> ACCESO A SISTEMAS"), std::string::npos);
  });
  key(kit::Key::Up);
  key(kit::Key::Enter);  // acc_sistema_abm
  for (int i = 0; i < 6; ++i) key(kit::Key::Down);
  key(kit::Key::Enter);  // l_full_accesos, past "-" and "==> ACCESOS GENERALES"
  key(kit::Key::Up);
  key(kit::Key::Enter);  // acc_sistema_vales_off_line, the last code above them
  key(kit::Key::Esc);
  EDITACCESOS("vendedor");
  EXPECT_EQ(scalar("select concat(acc_sistema_abm, l_full_accesos, acc_sistema_vales_off_line) "
                   "from usuarios where usuario='vendedor'"),
            "111");
}

}  // namespace
}  // namespace ventas::admin::testing
