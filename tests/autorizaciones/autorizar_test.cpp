// Who may authorise what, the authorisation record, and the requests between
// stations: the remote one with its pending document in one transaction, the
// on-line one and its decision.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "admin/usuario.h"
#include "autorizaciones/autorizar.h"
#include "autorizaciones_fixture.h"

namespace ventas::autorizaciones::testing {
namespace {

// The limits are, in order, credit, level and term, plus whether margin failures are covered; -1
// works as no limit in the cases below.
Autorizador con_limites(int credito, int nivel, int plazo, bool margen) {
  return {"jefe", "JEFE", Decimal(credito), Decimal(nivel), Decimal(plazo), margen};
}

// Each case gives the codes left uncovered. 300000 exactly covers the credit and 299999 leaves 4;
// level 4 below 5 leaves 2, term 19 below 20 leaves 3, and no margin right leaves 8. Codes 1, 5, 6
// and 7 remain even under unlimited limits.
TEST(FallasSinCubrir, CadaCodigoPorSuLimite) {
  struct Caso {
    Autorizador quien;
    Exigencias ex;
    const char* quedan;
  };
  const Exigencias todas{"2348", 5, Decimal(300000), 20};
  for (const Caso& c : std::vector<Caso>{
           {con_limites(-1, -1, -1, true), todas, ""},
           {con_limites(300000, 5, 20, true), todas, ""},
           {con_limites(299999, 5, 20, true), todas, "4"},
           {con_limites(-1, 4, 19, false), todas, "238"},
           {con_limites(-1, -1, -1, true), {"1234", 5, Decimal(1), 1}, "1"},
           {con_limites(-1, -1, -1, true), {"567", 0, Decimal(0), 0}, "567"},
       }) {
    // On failure the message shows the authoriser's credit limit to identify the case.
    EXPECT_EQ(fallas_sin_cubrir(c.quien, c.ex), c.quedan) << c.quien.max_credito.str();
  }
}

// The entry is prefixed "* " only when the authoriser covers every failing code, and two spaces
// otherwise; code 1 in the last case is covered by nobody, so even unlimited limits get no mark.
TEST(EntradaAutorizador, MarcaQuienCubreTodo) {
  const Exigencias solo_credito{"4", 1, Decimal(5000000), 0};
  EXPECT_EQ(entrada_autorizador(con_limites(-1, 0, 0, false), solo_credito), "* JEFE");
  EXPECT_EQ(entrada_autorizador(con_limites(100, 0, 0, false), solo_credito), "  JEFE");
  EXPECT_EQ(entrada_autorizador(con_limites(-1, -1, -1, true), {"14", 1, Decimal(1), 0}), "  JEFE");
}

// A failure set with 1 refuses a remote request, while 3 and 4 alone do not; an existing request,
// or a document state of "4", each gives its own refusal. On-line, 7 is refused while 2, 3, 4 and
// 8 pass.
TEST(Rechazos, SolicitudRemotaYEnLinea) {
  EXPECT_EQ(rechazo_remota({"13", Decimal(0), false}, false, ""), kCumplirCondiciones);
  EXPECT_EQ(rechazo_remota({"34", Decimal(0), false}, false, ""), std::nullopt);
  EXPECT_EQ(rechazo_remota({"34", Decimal(0), false}, true, "1"), kYaExisteSolicitud);
  EXPECT_EQ(rechazo_remota({"34", Decimal(0), false}, false, "4"), kDocumentoReservado);
  EXPECT_EQ(rechazo_en_linea({"7", Decimal(0), false}), kCumplirCondiciones);
  EXPECT_EQ(rechazo_en_linea({"2348", Decimal(0), false}), std::nullopt);
}

class AutorizarTest : public AutorizacionesTest {
 protected:
  // Four users: an active authoriser without limits, a non-authoriser, an inactive authoriser and
  // an active authoriser whose credit reaches only 100.
  void SetUp() override {
    AutorizacionesTest::SetUp();
    usuario("jefe", "JEFE DE VENTAS", "secreta", true, true, -1);
    usuario("vendedor", "VENDEDOR", "clave", true, false, 0);
    usuario("exjefe", "EX JEFE", "clave", false, true, -1);
    usuario("medio", "JEFE MEDIO", "clave", true, true, 100);
  }
  // The request is made by vendedor, carries a report text and the client name as its subject, and
  // needs 1,100,000 of credit.
  DatosSolicitud datos(const std::string& fallas = "4") {
    return {"vendedor", "\r\n[ANOMALIAS]\r\n  - Cliente no tiene crédito disponible\r\n",
            "COMERCIAL ÑANDÚ LIMITADA", Exigencias{fallas, 1, Decimal(1100000), 0}};
  }
};

TEST_F(AutorizarTest, SoloLosAutorizadoresActivos) {
  db::Result<std::vector<Autorizador>> lista = autorizadores();
  ASSERT_TRUE(lista.ok()) << lista.error().text;
  // Only jefe and medio are listed: vendedor may not authorise and exjefe is inactive.
  ASSERT_EQ(lista->size(), 2u);
  EXPECT_EQ((*lista)[0].usuario, "jefe");
  EXPECT_EQ((*lista)[0].max_credito, Decimal(-1));
  EXPECT_EQ((*lista)[1].usuario, "medio");
  const Exigencias ex{"4", 1, Decimal(200000), 0};
  // Against 200,000 of credit, the unlimited jefe gets the mark and medio, limited to 100, does
  // not.
  EXPECT_EQ(entrada_autorizador((*lista)[0], ex), "* JEFE DE VENTAS");
  EXPECT_EQ(entrada_autorizador((*lista)[1], ex), "  JEFE MEDIO");
}

TEST_F(AutorizarTest, LaClaveSeComparaComoValor) {
  admin::Usuario u;
  EXPECT_TRUE(u.VerifPassword("jefe", "secreta"));
  // A quoted text that would change a built query is refused like any other wrong password, and
  // each refusal leaves one "Clave incorrecta" message.
  EXPECT_FALSE(u.VerifPassword("jefe", "x' or '1'='1"));
  EXPECT_FALSE(u.VerifPassword("jefe", "otra"));
  EXPECT_EQ(take_messages(), (std::vector<std::string>{"Clave incorrecta", "Clave incorrecta"}));
}

TEST_F(AutorizarTest, LaAutorizacionQuedaRegistradaConSuInforme) {
  DocumentoVenta d = factura(10000);
  d.cabecera.n_registro = 77;
  d.cabecera.n_docum = 5001;
  // The call returns the new authorisation number used to read the row back.
  db::Result<std::int64_t> n = registrar_autorizacion(d, "jefe", "Crédito ÑANDÚ\r\n");
  ASSERT_TRUE(n.ok()) << n.error().text;
  // The row keeps the sale's register, number and client, is saved with state 0 and today's date,
  // and its hour text is five characters long.
  EXPECT_EQ(scalar("select concat_ws('|', n_registro, usuario, t_docum, n_docum, rut, sucursal, "
                   "c_estado, length(hora), fecha=curdate()) from "
                   "autorizaciones_ventas_ingresadas where n_autorizacion=" +
                   std::to_string(*n)),
            "77|jefe|F|5001|12345678-5|01|0|5|1");
  EXPECT_EQ(scalar("select hex(detalle) from autorizaciones_ventas_ingresadas"),
            "4372E96469746F20D1414E44DA0D0A");  // stored in the database's code page
}

TEST_F(AutorizarTest, LaSolicitudRemotaGuardaElDocumentoPendienteEnUnaTransaccion) {
  // With the counter at 41, the pending document takes the next number, 42, stored negated as -42.
  run("update paramet set n_pedido=41");
  DocumentoVenta d = factura(10000);
  documentos::LineaDocumento linea;
  linea.codi_prod = "100000001";
  linea.codi_form = "001";
  linea.cantidad = Decimal(2);
  linea.precio = Decimal(5000);
  // The empty second line is not written: only one item row is read back below.
  d.lineas = {linea, documentos::LineaDocumento{}};
  const std::vector<ValorTomado> valores{valor("2", 4000), valor("1", 0), valor("1", 1000)};
  db::Result<std::int64_t> n = solicitar_remota(d, valores, datos());
  ASSERT_TRUE(n.ok()) << n.error().text;
  EXPECT_EQ(d.cabecera.n_docum, -42);
  EXPECT_TRUE(d.solicitud);
  const std::string registro = std::to_string(d.cabecera.n_registro);
  // The pending document is stored with state 1, no balance flag and the requesting user.
  EXPECT_EQ(scalar("select concat_ws('|', t_docum, n_docum, n_importe, c_estado, l_consaldo, "
                   "c_usuario) from ctacte_doc_cli where n_registro=" +
                   registro),
            "F|-42|10000|1|0|vendedor");
  EXPECT_EQ(scalar("select group_concat(concat(codi_prod, ':', cantidad)) from ctacte_itm_cli "
                   "where n_interno=" +
                   registro),
            "100000001:2.00");
  db::Result<std::vector<ValorTomado>> guardados = valores_pendientes(d.cabecera.n_registro);
  ASSERT_TRUE(guardados.ok());
  ASSERT_EQ(guardados->size(), 2u);  // the zero value is left out
  EXPECT_EQ((*guardados)[0].tipo_valor, "2");
  EXPECT_EQ((*guardados)[0].importe, Decimal(4000));
  EXPECT_EQ((*guardados)[0].fecha, kEmision);
  // The request keeps the document's register, the requester, state 1, the failing codes and the
  // credit needed.
  EXPECT_EQ(scalar("select concat_ws('|', n_registro, usuario, c_estado, fallas, falla_credito) "
                   "from autorizaciones_ventas_solicitadas where n_solicitud=" +
                   std::to_string(*n)),
            registro + "|vendedor|1|4|1100000");
}

TEST_F(AutorizarTest, UnaSolicitudRemotaFallidaNoDejaNada) {
  run("update paramet set n_pedido=41");
  // Dropping the temporary payments table makes the request fail partway. Nothing may remain
  // afterwards: no document, no request, the counter still at 41, and the in-memory sale neither
  // numbered nor marked as a request.
  run("drop table ctacte_pag_cli_temp");
  DocumentoVenta d = factura(10000);
  db::Result<std::int64_t> n = solicitar_remota(d, {valor("1", 1000)}, datos());
  EXPECT_FALSE(n.ok());
  EXPECT_EQ(d.cabecera.n_registro, 0);
  EXPECT_FALSE(d.solicitud);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  EXPECT_EQ(scalar("select n_pedido from paramet"), "41");
  EXPECT_EQ(scalar("select count(*) from autorizaciones_ventas_solicitadas"), "0");
}

TEST_F(AutorizarTest, LaSolicitudEnLineaSeApruebaSoloPorQuienCubreLasFallas) {
  // The second argument is the margin detail sent with the request.
  db::Result<std::int64_t> n = solicitar_en_linea(datos(), "RANGO DE MARGENES (10%  -  60%)\r\n");
  ASSERT_TRUE(n.ok()) << n.error().text;
  db::Result<std::vector<SolicitudPendiente>> pendientes = solicitudes_pendientes();
  ASSERT_TRUE(pendientes.ok()) << pendientes.error().text;
  ASSERT_EQ(pendientes->size(), 1u);
  const SolicitudPendiente& s = pendientes->front();
  EXPECT_EQ(s.n_solicitud, *n);
  EXPECT_EQ(s.asunto, "COMERCIAL ÑANDÚ LIMITADA");
  EXPECT_EQ(s.exigencias.fallas, "4");
  EXPECT_EQ(s.exigencias.credito, Decimal(1100000));

  db::Result<std::optional<Autorizador>> medio = autorizador("medio");
  ASSERT_TRUE(medio.ok() && medio->has_value());
  // medio covers only 100 of the 1,100,000 needed, so the decision fails with the reason and the
  // request stays pending in state 1.
  db::Result<bool> rehusada = decidir_solicitud(s, true, **medio);
  ASSERT_FALSE(rehusada.ok());
  EXPECT_EQ(rehusada.error().text, "No puede autorizar: Extensión de crédito insuficiente.");
  EXPECT_EQ(estado_solicitud(*n)->estado, "1");

  db::Result<std::optional<Autorizador>> jefe = autorizador("jefe");
  ASSERT_TRUE(jefe.ok() && jefe->has_value());
  // jefe covers every code: the request moves to state 2 with its approver and a decision date,
  // and aprobacion_invalida finds nothing wrong.
  ASSERT_TRUE(decidir_solicitud(s, true, **jefe).ok());
  db::Result<EstadoSolicitud> estado = estado_solicitud(*n);
  ASSERT_TRUE(estado.ok());
  EXPECT_EQ(estado->estado, "2");
  EXPECT_EQ(estado->usuario_aprueba, "jefe");
  EXPECT_EQ(aprobacion_invalida(*estado, s.exigencias)->has_value(), false);
  EXPECT_EQ(scalar("select f_decision is not null from autorizaciones_ventas_solicitadas"), "1");

  // Once decided, the request can no longer be approved or rejected.
  db::Result<bool> otra_vez = decidir_solicitud(s, false, **jefe);
  ASSERT_FALSE(otra_vez.ok());
  EXPECT_EQ(otra_vez.error().text, "Solicitud ya no está pendiente");
}

TEST_F(AutorizarTest, UnaAprobacionDeQuienNoPuedeNoCuenta) {
  db::Result<std::int64_t> n = solicitar_en_linea(datos(), "");
  ASSERT_TRUE(n.ok());
  // Written by hand, as another program might: the approver may not authorise.
  run("update autorizaciones_ventas_solicitadas set c_estado='2', usuario_aprueba='vendedor'");
  db::Result<EstadoSolicitud> estado = estado_solicitud(*n);
  ASSERT_TRUE(estado.ok());
  db::Result<std::optional<std::string>> invalida =
      aprobacion_invalida(*estado, datos().exigencias);
  ASSERT_TRUE(invalida.ok());
  EXPECT_EQ(invalida->value_or(""),
            "Aprobación de vendedor no válida: no puede autorizar esta venta");
  // Reopening returns the request to state 1, and deleting it makes estado_solicitud report that
  // it no longer exists.
  EXPECT_TRUE(*reabrir_solicitud(*n));
  EXPECT_EQ(estado_solicitud(*n)->estado, "1");
  EXPECT_TRUE(*borrar_solicitud(*n));
  EXPECT_FALSE(estado_solicitud(*n)->existe);
}

TEST_F(AutorizarTest, AprobarUnaSolicitudRemotaAutorizaSuDocumento) {
  DocumentoVenta d = factura(10000);
  // A remote request with no values still stores its pending document.
  db::Result<std::int64_t> n = solicitar_remota(d, {}, datos());
  ASSERT_TRUE(n.ok());
  db::Result<std::vector<SolicitudPendiente>> pendientes = solicitudes_pendientes();
  ASSERT_TRUE(pendientes.ok() && pendientes->size() == 1u);
  EXPECT_EQ(pendientes->front().t_docum, "F");
  EXPECT_EQ(pendientes->front().importe, Decimal(10000));
  ASSERT_TRUE(decidir_solicitud(pendientes->front(), true, **autorizador("jefe")).ok());
  // Approving a remote request writes an authorisation row with the register and number the
  // request gave the document, in state 0.
  EXPECT_EQ(scalar("select concat_ws('|', n_registro, usuario, t_docum, n_docum, c_estado) from "
                   "autorizaciones_ventas_ingresadas"),
            std::to_string(d.cabecera.n_registro) + "|jefe|F|" +
                std::to_string(d.cabecera.n_docum) + "|0");
}

}  // namespace
}  // namespace ventas::autorizaciones::testing
