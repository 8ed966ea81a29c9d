// The questions of the save on the headless console: the credit check and who
// may force it, and a confirmation whose save fails keeping the line screen.
#include "emision/guardar_pantalla.h"

#include <algorithm>

#include "comun/peer_process.h"
#include "emision/acciones.h"
#include "emision_fixture.h"

namespace ventas::emision {
namespace {

using kit::Key;
using testing::EmisionTest;

class PantallaGuardarTest : public EmisionTest {
 protected:
  // An invoice whose payment screen the user leaves with Esc: a refused sale.
  DocumentoVenta rechazada() {
    DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
    f.totales.total = Decimal(1190);
    f.cabecera.valores.push_back(efectivo("10"));
    return f;
  }
  std::size_t veces(const std::string& texto) {
    const std::vector<std::string> textos = backend_.messages();
    return static_cast<std::size_t>(std::count(textos.begin(), textos.end(), texto));
  }
};

TEST_F(PantallaGuardarTest, ACreditNotePassesWithoutPaymentScreenAndTakesNoValues) {
  DocumentoVenta nota = documento("C", {linea("PL-1020", 1, "1000")});
  nota.cabecera.valores.push_back(efectivo("10"));
  bool forzar = true;
  EXPECT_TRUE(CUMPLECREDITO(nota, forzar));
  EXPECT_FALSE(forzar);
  EXPECT_TRUE(nota.cabecera.valores.empty());
}

TEST_F(PantallaGuardarTest, OnlyTheConfiguredLoginsMayForceARefusedSale) {
  struct Caso {
    const char* ajustes;  // the [claves] section; none: the shipped settings
    const char* usuario;
    bool pregunta;
  };
  for (const Caso& caso : {Caso{nullptr, "tquiller", true}, Caso{nullptr, "ana", false},
                           Caso{"usuarios_fuerza_credito = jefe, otra", "jefe", true},
                           Caso{"usuarios_fuerza_credito = jefe, otra", "tquiller", false}}) {
    SCOPED_TRACE(caso.usuario);
    std::optional<comun::testing::SettingsFile> conf;
    if (caso.ajustes) conf.emplace(contexto, std::string("[claves]\n") + caso.ajustes + "\n");
    as_user(caso.usuario);
    DocumentoVenta f = rechazada();
    key(Key::Esc);  // leaves the payment screen
    if (caso.pregunta) type("S");
    bool forzar = false;
    const std::size_t antes = veces("Forzar documento como autorizado");
    EXPECT_EQ(CUMPLECREDITO(f, forzar), caso.pregunta);
    EXPECT_EQ(veces("Forzar documento como autorizado"), antes + (caso.pregunta ? 1 : 0));
    // A forced sale takes no values; a refused one keeps none of the payment screen's.
    EXPECT_TRUE(f.cabecera.valores.empty());
  }
}

TEST_F(PantallaGuardarTest, AFailedConfirmationSaysWhatFailedAndKeepsTheScreen) {
  run("create trigger falla_lineas before insert on ctacte_itm_cli for each row "
      "signal sqlstate '45000' set message_text='sin lineas'");
  as_user("tquiller");
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
  f.cabecera.c_subtipo = "4";  // deferred dispatch: no stock to check, no electronic file
  f.cabecera.t_docum = "E";
  type("S");      // "FACTURA EXPORTACION ..." confirmed
  key(Key::Esc);  // payment screen left: refused
  type("S");      // ... but forced
  key(Key::Esc);  // no observations
  type("S");      // "Confirma documento ?"
  EXPECT_FALSE(ejecutar_accion(documentos::AccionDocumento::ConfirmarImprimir, f));
  EXPECT_TRUE(was_shown(kErrorLineas));
  EXPECT_EQ(f.cabecera.n_registro, 0);
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
}

TEST_F(PantallaGuardarTest, DeletingAPendingDocumentAsksNothing) {
  DocumentoVenta f = documento("F", {linea("PL-1020", 1, "1000")});
  ASSERT_TRUE(grabar_documento(f, AccionDocumento::GrabarPendiente, {}));
  EXPECT_TRUE(ejecutar_accion(documentos::AccionDocumento::EliminarPendiente, f));
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  // The entries of the other side of the menu are not this module's.
  EXPECT_FALSE(ejecutar_accion(documentos::AccionDocumento::SalirSinGrabar, f));
}

}  // namespace
}  // namespace ventas::emision
