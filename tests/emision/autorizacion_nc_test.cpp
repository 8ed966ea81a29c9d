// The request and authorisation entries of the line screen: what each writes
// (and only for its own document), the credit-note authorisation's windows and
// mail, and the refusals that write nothing.
#include <gtest/gtest.h>

#include <string>

#include "emision/acciones.h"
#include "emision/autorizacion_nc.h"
#include "entradas_fixture.h"

namespace ventas::emision::testing {
namespace {

using documentos::AccionDocumento;

// Every test gets two documents: nota, a credit note, and otro, an invoice of the same state. The
// helpers seed rows keyed by n_registro, so each test can check that the other document's rows
// stay as they were.
class AutorizacionNotaTest : public EntradasTest {
 protected:
  void SetUp() override {
    EntradasTest::SetUp();
    // The number -4 reappears as n_docum in the authorisation row stored by
    // AutorizarGuardaLaDecisionLaAutorizacionYAvisa.
    nota = documento("C", "1", -4, "1");
    otro = documento("F", "1", -5, "1");
  }
  std::string id(std::int64_t n) { return std::to_string(n); }
  bool ejecutar(AccionDocumento accion, documentos::DocumentoVenta& d) {
    return ejecutar_accion(accion, d);
  }
  void solicitud(std::int64_t n) {
    run("insert into autorizaciones_ventas_solicitadas (n_registro, usuario) values (" + id(n) +
        ", 'ana')");
  }
  void valor_temporal(std::int64_t n) {
    run("insert into ctacte_pag_cli_temp (n_registro, t_valor, n_importe) values (" + id(n) +
        ", '1', 1000)");
  }
  // Estado "0" marks an authorisation no save has used yet, and "1" one already used;
  // EliminarAutorizacionBorraSoloLaNoUsada relies on the difference.
  void autorizacion(std::int64_t n, const std::string& estado) {
    run("insert into autorizaciones_ventas_ingresadas (n_registro, usuario, c_estado) values (" +
        id(n) + ", 'jefe', '" + estado + "')");
  }
  // An invoice of guides: its link rows to the guides.
  void factura_de_guias(int factura, const std::string& rut, std::initializer_list<int> guias) {
    // Writes one link row per guide, from invoice type 'T' with the given number to guide 'G'. The
    // rut lets a test give another client an invoice of the same number.
    for (int guia : guias)
      run("insert into ctacte_apl_cli (rut, sucursal, t_docum, n_docum, t_docum_rel, n_docum_rel, "
          "n_importe) values ('" +
          rut + "', '01', 'T', " + std::to_string(factura) + ", 'G', " + std::to_string(guia) +
          ", 1000)");
  }
  std::string cuenta(const std::string& tabla, std::int64_t n) {
    return scalar("select count(*) from " + tabla + " where n_registro=" + id(n));
  }
  // Renders the stored decision as "l_afecta_stock [n_guias_asociadas]", e.g. "1 [11]" after
  // choosing stock movement and releasing guide 11, and "0 []" when nothing was stored.
  std::string decision(std::int64_t n) {
    return scalar(
        "select concat(l_afecta_stock, ' [', n_guias_asociadas, ']') from ctacte_doc_cli "
        "where n_registro=" +
        id(n));
  }

