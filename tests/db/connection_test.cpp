// How connections are made: the session's SQL mode whatever the server's, the
// timeouts that keep a station from waiting forever, the settings that give
// them, and TLS to servers that ask for it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "db/database.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

using Clock = std::chrono::steady_clock;
using ventas::testing::test_server_account;

std::string test_address() {
  return "127.0.0.1:" + std::to_string(test_server_account().port);
}

// Opens a connection through Server::at with the given options. User and password default to the
// test account, so the TLS tests can pass another account while keeping the same address.
std::shared_ptr<Server> connect_with(const ConnectionOptions& options,
                                     const std::string& user = test_server_account().user,
                                     const std::string& password = test_server_account().password) {
  return Server::at(test_address(), user, password, options);
}

// Measures elapsed time on the monotonic clock, as fractional seconds (for example 1.5), so a test
// can put an upper bound on how long a call blocked.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The server's default sql_mode does not matter here. Whatever it is, the session reads back as
// kSessionSqlMode, and the counter shows the lone select as the only counted statement.
TEST(SessionMode, EveryConnectionSetsTheProgramsMode) {
  std::shared_ptr<Server> server = connect_with({});
  ASSERT_FALSE(server->NetErr()) << server->Error();
  QueryResult mode = server->Query(Sql("select @@session.sql_mode"));
  ASSERT_FALSE(mode.NetErr()) << mode.Error();
  EXPECT_EQ(mode.FieldGet(1).as_text(), kSessionSqlMode);
  EXPECT_EQ(server->statement_count(), 1u);  // the setting is not counted as the caller's work
}

// A peer that accepts connections (the kernel completes them) and never says a word.
class SilentPeer {
 public:
  // Port 0 is left in the zeroed address, so the kernel picks a free port and getsockname reads it
  // back. Listening without ever calling accept lets the kernel finish the TCP handshake, so a
  // client gets connected but never receives a greeting. If socket() failed, bind on the bad
  // descriptor fails too and the constructor throws.
  SilentPeer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname uses size both as input and output, so it starts as the full size of the
    // address.
    socklen_t size = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(socket_, 8) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw std::runtime_error("no listening socket");
    }
    // The kernel reports the port in network byte order, so ntohs converts it before it is kept.
    port_ = ntohs(address.sin_port);
  }
  // Closing the listening socket also drops any handshakes that the kernel completed but nobody
  // accepted.
  ~SilentPeer() { ::close(socket_); }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  // Listening descriptor, owned by this object for its whole life.
  int socket_;
  // Port the kernel chose during construction; address() builds on it.
  unsigned port_ = 0;
};

class Timeouts : public DbTest {
 protected:
  // Sets every timeout to 1. The bounds in the tests below (4, 5 and 10 seconds) are several times
  // that, so a pass means the timeout fired rather than the peer answering.
  ConnectionOptions quick() const {
    ConnectionOptions options;
    options.connect_timeout = 1;
    options.read_timeout = 1;
    options.write_timeout = 1;
    return options;
  }
};

// Both Server::at and DataBase::conexion must give up on a peer that never sends its greeting.
// Both measurements start from the same point, so the 10-second bound covers the two attempts
// together.
TEST_F(Timeouts, ASilentServerEndsTheConnectionAttempt) {
  SilentPeer peer;
  const Clock::time_point start = Clock::now();
  // The credentials are never checked, because the handshake never reaches the login step.
  std::shared_ptr<Server> silent = Server::at(peer.address(), "x", "y", quick());
  EXPECT_TRUE(silent->NetErr());
  EXPECT_FALSE(silent->connected());
  EXPECT_LT(seconds_since(start), 5.0);

  DataBase db;
  db.opciones = quick();
  // The arguments are the address, database "x", user "x" and password "y". The failure text names
  // the peer's address, and oServer stays null.
  EXPECT_FALSE(db.conexion(peer.address(), "x", "x", "y"));
  EXPECT_EQ(db.getError(), "ERROR => No se puede conectar con servidor " + peer.address());
  EXPECT_EQ(db.oServer, nullptr);
  EXPECT_LT(seconds_since(start), 10.0);
}

