// The documents of the golden files: each one the sales document, the data its
// file reads from the database, and the note's reference when it has one.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "documentos/documento.h"
#include "dte/gendte.h"

namespace ventas::dte::testing {

// Builds the golden-file cases of the DTE tests. Each Caso bundles a sales document, the DatosDTE
// lookup data (issuer, customer, tax table, products, dates of referenced documents) and an
// optional note reference. datos_base and documento_base give the shared start, which each case
// function edits, and casos() lists all seven. Totals are set by hand on each document and are not
// computed here. golden and leer_archivo locate and read the expected file under DTE_GOLDEN_DIR.
inline Decimal dec(const char* texto) {
  return *Decimal::parse(texto);
}
inline Date fecha(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

struct Caso {
  std::string archivo;  // golden file name
  documentos::DocumentoVenta documento;
  DatosDTE datos;
  // Every case starts with it empty; only nota_credito and nota_debito set it.
  ReferenciaNota referencia;
};

inline documentos::LineaDocumento linea(const char* producto, const char* cantidad,
                                        const char* precio, const char* descuento = "0") {
  // Lines carry no codi_form, which matches the product keys of datos_base with an empty second
  // part.
  documentos::LineaDocumento l;
  l.codi_prod = producto;
  l.cantidad = dec(cantidad);
  l.precio = dec(precio);
  l.descuento = dec(descuento);
  // Every line starts as taxable; the exempt invoice turns its one line to exempt.
  l.afecto = true;
  return l;
}

inline DatosDTE datos_base() {
  DatosDTE d;
  d.emisor = {"76543210-3",
              "Comercializadora Los Andes SpA",
              "Venta al por mayor de artículos de limpieza y ferretería",
              "469000",
              "Av. Vicuña Mackenna 1234",
              "Ñuñoa",
              "Santiago"};
  d.tasa_iva = dec("19");
  d.carpeta = "entradas";
  d.empresa = "001";
  d.cliente = {"Ferretería O'Brien & Cía. Ltda.",
               "Ferretería",
               "Gran Avenida 5870",
               "San Miguel",
               "Santiago",
               "FERRETERIA OBRIEN",
               "",
               false};
  d.condicion_venta = "CREDITO 30 DIAS";
  d.impuestos = {{"1", "271", dec("18")}, {"2", "27", dec("10")}};
  d.productos[{"PL-1020", ""}] = {"Detergente industrial 5 L", "UN", 0};
  d.productos[{"PL-2200", ""}] = {"Guantes de nitrilo, caja de 100", "CJ", 0};
  d.productos[{"SRV-010", ""}] = {"Capacitación en manejo de productos químicos", "UN", 0};
  // The third value 2 points to the second tax entry, rate 10: nota_debito's 5,900 in the second
  // slot is 10% of 59,000.
  d.productos[{"BEB-330", ""}] = {"Bebida analcohólica 330 ml", "UN", 2};
  return d;
}

inline documentos::DocumentoVenta documento_base(const char* tipo, std::int64_t folio) {
  documentos::DocumentoVenta doc;
  doc.cabecera.t_docum = tipo;
  doc.cabecera.c_subtipo = "1";
  doc.cabecera.n_docum = folio;
  doc.cabecera.f_emision = fecha(2024, 5, 14);
  doc.cabecera.rut = "96512340-7";
  doc.cabecera.sucursal = "00";
  doc.cabecera.c_vendedor = "07";
  doc.cabecera.c_cond_venta = "C30";
  // Lines start empty, so each case sets its own.
  doc.lineas.clear();
  return doc;
}

// An invoice: two lines of the same product merged, another line, a purchase order.
inline Caso factura() {
  Caso c{"factura-33.xml", documento_base("F", 1523), datos_base(), std::nullopt};
  c.documento.cabecera.f_vencim = fecha(2024, 6, 13);
  c.documento.cabecera.c_orden_compra = "OC-4512";
  c.documento.cabecera.f_orden_compra = fecha(2024, 5, 10);
  c.documento.cabecera.observaciones = {"Entregar en bodega 2, de 9 a 13 h", "", "", ""};
  c.documento.lineas = {linea("PL-1020", "5", "8490", "5"), linea("PL-2200", "3", "15990"),
                        linea("PL-1020", "7", "8490", "5")};
  // 12 x 8,490 less 5% = 96,786, plus 3 x 15,990 = 47,970, gives 144,756; VAT of 19% is 27,503.64,
  // rounded to 27,504; total 172,260.
  c.documento.totales.neto_afecto = dec("144756");
  c.documento.totales.iva = dec("27504");
  c.documento.totales.total = dec("172260");
  return c;
}

// An exempt invoice: no rate and no VAT.
inline Caso factura_exenta() {
  Caso c{"factura-exenta-34.xml", documento_base("H", 88), datos_base(), std::nullopt};
  c.documento.cabecera.f_vencim = fecha(2024, 5, 31);
  c.documento.cabecera.c_vendedor = "03";
  c.datos.condicion_venta = "CONTADO";
  c.documento.lineas = {linea("SRV-010", "1", "350000")};
  c.documento.lineas[0].afecto = false;
  // An exempt total only: 350,000 with no VAT.
  c.documento.totales.neto_exento = dec("350000");
  c.documento.totales.total = dec("350000");
  return c;
}

// A consignment guide (subtype 2) with a delivery place, a line without price and
// one of quantity 0.
inline Caso guia() {
  Caso c{"guia-despacho-52.xml", documento_base("G", 4410), datos_base(), std::nullopt};
  c.documento.cabecera.c_subtipo = "2";
  c.documento.cabecera.f_emision = fecha(2024, 5, 15);
  c.documento.cabecera.c_vendedor = "";
  c.documento.cabecera.observaciones = {"Muestras sin cargo", "", "", ""};
  c.documento.despacho = {"Camino a Melipilla 15200", "Maipú", "Santiago"};
  // A line of price 0 and a line of quantity 0 both stay on the guide, so the net total is 0.
  c.documento.lineas = {linea("PL-1020", "2", "0"), linea("PL-2200", "0", "15990")};
  c.documento.totales.neto_afecto = dec("0");
  return c;
}

// An electronic receipt with a product that carries a special tax: a receipt
// writes no tax code on its lines.
inline Caso boleta() {
  Caso c{"boleta-39.xml", documento_base("J", 9001), datos_base(), std::nullopt};
  c.documento.cabecera.rut = "66666666-6";
  c.datos.cliente = {"Cliente boleta", "", "", "", "", "", "", false};
  c.datos.condicion_venta = "CONTADO";
  c.documento.lineas = {linea("BEB-330", "6", "590")};
  // 6 x 590 = 3,540; VAT 672.6 rounds to 673; total 4,213.
  c.documento.totales.neto_afecto = dec("3540");
  c.documento.totales.iva = dec("673");
  c.documento.totales.total = dec("4213");
  return c;
}

// A credit note against the invoice: the reference's date comes from the invoice.
inline Caso nota_credito() {
  Caso c{"nota-credito-61.xml", documento_base("C", 205), datos_base(), std::nullopt};
  c.documento.cabecera.f_emision = fecha(2024, 5, 20);
  c.documento.cabecera.observaciones = {"Motivo interno", "Devolución por", "producto dañado", ""};
  c.documento.referencia = {1523, "F"};
  c.documento.lineas = {linea("PL-1020", "2", "8490", "5")};
  // 2 x 8,490 less 5% = 16,131; VAT 3,064.89 rounds to 3,065; total 19,196.
  c.documento.totales.neto_afecto = dec("16131");
  c.documento.totales.iva = dec("3065");
  c.documento.totales.total = dec("19196");
  // Without this date the reference to invoice 1523 would have no date to write.
  c.datos.fechas[{"F", 1523}] = fecha(2024, 5, 14);
  // The reference's date is left empty and comes from datos.fechas, as the case's comment says.
  c.referencia = ReferenciaDTE{"33", "1523", Date(), 3, "Devolución de 2 unidades dañadas"};
  return c;
}

// A debit note with a special tax: the totals' retention block and the line's code.
inline Caso nota_debito() {
  Caso c{"nota-debito-56.xml", documento_base("D", 77), datos_base(), std::nullopt};
  c.documento.cabecera.f_emision = fecha(2024, 5, 21);
  c.documento.lineas = {linea("BEB-330", "100", "590")};
  c.documento.totales.neto_afecto = dec("59000");
  c.documento.totales.iva = dec("11210");
  c.documento.totales.impuestos_especiales = {dec("0"), dec("5900"), dec("0"), dec("0")};
  // 59,000 + VAT 11,210 (19%) + special tax 5,900 = 76,110.
  c.documento.totales.total = dec("76110");
  c.datos.fechas[{"F", 1523}] = fecha(2024, 5, 14);
  c.referencia = ReferenciaDTE{"33", "1523", Date(), 2, "Corrige monto del flete"};
  return c;
}

// An invoice of guides (subtype 2): one reference per guide, with its date.
inline Caso factura_de_guias() {
  Caso c{"factura-guias-33.xml", documento_base("F", 1524), datos_base(), std::nullopt};
  c.documento.cabecera.c_subtipo = "2";
  // Each guide number listed here needs its own entry in datos.fechas below.
  c.documento.cabecera.guias = {4410, 4415};
  c.documento.lineas = {linea("PL-1020", "4", "8490")};
  c.documento.totales.neto_afecto = dec("33960");
  c.documento.totales.iva = dec("6452");
  // 4 x 8,490 = 33,960; VAT 6,452.4 rounds to 6,452; total 40,412.
  c.documento.totales.total = dec("40412");
  c.datos.fechas[{"G", 4410}] = fecha(2024, 5, 15);
  c.datos.fechas[{"G", 4415}] = fecha(2024, 5, 16);
  return c;
}

inline std::vector<Caso> casos() {
  return {factura(),     factura_exenta(),  guia(), boleta(), nota_credito(),
          nota_debito(), factura_de_guias()};
}

inline std::string leer_archivo(const std::filesystem::path& ruta) {
  // Binary mode keeps line endings byte for byte; a file that cannot be opened gives an empty
  // string.
  std::ifstream entrada(ruta, std::ios::binary);
  std::ostringstream texto;
  texto << entrada.rdbuf();
  return texto.str();
}

inline std::filesystem::path golden(const std::string& archivo) {
  // DTE_GOLDEN_DIR must be defined as a macro at compile time, or this header does not compile.
  return std::filesystem::path(DTE_GOLDEN_DIR) / archivo;
}

}  // namespace ventas::dte::testing
