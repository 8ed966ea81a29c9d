// The save of an open document against a company database: what a
// confirmation writes, that it writes all of it or nothing, the state checks,
// the guide links and deliveries, and what it costs in statements.
#include "emision/guardar.h"

#include <optional>
#include <string>
#include <vector>

#include "comun/comun_fixture.h"
#include "db/session.h"
#include "documentos/tipos.h"
#include "emision_fixture.h"

namespace ventas::emision {
namespace {

using documentos::LineaDocumento;
using testing::EmisionTest;

// The invoice is 3 at 1000 less 10%, so the net is 2700, the IVA at 19% is 513 and the total is
// 3213. The cash value of 5000 becomes payment 1, which applies 3213 and keeps 1787 as balance.
TEST_F(EmisionTest, AConfirmedInvoiceWithALargerPaymentAppliesTheTotalAndKeepsTheRest) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 3, "1000", "10")});
  f.cabecera.valores.push_back(efectivo("5000"));
  Resultado r = confirmar(f);
  // The invoice counter goes from 100 to 101 and the document takes that number.
  EXPECT_EQ(r.n_docum, 101);
  EXPECT_EQ(r.c_estado, "2");
  EXPECT_EQ(f.cabecera.n_registro, r.n_registro);
  EXPECT_EQ(scalar("select concat_ws(' ', n_docum, c_estado, n_importe, n_neto_afecto, n_iva, "
                   "l_consaldo) from ctacte_doc_cli where t_docum='F'"),
            "101 2 3213 2700 513 0");
  // The application row links payment P 1 to invoice F 101 for exactly the invoice total, not the
  // 5000 paid.
  EXPECT_EQ(scalar("select concat_ws(' ', t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe) "
                   "from ctacte_apl_cli"),
            "P 1 F 101 3213");
  // The payment keeps its balance flag because 1787 of it is still unapplied.
  EXPECT_EQ(scalar("select concat_ws(' ', n_importe, l_consaldo, c_estado) from ctacte_doc_cli "
                   "where t_docum='P' and n_docum=1"),
            "5000 1 2");
  EXPECT_EQ(scalar("select concat_ws(' ', t_valor, c_estado_valor) from ctacte_pag_cli "
                   "where n_docum=1"),
            "1 1");
  // Both counters advance by one, and the last invoice date becomes the document's issue date.
  EXPECT_EQ(scalar("select concat_ws(' ', n_factura_e, n_pago_cli, f_ult_fac) from paramet"),
            "101 1 2024-05-20");
  // Stock left warehouse 1, journalled with the invoice's code.
  EXPECT_EQ(scalar("select stock from stock_bodegas where numero_bod=1 and codi_prod='PL-1020'"),
            "97.0000");
  // The movement is -3 out of warehouse 1 with no related warehouse, under the invoice's number,
  // and the user is the one the fixture logs in.
  EXPECT_EQ(scalar("select concat_ws(' ', tipo_doc, nume_doc, cantidad, numero_bod, bodega_rel, "
                   "l_anular, usuario) from mov_stock"),
            "1 101 -3.0000 1 0 0 ana");
  EXPECT_EQ(scalar("select concat_ws(' ', codi_prod, cantidad, precio, descuento, l_afecto) "
                   "from ctacte_itm_cli"),
            "PL-1020 3.00 1000.00 10.00 1");
}

TEST_F(EmisionTest, AChequeMakesItsTwinAndEveryPaymentUsedHasItsBalanceFlagRecomputed) {
  // Two earlier payments of 1,000 each on an invoice of 1,190: the first is
  // used up, the second keeps 810.
  prepago(7, "1000");
  prepago(8, "1000");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
  f.cabecera.valores.push_back(anticipo(7, "1000"));
  f.cabecera.valores.push_back(anticipo(8, "1000"));
  documentos::ValorTomado cheque = efectivo("500");
  // A value of type "2" with bank and cheque number, unlike the fixture's cash value.
  cheque.tipo_valor = "2";
  cheque.banco = "ESTADO";
  cheque.n_cheque = "778899";
  f.cabecera.valores.push_back(cheque);
  confirmar(f);
  // Payment 1 is the new one from the cheque. Prepayment 7 is used up and loses its balance flag,
  // while 8 keeps 810 and its flag stays set.
  EXPECT_EQ(scalar("select group_concat(concat(n_docum, ':', l_consaldo) order by n_docum) "
                   "from ctacte_doc_cli where t_docum='P'"),
            "1:1,7:0,8:1");
  EXPECT_EQ(scalar("select group_concat(concat(n_docum, ':', n_importe) order by n_docum) "
                   "from ctacte_apl_cli"),
            "7:1000,8:190");
  // The cheque makes a document Q 1 of 500 with balance; nothing is applied from it because the
  // prepayments already cover the total.
  EXPECT_EQ(scalar("select concat_ws(' ', n_importe, l_consaldo) from ctacte_doc_cli where "
                   "t_docum='Q' and n_docum=1"),
            "500 1");
  EXPECT_EQ(scalar("select concat_ws(' ', t_valor, d_banco, n_cheque) from ctacte_pag_cli"),
            "2 ESTADO 778899");
  // The invoice has no balance left once the two prepayments cover it.
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='F'"), "0");
}

