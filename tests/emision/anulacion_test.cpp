// "Anular Documento" on confirmed and reserved documents: the ledger's
// annulment, the exact reversal of the stock its confirmation moved, the
// notices, and the refusals that leave everything as it was.
#include <gtest/gtest.h>

#include <string>

#include "emision/acciones.h"
#include "emision/anulacion.h"
#include "entradas_fixture.h"

namespace ventas::emision::testing {
namespace {

using documentos::AccionDocumento;

class AnulacionTest : public EntradasTest {
 protected:
  bool anular(std::int64_t id, const std::string& clave = kClaveMovimientos,
              const std::string& respuesta = "S") {
    documentos::DocumentoVenta documento = abrir(id);
    type(clave + "\n");
    if (!respuesta.empty()) type(respuesta);
    return ejecutar_accion(AccionDocumento::AnularDocumento, documento);
  }
  // The reversal rows: warehouse, related warehouse, signed quantity, user.
  std::string reversiones() {
    return scalar(
        "select ifnull(group_concat(concat_ws(' ', tipo_doc, nume_doc, codi_prod, numero_bod, "
        "bodega_rel, cast(cantidad as double), usuario) order by id separator ' | '), '') from "
        "mov_stock "
        "where l_anular");
  }
};

// An invoice (code "1") of two lines in two warehouses; an exempt invoice of
// the same number (also code "1") and another client's invoice must not move.
TEST_F(AnulacionTest, UnaFacturaDevuelveExactamenteElStockQueSacoSuConfirmacion) {
  const std::int64_t id = documento("F", "1", 100, "2");
  linea(id, "PROD-A", 1, 3);
  linea(id, "PROD-B", 2, 5);
  movimiento("1", 100, "PROD-A", 1, -3);
  movimiento("1", 100, "PROD-B", 2, -5);
  const std::int64_t exenta = documento("H", "1", 100, "2", "2024-05-11");
  linea(exenta, "PROD-A", 1, 2);
  movimiento("1", 100, "PROD-A", 1, -2, 0, "2024-05-11");
  run("insert into mov_stock (tipo_doc, nume_doc, fecha_doc, rut_doc, sucursal, tipo_prd, "
      "codi_prod, codi_form, cantidad, numero_bod) values ('1', 100, '2024-05-10', "
      "'98765432-1', '01', 'P', 'PROD-A', '001', -1, 1)");
  stock(1, "PROD-A", 5);
  stock(2, "PROD-B", 15);

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(estado_de(id), "3");
  EXPECT_EQ(estado_de(exenta), "2");
  EXPECT_EQ(stock_de(1, "PROD-A"), "8");
  EXPECT_EQ(stock_de(2, "PROD-B"), "20");
  EXPECT_EQ(reversiones(), "1 100 PROD-A 1 0 3 ana | 1 100 PROD-B 2 0 5 ana");
  EXPECT_EQ(scalar("select count(*) from mov_stock where not l_anular"), "4");

  const auto mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json({"jefe@example.com"}));
  EXPECT_EQ(mails[0]["subject"], "Anulación de documento de venta");
  EXPECT_EQ(sin_cr(mails[0]["plain"].get<std::string>()),
            "Se ha anulado documento de venta\n\nDocumento: FACTURA\nNúmero: 100\n"
            "Esta anulación si mueve stock\n");
}

// A credit note's confirmation put the goods back into the warehouse; its
// annulment takes them out again, whatever was recorded when it was authorised.
TEST_F(AnulacionTest, UnaNotaDeCreditoSacaLoQueSuConfirmacionEntro) {
  const std::int64_t id = documento("C", "1", 7, "2");
  run("update ctacte_doc_cli set l_afecta_stock=0 where n_registro=" + std::to_string(id));
  linea(id, "PROD-A", 1, 2);
  movimiento("2", 7, "PROD-A", 1, 2);
  stock(1, "PROD-A", 12);

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(stock_de(1, "PROD-A"), "10");
  EXPECT_EQ(reversiones(), "2 7 PROD-A 1 0 -2 ana");
  EXPECT_TRUE(was_shown("Atención: Esta nota de crédito si mueve stock"));
}

TEST_F(AnulacionTest, UnaNotaDeCreditoSinMovimientosNoMueveStock) {
  const std::int64_t id = documento("C", "1", 8, "2");
  linea(id, "PROD-A", 1, 2);
  stock(1, "PROD-A", 12);

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(estado_de(id), "3");
  EXPECT_EQ(stock_de(1, "PROD-A"), "12");
  EXPECT_EQ(reversiones(), "");
  EXPECT_TRUE(was_shown("Atención: Esta nota de crédito no mueve stock"));
  const auto mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_NE(mails[0]["plain"].get<std::string>().find("Esta anulación no mueve stock"),
            std::string::npos);
}

// A consignment guide took the goods out of the line's warehouse and into the
// destination; both come back.
TEST_F(AnulacionTest, UnaGuiaDeConsignacionDevuelveLaBodegaDeOrigenYLaDeDestino) {
  const std::int64_t id = documento("G", "2", 30, "2", kFecha, "5");
  linea(id, "PROD-A", 1, 4);
  movimiento("9", 30, "PROD-A", 1, -4);
  movimiento("9", 30, "PROD-A", 5, 4, 1);
  stock(1, "PROD-A", 6);
  stock(5, "PROD-A", 4);

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(stock_de(1, "PROD-A"), "10");
  EXPECT_EQ(stock_de(5, "PROD-A"), "0");
  EXPECT_EQ(reversiones(), "9 30 PROD-A 1 0 4 ana | 9 30 PROD-A 5 1 -4 ana");
}

// A warehouse without a stock row gets one.
TEST_F(AnulacionTest, LaReversionCreaLaFilaDeStockQueFalta) {
  const std::int64_t id = documento("F", "1", 101, "2");
  linea(id, "PROD-C", 3, 2);
  movimiento("1", 101, "PROD-C", 3, -2);

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(stock_de(3, "PROD-C"), "2");
}

TEST_F(AnulacionTest, UnDocumentoReservadoSoloSeMarcaAnulado) {
  const std::int64_t id = documento("F", "1", 120, "4");

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(estado_de(id), "3");
  EXPECT_EQ(reversiones(), "");
  const auto mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], "Anulación de documento reservado");
  EXPECT_EQ(sin_cr(mails[0]["plain"].get<std::string>()),
            "Se ha anulado documento que se encontraba previamente reservado\n\n"
            "Documento: FACTURA\nNúmero: 120\n");
}

