// The file of a document with its data read from a company database: the same
// bytes as the golden files, the look-ups batched, the refusals shown, and the
// copy that the database server writes.
#include "dte/gendte.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/codepage.h"
#include "casos.h"
#include "comun/screen_fixture.h"
#include "db/query.h"
#include "esquema.h"

namespace ventas::dte {
namespace {

using testing::Caso;

// Each test runs in its own scratch folder under the system temp directory. Inside it, "casa"
// stands in for HOME and "entradas" is the output folder written into paramet. SetUp seeds the
// issuer parameters, one client, one sale condition, the tax table rows and three products that
// the generator reads.
class GenDteTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The process id and the company database name both go into the folder name, so two processes
    // or two companies sharing a temp directory never share a folder.
    carpeta_ = std::filesystem::temp_directory_path() /
               ("dte_" + std::to_string(::getpid()) + "_" + empresa.name());
    // Only "casa" is made here; nothing in the fixture creates "entradas", so files found there
    // were written by the code under test.
    std::filesystem::create_directories(carpeta_ / "casa");
    // The log copy goes to the user's documents folder: the test's own.
    const char* casa = std::getenv("HOME");
    // getenv returns null when HOME is unset; keeping an empty string still gives TearDown a value
    // to put back.
    casa_anterior_ = casa ? casa : "";
    // The last argument 1 makes setenv replace an existing HOME, so the log copy lands under
    // carpeta_/casa.
    setenv("HOME", (carpeta_ / "casa").c_str(), 1);
    // SinRutDeEmisorNoHayArchivoYSeAvisa blanks emisor_rut from this row to provoke the
    // missing-issuer refusal.
    run("insert into paramet set id=1, i_v_a=19, carpeta_xml_dte='" +
        (carpeta_ / "entradas").string() +
        "', emisor_rut='76543210-3', emisor_nombre='Comercializadora Los Andes SpA', "
        "emisor_giro='Venta al por mayor de artículos de limpieza y ferretería', "
        "emisor_actividad='469000', emisor_direccion='Av. Vicuña Mackenna 1234', "
        "emisor_comuna='Ñuñoa', emisor_ciudad='Santiago'");
    // The doubled quote is SQL's escape for a single apostrophe, so the stored name reads O'Brien.
    // Together with '&', which XML text cannot hold bare, it puts characters that need escaping
    // into the generated document.
    run("insert into cliente set numero_cl='96512340', digito_cl='7', sucur_cl='00', "
        "rut_cl='96512340-7', nombre_cl='Ferretería O''Brien & Cía. Ltda.', giro_cl='Ferretería', "
        "direcc_cl='Gran Avenida 5870', comuna_cl='San Miguel', ciudad_cl='Santiago', "
        "fax_cl='FERRETERIA OBRIEN'");
    run("insert into condvtas set c_condvta='C30', c_descrip='CREDITO 30 DIAS'");
    // SinFilasZParaUnImpuestoNoHayArchivoYSeAvisa deletes the two 'Z' rows to provoke the
    // missing-tax refusal; the row of type '5' survives that delete.
    run("insert into tablas (tipo_tabla, codi_tabla, codigo_tab, nombre_tab, valor_tab) values "
        "('Z', '1', 271, 'ILA', 18), ('Z', '2', 27, 'Bebidas', 10), ('5', '1', 9, 'Otra', 0)");
    // BEB-330 is the only product with a nonzero cod_impuesto_esp.
    run("insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med, cod_impuesto_esp) values "
        "('PL-1020', '', 'Detergente industrial 5 L', 'UN', 0), "
        "('PL-2200', '', 'Guantes de nitrilo, caja de 100', 'CJ', 0), "
        "('BEB-330', '', 'Bebida analcohólica 330 ml', 'UN', 2)");
  }
  // HOME is restored before the folder it pointed into is removed.
  void TearDown() override {
    setenv("HOME", casa_anterior_.c_str(), 1);
    std::filesystem::remove_all(carpeta_);
    ScreenTest::TearDown();
  }