TEST_F(EmisionTest, APaymentTakenWithAGuideIsStoredButAppliedToNothing) {
  // A guide takes the guide counter, so it is 51 rather than an invoice number.
  DocumentoVenta g = documento("G", {linea("PL-1020", 2, "1000")});
  g.cabecera.valores.push_back(efectivo("1000"));
  Resultado r = confirmar(g);
  EXPECT_TRUE(r.pago_en_guia);
  EXPECT_EQ(r.n_docum, 51);
  // The payment is created with its full 1000 as balance, but no application row links it to the
  // guide.
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select concat_ws(' ', n_importe, l_consaldo) from ctacte_doc_cli where "
                   "t_docum='P'"),
            "1000 1");
}

TEST_F(EmisionTest, AFailureAtTheThirdLineLeavesNothingAndTheCounterUnchanged) {
  // A session variable counts inserted lines and the third insert signals an error. The fourth
  // line is never reached.
  run("create trigger falla_tercera before insert on ctacte_itm_cli for each row begin "
      "set @lineas_insertadas = ifnull(@lineas_insertadas, 0) + 1; "
      "if @lineas_insertadas = 3 then signal sqlstate '45000' set message_text='tercera'; "
      "end if; end");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "100"), linea("PL-2200", 2, "200"),
                                     linea("PL-1020", 3, "300"), linea("PL-2200", 4, "400")});
  f.cabecera.valores.push_back(efectivo("100"));
  // The payment is smaller than the total, but the save fails before that matters.
  db::Result<Resultado> r = grabar_documento(f, AccionDocumento::ConfirmarImprimir, {});
  ASSERT_FALSE(r);
  // The line failure is reported as `kErrorLineas`, and neither the id nor the number is written
  // back to the document.
  EXPECT_EQ(r.error().text, kErrorLineas);
  EXPECT_EQ(f.cabecera.n_registro, 0);
  EXPECT_EQ(f.cabecera.n_docum, 0);
  // Every table the confirmation writes is empty again, so header, payment and movements written
  // before the third line were rolled back with it.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_pag_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
  // Stock still sums to 100 + 100, and both counters keep their starting values.
  EXPECT_EQ(scalar("select sum(stock) from stock_bodegas"), "200.0000");
  EXPECT_EQ(scalar("select concat_ws(' ', n_factura_e, n_pago_cli) from paramet"), "100 0");
}

TEST_F(EmisionTest, ConfirmingAPendingDocumentKeepsItsIdAndReplacesItsLines) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "100"), linea("PL-2200", 2, "200")});
  // A pending save stores number -1, state "1" and no balance. It advances the order counter, not
  // the invoice counter.
  db::Result<Resultado> pendiente = grabar_documento(f, AccionDocumento::GrabarPendiente, {});
  ASSERT_TRUE(pendiente) << pendiente.error().text;
  EXPECT_EQ(pendiente->n_docum, -1);
  EXPECT_EQ(pendiente->c_estado, "1");
  const std::int64_t id = f.cabecera.n_registro;
  EXPECT_EQ(scalar("select concat_ws(' ', n_docum, c_estado, l_consaldo) from ctacte_doc_cli"),
            "-1 1 0");
  // A pending save moves no stock and takes no invoice number.
  EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
  EXPECT_EQ(scalar("select concat_ws(' ', n_factura_e, n_pedido) from paramet"), "100 1");

  // The lines are replaced before confirming: 5 at 100 is 500 net and 595 with IVA.
  f.lineas = {linea("PL-1020", 5, "100")};
  Respuestas r;
  // The state read when the confirmation starts; it matches the stored "1", so the save may go
  // ahead.
  r.estado = "1";
  db::Result<Resultado> confirmado = grabar_documento(f, AccionDocumento::ConfirmarImprimir, r);
  ASSERT_TRUE(confirmado) << confirmado.error().text;
  // The confirmation updates the same row rather than inserting a new one, and only now takes
  // invoice number 101.
  EXPECT_EQ(confirmado->n_registro, id);
  EXPECT_EQ(confirmado->n_docum, 101);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "1");
  EXPECT_EQ(scalar("select concat_ws(' ', n_registro, n_docum, c_estado, n_importe) "
                   "from ctacte_doc_cli"),
            std::to_string(id) + " 101 2 595");
  // The two pending lines are gone; only the new line is stored under the row's id.
  EXPECT_EQ(scalar("select group_concat(concat(codi_prod, ':', cantidad)) from ctacte_itm_cli "
                   "where n_interno=" +
                   std::to_string(id)),
            "PL-1020:5.00");
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "1");
}