  std::int64_t nota = 0;
  std::int64_t otro = 0;
};

TEST_F(AutorizacionNotaTest, SolicitarRegistraLaSolicitudUnaSolaVez) {
  documentos::DocumentoVenta d = abrir(nota);
  type("S");
  ASSERT_TRUE(ejecutar(AccionDocumento::SolicitarAutorizacion, d));
  EXPECT_TRUE(d.solicitud);
  // The row records the user, a five-character hora and today's date.
  EXPECT_EQ(scalar("select concat(usuario, ' ', length(hora), ' ', fecha=curdate()) from "
                   "autorizaciones_ventas_solicitadas where n_registro=" +
                   id(nota)),
            "ana 5 1");

  // Another station asked while this screen was open.
  documentos::DocumentoVenta abierta_antes = d;
  // Clearing the flag on a copy mimics a screen opened before the request existed; the stored row
  // still refuses a second request.
  abierta_antes.solicitud = false;
  type("S");
  EXPECT_FALSE(ejecutar(AccionDocumento::SolicitarAutorizacion, abierta_antes));
  EXPECT_TRUE(was_shown("Ya existe solicitud"));
  EXPECT_EQ(cuenta("autorizaciones_ventas_solicitadas", nota), "1");
}

TEST_F(AutorizacionNotaTest, EliminarSolicitudBorraLaSolicitudYSusValores) {
  solicitud(nota);
  valor_temporal(nota);
  valor_temporal(nota);
  solicitud(otro);
  valor_temporal(otro);
  documentos::DocumentoVenta d = abrir(nota);

  // Answering "N" declines the deletion, and both temporary values stay.
  type("N");
  EXPECT_FALSE(ejecutar(AccionDocumento::EliminarSolicitud, d));
  EXPECT_EQ(cuenta("ctacte_pag_cli_temp", nota), "2");

  type("S");
  ASSERT_TRUE(ejecutar(AccionDocumento::EliminarSolicitud, d));
  EXPECT_FALSE(d.solicitud);
  EXPECT_EQ(cuenta("autorizaciones_ventas_solicitadas", nota), "0");
  EXPECT_EQ(cuenta("ctacte_pag_cli_temp", nota), "0");
  EXPECT_EQ(cuenta("autorizaciones_ventas_solicitadas", otro), "1");
  EXPECT_EQ(cuenta("ctacte_pag_cli_temp", otro), "1");
}

// Only an authorisation no save has used goes.
TEST_F(AutorizacionNotaTest, EliminarAutorizacionBorraSoloLaNoUsada) {
  // Only the "0" row of nota may go; its "1" row and otro's "0" row must remain.
  autorizacion(nota, "0");
  autorizacion(nota, "1");
  autorizacion(otro, "0");
  documentos::DocumentoVenta d = abrir(nota);
  type("S");
  ASSERT_TRUE(ejecutar(AccionDocumento::EliminarAutorizacion, d));
  EXPECT_FALSE(d.autorizado);
  EXPECT_EQ(scalar("select group_concat(c_estado) from autorizaciones_ventas_ingresadas where "
                   "n_registro=" +
                   id(nota)),
            "1");
  EXPECT_EQ(cuenta("autorizaciones_ventas_ingresadas", otro), "1");
}

// The authoriser moves stock and releases one of the two guides of the
// invoice; another client's invoice of the same number is not offered.
TEST_F(AutorizacionNotaTest, AutorizarGuardaLaDecisionLaAutorizacionYAvisa) {
  as_user("jefe");
  solicitud(nota);
  factura_de_guias(500, kRut, {11, 12});
  factura_de_guias(500, "98765432-1", {99});
  documentos::DocumentoVenta d = abrir(nota);
  // Read against the summary: stock movement yes, release guides yes, invoice 500, then one answer
  // per offered guide (11 released, 12 not), and "SI" to confirm. Guide 99 belongs to another
  // client and is never offered.
  for (const char* respuesta : {"S", "S", "500", "S", "N", "SI"}) windows_.add_answer(respuesta);

  ASSERT_TRUE(ejecutar(AccionDocumento::AutorizarImpresion, d));

  EXPECT_TRUE(d.autorizado);
  EXPECT_TRUE(was_shown("Liberar guía Nº 12"));
  EXPECT_FALSE(was_shown("Liberar guía Nº 99"));
  EXPECT_TRUE(
      was_shown("Detalle de anulación de nota de crédito;;;Genera movimiento de stock: "
                "SI;;Liberar guías asociadas: SI;;Factura asociada: 500;;Guías a "
                "liberar: 11"));
  EXPECT_EQ(decision(nota), "1 [11]");
  EXPECT_EQ(scalar("select concat_ws(' ', usuario, t_docum, n_docum, rut, sucursal, c_estado, "
                   "length(hora)) from autorizaciones_ventas_ingresadas where n_registro=" +
                   id(nota)),
            "jefe C -4 12345678-5 01 0 5");

  const auto mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json({"jefe@example.com"}));
  EXPECT_EQ(mails[0]["subject"], "AUTORIZACION NOTA DE CREDITO");
  EXPECT_EQ(sin_cr(mails[0]["plain"].get<std::string>()),
            "Autorizado por: jefe\n\nCliente: COMERCIAL ÑANDÚ LIMITADA\n"
            "Genera movimientos de stock: SI\nLiberar guías asociadas: SI\n"
            "Factura asociada: 500\nGuías a liberar: 11 \n");
}

TEST_F(AutorizacionNotaTest, SinGuiasLaFacturaSeAvisaYLaAutorizacionSigue) {
  as_user("jefe");
  solicitud(nota);
  documentos::DocumentoVenta d = abrir(nota);
  // Invoice 777 has no link rows, so the notice appears, no guide is stored and the authorisation
  // still completes with its mail.
  for (const char* respuesta : {"N", "S", "777", "SI"}) windows_.add_answer(respuesta);

  ASSERT_TRUE(ejecutar(AccionDocumento::AutorizarImpresion, d));

  EXPECT_TRUE(was_shown("factura sin guías asociadas"));
  EXPECT_EQ(decision(nota), "0 []");
  const auto mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0]["plain"].get<std::string>().find("Factura asociada: 777"), std::string::npos);
}

TEST_F(AutorizacionNotaTest, LasNegativasNoEscribenNada) {
  solicitud(nota);
  documentos::DocumentoVenta d = abrir(nota);
  // A user without the permission is refused before any question.
  EXPECT_FALSE(ejecutar(AccionDocumento::AutorizarImpresion, d));
  EXPECT_TRUE(was_shown("No autorizado para esta operación"));

  // The summary answered "NO".
  as_user("jefe");
  for (const char* respuesta : {"S", "N", "NO"}) windows_.add_answer(respuesta);
  EXPECT_FALSE(ejecutar(AccionDocumento::AutorizarImpresion, d));

  // Authorised at another station meanwhile: the decision is not stored either.
  autorizacion(nota, "0");
  for (const char* respuesta : {"S", "N", "SI"}) windows_.add_answer(respuesta);
  EXPECT_FALSE(ejecutar(AccionDocumento::AutorizarImpresion, d));
  EXPECT_TRUE(was_shown("Nota de crédito ya autorizada"));

  EXPECT_FALSE(d.autorizado);
  EXPECT_EQ(decision(nota), "0 []");
  EXPECT_EQ(cuenta("autorizaciones_ventas_ingresadas", nota), "1");
  EXPECT_TRUE(smtp.recibidos().empty());
}

}  // namespace
}  // namespace ventas::emision::testing