  std::filesystem::path archivo(const std::string& nombre) const {
    return carpeta_ / "entradas" / nombre;
  }
  // Collects, in order, the texts of the screen transcript entries of one kind. Tests compare the
  // "MSGSTOP" list to an exact vector, so an empty vector means no stop message appeared at all.
  std::vector<std::string> shown(std::string_view kind) const {
    std::vector<std::string> texts;
    for (const kit::TranscriptEntry& entry : backend_.transcript())
      if (entry.kind == kind) texts.push_back(entry.text);
    return texts;
  }
  // Statements the session connection has sent so far.
  long consultas() {
    // Reads the server's per-session Questions counter; column 1 of SHOW STATUS is the Value
    // column. The counter includes this query too, and the result is -1 if the query fails.
    db::Result<db::RowSet> filas = db::query(db::Sql("show session status like 'Questions'"));
    return filas ? std::stol(filas->rows[0][1].as_text()) : -1;
  }

  std::filesystem::path carpeta_;
  std::string casa_anterior_;
};

// The expected bytes come from one golden file, and three things must match them: the returned
// XML, the file in "entradas" and the log copy under HOME/Documentos/LOG_DTE. The file name
// carries the case's number 1523 padded to eight digits.
TEST_F(GenDteTest, LaFacturaLeidaDeLaBaseEsIgualASuGoldenConSuCopiaDeLog) {
  const Caso caso = testing::factura();
  const std::string xml = GENDTE_XML(caso.documento);
  const std::string esperado = testing::leer_archivo(testing::golden(caso.archivo));
  // Only the returned string is converted before comparing; the files are compared as read, so
  // they already hold Latin-1 bytes.
  EXPECT_EQ(utf8_to_latin1(xml), esperado);
  EXPECT_EQ(testing::leer_archivo(archivo("DTE_FAC_00001523.xml")), esperado);
  EXPECT_EQ(
      testing::leer_archivo(carpeta_ / "casa" / "Documentos" / "LOG_DTE" / "DTE_FAC_00001523.xml"),
      esperado);
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{});
}

TEST_F(GenDteTest, NotasYFacturaDeGuiasTomanLasFechasDeLosDocumentosGuardados) {
  // These stored rows give the referenced invoice and the two guides the dates that the notes and
  // the invoice of guides must carry.
  run("insert into ctacte_doc_cli (t_docum, n_docum, f_emision, c_estado) values "
      "('F', 1523, '2024-05-14', '2'), ('G', 4410, '2024-05-15', '2'), "
      "('G', 4415, '2024-05-16', '2')");
  for (const Caso& caso :
       {testing::nota_credito(), testing::nota_debito(), testing::factura_de_guias()}) {
    SCOPED_TRACE(caso.archivo);
    const std::string xml = GENDTE_XML(caso.documento, caso.referencia);
    EXPECT_EQ(utf8_to_latin1(xml), testing::leer_archivo(testing::golden(caso.archivo)));
  }
}

TEST_F(GenDteTest, CodigosDelClienteDesdeSuTabla) {
  // PL-1020 is the only product with a client code, so it gets the EAN13 value, while PL-2200
  // keeps its own system code in VlrCodigo.
  run("update cliente set l_cod_productos=1, c_tipo_codigo='EAN13'");
  run("insert into cliente_codi_prd set rut='96512340-7', cod_produc_sis='PL-1020', "
      "cod_produc_cli='7801234567890'");
  const std::string xml = GENDTE_XML(testing::factura().documento);
  // The CRLF and indentation in the search pin TpoCodigo directly before its VlrCodigo within the
  // same item.
  EXPECT_NE(xml.find("<TpoCodigo>EAN13</TpoCodigo>\r\n         <VlrCodigo>7801234567890"),
            std::string::npos);
  EXPECT_NE(xml.find("<VlrCodigo>PL-2200</VlrCodigo>"), std::string::npos);
}