TEST_F(EmisionTest, TheStoredStateIsCheckedAgainWhenTheRowIsWritten) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "100")});
  ASSERT_TRUE(grabar_documento(f, AccionDocumento::GrabarPendiente, {}));
  // Another station confirmed it meanwhile.
  run("update ctacte_doc_cli set c_estado='2'");
  Respuestas r;
  r.estado = "1";
  // The refusal comes before the counter or stock is touched: the invoice counter stays at 100 and
  // no movement is written.
  db::Result<Resultado> hecho = grabar_documento(f, AccionDocumento::ConfirmarImprimir, r);
  ASSERT_FALSE(hecho);
  EXPECT_EQ(hecho.error().text, kErrorEstado);
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "100");
  EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
  // Neither are its changes saved nor is it deleted as pending.
  db::Result<bool> cambios = grabar_cambios(f);
  ASSERT_FALSE(cambios);
  EXPECT_EQ(cambios.error().text, kErrorEstado);
  db::Result<bool> borrado = eliminar_pendiente(f);
  ASSERT_FALSE(borrado);
  EXPECT_EQ(borrado.error().text, kErrorEstado);
  // The pending line is still there, which shows the failed calls removed nothing.
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "1");
}

TEST_F(EmisionTest, AStoredDocumentChangedElsewhereIsNeverInsertedAgain) {
  // The state is read when the confirmation starts; a station that confirmed,
  // annulled or deleted the pending document before that read leaves a state
  // no confirmation may write over, and a second document must not be born.
  struct Caso {
    const char* otra_estacion;
    std::optional<std::string> leido;
  };
  // Each case pairs what another station does with the state this confirmation read before it:
  // confirmed, annulled, or deleted, in which case nothing was read.
  const Caso casos[] = {{"update ctacte_doc_cli set c_estado='2', n_docum=101", "2"},
                        {"update ctacte_doc_cli set c_estado='3'", "3"},
                        {"delete from ctacte_doc_cli", std::nullopt}};
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.otra_estacion);
    // Rows left by the previous case are cleared so each case starts with just one pending
    // document.
    run("delete from ctacte_doc_cli");
    run("delete from ctacte_itm_cli");
    DocumentoVenta f = documento("F", {linea("PL-1020", 1, "100")});
    f.cabecera.valores.push_back(efectivo("119"));
    ASSERT_TRUE(grabar_documento(f, AccionDocumento::GrabarPendiente, {}));
    run(caso.otra_estacion);
    // The row count is taken after the other station acts; a refused confirmation must leave it
    // exactly so. For the deletion case that means zero, not a reinserted document.
    const std::string filas = scalar("select count(*) from ctacte_doc_cli");
    Respuestas r;
    r.estado = caso.leido;
    db::Result<Resultado> hecho = grabar_documento(f, AccionDocumento::ConfirmarImprimir, r);
    ASSERT_FALSE(hecho);
    EXPECT_EQ(hecho.error().text, kErrorEstado);
    EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), filas);
    // Neither counter moved, and no stock or payment was written in any case.
    EXPECT_EQ(scalar("select concat_ws(' ', n_factura_e, n_pago_cli) from paramet"), "100 0");
    EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
    EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  }
}