// With a 1-second read timeout, a 5-second sleep cannot finish. Ending before 4 seconds shows the
// client stopped waiting, instead of the statement running to completion.
TEST_F(Timeouts, AServerThatDoesNotAnswerIsALostConnection) {
  std::shared_ptr<Server> slow = connect_with(quick());
  ASSERT_FALSE(slow->NetErr()) << slow->Error();
  const Clock::time_point start = Clock::now();
  QueryResult stalled = slow->Query(Sql("select sleep(5)"));
  EXPECT_TRUE(stalled.NetErr());
  EXPECT_EQ(stalled.ErrorNumber(), 2013u) << stalled.Error();  // lost connection during query
  EXPECT_LT(seconds_since(start), 4.0);
  EXPECT_TRUE(slow->Query(Sql("select 1")).NetErr());  // the link is gone for good
}

// Autocommit is on, so no work is pending when the read times out. That is the case in which
// DataBase is expected to reconnect on its next statement (see
// ALostConnectionReconnectsOnlyWithoutOpenWork).
TEST_F(Timeouts, TheConnectionClassReportsItAndReconnects) {
  DataBase db;
  db.opciones = quick();
  ASSERT_TRUE(db.conexion(test_address(), scratch.name(), test_server_account().user,
                          test_server_account().password, true));
  const Clock::time_point start = Clock::now();
  EXPECT_FALSE(db.selectDb(Sql("select sleep(5)")));
  EXPECT_LT(seconds_since(start), 4.0);
  EXPECT_EQ(db.getError(), "Error al hacer consulta a la base de datos");
  // selectDb shows exactly one Error message, with the same text as getError.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], Message(notify::Kind::Error, db.getError()));
  // The next statement finds the link gone and makes a new one.
  std::optional<Record> row = db.selectFirstRow(Sql("select 7"));
  ASSERT_TRUE(row);
  EXPECT_EQ(row->FieldGet(1).as_decimal(), Decimal(7));
}

// Parses settings text held in memory, so the tests need no file on disk.
Settings settings_of(const std::string& text) {
  return Settings::parse(text, "prueba.conf");
}

