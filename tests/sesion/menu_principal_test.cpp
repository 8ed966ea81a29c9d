// The main menu's hot keys: the reconnection (F3 on the menu, Alt+F12 anywhere)
// and the applications window (Alt+F11).
#include "sesion/menu_principal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/text.h"
#include "db/session.h"
#include "kit/form.h"
#include "sesion/conexion.h"
#include "sesion_fixture.h"

namespace ventas::sesion {
namespace {

// The connection the session works on at one moment of the run.
struct Connection {
  const db::Server* object = nullptr;
  std::string id;        // the server's connection id
  std::string database;  // the selected database
  std::string company;   // _COD_EMPRESA
};

Connection current_connection() {
  const db::Rows rows =
      db::SQL_SELECTARR(db::Sql("select cast(connection_id() as char), ifnull(database(), '')"));
  Connection now{db::oServer().get(), "", "", actual().cod_empresa};
  if (!rows.empty()) {
    now.id = trim(rows[0][0].as_text());
    now.database = trim(rows[0][1].as_text());
  }
  return now;
}

// A loopback port nobody listens on: bound for a moment, then released.
int closed_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    ADD_FAILURE() << "no free loopback port";
  close(fd);
  return ntohs(address.sin_port);
}

class Reconnection : public SesionTest {
 protected:
  std::vector<Connection> seen_;
  std::function<void()> look_ = [this] { seen_.push_back(current_connection()); };
};

TEST_F(Reconnection, F3OnTheMenuAndAltF12InASubMenuReplaceTheConnection) {
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") + kProbe +
                             "key F3\n"
                             "expect-message reconexión OK\n" +
                             kProbe +
                             // Sub-menu "Otras Opciones" (Up wraps to the last entries):
                             // F3 belongs to the main menu only, Alt+F12 works there too.
                             "key Up Up Enter\n"
                             "key F3\n" +
                             kProbe +
                             "key Alt+F12\n"
                             "expect-message reconexión OK\n" +
                             kProbe + "key Esc\nkey Esc S\n",
                         look_))
      << output_;
  ASSERT_EQ(seen_.size(), 4u);
  EXPECT_NE(seen_[1].object, seen_[0].object);
  EXPECT_NE(seen_[1].id, seen_[0].id);
  EXPECT_EQ(seen_[2].object, seen_[1].object) << "F3 reconnected outside the main menu";
  EXPECT_NE(seen_[3].object, seen_[2].object);
  EXPECT_NE(seen_[3].id, seen_[2].id);
  for (const Connection& c : seen_) {
    EXPECT_EQ(c.database, "tarvos");
    EXPECT_EQ(c.company, "007");
  }
}

TEST_F(Reconnection, FollowsTheCompanyTheSessionMovedTo) {
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") +
                             "key F6\n"
                             "window Ingreso a Sistema\n"
                             "  set cmb_empresa Quelbrin Chile S.A.\n"
                             "  set txt_clave demo1234\n"
                             "  click btn_ingresar\n"
                             "end-window\n"
                             "expect-message Conexión OK\n"
                             "key F3\n"
                             "expect-message reconexión OK\n" +
                             kProbe + "key Esc S\n",
                         look_))
      << output_;
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].database, "quelbrin");
  EXPECT_EQ(seen_[0].company, "555");
}

// The server went away after the login: the address chosen at login now leads to
// a closed port. Both keys report it and the session keeps its connection.
TEST_F(Reconnection, AnUnreachableServerKeepsTheConnectionTheSessionHas) {
  const std::string unreachable = "127.0.0.1:" + std::to_string(closed_port());
  // What the client library says about that address, shown after "ERROR ==> "
  // (without the system's error number, which varies between attempts).
  std::string refused = conectar(unreachable)->Error();
  refused = refused.substr(0, refused.rfind(" ("));
  ASSERT_FALSE(refused.empty());
  const std::function<void()> cut = [&] {
    actual().servidor = unreachable;
    look_();
  };
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") + kProbe +
                             "key F3\n"
                             "expect-message No se puede conectar con servidor " +
                             unreachable + "\nexpect-message ERROR ==> " + refused + "\n" + kProbe +
                             "key Alt+F12\n"
                             "expect-message No se puede conectar con servidor " +
                             unreachable + "\n" + kProbe + "key Esc S\n",
                         cut))
      << output_;
  ASSERT_EQ(seen_.size(), 3u);
  for (const Connection& c : seen_) {
    EXPECT_EQ(c.object, seen_[0].object);
    EXPECT_EQ(c.id, seen_[0].id);
    EXPECT_EQ(c.database, "tarvos");
  }
}