TEST_F(EmisionTest, ChangesRewriteAPendingDocumentAndDeletionRemovesItWithItsValues) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "100")});
  ASSERT_TRUE(grabar_documento(f, AccionDocumento::GrabarPendiente, {}));
  const std::string id = std::to_string(f.cabecera.n_registro);
  // Two lines at 300 and one at 50 give 650 net; with 19% that is 773.5, which is stored as 774.
  f.lineas = {linea("PL-2200", 2, "300"), linea("PL-1020", 1, "50")};
  ASSERT_TRUE(grabar_cambios(f));
  // Saved twice without a change: the row is still found.
  ASSERT_TRUE(grabar_cambios(f));
  EXPECT_EQ(scalar("select concat_ws(' ', n_docum, c_estado, n_importe) from ctacte_doc_cli"),
            "-1 1 774");
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli where n_interno=" + id), "2");
  // Saving changes to a pending document does not take another order number; the counter stays at
  // the 1 of the first save.
  EXPECT_EQ(scalar("select n_pedido from paramet"), "1");
  // A value held for the pending document, which must go away with it.
  run("insert into ctacte_pag_cli_temp set n_registro=" + id + ", t_valor='1', n_importe=10");
  ASSERT_TRUE(eliminar_pendiente(f));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_pag_cli_temp"), "0");
}

TEST_F(EmisionTest, GuidesInvoicedOnceWithTheirLinkRows) {
  guia(31, "1000");
  guia(32, "2000");
  // The invoice's guides add up to 3000. The stored row is of type 'T', numbered 101 from the
  // invoice counter, with an amount equal to the guides' sum.
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "2521")});
  f.cabecera.c_subtipo = "2";
  f.cabecera.guias = {31, 32};
  Resultado r = confirmar(f);
  // One link row per guide, each for that guide's full amount.
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', t_docum, n_docum, t_docum_rel, "
                   "n_docum_rel, n_importe) order by n_docum_rel) from ctacte_apl_cli"),
            "T 101 G 31 1000,T 101 G 32 2000");
  EXPECT_EQ(scalar("select concat_ws(' ', n_docum, n_importe, l_consaldo) from ctacte_doc_cli "
                   "where t_docum='T'"),
            "101 3000 0");
  // Each invoiced guide turns to subtype '4' with no balance, which is what marks it as taken.
  EXPECT_EQ(scalar("select group_concat(concat(c_subtipo, l_consaldo)) from ctacte_doc_cli "
                   "where t_docum='G'"),
            "40,40");
  // An invoice of guides moves no stock: the guides did.
  EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
  (void)r;

  // The same guides again: refused whole.
  DocumentoVenta otra = documento("F", {linea("PL-1020", 1, "100")});
  otra.cabecera.c_subtipo = "2";
  otra.cabecera.guias = {32};
  db::Result<Resultado> repetida = grabar_documento(otra, AccionDocumento::ConfirmarImprimir, {});
  ASSERT_FALSE(repetida);
  EXPECT_EQ(repetida.error().text, kErrorGuias);
  // The refused invoice was not stored and used no number, so the counter is still 101.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='F'"), "1");
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "101");
}

TEST_F(EmisionTest, ReleasingAGuideTouchesOnlyItsInvoiceLink) {
  guia(31, "1000");
  guia(32, "2000");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "2521")});
  f.cabecera.c_subtipo = "2";
  f.cabecera.guias = {31, 32};
  confirmar(f);
  // A payment applied to guide 31 stays applied.
  run("insert into ctacte_apl_cli set rut='96512340-7', sucursal='00', t_docum='P', n_docum=5, "
      "t_docum_rel='G', n_docum_rel=31, n_importe=100");
  // `LIBERARGUIA` runs inside a transaction, which is committed only when it reports success.
  ASSERT_TRUE(db::run_transaction(*db::oServer(), [](db::Transaction& tx) {
    return LIBERARGUIA(tx, 31) ? db::Outcome::Commit : db::Outcome::Rollback;
  }));
  // Of the links, only the invoice's link to guide 31 is removed; the one to guide 32 and the
  // payment's link stay. The 'T' row itself is deleted, and guide 31 is back to subtype '1' with a
  // balance.
  EXPECT_EQ(scalar("select group_concat(concat(t_docum, n_docum_rel) order by n_registro) "
                   "from ctacte_apl_cli"),
            "T32,P31");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='T'"), "0");
  EXPECT_EQ(scalar("select concat(c_subtipo, l_consaldo) from ctacte_doc_cli where t_docum='G' "
                   "and n_docum=31"),
            "11");
}

