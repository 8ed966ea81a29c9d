// The common reads that return their value or the error: a missing row is a
// value, a failure is the error and is shown only by the routines the screens
// call, as the session helpers showed it.
#include <gtest/gtest.h>

#include "base/text.h"
#include "comun/comun_fixture.h"
#include "comun/cotizacion.h"
#include "comun/mail.h"
#include "comun/passroot.h"
#include "comun/stock.h"

namespace ventas::comun::testing {
namespace {

class LecturasTest : public ComunTest {};

TEST_F(LecturasTest, AMissingRowReadsAsNothing) {
  db::Result<std::string> clave = clave_maestra();
  ASSERT_TRUE(clave) << clave.error().text;
  EXPECT_EQ(*clave, "");
  db::Result<std::optional<Decimal>> dolar = ultima_cotizacion_dolar();
  ASSERT_TRUE(dolar);
  EXPECT_FALSE(dolar->has_value());
  EXPECT_EQ(ultima_cotizacion_texto(), "");

  run("insert into paramet set id=1, clave_maestra='SECRETA', enviar_mail_log=1");
  run("insert into cambios (codigo_c, fecha_c, valor_c) values (2, '2024-01-02', 880.5), "
      "(2, '2024-01-03', 890.25), (1, '2024-01-04', 1)");
  EXPECT_EQ(ventas::trim(*clave_maestra()), "SECRETA");
  EXPECT_EQ(ultima_cotizacion_texto(), "890.25");
  db::Result<db::Value> log = parametro_correo("enviar_mail_log");
  ASSERT_TRUE(log);
  EXPECT_TRUE(log->as_bool());
  EXPECT_TRUE(messages.empty());
}

TEST_F(LecturasTest, AFailedReadIsTheErrorAndTheScreensCallTellIt) {
  run("drop table paramet");
  run("drop table cambios");
  run("drop table bodegas");
  db::Result<std::string> clave = clave_maestra();
  ASSERT_FALSE(clave);
  EXPECT_EQ(clave.error().number, 1146u);
  EXPECT_FALSE(ultima_cotizacion_dolar());
  EXPECT_FALSE(parametro_correo("mail_log"));
  EXPECT_FALSE(stock_de_bodegas("P", "010203001", "", false));
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(clave_maestra_o_aviso(), "");
  const std::vector<std::string> shown = take_messages();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("paramet"), std::string::npos);  // the server's text
  EXPECT_EQ(shown[1], "select clave_maestra from paramet");
  EXPECT_FALSE(ENVIARMAILLOG());
  EXPECT_EQ(take_messages().back(), "select enviar_mail_log from paramet limit 1");
}

}  // namespace
}  // namespace ventas::comun::testing
