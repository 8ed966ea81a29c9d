// A scratch company with the demo users, a headless console and windows, and
// the shipped settings file.
#pragma once

#include "comun/screen_fixture.h"

namespace ventas::admin::testing {

class AdminTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into paramet set id=1, clave_maestra='super123'");
    run("insert into usuarios (usuario, nombre, mail, password_md5, l_activo, l_full_accesos, "
        "acc_admin_usuarios, acc_add_ajustes_stk) values "
        "('demo', 'Usuario de demostración', 'demo@example.com', md5('demo1234'), 1, 1, 1, ''),"
        "('vendedor', 'Carolina Fuentes', 'vendedor@example.com', md5('vende123'), 1, 0, 0, '3'),"
        "('inactivo', 'Usuario dado de baja', '', md5('inac1234'), 0, 0, 0, ''),"
        "('tquiller', 'Técnico de sistemas', 'soporte@example.com', md5('tq123456'), 1, 1, 1, '')");
  }
};

}  // namespace ventas::admin::testing