TEST_F(EmisionTest, ReleasingAGuideLeavesAnotherClientsLinkOfTheSameNumber) {
  guia(31, "1000");
  // Here 840 plus 19% is 999.6, which matches guide 31's 1000.
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "840")});
  f.cabecera.c_subtipo = "2";
  f.cabecera.guias = {31};
  ASSERT_EQ(confirmar(f).n_docum, 101);
  // Another client's exempt invoice of guides took number 101 of its own counter.
  run("insert into ctacte_doc_cli set rut='77000111-2', sucursal='00', t_docum='T', "
      "n_docum=101, n_importe=500, f_emision='2024-05-03', c_estado='2', l_consaldo=false");
  run("insert into ctacte_apl_cli set rut='77000111-2', sucursal='00', t_docum='T', "
      "n_docum=101, t_docum_rel='G', n_docum_rel=40, n_importe=500");
  ASSERT_TRUE(db::run_transaction(*db::oServer(), [](db::Transaction& tx) {
    return LIBERARGUIA(tx, 31) ? db::Outcome::Commit : db::Outcome::Rollback;
  }));
  // Only the other client's 'T' row and its link to guide 40 are left; this client's invoice and
  // link are gone.
  EXPECT_EQ(scalar("select group_concat(concat(rut, ':', n_importe)) from ctacte_doc_cli "
                   "where t_docum='T'"),
            "77000111-2:500");
  EXPECT_EQ(scalar("select group_concat(concat(rut, ':', n_docum_rel)) from ctacte_apl_cli"),
            "77000111-2:40");
}

TEST_F(EmisionTest, ACreditNoteReleasesItsGuidesAndPutsStockBack) {
  guia(31, "1000");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "840")});
  f.cabecera.c_subtipo = "2";
  f.cabecera.guias = {31};
  confirmar(f);
  DocumentoVenta nota = documento("C", {linea("PL-1020", 4, "100")});
  // The note is saved pending first; its guide list and stock flag are then set directly in the
  // row before it is confirmed.
  ASSERT_TRUE(grabar_documento(nota, AccionDocumento::GrabarPendiente, {}));
  run("update ctacte_doc_cli set n_guias_asociadas='31', l_afecta_stock=true where t_docum='C'");
  Respuestas r;
  r.estado = "1";
  db::Result<Resultado> hecho = grabar_documento(nota, AccionDocumento::ConfirmarImprimir, r);
  ASSERT_TRUE(hecho) << hecho.error().text;
  // Confirming the note frees guide 31 back to subtype '1' and removes the guide invoice's links.
  EXPECT_EQ(scalar("select c_subtipo from ctacte_doc_cli where t_docum='G'"), "1");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli where t_docum='T'"), "0");
  // The only movement is the note's: +4 under credit-note number 8, because the guide invoice
  // moved no stock. Warehouse 1 goes from 100 to 104.
  EXPECT_EQ(scalar("select concat_ws(' ', tipo_doc, nume_doc, cantidad) from mov_stock"),
            "2 8 4.0000");
  EXPECT_EQ(scalar("select stock from stock_bodegas where numero_bod=1 and codi_prod='PL-1020'"),
            "104.0000");
}

TEST_F(EmisionTest, AConsignmentGuideMovesStockIntoItsDestinationToo) {
  // A subtype '2' guide with a destination warehouse makes two movements per line: one out of
  // warehouse 1 and one into warehouse 5, whose related warehouse is 1.
  DocumentoVenta g = documento("G", {linea("PL-1020", 2, "100"), linea("PL-2200", 1, "100")});
  g.cabecera.c_subtipo = "2";
  g.cabecera.c_bodega_destino = "5";
  confirmar(g);
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', tipo_doc, codi_prod, cantidad, numero_bod, "
                   "bodega_rel) order by id) from mov_stock"),
            "9 PL-1020 -2.0000 1 0,9 PL-2200 -1.0000 1 0,"
            "9 PL-1020 2.0000 5 1,9 PL-2200 1.0000 5 1");
  // Warehouse 5 had no stock rows and gets them from the guide: 2 and 1, which are exactly what
  // left warehouse 1.
  EXPECT_EQ(scalar("select group_concat(concat(numero_bod, codi_prod, ':', stock) order by "
                   "numero_bod, codi_prod) from stock_bodegas"),
            "1PL-1020:98.0000,1PL-2200:99.0000,5PL-1020:2.0000,5PL-2200:1.0000");
}

