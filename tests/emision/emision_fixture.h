// A company with two products in stock in warehouse 1, one client, and the
// counters of invoices (100), guides (50) and credit notes (7); documents of
// that client built line by line and saved through the logic of the save.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "emision/guardar.h"

namespace ventas::emision::testing {

// Every test starts from the same counters, so the first confirmed invoice takes 101, the first
// guide 51 and the first credit note 8. Stock is 100 of each product in warehouse 1, which makes
// 200 in total.
class EmisionTest : public comun::testing::ScreenTest {
 protected:
  // Runs the base setup first, so the company database exists before these inserts go into it.
  void SetUp() override {
    ScreenTest::SetUp();
    // The payment and order counters start at 0, so the first payment made by a confirmation is
    // number 1. IVA is 19, matching the rate that `documento` puts on each header.
    run("insert into paramet set id=1, n_factura_e=100, n_guia_e=50, n_credito_e=7, "
        "n_pedido=0, n_pago_cli=0, i_v_a=19");
    // The client's RUT and branch '00' are the values that `documento`, `prepago` and `guia`
    // write, so every document built here belongs to this client.
    run("insert into cliente set numero_cl='96512340', digito_cl='7', sucur_cl='00', "
        "rut_cl='96512340-7', nombre_cl='Ferretería O''Brien Ltda.', giro_cl='Ferretería', "
        "direcc_cl='Gran Avenida 5870', comuna_cl='San Miguel', ciudad_cl='Santiago', "
        "c_condvta='C30', l_activo=true");
    run("insert into condvtas set c_condvta='C30', c_descrip='CREDITO 30 DIAS'");
    // Both products have stock control on, so confirmations move their stock. Their list prices
    // are not used by `linea`, which sets each line's own price.
    run("insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med, prec_vta, l_ctrl_stk) "
        "values ('PL-1020', '', 'Detergente industrial 5 L', 'UN', 1000, 1), "
        "('PL-2200', '', 'Guantes de nitrilo', 'CJ', 200, 1)");
    run("insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) values "
        "(1, 'P', 'PL-1020', '', 100), (1, 'P', 'PL-2200', '', 100)");
  }
  // Removes the scratch folder only when `emisor` set one, and does so before the base teardown.
  void TearDown() override {
    if (!carpeta_.empty()) std::filesystem::remove_all(carpeta_);
    ScreenTest::TearDown();
  }

  // The issuer and the folder of the electronic files (a scratch folder).
  std::filesystem::path emisor() {
    // The folder name includes the company name, so companies of different tests get different
    // folders.
    carpeta_ = std::filesystem::temp_directory_path() / ("emision_" + empresa.name());
    run("update paramet set carpeta_xml_dte='" + (carpeta_ / "entradas").string() +
        "', carpeta_doc_elect='" + (carpeta_ / "doc").string() +
        "', emisor_rut='76543210-3', emisor_nombre='Comercializadora Los Andes SpA', "
        "emisor_giro='Venta al por mayor', emisor_actividad='469000', "
        "emisor_direccion='Av. Vicuña Mackenna 1234', emisor_comuna='Ñuñoa', "
        "emisor_ciudad='Santiago'");
    // Callers get the input subfolder; the "doc" folder is only written into the settings.
    return carpeta_ / "entradas";
  }

  // Quantity is a whole number, while price and discount are decimal literals that must parse. The
  // discount acts as a percentage: 3 at "1000" with "10" gives a net of 2700. Each line is taxable
  // and comes from warehouse 1.
  static documentos::LineaDocumento linea(const std::string& producto, int cantidad,
                                          const char* precio, const char* descuento = "0") {
    documentos::LineaDocumento l;
    l.codi_prod = producto;
    l.cantidad = Decimal(cantidad);
    l.precio = *Decimal::parse(precio);
    l.descuento = *Decimal::parse(descuento);
    l.afecto = true;
    l.bodega = 1;
    l.nombre_producto = "Producto " + producto;
    return l;
  }
  // Issue date, due date, seller and sale condition are fixed, so any two documents built here
  // differ only in letter and lines.
  static DocumentoVenta documento(const std::string& letra,
                                  std::vector<documentos::LineaDocumento> lineas) {
    DocumentoVenta d;
    documentos::CabeceraDocumento& c = d.cabecera;
    c.t_docum = letra;
    c.c_subtipo = "1";
    c.rut = "96512340-7";
    c.sucursal = "00";
    c.f_emision = *Date::from_ymd(2024, 5, 20);
    c.f_vencim = *Date::from_ymd(2024, 6, 19);
    c.c_vendedor = "01";
    c.c_cond_venta = "C30";
    c.p_iva = Decimal(19);
    d.lineas = std::move(lineas);
    return d;
  }
  // A value of type "1", taken on the issue date, with no bank or cheque number and no prepayment
  // reference.
  static documentos::ValorTomado efectivo(const char* importe) {
    return {*Decimal::parse(importe), "1", "", "", *Date::from_ymd(2024, 5, 20), 0};
  }
  // The same value as `efectivo`, but pointing at prepayment `numero`, so the save spends that
  // earlier payment rather than making a new one.
  static documentos::ValorTomado anticipo(std::int64_t numero, const char* importe) {
    documentos::ValorTomado v = efectivo(importe);
    v.n_anticipo = numero;
    return v;
  }
  // An earlier payment of the client, confirmed and unapplied.
  void prepago(std::int64_t numero, const std::string& importe) {
    // Creates both the account row, confirmed and with a balance, and its payment row, the two
    // pieces a confirmation reads when it spends a prepayment.
    run("insert into ctacte_doc_cli set rut='96512340-7', sucursal='00', t_docum='P', n_docum=" +
        std::to_string(numero) + ", n_importe=" + importe +
        ", f_emision='2024-05-01', c_estado='2', l_consaldo=true");
    run("insert into ctacte_pag_cli set n_docum=" + std::to_string(numero) +
        ", t_valor='1', c_estado_valor='1'");
  }
  // A confirmed guide not yet invoiced.
  void guia(std::int64_t numero, const std::string& importe) {
    // Subtype '1' and a balance make the guide one that can still be invoiced. Invoicing it turns
    // these into '4' and no balance.
    run("insert into ctacte_doc_cli set rut='96512340-7', sucursal='00', t_docum='G', "
        "c_subtipo='1', n_docum=" +
        std::to_string(numero) + ", n_importe=" + importe +
        ", f_emision='2024-05-02', c_estado='2', l_consaldo=true");
  }

  // A failure is a non-fatal expectation that prints the error and statement, then returns an
  // empty `Resultado`, so the test's table checks still run and report.
  Resultado confirmar(DocumentoVenta& d, const Respuestas& respuestas = {}) {
    db::Result<Resultado> r = grabar_documento(d, AccionDocumento::ConfirmarImprimir, respuestas);
    EXPECT_TRUE(r) << (r ? "" : r.error().text + " " + r.error().statement);
    return r ? *r : Resultado{};
  }

  // Empty until `emisor` is called; `TearDown` uses this to decide whether there is a folder to
  // remove.
  std::filesystem::path carpeta_;
};

}  // namespace ventas::emision::testing
