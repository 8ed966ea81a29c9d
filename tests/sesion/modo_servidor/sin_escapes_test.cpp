// A server whose global SQL mode has NO_BACKSLASH_ESCAPES reads "\'" as a
// backslash that ends the text. The program's connections set their own mode,
// so its quoting keeps working there: the login refuses a user name made to
// break out of its text, and hostile texts come back as they were sent.
#include <gtest/gtest.h>

#include <optional>

#include "db/server.h"
#include "db/session.h"
#include "db/sql.h"
#include "sesion/sesion_fixture.h"

namespace ventas::sesion {
namespace {

const std::string kEscapeUser = "' is not null#";

// The server's global mode with NO_BACKSLASH_ESCAPES for as long as it lives,
// put back as it was however the test ends.
class GlobalModeWithoutEscapes {
 public:
  explicit GlobalModeWithoutEscapes(testing::AdminConnection& admin)
      : admin_(admin), before_(admin.scalar("select @@global.sql_mode")) {
    admin_.execute("set global sql_mode=concat(@@global.sql_mode, ',NO_BACKSLASH_ESCAPES')");
  }
  ~GlobalModeWithoutEscapes() {
    try {
      admin_.execute("set global sql_mode='" + before_ + "'");
    } catch (...) {
      // the test server is thrown away with its folder
    }
  }

 private:
  testing::AdminConnection& admin_;
  std::string before_;
};

class ServerWithoutEscapes : public SesionTest {
 protected:
  void SetUp() override {
    SesionTest::SetUp();
    mode_.emplace(admin_);
  }
  void TearDown() override { mode_.reset(); }

  std::optional<GlobalModeWithoutEscapes> mode_;
};

// Without a mode of its own a connection takes the global one, and the same
// statement text lets every user through: the situation the program guards against.
TEST_F(ServerWithoutEscapes, AConnectionInTheGlobalModeWouldLetTheUserThrough) {
  testing::AdminConnection fresh;
  EXPECT_NE(fresh.scalar("select @@session.sql_mode").find("NO_BACKSLASH_ESCAPES"),
            std::string::npos);
  const db::Sql check("select count(*) from tarvos.usuarios where usuario={} and password_md5={}",
                      kEscapeUser, "x");
  EXPECT_GT(std::stoi(fresh.scalar(check.text())), 0);
}

TEST_F(ServerWithoutEscapes, TheLoginRefusesAUserThatEndsItsText) {
  const std::string before = count("select count(*) from tarvos.accesos");
  ASSERT_TRUE(run(login("007", kEscapeUser, "cualquiera") +
                  "expect-message Usuario y/o password incorrecto\nwait 3\n"
                  "expect-screen LocalHost.\nkey Esc\n"))
      << output_;
  EXPECT_EQ(count("select count(*) from tarvos.accesos"), before);
}

TEST_F(ServerWithoutEscapes, HostileTextsComeBackAsTheyWereSent) {
  testing::ScratchDatabase scratch(admin_, "sin_escapes");
  admin_.execute(
      "create table " + scratch.name() +
      ".textos (id int auto_increment primary key, texto varchar(40)) character set latin1");
  const testing::ServerAccount& account = testing::test_server_account();
  db::Server server(account.host, account.user, account.password, account.port);
  ASSERT_FALSE(server.NetErr()) << server.Error();
  ASSERT_TRUE(server.SelectDB(scratch.name()));
  for (const std::string text :
       {"it's", "\\'", "\\' or 1=1 #", "back\\slash", "\"", "a\\\\'b", "O'Higgins"}) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(server.Query(db::Sql("insert into textos (texto) values ({})", text)).NetErr());
    db::QueryResult back =
        server.Query(db::Sql("select texto, id from textos where texto={}", text));
    ASSERT_EQ(back.LastRec(), 1u) << back.Error();
    EXPECT_EQ(db::rtrim(back.FieldGet(1).as_text()), text);
    EXPECT_EQ(admin_.scalar("select texto from " + scratch.name() +
                            ".textos where id=" + back.FieldGet(2).as_decimal().str()),
              text);
  }
}

}  // namespace
}  // namespace ventas::sesion