TEST_F(EmisionTest, ADeferredDispatchGuideDeliversEachSourceLineByItsOwnId) {
  // The invoice has two lines of one product: 5 and 3 to dispatch.
  DocumentoVenta f = documento("F", {linea("PL-1020", 5, "100"), linea("PL-1020", 3, "100")});
  f.cabecera.c_subtipo = "4";
  confirmar(f);
  // The invoice's two lines are listed as separate pending deliveries even though they are the
  // same product.
  db::Result<std::vector<documentos::PendienteDespacho>> pendientes =
      documentos::pendientes_de_despacho("96512340-7", "00");
  ASSERT_TRUE(pendientes);
  ASSERT_EQ(pendientes->size(), 2u);
  // The guide takes the second line (3 pending) and delivers 2 of it.
  DocumentoVenta g = documento("G", {(*pendientes)[1].linea});
  g.cabecera.c_subtipo = "3";
  g.lineas[0].cantidad = Decimal(2);
  confirmar(g);
  // The delivery is recorded on that line alone: the first line's 5 stay undelivered, so lines are
  // matched by id and not by product.
  EXPECT_EQ(scalar("select group_concat(entregado order by n_registro) from ctacte_itm_cli "
                   "where n_interno=" +
                   std::to_string(f.cabecera.n_registro)),
            "0.00,2.00");
  // The last one left, then more than is left of that line: refused, nothing written.
  DocumentoVenta resto = documento("G", {(*pendientes)[1].linea});
  resto.cabecera.c_subtipo = "3";
  resto.lineas[0].cantidad = Decimal(1);
  // One more uses up the second line: 2 + 1 = 3 of 3.
  confirmar(resto);
  DocumentoVenta otra = documento("G", {(*pendientes)[1].linea});
  otra.cabecera.c_subtipo = "3";
  otra.lineas[0].cantidad = Decimal(2);
  // Asking for 2 more when nothing is left of that line is refused with `kErrorEntregas`. The
  // first line's 5 pending do not cover it.
  db::Result<Resultado> excede = grabar_documento(otra, AccionDocumento::ConfirmarImprimir, {});
  ASSERT_FALSE(excede);
  EXPECT_EQ(excede.error().text, kErrorEntregas);
  // Delivered amounts and the number of guides are as they were before the refused guide.
  EXPECT_EQ(scalar("select group_concat(entregado order by n_registro) from ctacte_itm_cli "
                   "where n_interno=" +
                   std::to_string(f.cabecera.n_registro)),
            "0.00,3.00");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='G'"), "2");
}

TEST_F(EmisionTest, APrepaymentWhoseBalanceChangedIsRefused) {
  prepago(7, "1000");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
  f.cabecera.valores.push_back(anticipo(7, "1000"));
  // The check passes while the prepayment's full 1000 is unapplied. After another application of
  // 200 it fails, because the balance is no longer what the value expects.
  EXPECT_EQ(CONTROLAPREPAGOS(f).value(), true);
  run("insert into ctacte_apl_cli set rut='96512340-7', sucursal='00', t_docum='P', n_docum=7, "
      "t_docum_rel='F', n_docum_rel=3, n_importe=200");
  EXPECT_EQ(CONTROLAPREPAGOS(f).value(), false);
}

TEST_F(EmisionTest, APrepaymentUsedElsewhereAfterTheCheckRefusesTheWholeConfirmation) {
  prepago(7, "1190");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
  f.cabecera.valores.push_back(anticipo(7, "1190"));
  // The check passes here, before the prepayment is spent elsewhere.
  ASSERT_EQ(CONTROLAPREPAGOS(f).value(), true);
  // While the clerk answers the last questions, another station spends it.
  run("insert into ctacte_apl_cli set rut='96512340-7', sucursal='00', t_docum='P', n_docum=7, "
      "t_docum_rel='F', n_docum_rel=3, n_importe=1190");
  // The confirmation checks the prepayment again inside the save, so spending it elsewhere in
  // between refuses the whole confirmation with `kPrepagoCambiado`.
  db::Result<Resultado> hecho = grabar_documento(f, AccionDocumento::ConfirmarImprimir, {});
  ASSERT_FALSE(hecho);
  EXPECT_EQ(hecho.error().text, kPrepagoCambiado);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='F'"), "0");
  // Only the other station's 1190 is applied from prepayment 7, and no invoice, number or movement
  // was written.
  EXPECT_EQ(scalar("select sum(n_importe) from ctacte_apl_cli where n_docum=7"), "1190");
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "100");
  EXPECT_EQ(scalar("select count(*) from mov_stock"), "0");
}