// On a cluster (`nodos_cluster`) the node chosen at login went away: F3 tells
// it, then tries the server menu's other entries in order and stays on the
// first that answers. The session keeps the chosen address, so the next
// reconnect tries that node first again.
TEST_F(Reconnection, OnAClusterAnUnreachableNodeGivesWayToTheNextEntry) {
  const std::string unreachable = "127.0.0.1:" + std::to_string(closed_port());
  const std::string test_server = configuracion().servidores[0].direccion;
  const std::function<void()> cut = [&] {
    configuracion().nodos_cluster = true;
    actual().servidor = unreachable;
    configuracion().servidores[0].direccion = unreachable;
    configuracion().servidores[1].direccion = test_server;
    look_();
  };
  const std::string f3 = "key F3\nexpect-message No se puede conectar con servidor " + unreachable +
                         "\nexpect-message ERROR ==> \nexpect-message reconexión OK\n";
  ASSERT_TRUE(
      run_probed(login("007", "demo", "demo1234") + kProbe + f3 + kProbe + "key Esc S\n", cut))
      << output_;
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_NE(seen_[1].object, seen_[0].object);
  EXPECT_NE(seen_[1].id, seen_[0].id);
  EXPECT_EQ(seen_[1].database, "tarvos");
  EXPECT_EQ(actual().servidor, unreachable);
}

// The server answers but the session's database is gone: the new connection is
// kept without it, as the reconnection replaces the connection before selecting.
TEST_F(Reconnection, AMissingDatabaseIsReportedOnTheNewConnection) {
  const std::function<void()> drop = [&] {
    actual().bd_empresa = "ya_no_existe";
    look_();
  };
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") + kProbe +
                             "key F3\n"
                             "expect-message ERROR: No se puede conectar con base de datos "
                             "ya_no_existe\n" +
                             kProbe + "key Esc S\n",
                         drop))
      << output_;
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_NE(seen_[1].object, seen_[0].object);
  EXPECT_EQ(seen_[0].database, "tarvos");
  EXPECT_EQ(seen_[1].database, "");
}

// Alt+F11 inside the window, and the window asked for again while it is open,
// open nothing; the chosen screen runs once the window has closed, and Alt+F11
// inside that screen opens the window again.
TEST_F(SesionTest, ApplicationsWindowOpensOnceAndRunsTheChoiceAfterClosing) {
  std::vector<bool> open_seen;
  const std::function<void()> probe = [&] {
    open_seen.push_back(kit::is_window_open("form_MenuWinAplicaciones"));
    if (open_seen.size() == 1) MENUWINAPLICACIONES();
  };
  ASSERT_TRUE(run_probed(login("007", "demo", "demo1234") +
                             "key Alt+F11\n"
                             "window Aplicaciones\n"
                             "  key Alt+F11\n"
                             "  key Ctrl+F9\n"
                             "  expect-control btn_3 Config. Origen\n"
                             "  click btn_3\n"
                             "end-window\n"
                             "answer super123\n"
                             "window Configuración de origen de datos\n"
                             "  key Ctrl+F9\n"
                             "  key Alt+F11\n"
                             "  close\n"
                             "end-window\n"
                             "window Aplicaciones\n"
                             "  expect-control btn_3 Config. Origen\n"
                             "  key Esc\n"
                             "end-window\n"
                             "expect-screen Seleccione opción\n"
                             "key Alt+F11\n"
                             "window Aplicaciones\n"
                             "  expect-control btn_6 Pedidos Clientes\n"
                             "  click btn_6\n"
                             "end-window\n"
                             "expect-message Opción no disponible en sistema Ventas\n"
                             "key Alt+F11\n"
                             "window Aplicaciones\n"
                             "  key Esc\n"
                             "end-window\n"
                             "key Esc S\n",
                         probe))
      << output_;
  EXPECT_EQ(open_seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ventas::sesion
