// The file of a document built from the document and its data alone: the exact
// bytes of the golden files, the schema, the escapes and cuts, the refusals.
#include "dte/dte.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>

#include <unistd.h>

#include "base/codepage.h"
#include "base/files.h"
#include "casos.h"
#include "dte/gendte.h"
#include "esquema.h"

namespace ventas::dte {
namespace {

using testing::Caso;
using testing::casos;
using testing::dec;
using testing::esquema;
using testing::fecha;
using testing::linea;

// The file's bytes of a case; an empty text when it was refused.
std::string bytes_de(const Caso& caso) {
  // armar_dte builds the document from the sample's header, lines, database data and optional
  // reference. A refusal is reported as a non-fatal failure carrying the error's text, and the
  // empty result then fails every later comparison instead of crashing the test.
  db::Result<DTE> dte = armar_dte(caso.documento, caso.datos, caso.referencia);
  EXPECT_TRUE(dte.ok()) << (dte.ok() ? "" : dte.error().text);
  return dte.ok() ? bytes_archivo(*dte) : std::string();
}

// Unlike bytes_de, a refusal here is not a failure: the refusal tests compare the text with the k*
// constants, and the marker "(aceptado)" lets them assert that a document was built.
std::string error_de(const Caso& caso) {
  db::Result<DTE> dte = armar_dte(caso.documento, caso.datos, caso.referencia);
  return dte.ok() ? std::string("(aceptado)") : dte.error().text;
}

// The UTF-8 reading of the file, to search it with the test's own texts.
std::string texto_de(const Caso& caso) {
  // The file is ISO-8859-1, so it is converted before searching with the UTF-8 literals of this
  // file, such as "Cía". A refused case gives an empty text, so every search on it fails.
  return latin1_to_utf8(bytes_de(caso));
}

bool contiene(const std::string& texto, const std::string& buscado) {
  return texto.find(buscado) != std::string::npos;
}

// Receipts belong to another official schema than the one the tests read.
bool en_el_esquema(const Caso& caso) {
  // Only the header's letter is looked at: a credit note whose reference is a receipt still counts
  // as inside the schema.
  return caso.documento.cabecera.t_docum != "J";
}

TEST(Esquema, SeCargaDesdeLaCarpetaCompartida) {
  // The streamed value shows the schema location the build passed in, so a missing shared folder
  // is visible in the failure itself.
  ASSERT_TRUE(esquema().cargado()) << DTE_SCHEMA;
}

// DTE_REGENERAR=1 rewrites the golden files from the program: for a deliberate
// change of layout, the diff reviewed before it is committed.
TEST(Golden, CadaDocumentoDaExactamenteLosBytesDeSuArchivo) {
  // Only the variable's presence is tested, so any value, even DTE_REGENERAR=0, rewrites every
  // golden file.
  const bool regenerar = std::getenv("DTE_REGENERAR") != nullptr;
  for (const Caso& caso : casos()) {
    SCOPED_TRACE(caso.archivo);
    const std::string bytes = bytes_de(caso);
    if (regenerar) {
      // The write comes before the comparison, so in regeneration mode the check below reads back
      // what was just written. A failed write stops the test before it can compare against a stale
      // file.
      ASSERT_TRUE(WRITEFILE(testing::golden(caso.archivo).string(), bytes));
    }
    // The comparison is byte for byte, so the line endings, the Latin-1 letters and every blank of
    // the layout must match.
    EXPECT_EQ(bytes, testing::leer_archivo(testing::golden(caso.archivo)));
  }
}

TEST(Golden, LosArchivosDelEsquemaOficialSonValidos) {
  ASSERT_TRUE(esquema().cargado());
  for (const Caso& caso : casos()) {
    if (!en_el_esquema(caso)) continue;
    SCOPED_TRACE(caso.archivo);
    // The golden files themselves are validated, not fresh output, so a regenerated file is
    // checked against the official schema before it is committed. An empty text means the parser
    // and the validator gave no message.
    EXPECT_EQ(esquema().errores(testing::leer_archivo(testing::golden(caso.archivo))), "");
  }
}

TEST(Formato, Iso88591ConCrLfSinBomNiLineasSueltas) {
  const std::string bytes = bytes_de(testing::factura());
  ASSERT_FALSE(bytes.empty());
  // rfind with start 0 can only match at position 0, so this is a starts-with test; with the
  // declaration at byte 0 there is no room for a byte order mark.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n", 0), 0u);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Each LF must directly follow a CR; one bare LF anywhere fails with its byte position.
    if (bytes[i] == '\n') {
      EXPECT_EQ(bytes[i - 1], '\r') << "LF sin CR en el byte " << i;
    }
  }
  // "</Documento>\r\n" is 12 plus 2 bytes, hence the last 14: the file ends on the closing tag
  // with no blank line after it.
  EXPECT_EQ(bytes.substr(bytes.size() - 14), "</Documento>\r\n");
  // "Ñuñoa" in ISO-8859-1: one byte per letter.
  EXPECT_TRUE(contiene(bytes, "<CmnaOrigen>\xD1u\xF1oa</CmnaOrigen>"));
}

TEST(Formato, ElNombreDelClienteSeEscapaUnaSolaVez) {
  const std::string texto = texto_de(testing::factura());
  EXPECT_TRUE(
      contiene(texto, "<RznSocRecep>Ferretería O&apos;Brien &amp; Cía. Ltda.</RznSocRecep>"));
  EXPECT_FALSE(contiene(texto, "&amp;amp;"));
  EXPECT_FALSE(contiene(texto, "&amp;apos;"));
}

TEST(Formato, DosLineasIgualesSonUnDetalleConLasCantidadesSumadas) {
  const std::string texto = texto_de(testing::factura());
  // The merged detail holds the sum of both quantities. The figures fit together: 96786 plus the
  // discount of 5094 is 101880, and 5094 is 5% of 101880.
  EXPECT_TRUE(contiene(texto, "<QtyItem>12.00</QtyItem>"));
  EXPECT_TRUE(contiene(texto, "<DescuentoMonto>5094</DescuentoMonto>"));
  EXPECT_TRUE(contiene(texto, "<MontoItem>96786</MontoItem>"));
  // With no detail numbered 3, the merged pair used only one detail number.
  EXPECT_FALSE(contiene(texto, "<NroLinDet>3</NroLinDet>"));
}

TEST(Formato, LineasQueDifierenEnPrecioDescuentoItemOFormulaNoSeUnen) {
  Caso caso = testing::factura();
  // Each line differs from the first in exactly one thing: its price (101), its discount (5), its
  // item number (set below to 4) or its formula (set below to 002). Five details and no sixth show
  // that none of them merged.
  caso.documento.lineas = {linea("PL-1020", "1", "100"), linea("PL-1020", "1", "101"),
                           linea("PL-1020", "1", "100", "5"), linea("PL-1020", "1", "100"),
                           linea("PL-1020", "1", "100")};
  caso.documento.lineas[3].n_item = 4;
  caso.documento.lineas[4].codi_form = "002";
  // Products are keyed by code and formula, so the formula-002 line needs its own entry.
  caso.datos.productos[{"PL-1020", "002"}] = {"Detergente 1 L", "UN", 0};
  const std::string texto = texto_de(caso);
  EXPECT_TRUE(contiene(texto, "<NroLinDet>5</NroLinDet>"));
  EXPECT_FALSE(contiene(texto, "<NroLinDet>6</NroLinDet>"));
}

TEST(Formato, ExentaSinTasaNiIva) {
  const std::string texto = texto_de(testing::factura_exenta());
  EXPECT_FALSE(contiene(texto, "<TasaIVA>"));
  EXPECT_FALSE(contiene(texto, "<IVA>"));
  // An exempt invoice carries neither the rate nor the tax tag, only the exempt amount, here
  // 350000.
  EXPECT_TRUE(contiene(texto, "<MntExe>350000</MntExe>"));
}

TEST(Formato, GuiaIndicaElTrasladoSegunSuSubtipo) {
  // Subtype to transfer indicator: 1 gives 1, 2 gives 3, 3 gives 6, and both 4 and an empty
  // subtype give 1. The subtype is streamed to name the failing row.
  for (const auto& [subtipo, indicador] : std::vector<std::pair<std::string, std::string>>{
           {"1", "1"}, {"2", "3"}, {"3", "6"}, {"4", "1"}, {"", "1"}}) {
    Caso caso = testing::guia();
    caso.documento.cabecera.c_subtipo = subtipo;
    EXPECT_TRUE(contiene(texto_de(caso), "<IndTraslado>" + indicador + "</IndTraslado>"))
        << subtipo;
  }
  Caso factura = testing::factura();
  // Only guides write IndTraslado; the invoice sample has none.
  EXPECT_FALSE(contiene(texto_de(factura), "<IndTraslado>"));
}

TEST(Formato, CantidadYPrecioCeroSeEscribenComoElMinimoPositivo) {
  const std::string texto = texto_de(testing::guia());
  // The guide sample's zero quantity and zero price come out as 0.000001, with six decimals,
  // instead of 0.
  EXPECT_TRUE(contiene(texto, "<QtyItem>0.000001</QtyItem>"));
  EXPECT_TRUE(contiene(texto, "<PrcItem>0.000001</PrcItem>"));
}

TEST(Formato, AdjuntosVacioSeEscribeIgual) {
  Caso caso = testing::factura_exenta();
  caso.datos.condicion_venta = "";
  const std::string texto = texto_de(caso);
  // With an empty sale condition the element is still written, open and closed on two lines with a
  // three-blank indent, right before the document's end, and the schema accepts it.
  EXPECT_TRUE(contiene(texto, "   <Adjuntos>\r\n   </Adjuntos>\r\n</Documento>\r\n"));
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

TEST(Formato, MontosGrandesSeEscribenEnteros) {
  Caso caso = testing::factura();
  // 123456789012 plus 23456789912 is exactly 146913578924, so the totals stay consistent.
  caso.documento.totales.neto_afecto = dec("123456789012");
  caso.documento.totales.iva = dec("23456789912");
  caso.documento.totales.total = dec("146913578924");
  caso.documento.lineas = {linea("PL-2200", "123456.5", "1234567890.25")};
  const std::string texto = texto_de(caso);
  EXPECT_TRUE(contiene(texto, "<MntNeto>123456789012</MntNeto>"));
  EXPECT_TRUE(contiene(texto, "<MntTotal>146913578924</MntTotal>"));
  EXPECT_TRUE(contiene(texto, "<QtyItem>123456.50</QtyItem>"));
  EXPECT_TRUE(contiene(texto, "<PrcItem>1234567890.25</PrcItem>"));
  // 123456.5 × 1234567890.25 = 152415430742649.125, and the amount keeps only the whole
  // 152415430742649, with no exponent. The quantity is written with two decimals, as 123456.50.
  EXPECT_TRUE(contiene(texto, "<MontoItem>152415430742649</MontoItem>"));
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

TEST(Formato, UnDescuentoQueRedondeaACeroNoEscribeMonto) {
  Caso caso = testing::factura();
  // A price of 4 with 10% off gives a discount of 0.4, which rounds to 0. The percentage is still
  // written as 10.00, but no amount is, and the line keeps its full 4.
  caso.documento.lineas = {linea("PL-2200", "1", "4", "10")};
  const std::string texto = texto_de(caso);
  EXPECT_TRUE(contiene(texto, "<DescuentoPct>10.00</DescuentoPct>"));
  EXPECT_FALSE(contiene(texto, "<DescuentoMonto>"));
  EXPECT_TRUE(contiene(texto, "<MontoItem>4</MontoItem>"));
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

TEST(Formato, ReferenciasEnOrdenNotaOrdenDeCompraGuias) {
  Caso caso = testing::factura_de_guias();
  caso.documento.cabecera.c_orden_compra = "OC-9";
  caso.documento.cabecera.f_orden_compra = fecha(2024, 5, 2);
  const std::string texto = texto_de(caso);
  const std::size_t orden = texto.find("<TpoDocRef>801</TpoDocRef>");
  const std::size_t primera = texto.find("<FolioRef>4410</FolioRef>\r\n   <FchRef>2024-05-15");
  const std::size_t segunda = texto.find("<FolioRef>4415</FolioRef>\r\n   <FchRef>2024-05-16");
  // The three positions are asserted to exist first: npos is the largest size_t, so a missing tag
  // would otherwise give misleading order checks. The purchase order (801) comes before the
  // guides, and the guides come in folio order with their dates.
  ASSERT_NE(orden, std::string::npos);
  ASSERT_NE(primera, std::string::npos);
  ASSERT_NE(segunda, std::string::npos);
  EXPECT_LT(orden, primera);
  EXPECT_LT(primera, segunda);
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

TEST(Formato, LasNotasNoLlevanOrdenDeCompraYTomanLaFechaDelDocumento) {
  Caso caso = testing::nota_credito();
  caso.documento.cabecera.c_orden_compra = "OC-9";
  const std::string texto = texto_de(caso);
  // A note skips the purchase-order reference even when the header has one.
  EXPECT_FALSE(contiene(texto, "<TpoDocRef>801</TpoDocRef>"));
  // The reference takes folio 1523 with the date 2024-05-14, which the test name calls the
  // document's date.
  EXPECT_TRUE(contiene(texto, "<FolioRef>1523</FolioRef>\r\n   <FchRef>2024-05-14</FchRef>"));
  // Observations 2 to 4 of a credit note.
  EXPECT_TRUE(contiene(texto, "<Observacion>Devolución por producto dañado</Observacion>"));
}

TEST(Formato, CodigosDelClienteYNumerosDeItem) {
  Caso caso = testing::factura();
  caso.documento.lineas = {linea("PL-1020", "1", "100"), linea("PL-2200", "1", "100")};
  caso.datos.cliente.codigos_propios = true;
  caso.datos.cliente.tipo_codigo = "EAN13";
  // Only PL-1020 has a client code. The next checks show that it gets the client's code type and
  // value, while PL-2200 falls back to its own code.
  caso.datos.codigos_cliente["PL-1020"] = "7801234567890";
  std::string texto = texto_de(caso);
  EXPECT_TRUE(contiene(texto,
                       "<TpoCodigo>EAN13</TpoCodigo>\r\n         "
                       "<VlrCodigo>7801234567890</VlrCodigo>"));
  EXPECT_TRUE(contiene(texto, "<VlrCodigo>PL-2200</VlrCodigo>"));

  caso.documento.lineas[0].n_item = 3;
  caso.documento.cabecera.obliga_num_item = true;
  // The text is rebuilt after the change: with obliga_num_item the item number is prefixed to the
  // name as "ITEM 3: ".
  texto = texto_de(caso);
  EXPECT_TRUE(contiene(texto, "<NmbItem>ITEM 3: Detergente industrial 5 L</NmbItem>"));
  caso.documento.cabecera.obliga_xml_num_item = true;
  // obliga_xml_num_item also writes the item number as the code value.
  EXPECT_TRUE(contiene(texto_de(caso), "<VlrCodigo>3</VlrCodigo>"));
}

// A receipt carries its special tax inside the price: neither it nor a credit
// note against it writes the line's tax code; a note against an invoice does.
TEST(Formato, CodigoDeImpuestoDeLaLineaSalvoEnBoletasYSusNotas) {
  for (const auto& [tipo, origen, lleva] : std::vector<std::tuple<std::string, std::string, bool>>{
           {"C", "F", true}, {"C", "J", false}, {"D", "F", true}, {"J", "", false}}) {
    Caso caso = testing::nota_credito();
    caso.documento.cabecera.t_docum = tipo;
    caso.documento.referencia.t_docum = origen;
    caso.documento.lineas = {linea("BEB-330", "1", "590")};
    EXPECT_EQ(contiene(texto_de(caso), "<CodImpAdic>27</CodImpAdic>"), lleva) << tipo << origen;
  }
}

TEST(Formato, NombreDeFantasiaSoloParaLasEmpresasQueLoPiden) {
  for (const auto& [empresa, lleva] :
       std::vector<std::pair<std::string, bool>>{{"001", false}, {"333", true}, {"888", true}}) {
    Caso caso = testing::factura();
    caso.datos.empresa = empresa;
    EXPECT_EQ(contiene(texto_de(caso), "<DatoAdj2>FERRETERIA OBRIEN</DatoAdj2>"), lleva) << empresa;
  }
}

// Hostile texts: each cut to the schema's maximum first and escaped after.
TEST(Textos, SeCortanAlMaximoAntesDeEscaparYQuedanValidos) {
  Caso caso = testing::factura();
  std::string largo;
  // "Ñandú&Cía'" is ten characters, so fifteen copies give 150. The cut counts characters, not
  // UTF-8 bytes.
  for (int i = 0; i < 15; ++i) largo += "Ñandú&Cía'";  // 150 characters
  caso.datos.cliente.nombre = largo;
  caso.datos.cliente.giro = "Comercio <mayorista> de \"insumos\" & más, muchos más";
  caso.datos.cliente.direccion = std::string(69, 'x') + "&yz";
  caso.documento.cabecera.observaciones = {"Línea 1 <b>", "José's", "", ""};
  caso.datos.productos[{"PL-1020", ""}].nombre = std::string(79, 'n') + "<más";
  const std::string texto = texto_de(caso);
  std::string cien;
  for (int i = 0; i < 10; ++i) cien += "Ñandú&amp;Cía&apos;";
  // The name is cut at 100 characters, which is ten copies, and each copy is escaped afterwards.
  // Escaping first would have cut an entity in half.
  EXPECT_TRUE(contiene(texto, "<RznSocRecep>" + cien + "</RznSocRecep>"));
  // The activity is cut to 40 characters, which ends on "más,", and only then are the <, >, quotes
  // and & escaped.
  EXPECT_TRUE(contiene(texto,
                       "<GiroRecep>Comercio &lt;mayorista&gt; de &quot;insumos&quot; "
                       "&amp; más,</GiroRecep>"));
  // The address is cut at 70, so only the "&" of "&yz" survives and becomes "&amp;".
  EXPECT_TRUE(contiene(texto, "<DirRecep>" + std::string(69, 'x') + "&amp;</DirRecep>"));
  // The item name is cut at 80, keeping only the "<" of "<más".
  EXPECT_TRUE(contiene(texto, "<NmbItem>" + std::string(79, 'n') + "&lt;</NmbItem>"));
  // The non-empty observations are joined with one blank; the two empty ones add nothing, not even
  // trailing blanks.
  EXPECT_TRUE(contiene(texto, "<Observacion>Línea 1 &lt;b&gt; José&apos;s</Observacion>"));
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

// Every document letter the schema covers stays valid with hostile texts in
// every text it takes from the database.
TEST(Textos, CadaTipoDeDocumentoQuedaValidoConTextosHostiles) {
  std::string largo;
  for (int i = 0; i < 15; ++i) largo += "Ñandú&Cía'";  // 150 characters
  // Markup characters, quotes and an apostrophe come first, then the same 150 characters, so every
  // text both needs escaping and overflows its width.
  const std::string raro = "<O'Brien & \"Cía\"> " + largo;
  // Each case is a copy, so the changes below leave the shared samples intact for the other tests.
  for (Caso caso : casos()) {
    if (!en_el_esquema(caso)) continue;
    SCOPED_TRACE(caso.archivo);
    caso.datos.emisor.nombre = raro;
    caso.datos.emisor.giro = raro;
    caso.datos.emisor.direccion = raro;
    caso.datos.emisor.comuna = raro;
    caso.datos.emisor.ciudad = raro;
    // The client aggregate takes raro in its first six members, then "EAN&13" and true, so the
    // client's own codes are written too.
    caso.datos.cliente = {raro, raro, raro, raro, raro, raro, "EAN&13", true};
    caso.datos.condicion_venta = raro;
    caso.documento.cabecera.c_vendedor = raro;
    caso.documento.cabecera.observaciones = {raro, raro, raro, raro};
    caso.documento.despacho = {raro, raro, raro};
    for (auto& [clave, producto] : caso.datos.productos) {
      producto.nombre = raro;
      producto.unidad = "U&<";
      // Product keys are code and formula pairs; the client codes are keyed by the code alone.
      caso.datos.codigos_cliente[clave.first] = raro;
    }
    if (caso.referencia) caso.referencia->razon = raro;
    EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
  }
}

// The receiver's and the delivery place's texts are cut to their widths and
// trimmed after the cut: a cut that ends on a blank leaves no blank behind.
TEST(Textos, LosDatosDelReceptorSeCortanYSeRecortan) {
  Caso caso = testing::factura();
  // The 100-character cut ends on the blank before "Ltda.", and the trim then removes it, leaving
  // 99 letters.
  caso.datos.cliente.nombre = std::string(99, 'n') + " Ltda.";
  caso.datos.cliente.giro = std::string(39, 'g') + " y otros";
  caso.datos.cliente.direccion = std::string(69, 'd') + " 12";
  // "San Pedro de la Paz " is 20 characters; after the trim, 19 remain. "Concepción Provincia" is
  // exactly 20, so it stays whole.
  caso.datos.cliente.comuna = "San Pedro de la Paz Norte";
  caso.datos.cliente.ciudad = "Concepción Provincia";
  // The address is cut at 70 and the commune "Pedro Aguirre Cerda Sur" at 20, and both lose the
  // blank at the cut.
  caso.documento.despacho = {std::string(69, 'x') + " 7", "Pedro Aguirre Cerda Sur", "Santiago"};
  const std::string texto = texto_de(caso);
  for (const std::string& esperado :
       {"<RznSocRecep>" + std::string(99, 'n') + "</RznSocRecep>",
        "<GiroRecep>" + std::string(39, 'g') + "</GiroRecep>",
        "<DirRecep>" + std::string(69, 'd') + "</DirRecep>",
        std::string("<CmnaRecep>San Pedro de la Paz</CmnaRecep>"),
        std::string("<CiudadRecep>Concepción Provincia</CiudadRecep>"),
        "<DirDest>" + std::string(69, 'x') + "</DirDest>",
        std::string("<CmnaDest>Pedro Aguirre Cerda</CmnaDest>")})
    EXPECT_TRUE(contiene(texto, esperado)) << esperado;
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
}

TEST(Textos, LoQueElArchivoNoPuedeLlevarSeVuelveInterrogacion) {
  Caso caso = testing::factura();
  // ó exists in ISO-8859-1 as \xF3. The CJK sign and € do not, and neither does the control byte
  // \x01, so each becomes one "?".
  caso.datos.cliente.nombre = "Dragón 龍 € y\x01 fin";
  const std::string bytes = bytes_de(caso);
  // The raw bytes are searched, since converting to UTF-8 would hide whether ó took a single byte.
  EXPECT_TRUE(contiene(bytes, "<RznSocRecep>Drag\xF3n ? ? y? fin</RznSocRecep>"));
  EXPECT_EQ(esquema().errores(bytes), "");
}

TEST(Textos, TodoTextoSeEscapaTambienCodigosUnidadesYCorreos) {
  // The class is filled by hand and rendered without armar_dte, so the escaping is checked at the
  // writer itself, including codes, units, references, mail addresses and the printer.
  DTE dte;
  dte.tipoDTE = 33;
  dte.numFolio = 1;
  dte.actEconomica = "4&";
  dte.addItem();
  dte.arrItems[0] = {"A&B", "N", "", dec("1"), "U&", dec("1"), dec("0"), "T<", "1'"};
  dte.addRefer("801", "OC&1", fecha(2024, 1, 2));
  dte.mailEmisor = "a&b@x.cl";
  dte.mailReceptor = "c<d@x.cl";
  dte.impresora = "HP'1";
  const std::string texto = renderizar(dte);
  for (const char* esperado :
       {"<Acteco>4&amp;</Acteco>", "<TpoCodigo>T&lt;</TpoCodigo>", "<VlrCodigo>A&amp;B</VlrCodigo>",
        "<UnmdItem>U&amp;</UnmdItem>", "<CodImpAdic>1&apos;</CodImpAdic>",
        "<FolioRef>OC&amp;1</FolioRef>", "<MailEmisor>a&amp;b@x.cl</MailEmisor>",
        "<MailReceptor>c&lt;d@x.cl</MailReceptor>", "<Impresora>HP&apos;1</Impresora>"})
    EXPECT_TRUE(contiene(texto, esperado)) << esperado;
}

TEST(Rechazos, EmisorIncompletoNoDaArchivo) {
  for (std::string EmisorDTE::*campo :
       {&EmisorDTE::rut, &EmisorDTE::nombre, &EmisorDTE::giro, &EmisorDTE::actividad}) {
    Caso caso = testing::factura();
    caso.datos.emisor.*campo = "";
    EXPECT_EQ(error_de(caso), kSinEmisor);
  }
  Caso sin_comuna = testing::factura();
  sin_comuna.datos.emisor.comuna = "";
  // An empty commune is not part of the emitter's required set.
  EXPECT_EQ(error_de(sin_comuna), "(aceptado)");
}

TEST(Rechazos, ImpuestoSinFilaZ) {
  Caso caso = testing::nota_debito();
  // Keeping only the first tax row is refused. So is an empty tax table once the totals carry a
  // special tax of 10 in their first slot.
  caso.datos.impuestos.resize(1);
  EXPECT_EQ(error_de(caso), kSinImpuestos);
  caso.datos.impuestos.clear();
  caso.documento.totales.impuestos_especiales = {dec("10"), dec("0"), dec("0"), dec("0")};
  EXPECT_EQ(error_de(caso), kSinImpuestos);
}

TEST(Rechazos, SesentaLineasCabenYLaSesentaYUnaNo) {
  Caso caso = testing::factura();
  caso.documento.lineas.clear();
  for (int i = 1; i <= 60; ++i) caso.documento.lineas.push_back(linea("PL-1020", "1", "100"));
  // Prices 101 to 160 keep all sixty lines distinct, so none merge and all sixty details are
  // written.
  for (int i = 1; i <= 60; ++i) caso.documento.lineas[i - 1].precio = Decimal(100 + i);
  EXPECT_EQ(error_de(caso), "(aceptado)");
  EXPECT_EQ(esquema().errores(bytes_de(caso)), "");
  caso.documento.lineas.push_back(linea("PL-1020", "1", "999"));
  // The sixty-first line, priced 999, is one detail too many.
  EXPECT_EQ(error_de(caso), kMaximoItems);
  // A line that merges into another takes no place.
  caso.documento.lineas.back().precio = Decimal(101);
  EXPECT_EQ(error_de(caso), "(aceptado)");
}

TEST(Rechazos, CuarentaReferenciasCabenYLaCuarentaYUnaNo) {
  Caso caso = testing::factura_de_guias();
  caso.documento.cabecera.guias.clear();
  // Thirty-nine guides plus the purchase order give forty references, the accepted maximum; one
  // more guide makes forty-one.
  for (int i = 1; i <= 39; ++i) caso.documento.cabecera.guias.push_back(5000 + i);
  caso.documento.cabecera.c_orden_compra = "OC-1";
  EXPECT_EQ(error_de(caso), "(aceptado)");
  caso.documento.cabecera.guias.push_back(6000);
  EXPECT_EQ(error_de(caso), kMaximoReferencias);
}

TEST(Clase, LimitesDeLineasYReferencias) {
  DTE dte;
  // addItem returns the new count, from 1 to 60, and 0 once the list is full.
  for (int i = 1; i <= 60; ++i) EXPECT_EQ(dte.addItem(), i);
  EXPECT_EQ(dte.addItem(), 0);
  EXPECT_EQ(dte.getCantItems(), DTE::getMaxItem());
  // An empty type and a blank folio are both refused without taking a place, since forty
  // references still fit afterwards.
  EXPECT_FALSE(dte.addRefer("", "1"));
  EXPECT_FALSE(dte.addRefer("33", " "));
  for (int i = 1; i <= 40; ++i) EXPECT_TRUE(dte.addRefer("52", std::to_string(i)));
  EXPECT_FALSE(dte.addRefer("52", "41"));
  EXPECT_EQ(dte.getCantRefer(), DTE::getMaxRefer());
}

TEST(Clase, CodigosNombresYEscape) {
  // Each document letter maps to its official code; unknown letters, an empty text and a
  // two-letter text give 0.
  for (const auto& [letra, codigo] : std::vector<std::pair<const char*, int>>{{"F", 33},
                                                                              {"H", 34},
                                                                              {"J", 39},
                                                                              {"C", 61},
                                                                              {"D", 56},
                                                                              {"G", 52},
                                                                              {"R", 112},
                                                                              {"S", 111},
                                                                              {"E", 0},
                                                                              {"B", 0},
                                                                              {"", 0},
                                                                              {"FF", 0}})
    EXPECT_EQ(CONVERTTIPODTE(letra), codigo) << letra;
  EXPECT_EQ(nombreDocum(52), "Guía Despacho Electrónica");
  EXPECT_EQ(nombreDocum(801), "Orden de Compra");
  EXPECT_EQ(nombreDocum(999), "Indefinido");
  // Each of the five characters becomes its entity, and an existing entity is not recognised:
  // "&amp;" comes out as "&amp;amp;".
  EXPECT_EQ(reemplazaChar(R"(a&b<c>d"e'f&amp;)"), "a&amp;b&lt;c&gt;d&quot;e&apos;f&amp;amp;");
  EXPECT_EQ(formatoFecha(fecha(2024, 3, 5)), "2024-03-05");
  // The prefix depends on the letter, and the folio is zero-padded to eight digits.
  EXPECT_EQ(nombre_archivo("F", 1523), "DTE_FAC_00001523.xml");
  EXPECT_EQ(nombre_archivo("G", 7), "DTE_GUI_00000007.xml");
  // A folio longer than eight digits is written whole: files never share a name.
  EXPECT_EQ(nombre_archivo("J", 123456789), "DTE_BOE_123456789.xml");
  EXPECT_EQ(letra_de_codigo("33"), "F");
  // 801 is a reference type, not a document letter, so there is no letter for it.
  EXPECT_EQ(letra_de_codigo("801"), "");
}

TEST(Archivo, SeEscribeConSuCopiaDeLog) {
  // A per-process folder keeps parallel runs of the test program apart.
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("dte_archivo_" + std::to_string(::getpid()));
  Caso caso = testing::factura();
  caso.datos.carpeta = (base / "entradas").string();
  caso.datos.carpeta_log = (base / "LOG_DTE").string();
  // The test does not create these folders beforehand; the reference argument is left out here.
  db::Result<DTE> dte = armar_dte(caso.documento, caso.datos);
  ASSERT_TRUE(dte.ok());
  // generarDTE writes the file into the entry folder and a copy with the same name into the log
  // folder.
  ASSERT_TRUE(dte->generarDTE());
  const std::string esperado = testing::leer_archivo(testing::golden(caso.archivo));
  EXPECT_EQ(dte->nombreArchXML, (base / "entradas" / "DTE_FAC_00001523.xml").string());
  EXPECT_EQ(testing::leer_archivo(dte->nombreArchXML), esperado);
  EXPECT_EQ(testing::leer_archivo(base / "LOG_DTE" / "DTE_FAC_00001523.xml"), esperado);
  // The in-memory XML is UTF-8; converted back to Latin-1, it equals the golden bytes.
  EXPECT_EQ(utf8_to_latin1(dte->XML), esperado);
  std::filesystem::remove_all(base);
}

TEST(Archivo, UnaCarpetaImposibleNoEscribe) {
  Caso caso = testing::factura();
  // A folder under /proc cannot be created, and with no log folder the only write is the one that
  // fails.
  caso.datos.carpeta = "/proc/no/se/puede";
  caso.datos.carpeta_log = "";
  db::Result<DTE> dte = armar_dte(caso.documento, caso.datos);
  ASSERT_TRUE(dte.ok());
  // Building the document succeeds; only writing it reports false.
  EXPECT_FALSE(dte->generarDTE());
}

}  // namespace
}  // namespace ventas::dte
