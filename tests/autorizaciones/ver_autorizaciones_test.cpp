// The authorisations' search and the pending requests screen.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "autorizaciones/autorizar.h"
#include "autorizaciones/ver_autorizaciones.h"
#include "autorizaciones_fixture.h"

namespace ventas::autorizaciones::testing {
namespace {

using kit::Key;

// Fixture for the search and line tests: it writes authorisation rows straight into the table and
// reduces a search to the document numbers it returns.
class BuscarTest : public AutorizacionesTest {
 protected:
  // Every value is spliced into the insert as an SQL literal, so fecha must already be in the
  // yyyy-mm-dd form the table takes. The default state "0" is the one NOMBREESTADOAUTORIZACION
  // names "NO UTILIZADO".
  void autorizacion(int docum, const std::string& fecha, const std::string& rut,
                    const std::string& estado = "0") {
    run("insert into autorizaciones_ventas_ingresadas (fecha, hora, usuario, t_docum, n_docum, "
        "rut, sucursal, detalle, c_estado) values ('" +
        fecha + "', '10:15', 'jefe', 'F', " + std::to_string(docum) + ", '" + rut + "', '01', " +
        "'detalle', '" + estado + "')");
  }
  // A failed search is recorded with its error text, and an empty list is returned so the caller's
  // comparison fails too. The numbers keep the search's order, so expected vectors also check
  // ordering.
  std::vector<std::int64_t> documentos(const BusquedaAutorizaciones& b) {
    db::Result<std::vector<Autorizacion>> lista = buscar_autorizaciones(b);
    EXPECT_TRUE(lista.ok()) << (lista.ok() ? "" : lista.error().text);
    std::vector<std::int64_t> numeros;
    if (lista)
      for (const Autorizacion& a : *lista) numeros.push_back(a.n_docum);
    return numeros;
  }
  // With these bounds, rows dated 2024-05-02 and 2024-05-10 are inside the range and the row dated
  // 2024-04-30 is outside it.
  const Date kMayo1 = *Date::from_ymd(2024, 5, 1), kMayo31 = *Date::from_ymd(2024, 5, 31);
};

// The search fields here are number, from date, to date and words. Each word must match the client
// name of kRut: "ÑANDÚ LIMITADA" finds document 1, "ÑANDÚ SOCIEDAD" finds none, and document 3
// drops out once any words are given.
TEST_F(BuscarTest, PorFechasPalabrasONumero) {
  autorizacion(1, "2024-05-02", kRut);
  autorizacion(2, "2024-04-30", kRut);
  autorizacion(3, "2024-05-10", "99999999-9");
  EXPECT_EQ(documentos({0, kMayo1, kMayo31, ""}), (std::vector<std::int64_t>{1, 3}));
  EXPECT_EQ(documentos({0, kMayo1, kMayo31, "ÑANDÚ LIMITADA"}), (std::vector<std::int64_t>{1}));
  EXPECT_EQ(documentos({0, kMayo1, kMayo31, "ÑANDÚ SOCIEDAD"}), (std::vector<std::int64_t>{}));
  // A number ignores the dates and the words.
  EXPECT_EQ(documentos({2, kMayo1, kMayo31, "OTRO"}), (std::vector<std::int64_t>{2}));
  // Document 3's rut has no client record, yet the search by number still returns it, with an
  // empty name.
  db::Result<std::vector<Autorizacion>> lista = buscar_autorizaciones({3, {}, {}, ""});
  ASSERT_TRUE(lista.ok() && lista->size() == 1u);
  EXPECT_EQ(lista->front().nombre_cli, "");  // not in the client file, still listed
}

// State names are padded to twelve columns, and an unknown code gives "Desconocido ".
TEST_F(BuscarTest, LineaYEstados) {
  EXPECT_EQ(NOMBREESTADOAUTORIZACION("0"), "NO UTILIZADO");
  EXPECT_EQ(NOMBREESTADOAUTORIZACION("1"), "UTILIZADO   ");
  EXPECT_EQ(NOMBREESTADOAUTORIZACION("9"), "Desconocido ");
  autorizacion(5001, "2024-05-02", kRut, "1");
  db::Result<std::vector<Autorizacion>> lista = buscar_autorizaciones({5001, {}, {}, ""});
  ASSERT_TRUE(lista.ok() && lista->size() == 1u);
  const std::string linea = linea_autorizacion(lista->front());
  // The authorisation number is right-aligned in five columns; it is 1 because this is the only
  // row inserted.
  EXPECT_EQ(linea.substr(0, 5), "    1");
  EXPECT_NE(linea.find("│02/05/2024│10:15│jefe        │"), std::string::npos);
  EXPECT_NE(linea.find("│    5001│COMERCIAL ÑANDÚ LIMITADA     │UTILIZADO   "), std::string::npos);
  EXPECT_EQ(*detalle_autorizacion(lista->front().n_autorizacion), "detalle");
}

// Screen fixture with two users; of the two, only jefe gets past the access check in the tests
// below.
class PendientesTest : public AutorizacionesBase<comun::testing::ScreenTest> {
 protected:
  void SetUp() override {
    AutorizacionesBase::SetUp();
    usuario("jefe", "JEFE DE VENTAS", "secreta", true, true, -1);
    usuario("vendedor", "VENDEDOR", "clave", true, false, 0);
  }
  // Files an online request from vendedor and returns its number, or 0 after recording a failure.
  std::int64_t solicitud() {
    db::Result<std::int64_t> n = solicitar_en_linea(
        {"vendedor", "informe", "COMERCIAL ÑANDÚ LIMITADA", {"4", 1, Decimal(1100000), 0}}, "");
    EXPECT_TRUE(n.ok());
    return n ? *n : 0;
  }
};

// The waits, keys and typed text are queued before the screen runs. F5 followed by "S" approves
// the request and Esc leaves, after which the request is in state "2" with jefe as its approver.
TEST_F(PendientesTest, ElAutorizadorApruebaLaSolicitud) {
  const std::int64_t n = solicitud();
  as_user("jefe");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("COMERCIAL ÑANDÚ LIMITADA  ON-LINE        4"), std::string::npos);
  });
  key(Key::F5);
  type("S");
  key(Key::Esc);
  SOLICITUDES_PENDIENTES();
  db::Result<EstadoSolicitud> estado = estado_solicitud(n);
  ASSERT_TRUE(estado.ok());
  EXPECT_EQ(estado->estado, "2");
  EXPECT_EQ(estado->usuario_aprueba, "jefe");
}