TEST_F(GenDteTest, ElDetalleSeLeeEnLasMismasConsultasConDosOCuarentaLineas) {
  std::string valores;
  for (int i = 1; i <= 40; ++i)
    valores += std::string(i > 1 ? ", " : "") + "('P" + std::to_string(i) + "', '', 'Producto " +
               std::to_string(i) + "', 'UN', 0)";
  run("insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med, cod_impuesto_esp) values " +
      valores);
  // Enabling client codes brings the client-code look-up into the counted statements.
  run("update cliente set l_cod_productos=1");
  // Each call builds an invoice of N lines numbered 2000+N, so every call writes a different file.
  // It counts the statements spent on generation and checks that the last line's product name is
  // present.
  auto consultas_de = [&](int lineas) {
    Caso caso = testing::factura();
    caso.documento.cabecera.n_docum = 2000 + lineas;
    caso.documento.lineas.clear();
    for (int i = 1; i <= lineas; ++i)
      caso.documento.lineas.push_back(
          testing::linea(("P" + std::to_string(i)).c_str(), "1", "100"));
    const long antes = consultas();
    const std::string xml = GENDTE_XML(caso.documento);
    EXPECT_NE(xml.find("<NmbItem>Producto " + std::to_string(lineas) + "</NmbItem>"),
              std::string::npos);
    return consultas() - antes;
  };
  // The result is discarded: this call absorbs the look-ups made once per session, so the later
  // counts hold only per-document work.
  consultas_de(1);  // the master tables' databases are looked up once per session
  const long con_dos = consultas_de(2);
  // Equal counts for 2 and 40 lines mean the line look-ups do not grow with the number of lines.
  EXPECT_EQ(consultas_de(40), con_dos);
  // Parameters, client, condition, 'Z' rows, products, client codes; and the count itself.
  EXPECT_EQ(con_dos, 7);
}

TEST_F(GenDteTest, SinRutDeEmisorNoHayArchivoYSeAvisa) {
  run("update paramet set emisor_rut=''");
  // Generation returns an empty string, exactly one stop message is shown, and no file is written.
  EXPECT_EQ(GENDTE_XML(testing::factura().documento), "");
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{kSinEmisor});
  EXPECT_FALSE(std::filesystem::exists(archivo("DTE_FAC_00001523.xml")));
}

TEST_F(GenDteTest, SinFilasZParaUnImpuestoNoHayArchivoYSeAvisa) {
  run("delete from tablas where tipo_tabla='Z'");
  const Caso caso = testing::nota_debito();
  EXPECT_EQ(GENDTE_XML(caso.documento, caso.referencia), "");
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{kSinImpuestos});
  EXPECT_FALSE(std::filesystem::exists(archivo("DTE_DEB_00000077.xml")));
}

TEST_F(GenDteTest, UnaCarpetaQueNoSePuedeEscribirSeAvisa) {
  // The third argument replaces the output folder; a folder cannot be created under /proc, so the
  // write fails.
  EXPECT_EQ(GENDTE_XML(testing::factura().documento, std::nullopt, "/proc/dte"), "");
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{kErrorArchivo});
}

// The database server writes the stored text into its own folder.
class CopiaServidorTest : public GenDteTest {
 protected:
  // secure_file_priv is the server's folder for files written by SELECT ... INTO. Trailing slashes
  // are stripped, while a lone "/" is kept, e.g. "/var/lib/mysql-files/" becomes
  // "/var/lib/mysql-files".
  void SetUp() override {
    GenDteTest::SetUp();
    carpeta_servidor_ = admin.scalar("select @@secure_file_priv");
    while (carpeta_servidor_.size() > 1 && carpeta_servidor_.back() == '/')
      carpeta_servidor_.pop_back();
    run("update paramet set carpeta_servidor_xml='" + carpeta_servidor_ + "'");
    // This gives a number from 700000 to 799999 that depends on the process, because the server
    // folder is shared and outlives carpeta_.
    numero_ = 700000 + ::getpid() % 100000;
  }
  void TearDown() override {
    // The server folder is not under carpeta_, so its file is removed separately; remove does not
    // fail when the file is absent.
    std::filesystem::remove(destino());
    GenDteTest::TearDown();
  }
  std::filesystem::path destino() const {
    return std::filesystem::path(carpeta_servidor_) / nombre_archivo("F", numero_);
  }

