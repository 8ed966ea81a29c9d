// "Reimprimir Documento": the file it announces is the document's stored
// electronic text, written into the reprint folder; without a folder or a text
// no file is announced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "emision/acciones.h"
#include "emision/reimpresion.h"
#include "entradas_fixture.h"

namespace ventas::emision::testing {
namespace {

using documentos::AccionDocumento;
using kit::Key;

// The first test expects Ñ and Ú back as the single bytes \xD1 and \xDA, so the file is written in
// ISO-8859-1, as the header declares, with the \r\n line ends kept.
constexpr char kXml[] =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Documento>ÑANDÚ</Documento>\r\n";

class ReimpresionTest : public EntradasTest {
 protected:
  void carpeta(const std::string& ruta) {
    run("insert into paramet (id, carpeta_doc_elect_2) values (1, '" + ruta + "')");
  }
  // Stores kXml as the text of the document with this letter and number; the first test stores
  // both 100 and 101 and still expects only one file, for the number reprinted.
  void xml(const std::string& letra, int numero) {
    run("insert into ctacte_xml_cli (t_docum, n_docum, xml) values ('" + letra + "', " +
        std::to_string(numero) + ", '" + kXml + "')");
  }
  // Reprint accepted: the question, the observations left with Esc, the printer.
  bool reimprimir(std::int64_t id) {
    documentos::DocumentoVenta d = abrir(id);
    type("S");
    key(Key::Esc);
    type("S");
    // The three answers are queued before the action runs, and the action reads them in that
    // order.
    return ejecutar_accion(AccionDocumento::ReimprimirDocumento, d);
  }
  // Counts every entry directly inside destino, whether file or folder.
  std::size_t archivos() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(destino.path()),
                      std::filesystem::directory_iterator()));
  }

  comun::testing::TempFolder destino;
};

TEST_F(ReimpresionTest, EscribeElTextoElectronicoGuardadoEnElArchivoQueAnuncia) {
  carpeta(destino.path().string());
  xml("F", 100);
  xml("F", 101);

  ASSERT_TRUE(reimprimir(documento("F", "1", 100, "2")));

  // The name is DTE followed by the number, 100, zero-padded to eight digits.
  const std::filesystem::path archivo = destino.path() / "DTE00000100.txt";
  EXPECT_TRUE(was_shown("Archivo creado => " + archivo.string()));
  EXPECT_EQ(archivos(), 1u);
  EXPECT_EQ(comun::testing::read_file(archivo),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Documento>\xD1"
            "AND\xDA</Documento>\r\n");
}

TEST_F(ReimpresionTest, SinCarpetaNoSeEscribeNiSeAnuncia) {
  const std::string ausente = (destino.path() / "no-existe").string();
  carpeta(ausente);
  xml("G", 30);

  EXPECT_FALSE(reimprimir(documento("G", "1", 30, "2")));

  EXPECT_TRUE(was_shown("Carpeta de destino << " + ausente + " >> no existe"));
  EXPECT_FALSE(was_shown("Archivo creado"));
  // The reprint must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(ausente));
}

TEST_F(ReimpresionTest, SinTextoElectronicoNoSeAnunciaArchivo) {
  carpeta(destino.path().string());

  // No xml() call here, so number 101 has no stored text.
  EXPECT_FALSE(reimprimir(documento("F", "1", 101, "2")));

  EXPECT_TRUE(was_shown("Documento no tiene archivo electrónico guardado"));
  EXPECT_FALSE(was_shown("Archivo creado"));
  EXPECT_EQ(archivos(), 0u);
}

// An export invoice is printed on paper: only the questions.
TEST_F(ReimpresionTest, UnTipoNoElectronicoNoEscribeArchivo) {
  carpeta(destino.path().string());
  xml("E", 40);

  // Type E still reports success after its questions, even though no file is written.
  EXPECT_TRUE(reimprimir(documento("E", "1", 40, "2")));

  EXPECT_FALSE(was_shown("Archivo creado"));
  EXPECT_EQ(archivos(), 0u);
}

// No input is queued: the rejection comes before any question.
TEST_F(ReimpresionTest, UnTipoQueNoSeImprimeSeRechazaSinPreguntar) {
  documentos::DocumentoVenta d = abrir(documento("H", "1", 50, "2"));
  EXPECT_FALSE(ejecutar_accion(AccionDocumento::ReimprimirDocumento, d));
  EXPECT_TRUE(was_shown("ADVERTENCIA: Este tipo de documento no se puede imprimir"));
}

}  // namespace
}  // namespace ventas::emision::testing
