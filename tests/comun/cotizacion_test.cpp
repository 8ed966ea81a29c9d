// The dollar rate from a local stand-in of the indicators service
// (peers/dolar_peer.py), with the user's answer as the fallback.
#include "comun/cotizacion.h"

#include <gtest/gtest.h>

#include "comun_fixture.h"
#include "peer_process.h"

namespace ventas::comun {
namespace {

using testing::PeerProcess;
using testing::Screens;
using testing::SettingsFile;

// Dereferences the optional from from_ymd, so the day must be a valid June day; the tests use days
// 1 to 5, each paired with a different answer or failure of the service.
Date june(int day) {
  return *Date::from_ymd(2023, 6, day);
}

class CotizacionTest : public testing::ComunTest {
 protected:
  // Built from the port the peer process listens on; the same text appears as the source line of
  // the message shown in the first test.
  std::string address() const { return "http://127.0.0.1:" + std::to_string(service.port()); }
  // Two dollar rows with codigo_c 2 and a later row with code 3; the prompt default of 950.1 in
  // the second test shows that only code 2 counts, since 2023-06-01 is later but belongs to code
  // 3.
  void store_rates() {
    run("insert into cambios (codigo_c, fecha_c, valor_c) values "
        "(2, '2023-05-30', 940.25), (2, '2023-05-31', 950.1), (3, '2023-06-01', 1.5)");
  }

  // Declared before conf because members are initialized in declaration order, and conf's
  // initializer calls address(), which needs this process's port.
  PeerProcess service{"dolar_peer.py", {}};
  SettingsFile conf{contexto, "[servicios]\nindicadores = " + address() + "/\n"};
  Screens screens;
};

TEST_F(CotizacionTest, ServiceRateIsShownAndReturnedButNotStored) {
  store_rates();
  // The service answers 1012.35; the message shows it as 1.012,35, with dots for thousands and a
  // comma for decimals, and the date as 01/06/2023. The count of 3 shows that nothing was written
  // to cambios.
  EXPECT_EQ(COTIZADOLAR(june(1)), *Decimal::parse("1012.35"));
  EXPECT_EQ(screens.shown("MSGINFO2"),
            std::vector<std::string>{"Cotización Dólar Observado\r\nFuente: " + address() +
                                     "\r\nFecha: 01/06/2023\r\nValor: 1.012,35"});
  EXPECT_TRUE(screens.shown("InputBox").empty());
  EXPECT_EQ(scalar("select count(*) from cambios"), "3");
}

TEST_F(CotizacionTest, WithoutAServiceRateTheUserIsOfferedTheLastStoredOne) {
  struct Case {
    Date fecha;
    const char* kind;
    const char* message;
  };
  const std::vector<Case> cases = {
      {june(2), "MSGSTOP", "ERROR EXTERNO AL BUSCAR COTIZACION DE DOLAR"},  // empty "serie"
      {june(3), "MSGINFO2", "Error de acceso a API"},                       // status 500
      {june(4), "MSGSTOP", "ERROR EXTERNO AL BUSCAR COTIZACION DE DOLAR"},  // not JSON
      {june(5), "MSGSTOP", "ERROR EXTERNO AL BUSCAR COTIZACION DE DOLAR"},  // no "valor"
  };
  store_rates();
  for (const Case& c : cases) {
    // Each case needs its own scripted window: the prompt opens with the last stored rate, 950.1,
    // and the user types 950,5 with a decimal comma, which comes back as 950.5.
    screens.script(
        "window Cotización\n"
        "expect-control txt_valor 950.1\n"
        "set txt_valor 950,5\n"
        "click btn_aceptar\n"
        "end-window\n");
    EXPECT_EQ(COTIZADOLAR(c.fecha), *Decimal::parse("950.5")) << c.fecha;
    EXPECT_EQ(screens.shown(c.kind).back(), c.message) << c.fecha;
    EXPECT_EQ(screens.shown("InputBox").back(), "Dolar");
  }
  // Four windows were scripted, one per case, so none left means the prompt opened exactly once
  // each time.
  EXPECT_FALSE(screens.windows().script_left());
}

TEST_F(CotizacionTest, UnreachableServiceSaysSoAndAnEmptyTableLeavesThePromptEmpty) {
  // Points the indicators service at port 1 on the local host, which refuses the connection, so
  // the failure is in opening the link rather than in the answer.
  SettingsFile closed{contexto, "[servicios]\nindicadores = http://127.0.0.1:1\n"};
  screens.script(
      "window Cotización\n"
      "expect-control txt_valor \n"
      "click btn_cancelar\n"
      "end-window\n");
  // With no rows in cambios the prompt starts empty, and Cancel yields a default-constructed
  // Decimal.
  EXPECT_EQ(COTIZADOLAR(june(1)), Decimal());
  EXPECT_EQ(screens.shown("MSGSTOP"), std::vector<std::string>{"Error de apertura de link"});
  EXPECT_FALSE(screens.windows().script_left());
}

}  // namespace
}  // namespace ventas::comun