// Without anybody who authorises credit notes no mail goes out.
TEST_F(AnulacionTest, SinDestinatariosNoSeEnviaCorreo) {
  run("update usuarios set acc_autoriza_creditos=0");
  const std::int64_t id = documento("F", "1", 121, "2");

  ASSERT_TRUE(anular(id));

  EXPECT_EQ(estado_de(id), "3");
  EXPECT_TRUE(smtp.recibidos().empty());
}

// Wrong password (no question follows), a "N", or a document another station
// annulled meanwhile: nothing is written.
TEST_F(AnulacionTest, LasNegativasNoEscribenNada) {
  const std::int64_t id = documento("F", "1", 102, "2");
  linea(id, "PROD-A", 1, 3);
  movimiento("1", 102, "PROD-A", 1, -3);
  stock(1, "PROD-A", 5);

  EXPECT_FALSE(anular(id, "equivocada", ""));
  EXPECT_FALSE(anular(id, kClaveMovimientos, "N"));
  documentos::DocumentoVenta abierto = abrir(id);
  run("update ctacte_doc_cli set c_estado='3' where n_registro=" + std::to_string(id));
  type(std::string(kClaveMovimientos) + "\nS");
  EXPECT_FALSE(ejecutar_accion(AccionDocumento::AnularDocumento, abierto));

  EXPECT_TRUE(was_shown("ERROR: No se puede anular"));
  EXPECT_EQ(stock_de(1, "PROD-A"), "5");
  EXPECT_EQ(reversiones(), "");
  EXPECT_TRUE(smtp.recibidos().empty());
}

// The reversal fails after the ledger annulled the document and removed its
// payment's application: the whole annulment is rolled back.
TEST_F(AnulacionTest, UnFalloDeLaReversionDeshaceLaAnulacion) {
  const std::int64_t id = documento("F", "1", 103, "2");
  linea(id, "PROD-A", 1, 3);
  movimiento("1", 103, "PROD-A", 1, -3);
  stock(1, "PROD-A", 5);
  run("insert into ctacte_apl_cli (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, "
      "n_docum_rel, n_importe) values ('12345678-5', '01', '2024-05-10', 'P', 9, 'F', 103, 500)");
  run("create trigger sin_reversion before insert on mov_stock for each row "
      "if new.l_anular then signal sqlstate '45000' set message_text='reversión rechazada'; "
      "end if");

  EXPECT_FALSE(anular(id));

  EXPECT_TRUE(was_shown("reversión rechazada"));
  EXPECT_EQ(estado_de(id), "2");
  EXPECT_EQ(stock_de(1, "PROD-A"), "5");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "1");
  EXPECT_EQ(reversiones(), "");
  EXPECT_TRUE(smtp.recibidos().empty());
}

// A company made before the annulment found a document's movements by index
// gets the index from its upgrade file; running the file again changes nothing.
TEST_F(AnulacionTest, ElArchivoDeActualizacionCreaElIndice) {
  run("alter table mov_stock drop index idx_mov_stock_documento");
  const auto archivo = ventas::testing::source_dir() / "db" / "schema" / "upgrades" /
                       "empresa-05-mov_stock_documento.sql";
  admin.run_script(empresa.name(), archivo);
  admin.run_script(empresa.name(), archivo);
  EXPECT_EQ(scalar("select group_concat(column_name order by seq_in_index) from "
                   "information_schema.statistics where table_schema='" +
                   empresa.name() + "' and index_name='idx_mov_stock_documento'"),
            "tipo_doc,nume_doc");
}

}  // namespace
}  // namespace ventas::emision::testing
