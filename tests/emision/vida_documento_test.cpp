// The life of a document across its entries: confirmed through the save, then
// annulled through "Anular Documento" on the headless console. Stock must come
// back to what it was, the journal must hold the exact opposite of what the
// confirmation wrote, and the ledger links of the document must be undone.
#include <gtest/gtest.h>

#include <string>

#include "autorizaciones/autorizar.h"
#include "comun/peer_process.h"
#include "ctacte/ctacte.h"
#include "documentos/cabecera.h"
#include "documentos/lineas.h"
#include "emision/acciones.h"
#include "emision_fixture.h"

namespace ventas::emision {
namespace {

using documentos::AccionDocumento;
using kit::Key;
using testing::EmisionTest;

constexpr char kClaveMovimientos[] = "anula2024";

class VidaDocumentoTest : public EmisionTest {
 protected:
  void SetUp() override {
    EmisionTest::SetUp();
    run("update paramet set n_fac_exenta_e=100");
    run("insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) values "
        "(2, 'P', 'PL-2200', '', 40), (5, 'P', 'PL-1020', '', 0)");
  }

  // The document opened again from its row with its lines, and the request
  // and authorisation flags the action menu reads before each entry.
  DocumentoVenta abrir(std::int64_t n_registro) {
    auto abierto = documentos::leer_documento(n_registro, Decimal(19));
    EXPECT_TRUE(abierto.ok() && abierto->has_value());
    if (!abierto.ok() || !abierto->has_value()) return {};
    DocumentoVenta documento = (*abierto)->documento;
    db::Result<std::vector<documentos::LineaDocumento>> lineas =
        documentos::lineas_del_documento(n_registro);
    EXPECT_TRUE(lineas.ok());
    if (lineas.ok()) documento.lineas = *lineas;
    db::Result<documentos::SituacionDocumento> situacion = documentos::leer_situacion(documento);
    EXPECT_TRUE(situacion.ok());
    if (situacion.ok()) {
      documento.solicitud = situacion->solicitud;
      documento.autorizado = situacion->autorizado;
    }
    return documento;
  }

  // The entry as the clerk runs it: the movement password and "S" to
  // "Anular Documento".
  bool anular(std::int64_t n_registro) {
    DocumentoVenta documento = abrir(n_registro);
    type(std::string(kClaveMovimientos) + "\nS");
    return ejecutar_accion(AccionDocumento::AnularDocumento, documento);
  }

  std::string stock() {
    return scalar(
        "select group_concat(concat_ws(':', numero_bod, codi_prod, cast(stock as double)) order "
        "by numero_bod, codi_prod separator ' ') from stock_bodegas");
  }
  // The journal of one document id: reversal flag, code, number, product,
  // warehouse, related warehouse and quantity, in the order written.
  std::string diario(std::int64_t n_registro) {
    return scalar(
        "select ifnull(group_concat(concat_ws(' ', l_anular, tipo_doc, nume_doc, codi_prod, "
        "numero_bod, bodega_rel, cast(cantidad as double)) order by id separator ' | '), '') "
        "from mov_stock where n_interno=" +
        std::to_string(n_registro));
  }
  std::string estado(std::int64_t n_registro) {
    return scalar("select c_estado from ctacte_doc_cli where n_registro=" +
                  std::to_string(n_registro));
  }

  comun::testing::SettingsFile conf{
      contexto, std::string("[claves]\npermite_movim = ") + kClaveMovimientos + "\n"};
};

// Two lines in two warehouses, paid in cash: the annulment puts both
// warehouses back, reverses each movement exactly, and frees the payment.
TEST_F(VidaDocumentoTest, AnInvoiceConfirmedThenAnnulledLeavesStockAndPaymentAsBefore) {
  const std::string antes = stock();
  DocumentoVenta f =
      documento("F", {linea("PL-1020", 3, "1000", "10"), linea("PL-2200", 4, "200")});
  f.lineas[1].bodega = 2;
  f.cabecera.valores.push_back(efectivo("5000"));
  const Resultado r = confirmar(f);
  ASSERT_EQ(r.n_docum, 101);
  EXPECT_EQ(stock(), "1:PL-1020:97 1:PL-2200:100 2:PL-2200:36 5:PL-1020:0");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli where t_docum_rel='F' and n_docum_rel=101"),
            "1");

  ASSERT_TRUE(anular(r.n_registro));

