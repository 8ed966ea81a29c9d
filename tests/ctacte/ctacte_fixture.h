// A scratch company with its ledger tables, the session set on it, and short
// ways to write ledger rows as the document and payment screens leave them.
#pragma once

#include <optional>
#include <string>

#include "comun/comun_fixture.h"
#include "ctacte/ctacte.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "support/headless_input.h"

namespace ventas::ctacte::testing {

inline constexpr char kRut[] = "12345678-5";
inline constexpr char kOtroRut[] = "10000013-K";

class CtaCteTest : public comun::testing::ComunTest {
 protected:
  void TearDown() override {
    if (backend_) ventas::testing::expect_input_used(*backend_);
    consola_.reset();
    ComunTest::TearDown();
  }

  // A headless console on 2023-06-03 for the methods that draw; messages still
  // go to the recorder.
  kit::HeadlessBackend& consola() {
    backend_.emplace(*Date::from_ymd(2023, 6, 3), std::chrono::hours(10));
    consola_.emplace(*backend_);
    notify::install(
        [this](notify::Kind kind, const std::string& text) { messages.emplace_back(kind, text); });
    return *backend_;
  }

  // A confirmed document of the client ledger (table `tabla` for others).
  void documento(const std::string& rut, const std::string& tipo, int numero, int importe,
                 const std::string& estado = "2", const std::string& subtipo = "1",
                 const std::string& vencim = "2023-05-01",
                 const std::string& tabla = "ctacte_doc_cli") {
    run("insert into " + tabla +
        " (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, f_vencim, n_importe, c_estado, "
        "l_consaldo) values ('" +
        rut + "', '01', '" + tipo + "', '" + subtipo + "', " + std::to_string(numero) +
        ", '2023-04-01', '" + vencim + "', " + std::to_string(importe) + ", '" + estado + "', " +
        (estado == "2" ? "1" : "0") + ")");
  }
  void aplicacion(const std::string& rut, const std::string& credito, int numeroCredito,
                  const std::string& debito, int numeroDebito, int importe,
                  const std::string& tabla = "ctacte_apl_cli") {
    run("insert into " + tabla +
        " (rut, sucursal, f_emision, t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe) "
        "values ('" +
        rut + "', '01', '2023-04-02', '" + credito + "', " + std::to_string(numeroCredito) + ", '" +
        debito + "', " + std::to_string(numeroDebito) + ", " + std::to_string(importe) + ")");
  }
  void compensacion(const std::string& rut, const std::string& tipo, int numero, int monto) {
    run("insert into ctacte_compensacion (rut, sucursal, t_docum_cli, n_docum_cli, t_docum_pro, "
        "n_docum_pro, n_monto) values ('" +
        rut + "', '01', '" + tipo + "', " + std::to_string(numero) + ", 'F', 1, " +
        std::to_string(monto) + ")");
  }
  void valor(int pago, const std::string& tipoValor, const std::string& estado) {
    run("insert into ctacte_pag_cli (n_docum, t_valor, c_estado_valor) values (" +
        std::to_string(pago) + ", '" + tipoValor + "', '" + estado + "')");
  }
  // A column of one client-ledger row, by type and number.
  std::string columna(const std::string& col, const std::string& tipo, int numero,
                      const std::string& tabla = "ctacte_doc_cli") {
    return scalar("select " + col + " from " + tabla + " where t_docum='" + tipo +
                  "' and n_docum=" + std::to_string(numero));
  }

  CTACTE_CLI cli;
  CTACTE_PRO pro;

 private:
  std::optional<kit::HeadlessBackend> backend_;
  std::optional<kit::ConsoleScope> consola_;
};

}  // namespace ventas::ctacte::testing
