// A scratch company with a sales condition, a client and ledger rows, and a
// sale built in memory as document entry leaves it before the payment check.
#pragma once

#include <string>

#include "autorizaciones/pago_factura.h"
#include "comun/comun_fixture.h"
#include "comun/screen_fixture.h"

namespace ventas::autorizaciones::testing {

// kRut matches the RUT written by cliente() and documento(), so sales built by factura() find that
// client and its ledger.
inline constexpr char kRut[] = "12345678-5";
// 3 June 2023 is the default issue date of factura() and the default value date of valor().
inline const Date kEmision = *Date::from_ymd(2023, 6, 3);

// Builds a payment of the given type and amount with a fixed bank and number "123"; prepago is the
// advance it draws on, and 0 means none, as PrepagosDisponiblesYYaUtilizado shows through
// n_anticipo.
inline ValorTomado valor(const std::string& tipo, int importe, Date fecha = kEmision,
                         std::int64_t prepago = 0) {
  return {Decimal(importe), tipo, "BANCO", "123", fecha, prepago};
}

template <class Base>
class AutorizacionesBase : public Base {
 protected:
  // Every test starts with a company margin range of 10 to 60, condition 001 (30 days, level 1, no
  // payment required, documents accepted, active) and client branch 01 at level 5 with a 1,000,000
  // limit.
  void SetUp() override {
    Base::SetUp();
    this->run("insert into paramet (id, margen_min, margen_max) values (1, 10, 60)");
    condicion("001", 30, 1, false, true, true);
    cliente("01", 5, 1000000);
  }

  void condicion(const std::string& codigo, int dias, int nivel, bool pago, bool docum,
                 bool activo) {
    // replace into lets a test call condicion() again with code 001 to overwrite the row written
    // in SetUp.
    this->run(
        "replace into condvtas (c_condvta, c_descrip, n_dias, n_nivel, l_pago, l_docum, "
        "l_activo) values ('" +
        codigo + "', 'CONTADO " + codigo + "', " + std::to_string(dias) + ", " +
        std::to_string(nivel) + ", " + (pago ? "1" : "0") + ", " + (docum ? "1" : "0") + ", " +
        (activo ? "1" : "0") + ")");
  }
  void cliente(const std::string& sucursal, int nivel, long limite) {
    // The same RUT and name are always written, so repeated calls change only the branch, level
    // and limit; a limit of -1 lets a 5,000,000 sale pass in
    // SinValoresElCreditoCubreHastaElLimiteExacto.
    this->run(
        "replace into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, n_nivel, "
        "lim_credit) values ('12345678', '5', '" +
        sucursal + "', '12345678-5', 'COMERCIAL ÑANDÚ LIMITADA', " + std::to_string(nivel) + ", " +
        std::to_string(limite) + ")");
  }
  // A confirmed, open ledger document of the client.
  void documento(const std::string& tipo, int numero, long importe, const std::string& vencim,
                 const std::string& subtipo = "1") {
    // Every row is issued on 2023-04-01 with c_estado '2' and l_consaldo 1, so only vencim decides
    // whether it is overdue against a sale dated kEmision.
    this->run(
        "insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_estado, l_consaldo) values ('12345678-5', '01', '" +
        tipo + "', '" + subtipo + "', " + std::to_string(numero) + ", '2023-04-01', '" + vencim +
        "', " + std::to_string(importe) + ", '2', 1)");
  }
  void usuario(const std::string& login, const std::string& nombre, const std::string& clave,
               bool activo, bool autoriza, int credito) {
    // The password is hashed by the database's md5(), and the mail is always the login at
    // example.com.
    this->run(
        "insert into usuarios (usuario, nombre, mail, password_md5, l_activo, "
        "acc_autoriza_ventas, max_credito_otorgable) values ('" +
        login + "', '" + nombre + "', '" + login + "@example.com', md5('" + clave + "'), " +
        (activo ? "1" : "0") + ", " + (autoriza ? "1" : "0") + ", " + std::to_string(credito) +
        ")");
  }
  void producto(const std::string& codigo, int costo) {
    this->run("insert into prodvtas (codi_prod, codi_form, desc_prod, costo_cst) values ('" +
              codigo + "', '001', 'PRODUCTO " + codigo + "', " + std::to_string(costo) + ")");
  }

  // An invoice of `total` with one line of product 100000001 at `precio`.
  DocumentoVenta factura(long total, const std::string& tipo = "F",
                         const std::string& subtipo = "1") {
    // The sale has no lines and only a total, number 0, branch 01 and condition 001; tests add
    // lines, a number or another date as needed.
    DocumentoVenta d;
    d.cabecera.t_docum = tipo;
    d.cabecera.c_subtipo = subtipo;
    d.cabecera.n_docum = 0;
    d.cabecera.f_emision = kEmision;
    d.cabecera.rut = kRut;
    d.cabecera.sucursal = "01";
    d.cabecera.c_cond_venta = "001";
    d.lineas.clear();
    d.totales.total = Decimal(total);
    return d;
  }

  // A read error is reported with its text and yields a default Evaluacion, so the calling test
  // keeps running and fails on its own expectations.
  Evaluacion evaluar(const DocumentoVenta& d, const std::vector<ValorTomado>& valores) {
    db::Result<Antecedentes> a = leer_antecedentes(d);
    EXPECT_TRUE(a.ok()) << (a.ok() ? "" : a.error().text);
    return a ? evaluar_venta(d, valores, *a) : Evaluacion{};
  }
};

using AutorizacionesTest = AutorizacionesBase<comun::testing::ComunTest>;

}  // namespace ventas::autorizaciones::testing
