// The grouped balance statements against the per-document rule on a random
// ledger: every type, every state, repeated keys, partial applications,
// compensations and stale open flags.
#include <gtest/gtest.h>

#include <random>

#include "ctacte_fixture.h"

namespace ventas::ctacte::testing {
namespace {

// A few counterparts across 3000 documents, so each one gets many documents, applications and
// compensations.
constexpr int kContrapartes = 6;
constexpr int kDocumentos = 3000;
constexpr int kAplicaciones = 1800;
constexpr int kCompensaciones = 400;
// Letters drawn at random as document types. The draw stops at sizeof - 2, which leaves out the
// terminating null.
constexpr char kTipos[] = "GFHEDBJCPQATU+-YZINRSV";

class SaldosConjunto : public CtaCteTest, public ::testing::WithParamInterface<bool> {
 protected:
  // true checks the client ledger and false the provider ledger.
  CTACTE& ledger() { return GetParam() ? static_cast<CTACTE&>(cli) : pro; }
  std::string tabla() { return ledger().cTablaCtaCte; }

  // Counterpart i is RUT 1000+i-1 formatted, and odd counterparts use branch "02".
  std::string rut(int i) { return CTACTE::formatoRut(std::to_string(1000 + i) + "-1"); }
  std::string sucursal(int i) { return i % 2 ? "02" : "01"; }

  template <class T>
  T elegir(const std::vector<T>& de) {
    // Uniform over the vector, which must not be empty.
    return de[std::uniform_int_distribution<std::size_t>(0, de.size() - 1)(azar_)];
  }
  int entre(int desde, int hasta) {
    return std::uniform_int_distribution<int>(desde, hasta)(azar_);
  }
  std::string fecha(int anioDesde, int anioHasta) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "'%04d-%02d-%02d'", entre(anioDesde, anioHasta),
                  entre(1, 12), entre(1, 28));
    return texto;
  }

  // Numbers repeat across types and now and then within a type, as they do
  // when a number is annulled and issued again.
  void llenar() {
    // Six in ten documents are confirmed ("2"). The rest are other states or empty.
    const std::vector<std::string> estados = {"2", "2", "2", "2", "2", "2", "3", "1", "4", ""};
    std::string filas;
    for (int i = 0; i < kDocumentos; ++i) {
      const int quien = entre(0, kContrapartes - 1);
      // Numbers 1–700 over 3000 rows repeat across and within types. One due date in ten is null.
      // l_consaldo is random, so the open flags often disagree with the balances.
      filas += std::string(filas.empty() ? "" : ",") + "('" + rut(quien) + "','" + sucursal(quien) +
               "','" + kTipos[entre(0, sizeof kTipos - 2)] + "','" + std::to_string(entre(1, 4)) +
               "'," + std::to_string(entre(1, 700)) + "," + fecha(2022, 2023) + "," +
               (entre(0, 9) ? fecha(2022, 2024) : "null") + "," + std::to_string(entre(1, 100000)) +
               ",'" + elegir(estados) + "'," + std::to_string(entre(0, 1)) + ")";
    }
    run("insert into " + tabla() +
        " (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, f_vencim, n_importe, c_estado, "
        "l_consaldo) values " +
        filas);
    // Read back so applications and compensations refer to document keys that exist.
    documentos_ = admin.query("select rut, sucursal, t_docum, n_docum from " + empresa.name() +
                              "." + tabla());
    llenar_aplicaciones();
    llenar_compensaciones();
  }

  void llenar_aplicaciones() {
    std::string filas;
    for (int i = 0; i < kAplicaciones; ++i) {
      const auto& credito = elegir(documentos_);
      const auto& debito = elegir(documentos_);
      // Mostly within one counterpart, sometimes a stray row of another.
      const auto& de = entre(0, 9) ? credito : debito;
      filas += std::string(filas.empty() ? "" : ",") + "('" + de[0] + "','" + de[1] +
               "','2023-01-01','" + credito[2] + "'," + credito[3] + ",'" + debito[2] + "'," +
               debito[3] + "," + std::to_string(entre(1, 30000)) + ")";
    }
    run("insert into " + ledger().cTablaAplica +
        " (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe) "
        "values " +
        filas);
  }

