// Four processes confirming invoices at once, each on its own connection: the
// numbers never collide nor skip, and stock and ledger add up to the lines;
// two stations taking the same prepayment at once spend it once.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "emision/guardar.h"
#include "emision_fixture.h"

namespace ventas::emision {
namespace {

using comun::testing::connect;

class ConcurrenciaTest : public testing::EmisionTest {
 protected:
  // Each child confirms `count` invoices of two lines paid in cash; its exit
  // status says whether every confirmation was saved.
  [[noreturn]] void confirmar_desde_hijo(int inicio, int count) {
    char go;
    if (read(inicio, &go, 1) != 1) _exit(3);
    contexto.enlace.servidor = connect(empresa.name());
    int guardadas = 0;
    for (int i = 0; i < count; ++i) {
      DocumentoVenta f =
          documento("F", {linea("PL-1020", 1 + i % 3, "1000"), linea("PL-2200", 2, "150", "5")});
      f.cabecera.valores.push_back(efectivo("5000"));
      guardadas += grabar_documento(f, AccionDocumento::ConfirmarImprimir, {}) ? 1 : 0;
    }
    _exit(guardadas == count ? 0 : 1);
  }

  void confirmar_en_procesos(int procesos, int count) {
    int inicio[2];
    ASSERT_EQ(pipe(inicio), 0);
    std::vector<pid_t> hijos;
    for (int p = 0; p < procesos; ++p) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(inicio[1]);
        confirmar_desde_hijo(inicio[0], count);
      }
      hijos.push_back(pid);
    }
    close(inicio[0]);
    const std::string go(static_cast<std::size_t>(procesos), 'g');
    ASSERT_EQ(write(inicio[1], go.data(), go.size()), static_cast<ssize_t>(go.size()));
    close(inicio[1]);
    for (pid_t pid : hijos) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "proceso " << pid;
    }
  }
};

TEST_F(ConcurrenciaTest, TwoStationsTakingTheSamePrepaymentAtOnceSpendItOnce) {
  // Both stations checked the prepayment's balance before their save; each
  // confirms an invoice of 1,190 paid with all of it.
  prepago(7, "1190");
  int inicio[2];
  ASSERT_EQ(pipe(inicio), 0);
  std::vector<pid_t> hijos;
  for (int p = 0; p < 2; ++p) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(inicio[1]);
      char go;
      if (read(inicio[0], &go, 1) != 1) _exit(3);
      contexto.enlace.servidor = connect(empresa.name());
      DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
      f.cabecera.valores.push_back(anticipo(7, "1190"));
      db::Result<Resultado> r = grabar_documento(f, AccionDocumento::ConfirmarImprimir, {});
      _exit(r ? 0 : r.error().text == kPrepagoCambiado ? 1 : 2);
    }
    hijos.push_back(pid);
  }
  close(inicio[0]);
  ASSERT_EQ(write(inicio[1], "gg", 2), 2);
  close(inicio[1]);
  std::vector<int> salidas;
  for (pid_t pid : hijos) {
    int status = 0;
    waitpid(pid, &status, 0);
    salidas.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  std::sort(salidas.begin(), salidas.end());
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