  EXPECT_EQ(estado(r.n_registro), "3");
  EXPECT_EQ(stock(), antes);
  EXPECT_EQ(diario(r.n_registro),
            "0 1 101 PL-1020 1 0 -3 | 0 1 101 PL-2200 2 0 -4 | "
            "1 1 101 PL-1020 1 0 3 | 1 1 101 PL-2200 2 0 4");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli"), "0");
  EXPECT_EQ(ctacte::CTACTE_CLI().SaldoDocum("96512340-7", "00", "P", 1), Decimal(5000));
}

// A credit note's confirmation put goods in; its annulment takes out exactly
// that, whatever its authorisation recorded.
TEST_F(VidaDocumentoTest, ACreditNoteAnnulledTakesOutWhatItsConfirmationPutIn) {
  const std::string antes = stock();
  DocumentoVenta nota = documento("C", {linea("PL-1020", 2, "1000")});
  const Resultado r = confirmar(nota);
  run("update ctacte_doc_cli set l_afecta_stock=false where n_registro=" +
      std::to_string(r.n_registro));
  EXPECT_EQ(stock(), "1:PL-1020:102 1:PL-2200:100 2:PL-2200:40 5:PL-1020:0");

  ASSERT_TRUE(anular(r.n_registro));

  EXPECT_EQ(stock(), antes);
  EXPECT_EQ(diario(r.n_registro), "0 2 8 PL-1020 1 0 2 | 1 2 8 PL-1020 1 0 -2");
  EXPECT_TRUE(was_shown("Atención: Esta nota de crédito si mueve stock"));
}

// A consignment guide moved goods from the line's warehouse into the
// destination; both come back.
TEST_F(VidaDocumentoTest, AConsignmentGuideAnnulledEmptiesItsDestination) {
  const std::string antes = stock();
  DocumentoVenta g = documento("G", {linea("PL-1020", 4, "1000")});
  g.cabecera.c_subtipo = "2";
  g.cabecera.c_bodega_destino = "5";
  const Resultado r = confirmar(g);
  EXPECT_EQ(stock(), "1:PL-1020:96 1:PL-2200:100 2:PL-2200:40 5:PL-1020:4");

  ASSERT_TRUE(anular(r.n_registro));

  EXPECT_EQ(stock(), antes);
  EXPECT_EQ(diario(r.n_registro),
            "0 9 51 PL-1020 1 0 -4 | 0 9 51 PL-1020 5 1 4 | "
            "1 9 51 PL-1020 1 0 4 | 1 9 51 PL-1020 5 1 -4");
}

// Two guides confirmed through the save, invoiced together, the invoice
// annulled: the guides are open again, their links gone, their stock untouched.
TEST_F(VidaDocumentoTest, AnInvoiceOfGuidesAnnulledReleasesItsGuides) {
  DocumentoVenta g1 = documento("G", {linea("PL-1020", 1, "1000")});
  DocumentoVenta g2 = documento("G", {linea("PL-2200", 10, "200")});
  const Resultado guia1 = confirmar(g1);
  const Resultado guia2 = confirmar(g2);
  const std::string con_guias = stock();
  DocumentoVenta f = documento("F", {});
  f.cabecera.c_subtipo = "2";
  f.cabecera.guias = {guia1.n_docum, guia2.n_docum};
  const Resultado r = confirmar(f);
  ASSERT_EQ(scalar("select group_concat(c_subtipo order by n_docum) from ctacte_doc_cli where "
                   "t_docum='G'"),
            "4,4");
  EXPECT_EQ(scalar("select n_importe from ctacte_doc_cli where t_docum='T'"), "3570");

  ASSERT_TRUE(anular(r.n_registro));

  EXPECT_EQ(estado(r.n_registro), "3");
  EXPECT_EQ(scalar("select group_concat(concat(c_subtipo, l_consaldo, c_estado) order by n_docum) "
                   "from ctacte_doc_cli where t_docum='G'"),
            "112,112");
  EXPECT_EQ(scalar("select count(*) from ctacte_apl_cli where t_docum='T'"), "0");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum='T'"), "0");
  EXPECT_EQ(stock(), con_guias);
  EXPECT_EQ(scalar("select count(*) from mov_stock where l_anular"), "0");
}

// An invoice and an exempt invoice share the stock code "1"; with the same
// number, client, date and product their movements differ only in the
// document id they were written under. Each annulment reverses its own.
TEST_F(VidaDocumentoTest, AnInvoiceAndAnExemptInvoiceOfTheSameNumberAreReversedApart) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 3, "1000")});
  DocumentoVenta h = documento("H", {linea("PL-1020", 5, "1000")});
  h.lineas[0].afecto = false;
  const Resultado rf = confirmar(f);
  const Resultado rh = confirmar(h);
  ASSERT_EQ(rf.n_docum, rh.n_docum);
  EXPECT_EQ(stock(), "1:PL-1020:92 1:PL-2200:100 2:PL-2200:40 5:PL-1020:0");

  ASSERT_TRUE(anular(rf.n_registro));
  EXPECT_EQ(stock(), "1:PL-1020:95 1:PL-2200:100 2:PL-2200:40 5:PL-1020:0");
  EXPECT_EQ(diario(rf.n_registro), "0 1 101 PL-1020 1 0 -3 | 1 1 101 PL-1020 1 0 3");
  EXPECT_EQ(diario(rh.n_registro), "0 1 101 PL-1020 1 0 -5");
  EXPECT_EQ(estado(rh.n_registro), "2");

  ASSERT_TRUE(anular(rh.n_registro));
  EXPECT_EQ(stock(), "1:PL-1020:100 1:PL-2200:100 2:PL-2200:40 5:PL-1020:0");
  EXPECT_EQ(diario(rh.n_registro), "0 1 101 PL-1020 1 0 -5 | 1 1 101 PL-1020 1 0 5");
}