  // The provider side matches by RUT alone, so its branch column is noise here.
  void llenar_compensaciones() {
    std::string filas;
    for (int i = 0; i < kCompensaciones; ++i) {
      const auto& doc = elegir(documentos_);
      const std::string lado = "'" + doc[2] + "'," + doc[3];
      // The client ledger puts the document on the client side with its own branch. The provider
      // ledger puts it on the provider side with a random branch. The other side is always F 1.
      filas += std::string(filas.empty() ? "" : ",") + "('" + doc[0] + "','" +
               (GetParam() ? doc[1] : sucursal(entre(0, 1))) + "'," +
               (GetParam() ? lado + ",'F',1" : "'F',1," + lado) + "," +
               std::to_string(entre(1, 20000)) + ")";
    }
    run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
        "n_docum_pro, n_monto) values " +
        filas);
  }

  // SaldoRUT as one SaldoDocum per open confirmed document.
  Decimal por_documento(const std::string& condicion) {
    // Walks the confirmed documents whose open flag is set and adds SaldoDocum for debits and its
    // negative for credits. The condition follows "l_consaldo", so it must be empty or begin with
    // " and".
    Decimal total;
    for (const auto& fila :
         admin.query("select rut, sucursal, t_docum, n_docum from " + empresa.name() + "." +
                     tabla() + " where c_estado='2' and l_consaldo" + condicion)) {
      const Decimal saldo = ledger().SaldoDocum(fila[0], fila[1], fila[2], std::stoi(fila[3]));
      total += CTACTE::EsDebito(fila[2]) ? saldo : -saldo;
    }
    return total;
  }

  void comparar_saldos() {
    for (int i = 0; i < kContrapartes; ++i) {
      SCOPED_TRACE(rut(i));
      const std::string quien = " and rut='" + rut(i) + "' and sucursal='" + sucursal(i) + "'";
      EXPECT_EQ(ledger().SaldoRUT(rut(i), sucursal(i)), por_documento(quien));
      // The same counterpart with only documents due by 2023-03-31. Null due dates drop out on the
      // per-document side.
      EXPECT_EQ(ledger().SaldoRUT(rut(i), sucursal(i), false, *Date::from_ymd(2023, 3, 31)),
                por_documento(quien + " and f_vencim<='2023-03-31'"));
    }
    // The true flag is compared with documents due by the database's current date.
    EXPECT_EQ(ledger().SaldoRUT(rut(0), sucursal(0), true),
              por_documento(" and rut='" + rut(0) + "' and sucursal='" + sucursal(0) +
                            "' and f_vencim<=curdate()"));
    EXPECT_EQ(ledger().SaldoFullRUT(), por_documento(""));
    EXPECT_EQ(ledger().SaldoFullRUT(*Date::from_ymd(2022, 12, 31)),
              por_documento(" and f_vencim<='2022-12-31'"));
  }

  // Fixed seed, so every run builds the same ledger.
  std::mt19937 azar_{20230603};
  ventas::testing::Rows documentos_;
};

TEST_P(SaldosConjunto, GroupedBalancesEqualThePerDocumentSum) {
  llenar();
  comparar_saldos();
  EXPECT_TRUE(messages.empty());
}

TEST_P(SaldosConjunto, YearReorganisationEqualsRecomputingEachDocument) {
  llenar();
  const std::string flags =
      "select n_registro, rut, sucursal, t_docum, n_docum, l_consaldo, "
      "c_estado='2' and year(f_emision)=2023 from " +
      empresa.name() + "." + tabla() + " order by n_registro";
  // Column 6 is 1 for confirmed documents issued in 2023, the ones the reorganisation must
  // recompute.
  ventas::testing::Rows antes = admin.query(flags);
  ledger().ReorganizaCtaCte("", "", 2023, false);
  ventas::testing::Rows despues = admin.query(flags);
  ASSERT_EQ(antes.size(), despues.size());
  int abiertos = 0, cerrados = 0;
  for (std::size_t i = 0; i < antes.size(); ++i) {
    const auto& fila = antes[i];
    SCOPED_TRACE(fila[0]);
    if (fila[6] == "1") {
      const bool conSaldo =
          !ledger().SaldoDocum(fila[1], fila[2], fila[3], std::stoi(fila[4])).is_zero();
      // After reorganising 2023, each such document is open exactly when its balance is not zero.
      EXPECT_EQ(despues[i][5], conSaldo ? "1" : "0");
      ++(conSaldo ? abiertos : cerrados);
    } else {
      EXPECT_EQ(despues[i][5], fila[5]);  // other years and states are left alone
    }
  }
  // Both outcomes must occur often enough that the check means something. The balances are then
  // compared again on the reorganised flags.
  EXPECT_GT(abiertos, 100);
  EXPECT_GT(cerrados, 20);
  comparar_saldos();
  EXPECT_TRUE(messages.empty());
}

// Runs every test on both ledgers, named after the side they check.
INSTANTIATE_TEST_SUITE_P(Ledgers, SaldosConjunto, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Clientes" : "Proveedores"; });

}  // namespace
}  // namespace ventas::ctacte::testing
