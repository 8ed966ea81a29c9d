// The payment screen of a sale on the headless console: a credit note goes
// ahead untouched, a sale without credit authorised on the spot by the right
// password, and an on-line request approved, or left with Esc, while the
// screen polls on the virtual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "autorizaciones/autorizar.h"
#include "autorizaciones_fixture.h"

namespace ventas::autorizaciones::testing {
namespace {

using kit::Key;

class PantallaTest : public AutorizacionesBase<comun::testing::ScreenTest> {
 protected:
  void SetUp() override {
    AutorizacionesBase::SetUp();
    usuario("jefe", "JEFE DE VENTAS", "secreta", true, true, -1);
    usuario("medio", "JEFE MEDIO", "clave", true, true, 100);
    documento("F", 1, 900000, "2099-12-31");
  }
  // A sale of 200,000 on the console's day with nothing paid: only code 4 fails.
  DocumentoVenta sin_credito() {
    DocumentoVenta d = factura(200000);
    d.cabecera.f_emision = *Date::from_ymd(2024, 5, 20);
    return d;
  }
  // From the values list to the warning's menu, on `opcion` (from 1).
  void al_menu(int opcion) {
    key(Key::F8);
    for (int i = 1; i < opcion; ++i) key(Key::Down);
    key(Key::Enter);
  }
  bool forzar = false;
};

TEST_F(PantallaTest, UnaNotaDeCreditoPasaSinPantalla) {
  DocumentoVenta d = factura(50000, "C", "1");
  d.cabecera.c_cond_venta = "XXX";
  EXPECT_TRUE(PAGOFACTURA(d, forzar));
  EXPECT_FALSE(forzar);
}

TEST_F(PantallaTest, ElPagoEnEfectivoApruebaYQuedaEnElDocumento) {
  DocumentoVenta d = sin_credito();
  key(Key::Ins);
  key(Key::Enter);  // Efectivo
  key(Key::Enter);  // the amount proposed: what is left to pay
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("Efectivo        200.000,00"), std::string::npos);
    EXPECT_NE(pantalla.find("S A L D O             0,00"), std::string::npos);
  });
  key(Key::F8);
  EXPECT_TRUE(PAGOFACTURA(d, forzar));
  ASSERT_EQ(d.cabecera.valores.size(), 1u);
  EXPECT_EQ(d.cabecera.valores[0].importe, Decimal(200000));
  EXPECT_EQ(d.cabecera.valores[0].tipo_valor, "1");
}

TEST_F(PantallaTest, AutorizacionLocalConClave) {
  DocumentoVenta d = sin_credito();
  d.cabecera.n_registro = 55;
  al_menu(2);
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("< ADVERTENCIA >"), std::string::npos);
    EXPECT_NE(pantalla.find("- Cliente no tiene crédito disponible"), std::string::npos);
    EXPECT_NE(pantalla.find("* JEFE DE VENTAS"), std::string::npos);
    EXPECT_NE(pantalla.find("  JEFE MEDIO"), std::string::npos);
  });
  key(Key::Enter);  // jefe
  type("x' or '1'='1\n");
  let_message_pass();  // "Clave incorrecta"
  key(Key::Down);
  key(Key::Enter);
  key(Key::Enter);
  type("secreta\n");
  type("S");
  EXPECT_TRUE(PAGOFACTURA(d, forzar));
  EXPECT_TRUE(was_shown("Clave incorrecta"));
  EXPECT_FALSE(forzar);
  EXPECT_FALSE(d.autorizado);
  EXPECT_EQ(scalar("select concat_ws('|', n_registro, usuario, c_estado) from "
                   "autorizaciones_ventas_ingresadas"),
            "55|jefe|0");
  EXPECT_NE(scalar("select detalle from autorizaciones_ventas_ingresadas")
                .find("- Cliente no tiene crédito disponible"),
            std::string::npos);
}

TEST_F(PantallaTest, QuienNoCubreElCreditoVeLaAutorizacionFallida) {
  DocumentoVenta d = sin_credito();
  al_menu(2);
  key(Key::Down);
  key(Key::Enter);  // medio: up to 100
  type("clave\n");
  when_waiting([](const std::string& pantalla) {
    EXPECT_NE(pantalla.find("< ADVERTENCIA: Autorización fallida >"), std::string::npos);
    EXPECT_NE(pantalla.find("- Extensión de crédito insuficiente"), std::string::npos);
  });
  key(Key::Enter);  // closes the box
  key(Key::Esc);    // leaves the menu
  EXPECT_FALSE(PAGOFACTURA(d, forzar));
  EXPECT_EQ(scalar("select count(*) from autorizaciones_ventas_ingresadas"), "0");
}

TEST_F(PantallaTest, SolicitudEnLineaAprobadaMientrasEspera) {
  DocumentoVenta d = sin_credito();
  al_menu(5);
  type("S");
  // First turn: nothing decided yet; then another station approves it.
  backend_.add_wait(std::chrono::seconds(3));
  backend_.add_check([this] {
    run("update autorizaciones_ventas_solicitadas set c_estado='2', usuario_aprueba='jefe'");
  });
  backend_.add_wait(std::chrono::seconds(3));
  backend_.add_wait(std::chrono::seconds(3));  // "Solicitud aprobado por jefe"
  EXPECT_TRUE(PAGOFACTURA(d, forzar));
  EXPECT_TRUE(was_shown("Solicitud aprobado por jefe"));
  EXPECT_FALSE(forzar);
}

TEST_F(PantallaTest, UnaAprobacionSinFacultadNoCuentaYEscBorraLaSolicitud) {
  DocumentoVenta d = sin_credito();
  al_menu(5);
  type("S");
  backend_.add_check([this] {
    run("update autorizaciones_ventas_solicitadas set c_estado='2', usuario_aprueba='medio'");
  });
  backend_.add_wait(std::chrono::seconds(3));
  let_message_pass();  // the approval does not count
  key(Key::Esc);       // stop waiting
  key(Key::Esc);       // leave the menu
  EXPECT_FALSE(PAGOFACTURA(d, forzar));
  EXPECT_TRUE(was_shown("Aprobación de medio no válida: no puede autorizar esta venta"));
  EXPECT_EQ(scalar("select count(*) from autorizaciones_ventas_solicitadas"), "0");
}

TEST_F(PantallaTest, LaSolicitudRemotaSeRehusaSiFallaUnaCondicionDeVenta) {
  condicion("001", 30, 1, false, true, false);
  DocumentoVenta d = sin_credito();
  al_menu(4);
  let_message_pass();
  key(Key::Esc);
  EXPECT_FALSE(PAGOFACTURA(d, forzar));
  EXPECT_TRUE(was_shown("Se deben cumplir las condiciones de ventas"));
}

}  // namespace
}  // namespace ventas::autorizaciones::testing
