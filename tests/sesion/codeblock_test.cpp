// The start-up script: Lua with the session's values and the program's operations.
#include "sesion/codeblock.h"

#include "sesion_fixture.h"

namespace ventas::sesion {
namespace {

class StartUpScript : public SesionTest {
 protected:
  void TearDown() override {
    admin_.execute("update sistemas.codeblock set codeblock_inicio=''");
    admin_.execute("delete from tarvos.accesos where accion like 'script %'");
  }
  void stored(const std::string& text) {
    admin_.execute("update sistemas.codeblock set codeblock_inicio='" + text + "'");
  }
};

TEST_F(StartUpScript, SeesTheSessionAndRunsStatementsWithBoundValues) {
  stored(
      "MSGBOX2(\"empresa \" .. __COD_EMPRESA .. \" \" .. __ID_SISTEMA)\r\n"
      "ventas.EJECUTA_SQL(\"insert into accesos set usuario=?, accion=?\", __COD_USUARIO,\r\n"
      "  \"script \" .. __COD_USUARIO .. \"''\")");
  ASSERT_TRUE(run(SesionTest::login("007", "demo", "demo1234") +
                  "expect-message empresa 007 VENTAS\nwait 3\n" + "key Esc S\n"))
      << output_;
  EXPECT_EQ(count("select count(*) from tarvos.accesos where accion='script demo'''"), "1");
}

// The information box and the detail box come together; the runner sees both
// before the menu waits, so one expectation covers the detail box.
TEST_F(StartUpScript, AFailingScriptIsReportedAndTheSystemGoesOn) {
  stored("MSGBOX2(nada.campo)");
  ASSERT_TRUE(run(SesionTest::login("007", "demo", "demo1234") +
                  "expect-message SubSystem: LUA\n"
                  "expect-screen Salir del sistema\nkey Esc S\n"))
      << output_;
}

// The three names are visible; syntax and run-time failures come back as reports.
TEST(EvaluarScript, ReportsWhatFails) {
  struct Case {
    const char* text;
    bool fails;
    const char* message;
  } cases[] = {
      {"__ID_SISTEMA == 'VENTAS' and __COD_EMPRESA == '333' or error('sin sesion')", false, ""},
      {"if __COD_USUARIO ~= 'ana' then error('otro usuario') end", false, ""},
      {"1 +", true, "codeblock"},
      {"error('mal')", true, "mal"},
      {"io.open('x')", true, "io"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ErrorScript> error = evaluar_script(c.text, "VENTAS", "333", "ana");
    ASSERT_EQ(error.has_value(), c.fails);
    if (!error) continue;
    EXPECT_EQ(error->subsistema, "LUA");
    EXPECT_NE(error->mensaje.find(c.message), std::string::npos) << error->mensaje;
  }
}

}  // namespace
}  // namespace ventas::sesion
