// The write-off of balances against a real company database: what it writes,
// what it closes, and where it stops when a document fails.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ctacte/baja_saldos.h"
#include "ctacte_fixture.h"

namespace ventas::ctacte::testing {
namespace {

using ::testing::ElementsAre;

class BajaSaldosTest : public CtaCteTest {
 protected:
  void SetUp() override {
    CtaCteTest::SetUp();
    run("insert into paramet (id) values (1)");
  }
  // The internal records written, with their client, amount, state and open flag.
  std::string internos() {
    return scalar(
        "select group_concat(concat_ws(' ', t_docum, n_docum, trim(rut), n_importe, c_estado, "
        "l_consaldo, c_usuario, f_emision=curdate()) order by t_docum, n_docum separator ', ') "
        "from ctacte_doc_cli where t_docum in ('Y','Z') and n_importe>0");
  }
  // The applications of the internal records.
  std::string aplicaciones() {
    return scalar(
        "select group_concat(concat_ws(' ', t_docum, n_docum, t_docum_rel, n_docum_rel, "
        "n_importe, usuario) order by n_registro separator ', ') from ctacte_apl_cli where "
        "t_docum in ('Y','Z') or t_docum_rel in ('Y','Z')");
  }
};

const std::string kRutA = CTACTE::formatoRut(kRut);
const std::string kRutB = CTACTE::formatoRut(kOtroRut);

TEST_F(BajaSaldosTest, ClosesEveryOpenBalanceWithAnInternalRecordAppliedToIt) {
  documento(kRutA, "F", 10, 1000);
  documento(kRutA, "P", 1, 300);
  aplicacion(kRutA, "P", 1, "F", 10, 300);  // the payment is used up; its flag is stale
  documento(kRutB, "C", 5, 200);
  documento(kRutB, "F", 11, 900, "3");  // annulled: not touched
  // An older internal credit of another client: the next Y follows it.
  run("insert into ctacte_doc_cli (rut, sucursal, t_docum, n_docum, n_importe, c_estado, "
      "l_consaldo) values ('99999999-9', '01', 'Y', 4, 0, '2', 0)");
  BajaSaldos baja = dar_de_baja_saldos(cli);
  EXPECT_TRUE(baja.completa);
  EXPECT_EQ(baja.abiertos, 3);
  EXPECT_EQ(baja.escritos, 2);
  EXPECT_EQ(internos(), "Y 5 12345678-5 700 2 0 ana 1, Z 1 10000013-K 200 2 0 ana 1");
  EXPECT_EQ(aplicaciones(), "Y 5 F 10 700 ana, C 5 Z 1 200 ana");
  EXPECT_EQ(cli.SaldoRUT(kRutA, "01"), Decimal(0));
  EXPECT_EQ(cli.SaldoRUT(kRutB, "01"), Decimal(0));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where l_consaldo and t_docum<>'P'"), "0");
  EXPECT_EQ(columna("concat(c_estado, l_consaldo)", "F", 11), "30");
  EXPECT_THAT(take_messages(), ::testing::IsEmpty());
}

TEST_F(BajaSaldosTest, AFailedDocumentIsUndoneAndStopsTheProcessWithTheCount) {
  consola();
  documento(kRutA, "F", 20, 100);
  documento(kRutA, "F", 21, 150);
  documento(kRutA, "F", 22, 175);
  run("create trigger falla_21 before insert on ctacte_apl_cli for each row "
      "if new.n_docum_rel=21 then signal sqlstate '45000' set message_text='F 21 bloqueada'; "
      "end if");
  baja_de_saldos(cli);
  EXPECT_THAT(take_messages(), ElementsAre("Error:;F 21 bloqueada",
                                           "Proceso interrumpido - Saldos dados de baja: 1"));
  // The first is closed; the failed one keeps no record of its own (its Y 2 was
  // rolled back with it) and the last was never tried.
  EXPECT_EQ(internos(), "Y 1 12345678-5 100 2 0 ana 1");
  EXPECT_EQ(aplicaciones(), "Y 1 F 20 100 ana");
  EXPECT_EQ(scalar("select group_concat(concat(n_docum, ':', l_consaldo) order by n_docum) from "
                   "ctacte_doc_cli where t_docum='F'"),
            "20:0,21:1,22:1");
}

TEST_F(BajaSaldosTest, WithNothingOpenTheProcessEndsAtOnce) {
  consola();
  documento(kRutA, "F", 30, 500, "1");  // pending: no balance
  baja_de_saldos(cli);
  EXPECT_THAT(take_messages(), ElementsAre("Proceso terminado"));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum in ('Y','Z')"), "0");
}

}  // namespace
}  // namespace ventas::ctacte::testing