// An invoice confirmed before the journal carried the document id is still
// found by its code, number, client, date and products, but never takes the
// movements another document wrote under its own id.
TEST_F(VidaDocumentoTest, AnOlderInvoiceWithoutIdsLeavesTheMovementsOfAnotherDocumentAlone) {
  DocumentoVenta h = documento("H", {linea("PL-1020", 5, "1000")});
  const Resultado rh = confirmar(h);
  run("insert into ctacte_doc_cli set rut='96512340-7', sucursal='00', t_docum='F', "
      "c_subtipo='1', n_docum=101, f_emision='2024-05-20', n_importe=3570, c_estado='2'");
  const std::int64_t antigua = std::stoll(scalar("select last_insert_id()"));
  run("insert into ctacte_itm_cli set n_interno=" + std::to_string(antigua) +
      ", codi_prod='PL-1020', codi_form='', bodega=1, cantidad=3, precio=1000");
  run("insert into mov_stock (tipo_doc, nume_doc, fecha_doc, rut_doc, sucursal, tipo_prd, "
      "codi_prod, codi_form, cantidad, numero_bod) values ('1', 101, '2024-05-20', "
      "'96512340-7', '00', 'P', 'PL-1020', '', -3, 1)");
  run("update stock_bodegas set stock=stock-3 where numero_bod=1 and codi_prod='PL-1020'");

  ASSERT_TRUE(anular(antigua));

  EXPECT_EQ(stock(), "1:PL-1020:95 1:PL-2200:100 2:PL-2200:40 5:PL-1020:0");
  EXPECT_EQ(diario(rh.n_registro), "0 1 101 PL-1020 1 0 -5");
  EXPECT_EQ(diario(antigua), "1 1 101 PL-1020 1 0 3");
}

// The payment screen's remote request stored the invoice as pending with its
// cash value; once authorised, the clerk opens it again and confirms it: the
// same row is numbered and confirmed, and the value kept with the request is
// stored and applied.
TEST_F(VidaDocumentoTest, ARemoteRequestThenItsConfirmationNumbersTheSameRowWithItsPayment) {
  emisor();
  DocumentoVenta f = documento("F", {linea("PL-1020", 3, "1000", "10")});
  ASSERT_TRUE(
      autorizaciones::solicitar_remota(f, {efectivo("5000")}, {"ana", "Crédito excedido", "", {}}));
  ASSERT_EQ(f.cabecera.n_docum, -1);
  ASSERT_TRUE(autorizaciones::registrar_autorizacion(f, "jefe", ""));

  DocumentoVenta abierto = abrir(f.cabecera.n_registro);
  ASSERT_TRUE(abierto.solicitud && abierto.autorizado);
  type("S");      // "FACTURA 101"
  key(Key::Esc);  // no observations
  type("S");      // "Confirma documento ?"
  key(Key::Enter);
  key(Key::Enter);
  key(Key::Enter);  // the delivery address as proposed
  ASSERT_TRUE(ejecutar_accion(AccionDocumento::ConfirmarImprimir, abierto));

  EXPECT_EQ(abierto.cabecera.n_registro, f.cabecera.n_registro);
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', n_registro, n_docum, c_estado, n_importe)) "
                   "from ctacte_doc_cli where t_docum='F'"),
            std::to_string(f.cabecera.n_registro) + " 101 2 3213");
  EXPECT_EQ(scalar("select count(*) from ctacte_itm_cli"), "1");
  EXPECT_EQ(scalar("select concat_ws(' ', n_importe, l_consaldo) from ctacte_doc_cli where "
                   "t_docum='P'"),
            "5000 1");
  EXPECT_EQ(scalar("select concat_ws(' ', t_docum, n_docum, t_docum_rel, n_docum_rel, n_importe) "
                   "from ctacte_apl_cli"),
            "P 1 F 101 3213");
  EXPECT_EQ(scalar("select count(*) from ctacte_xml_cli where t_docum='F' and n_docum=101"), "1");
}

