// Four processes confirming invoices at once, each on its own connection: the
// numbers never collide nor skip, and stock and ledger add up to the lines;
// two stations taking the same prepayment at once spend it once.
#include <vector>

#include "comun/estaciones.h"
#include "emision/guardar.h"
#include "emision_fixture.h"

namespace ventas::emision {
namespace {

using comun::testing::a_la_vez;
using comun::testing::connect;

class ConcurrenciaTest : public testing::EmisionTest {
 protected:
  // Each station confirms `count` invoices of two lines paid in cash; 0 when
  // every confirmation was saved.
  int confirmar(int count) {
    int guardadas = 0;
    for (int i = 0; i < count; ++i) {
      DocumentoVenta f =
          documento("F", {linea("PL-1020", 1 + i % 3, "1000"), linea("PL-2200", 2, "150", "5")});
      f.cabecera.valores.push_back(efectivo("5000"));
      guardadas += grabar_documento(f, AccionDocumento::ConfirmarImprimir, {}) ? 1 : 0;
    }
    return guardadas == count ? 0 : 1;
  }
  bool conectar() {
    contexto.enlace.servidor = connect(empresa.name());
    return contexto.enlace.servidor != nullptr;
  }

  void confirmar_en_procesos(int procesos, int count) {
    EXPECT_EQ(a_la_vez(
                  procesos, [&](int) { return confirmar(count); }, [&](int) { return conectar(); }),
              std::vector<int>(static_cast<std::size_t>(procesos), 0));
  }
};

TEST_F(ConcurrenciaTest, TwoStationsTakingTheSamePrepaymentAtOnceSpendItOnce) {
  // Both stations checked the prepayment's balance before their save; each
  // confirms an invoice of 1,190 paid with all of it.
  prepago(7, "1190");
  const std::vector<int> salidas = a_la_vez(
      2,
      [&](int) {
        DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
        f.cabecera.valores.push_back(anticipo(7, "1190"));
        db::Result<Resultado> r = grabar_documento(f, AccionDocumento::ConfirmarImprimir, {});
        return r ? 0 : r.error().text == kPrepagoCambiado ? 1 : 2;
      },
      [&](int) { return conectar(); });
  EXPECT_EQ(salidas, (std::vector<int>{0, 1}));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='F'"), "1");
  EXPECT_EQ(scalar("select concat_ws(' ', count(*), sum(n_importe)) from ctacte_apl_cli "
                   "where t_docum='P' and n_docum=7"),
            "1 1190");
  EXPECT_EQ(scalar("select l_consaldo from ctacte_doc_cli where t_docum='P' and n_docum=7"), "0");
}

TEST_F(ConcurrenciaTest, FourProcessesConfirmingTwoHundredFiftyInvoicesEach) {
  confirmar_en_procesos(4, 250);
  EXPECT_EQ(scalar("select concat_ws(' ', count(*), count(distinct n_docum), min(n_docum), "
                   "max(n_docum)) from ctacte_doc_cli where t_docum='F'"),
            "1000 1000 101 1100");
  EXPECT_EQ(scalar("select concat_ws(' ', n_factura_e, n_pago_cli) from paramet"), "1100 1000");
  // Every invoice has its two lines; stock and its journal follow them.
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "2000");
  EXPECT_EQ(scalar("select count(*) from stock_bodegas s where s.stock <> 100 - (select "
                   "sum(i.cantidad) from ctacte_itm_cli i where i.codi_prod=s.codi_prod)"),
            "0");
  EXPECT_EQ(scalar("select count(*) from stock_bodegas s where s.stock <> 100 + (select "
                   "sum(m.cantidad) from mov_stock m where m.codi_prod=s.codi_prod and "
                   "m.tipo_doc='1')"),
            "0");
  // Each invoice is paid by its own payment, which keeps the rest.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli f where f.t_docum='F' and (f.l_consaldo "
                   "or f.n_importe <> (select sum(a.n_importe) from ctacte_apl_cli a where "
                   "a.t_docum_rel='F' and a.n_docum_rel=f.n_docum))"),
            "0");
  EXPECT_EQ(scalar("select concat_ws(' ', count(*), count(distinct n_docum), sum(l_consaldo)) "
                   "from ctacte_doc_cli where t_docum='P'"),
            "1000 1000 1000");
  EXPECT_EQ(scalar("select (select sum(n_importe) from ctacte_apl_cli) = (select sum(n_importe) "
                   "from ctacte_doc_cli where t_docum='F')"),
            "1");
}

}  // namespace
}  // namespace ventas::emision