TEST_F(PendientesTest, QuienNoAutorizaNoEntra) {
  solicitud();
  as_user("vendedor");
  // Supplies the three-second wait the message box makes, so the screen can finish without any
  // keys.
  backend_.add_wait(std::chrono::seconds(3));  // the message box
  SOLICITUDES_PENDIENTES();
  EXPECT_TRUE(was_shown(" - Acceso no permitido - "));
}

// The browser's detail (Enter) is for those who may authorise sales.
class NavegadorTest : public AutorizacionesBase<comun::testing::ScreenTest> {
 protected:
  // Authorisation for document 812 is already in state "1", so the browser has one row to show.
  void SetUp() override {
    AutorizacionesBase::SetUp();
    usuario("jefe", "JEFE DE VENTAS", "secreta", true, true, -1);
    usuario("vendedor", "VENDEDOR", "clave", true, false, 0);
    run("insert into autorizaciones_ventas_ingresadas (fecha, hora, usuario, t_docum, n_docum, "
        "rut, sucursal, detalle, c_estado) values ('2024-05-06', '11:40', 'jefe', 'F', 812, '" +
        std::string(kRut) + "', '01', 'Limite de credito excedido en 5.000', '1')");
  }
  // Returns a check for the next wait that asserts the text is present or absent, and prints the
  // whole screen on failure.
  static auto en_pantalla(const std::string& texto, bool esperado) {
    return [texto, esperado](const std::string& pantalla) {
      EXPECT_EQ(pantalla.find(texto) != std::string::npos, esperado) << texto << "\n" << pantalla;
    };
  }
  static constexpr char kDetalle[] = "Limite de credito excedido en 5.000";
};

// The first Esc closes the detail window and the second leaves the browser.
TEST_F(NavegadorTest, QuienAutorizaVeElDetalle) {
  as_user("jefe");
  when_waiting(en_pantalla("│     812│COMERCIAL ÑANDÚ LIMITADA", true));
  key(Key::Enter);
  when_waiting(en_pantalla(kDetalle, true));
  key(Key::Esc);  // the detail
  key(Key::Esc);
  EXPECT_TRUE(VER_AUTORIZACIONES());
  EXPECT_FALSE(was_shown(" - Acceso no permitido - "));
}

// After Enter, only the four-second message box follows, and the detail text never reaches the
// screen.
TEST_F(NavegadorTest, SinElDerechoEnterSoloDiceAccesoNoPermitido) {
  as_user("vendedor");
  when_waiting(en_pantalla("│     812│COMERCIAL ÑANDÚ LIMITADA", true));
  key(Key::Enter);
  backend_.add_wait(std::chrono::seconds(4));  // the message box
  when_waiting(en_pantalla(kDetalle, false));
  key(Key::Esc);
  EXPECT_TRUE(VER_AUTORIZACIONES());
  EXPECT_TRUE(was_shown(" - Acceso no permitido - "));
}

}  // namespace
}  // namespace ventas::autorizaciones::testing