// A file with no keys gives 10/60/60 and TLS off. The espera_* keys under [base_datos] set the
// timeouts for every server. The <name>_ssl and <name>_ssl_ca keys under [servidores] set TLS for
// that one server name.
TEST(ConnectionSettings, TimeoutsAndEncryptionComeFromTheFile) {
  const ConnectionOptions defaults = connection_options(settings_of("[servidores]\n"), "remoto1");
  EXPECT_EQ(defaults.connect_timeout, 10u);
  EXPECT_EQ(defaults.read_timeout, 60u);
  EXPECT_EQ(defaults.write_timeout, 60u);
  EXPECT_FALSE(defaults.tls.required);

  const Settings file = settings_of(
      "[servidores]\nremoto1 = 10.0.0.1\nremoto1_ssl = required\nremoto1_ssl_ca = /etc/ca.pem\n"
      "local_ssl = off\n[base_datos]\nespera_conexion = 3\nespera_lectura = 20\n"
      "espera_escritura = 30\n");
  const ConnectionOptions remote = connection_options(file, "remoto1");
  EXPECT_EQ(remote.connect_timeout, 3u);
  EXPECT_EQ(remote.read_timeout, 20u);
  EXPECT_EQ(remote.write_timeout, 30u);
  EXPECT_TRUE(remote.tls.required);
  EXPECT_EQ(remote.tls.ca_file, "/etc/ca.pem");
  // "local" has local_ssl = off, while "localhost" has no key at all. Both end up without TLS.
  EXPECT_FALSE(connection_options(file, "local").tls.required);
  EXPECT_FALSE(connection_options(file, "localhost").tls.required);

  // Each text is rejected on its own: a zero timeout, a negative one, a non-numeric one, and an
  // unknown TLS word. SCOPED_TRACE prints the failing text.
  for (const char* bad :
       {"[base_datos]\nespera_lectura = 0\n", "[base_datos]\nespera_lectura = -5\n",
        "[base_datos]\nespera_conexion = diez\n", "[servidores]\nremoto1_ssl = quizas\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(connection_options(settings_of(bad), "remoto1"), SettingsError);
  }
}

// The test server carries a throw-away CA and a certificate for 127.0.0.1.
class Tls : public DbTest {
 protected:
  // The CA and certificate files live in a "tls" folder beside the client options file.
  static std::filesystem::path tls_folder() {
    return ventas::testing::client_options_file().parent_path() / "tls";
  }
  // Asks for TLS and verifies the server certificate against the CA at the given path.
  static ConnectionOptions required(const std::filesystem::path& ca) {
    ConnectionOptions options;
    options.tls = {true, ca.string()};
    return options;
  }
  // This status query returns name and value columns. Field 2 (the numbering is 1-based, as with
  // FieldGet(1) above) is the cipher, and it is empty on an unencrypted link.
  static std::string cipher(Server& server) {
    QueryResult status = server.Query(Sql("show status like 'Ssl_cipher'"));
    return rtrim(status.FieldGet(2).as_text());
  }
  // Uses "if exists" because only one test creates this account. The user is dropped before the
  // base teardown runs.
  void TearDown() override {
    admin.execute("drop user if exists solo_tls@'127.0.0.1'");
    DbTest::TearDown();
  }
};

TEST_F(Tls, RequiredTlsWithTheRightAuthorityEncryptsTheLink) {
  ASSERT_TRUE(std::filesystem::exists(tls_folder() / "ca.pem"));
  std::shared_ptr<Server> secure = connect_with(required(tls_folder() / "ca.pem"));
  ASSERT_FALSE(secure->NetErr()) << secure->Error();
  EXPECT_FALSE(cipher(*secure).empty());
  // The loopback entry stays unencrypted.
  std::shared_ptr<Server> plain = connect_with({});
  ASSERT_FALSE(plain->NetErr()) << plain->Error();
  EXPECT_EQ(cipher(*plain), "");
}

TEST_F(Tls, AServerCertificateFromAnotherAuthorityIsRefused) {
  const std::filesystem::path other = ::testing::TempDir() + "otra_ca.pem";
  // Makes a one-day self-signed certificate and throws its key away to /dev/null. Only the
  // certificate is needed, as a CA that did not sign the server's certificate.
  const ventas::testing::CommandResult made = ventas::testing::run_command(
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=Otra -keyout /dev/null -out '" +
      other.string() + "'");
  ASSERT_EQ(made.status, 0) << made.output;
  std::shared_ptr<Server> refused = connect_with(required(other));
  EXPECT_TRUE(refused->NetErr());
  EXPECT_FALSE(refused->connected());
  EXPECT_NE(refused->Error().find("TLS/SSL error"), std::string::npos) << refused->Error();
  std::filesystem::remove(other);
}

// An account created with "require ssl" fails with "Access denied" over a plain link. The same
// account logs in once TLS is required and verified against the right CA.
TEST_F(Tls, AnAccountThatDemandsTlsIsRefusedWithoutIt) {
  admin.execute("create user solo_tls@'127.0.0.1' identified by 'clave_tls' require ssl");
  std::shared_ptr<Server> plain = connect_with({}, "solo_tls", "clave_tls");
  EXPECT_TRUE(plain->NetErr());
  EXPECT_NE(plain->Error().find("Access denied"), std::string::npos) << plain->Error();
  std::shared_ptr<Server> secure =
      connect_with(required(tls_folder() / "ca.pem"), "solo_tls", "clave_tls");
  ASSERT_FALSE(secure->NetErr()) << secure->Error();
  EXPECT_FALSE(cipher(*secure).empty());
}

}  // namespace
}  // namespace ventas::db::testing