  std::string carpeta_servidor_;
  std::int64_t numero_ = 0;
};

TEST_F(CopiaServidorTest, ElArchivoDelServidorEsElTextoGuardadoByteABytePorByte) {
  // The text holds backslashes, quotes, a literal backslash-n, a tab and an entity. Any escaping
  // on the way to disk would change at least one of them, so the file must equal the stored bytes
  // in Latin-1.
  const std::string texto = "<?xml?>\r\n<a>C:\\fact2\\entradas 'Ñuñoa' \\n \t &amp;</a>\r\n";
  db::Result<db::RowSet> guardado = db::query(
      db::Sql("insert into ctacte_xml_cli set t_docum='F', n_docum={}, xml={}", numero_, texto));
  ASSERT_TRUE(guardado.ok());
  EXPECT_TRUE(GENERARXML("F", numero_));
  EXPECT_EQ(testing::leer_archivo(destino()), utf8_to_latin1(texto));
  EXPECT_EQ(scalar("select copiado from ctacte_xml_cli where n_docum=" + std::to_string(numero_)),
            "1");
  // The file exists now: every attempt fails, and Esc gives up.
  key(kit::Key::Esc);
  EXPECT_FALSE(GENERARXML("F", numero_));
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{kErrorServidor});
}

TEST_F(CopiaServidorTest, ElArchivoDelServidorEsIgualAlArchivoLocal) {
  Caso caso = testing::factura();
  caso.documento.cabecera.n_docum = numero_;
  const std::string xml = GENDTE_XML(caso.documento);
  ASSERT_FALSE(xml.empty());
  ASSERT_TRUE(db::query(sentencia_guardar_xml("F", numero_, xml)).ok());
  EXPECT_TRUE(GENERARXML("F", numero_));
  const std::string local = testing::leer_archivo(archivo(nombre_archivo("F", numero_)));
  EXPECT_FALSE(local.empty());
  EXPECT_EQ(testing::leer_archivo(destino()), local);
  // Besides matching the local file byte for byte, the copy must pass the schema with no errors.
  EXPECT_EQ(testing::esquema().errores(local), "");
}

// A document whose text was never kept leaves no empty file behind, which would
// block the real copy later; with nothing to copy there is nothing to retry.
TEST_F(CopiaServidorTest, SinTextoGuardadoNoSeEscribeNada) {
  EXPECT_FALSE(GENERARXML("F", numero_));
  EXPECT_FALSE(std::filesystem::exists(destino()));
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{kErrorServidor});
}

TEST(SentenciaCopia, LaCarpetaVaEscapadaYNadaSeEscapaAlEscribir) {
  // The spaces around the folder are trimmed and its quote is backslash-escaped inside the
  // DUMPFILE literal. The name DTE_FAC_00000012 is built from type F and the number 12.
  const std::string sql = sentencia_copia_servidor("F", 12, " /srv/xml/o'neil ").text();
  EXPECT_NE(sql.find("INTO DUMPFILE '/srv/xml/o\\'neil/DTE_FAC_00000012.xml'"), std::string::npos)
      << sql;
  // No FIELDS clause is present, which shows no field escaping is applied to the written text.
  EXPECT_EQ(sql.find("FIELDS"), std::string::npos);
  EXPECT_NE(sql.find("t_docum='F' and n_docum=12"), std::string::npos);
}

}  // namespace
}  // namespace ventas::dte