// A debit note's "Datos Nota de Crédito": a credit note's number and date make
// the file's reference (code 61, reference code 1); Esc or a number 0 leave the
// note without an electronic file.
TEST_F(VidaDocumentoTest, ADebitNoteReferencesTheCreditNoteGivenInItsWindow) {
  emisor();
  struct Caso {
    const char* numero;  // typed into "Nº N.Crédito"; none: the window is left with Esc
    bool con_archivo;
  };
  for (const Caso& caso : {Caso{"345", true}, Caso{"0", false}, Caso{nullptr, false}}) {
    SCOPED_TRACE(caso.numero ? caso.numero : "Esc");
    DocumentoVenta nota = documento("D", {linea("PL-1020", 1, "1000")});
    nota.autorizado = true;
    type("S");      // "DEBITO ..."
    key(Key::Esc);  // no observations
    type("S");      // "Confirma documento ?"
    bool ventana = false;
    when_waiting([&](const std::string& pantalla) {
      ventana = pantalla.find("Datos Nota de Crédito") != std::string::npos &&
                pantalla.find("Nº N.Crédito") != std::string::npos &&
                pantalla.find("Fecha") != std::string::npos;
    });
    if (caso.numero) {
      type(std::string(caso.numero) + "\n15052024\n");
    } else {
      key(Key::Esc);
    }
    ASSERT_TRUE(ejecutar_accion(AccionDocumento::ConfirmarImprimir, nota));
    EXPECT_TRUE(ventana);
    const std::string xml =
        scalar("select ifnull((select xml from ctacte_xml_cli where t_docum='D' and n_docum=" +
               std::to_string(nota.cabecera.n_docum) + "), '')");
    EXPECT_EQ(!xml.empty(), caso.con_archivo);
    if (caso.con_archivo) {
      EXPECT_NE(xml.find("<TpoDocRef>61</TpoDocRef>"), std::string::npos) << xml;
      EXPECT_NE(xml.find("<FolioRef>345</FolioRef>"), std::string::npos);
      EXPECT_NE(xml.find("<FchRef>2024-05-15</FchRef>"), std::string::npos);
      EXPECT_NE(xml.find("<CodRef>1</CodRef>"), std::string::npos);
    }
  }
}

// A company made before the journal carried the document id gets the column and
// its index from the upgrade file; running it again changes nothing.
TEST_F(VidaDocumentoTest, TheUpgradeFileAddsTheDocumentIdToTheJournal) {
  run("alter table mov_stock drop index idx_mov_stock_interno, drop column n_interno");
  const auto archivo = ventas::testing::source_dir() / "db" / "schema" / "upgrades" /
                       "empresa-06-mov_stock_interno.sql";
  admin.run_script(empresa.name(), archivo);
  admin.run_script(empresa.name(), archivo);
  EXPECT_EQ(scalar("select concat_ws(' ', column_type, is_nullable) from "
                   "information_schema.columns where table_schema='" +
                   empresa.name() + "' and table_name='mov_stock' and column_name='n_interno'"),
            "int(11) YES");
  EXPECT_EQ(scalar("select group_concat(column_name) from information_schema.statistics where "
                   "table_schema='" +
                   empresa.name() + "' and index_name='idx_mov_stock_interno'"),
            "n_interno");
}

}  // namespace
}  // namespace ventas::emision
