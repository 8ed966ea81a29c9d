// The company switch of the main menu (F6) and the remembered logins.
#include "sesion/cambio_empresa.h"

#include "sesion_fixture.h"

namespace ventas::sesion {
namespace {

// The first F6 switch moves to Velmora only after its password is given: the wrong one keeps the
// window open with a message, and the right one enters. The second F6, back to Tarvos, asks for no
// password and just reports the connection.
TEST_F(SesionTest, SwitchAsksThePasswordOnceThenSwitchesBackSilently) {
  ASSERT_TRUE(run(login("007", "demo", "demo1234") +
                  "key F6\n"
                  "window Ingreso a Sistema\n"
                  "  set cmb_empresa Velmora Chile S.P.A.\n"
                  "  set txt_clave demo9999\n"
                  "  click btn_ingresar\n"
                  "  expect-message Usuario y/o clave incorrectos en empresa seleccionada\n"
                  "  set txt_clave demo1234\n"
                  "  click btn_ingresar\n"
                  "end-window\n"
                  "expect-screen Velmora Chile S.P.A.\n"
                  "expect-screen Ordenes de clientes\n"
                  "key F6\n"
                  "window Ingreso a Sistema\n"
                  "  set cmb_empresa Tarvos Ltda.\n"
                  "end-window\n"
                  "expect-message Conexión OK\n"
                  "expect-screen Tarvos Ltda.\n"
                  "key Esc S\n"))
      << output_;
  // The login and the Velmora switch make the two entries. The silent switch back adds no third
  // one, and index 1 holds Velmora's code.
  ASSERT_EQ(credenciales_recordadas().size(), 2u);
  EXPECT_EQ(credenciales_recordadas()[1].empresa, "333");
  EXPECT_EQ(actual().bd_empresa, "tarvos");
}

// Salir in the switch window closes it without switching, so the Tarvos screen and company 007
// stay.
TEST_F(SesionTest, LeavingTheSwitchWindowKeepsTheSession) {
  ASSERT_TRUE(run(login("007", "demo", "demo1234") +
                  "key F6\nwindow Ingreso a Sistema\n  click btn_salir\nend-window\n"
                  "expect-screen Tarvos Ltda.\nkey Esc S\n"))
      << output_;
  EXPECT_EQ(actual().cod_empresa, "007");
}

}  // namespace
}  // namespace ventas::sesion