TEST_F(EmisionTest, AConfirmationCostsTheSameStatementsForOneLineOrTwenty) {
  // Counts the server's statements around one confirmation. The lines alternate products and are
  // paid with a cash value of 50.
  auto costo = [&](int lineas) {
    DocumentoVenta f = documento("F", {});
    for (int i = 0; i < lineas; ++i)
      f.lineas.push_back(linea(i % 2 ? "PL-1020" : "PL-2200", 1, "100"));
    f.cabecera.valores.push_back(efectivo("50"));
    const std::uint64_t antes = db::oServer()->statement_count();
    confirmar(f);
    return db::oServer()->statement_count() - antes;
  };
  const std::uint64_t una = costo(1);
  const std::uint64_t veinte = costo(20);
  // Twenty lines cost the same as one, so the number of statements does not grow with the number
  // of lines; the total stays at 30 or fewer.
  EXPECT_EQ(veinte, una);
  EXPECT_LE(veinte, 30u);
}

TEST_F(EmisionTest, ElectronicFileTextIsKeptWithTheDocument) {
  // Setting the issuer is what allows the electronic file to be made.
  emisor();
  DocumentoVenta f = documento("F", {linea("PL-1020", 2, "1000")});
  Respuestas r;
  r.con_xml = true;
  db::Result<Resultado> hecho = grabar_documento(f, AccionDocumento::ConfirmarImprimir, r);
  ASSERT_TRUE(hecho) << hecho.error().text;
  ASSERT_TRUE(hecho->dte.has_value());
  // The file's folio is the invoice number, 101.
  EXPECT_EQ(hecho->dte->numFolio, 101);
  // The file's text is stored with the document, marked as not copied and longer than 500
  // characters.
  EXPECT_EQ(scalar("select concat_ws(' ', t_docum, n_docum, copiado, length(xml) > 500) from "
                   "ctacte_xml_cli"),
            "F 101 0 1");
  // The file is not written before the caller does it, after the commit.
  EXPECT_FALSE(std::filesystem::exists(hecho->dte->nombreArchXML));
}

TEST_F(EmisionTest, ARefusedElectronicFileLeavesNothing) {
  // No issuer configured: the file cannot be made, so neither is the document.
  DocumentoVenta f = documento("F", {linea("PL-1020", 2, "1000")});
  Respuestas r;
  r.con_xml = true;
  db::Result<Resultado> hecho = grabar_documento(f, AccionDocumento::ConfirmarImprimir, r);
  ASSERT_FALSE(hecho);
  // Without an issuer the file cannot be made, and the save fails with `dte::kSinEmisor`. The
  // document is not stored and the counter stays at 100.
  EXPECT_EQ(hecho.error().text, dte::kSinEmisor);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "100");
}

// A plain test with no database: it reads what is parsed from the note and its first observation.
TEST(ReferenciaNotaCredito, ReadFromTheFirstObservation) {
  DocumentoVenta nota;
  nota.cabecera.t_docum = "C";
  nota.referencia.t_docum = "H";
  nota.cabecera.observaciones[0] =
      documentos::observacion_referencia("MONTO", *Date::from_ymd(2024, 3, 15), 1523);
  // Type, folio, date and code all come from the referenced document's letter and from the
  // observation built by `observacion_referencia`.
  const dte::ReferenciaNota ref = referencia_nota_credito(nota);
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->tipo, "34");
  EXPECT_EQ(ref->folio, "1523");
  EXPECT_EQ(ref->fecha, *Date::from_ymd(2024, 3, 15));
  EXPECT_EQ(ref->codigo, 3);
  // With the first observation empty there is no reference.
  nota.cabecera.observaciones[0] = "";
  EXPECT_FALSE(referencia_nota_credito(nota));
  // A comma list is read as numbers, skipping the empty entry and "x": "12, 15,,x" gives 12 and
  // 15.
  EXPECT_EQ(guias_asociadas("12, 15,,x"), (std::vector<std::int64_t>{12, 15}));
}

}  // namespace
}  // namespace ventas::emision
