// A scratch company with users of different rights, salesmen and sales
// conditions, and a headless console driven by keys as a user would.
#pragma once

#include <string>

#include "comun/screen_fixture.h"

namespace ventas::maestros::testing {

class MaestrosTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet set id=1");
    // jefe may do everything; vendedor browses conditions and grants credit up
    // to 5.000.000 and levels up to 3; miron has no rights.
    run("insert into usuarios (usuario, nombre, l_activo, l_full_accesos, max_credito_otorgable, "
        "nivel_condvta_otorgable, acc_ver_condvtas, acc_mod_credito_cliente, "
        "acc_mod_nivel_condvta, acc_activa_cliente) values "
        "('jefe', 'Jefe de ventas', 1, 1, -1, -1, 0, 0, 0, 0),"
        "('vendedor', 'Carolina Fuentes', 1, 0, 5000000, 3, 1, 1, 1, 0),"
        "('miron', 'Sin accesos', 1, 0, 0, 0, 0, 0, 0, 0)");
    run("insert into vendedor values ('01', 'Pedro Soto', 1), ('02', 'Ana Ñuñez', 1)");
    run("insert into condvtas values ('CON', 'CONTADO', 0, 0, 1, 0, 1),"
        "('30', 'CREDITO 30 DIAS', 30, 2, 0, 1, 1),"
        "('90', 'CREDITO 90 DIAS', 90, 5, 0, 1, 0)");
    as_user("jefe");
  }
};

inline auto contains(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  };
}
inline auto lacks(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_EQ(screen.find(text), std::string::npos) << text;
  };
}

}  // namespace ventas::maestros::testing
