// The document list screen end to end on the headless console: its layout,
// the searches and the keys that open other screens.
#include <string>
#include <tuple>
#include <vector>

#include "comun/screen_fixture.h"
#include "documentos/lista.h"
#include "documentos/menu.h"
#include "kit/menu_registry.h"

namespace ventas::documentos {
namespace {

using kit::Key;

// Returns a check for when_waiting that looks for the text anywhere on the rendered screen; on
// failure it prints the text and the whole screen, so a layout change shows what was drawn
// instead.
auto contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    EXPECT_NE(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}
// The opposite check: the text must not be anywhere on the screen, used for rows that a date or a
// search has to leave out.
auto no_contiene(const std::string& texto) {
  return [texto](const std::string& pantalla) {
    EXPECT_EQ(pantalla.find(texto), std::string::npos) << texto << "\n" << pantalla;
  };
}

// Each test queues its keys, typed text and screen checks first and only then calls ABM_DOCUM,
// which consumes them while the list runs; the hooks in herramientas replace the screens the list
// would otherwise open.
class ListaPantallaTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The first client's rut starts with a space and its name holds an apostrophe, doubled here
    // for SQL; the searches below rely on both.
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl) values "
        "(' 7654321', 'K', '01', ' 7654321-K', 'Ferretería O''Higgins'), "
        "('11111111', '1', '01', '11111111-1', 'Comercial Andes')");
    run("insert into vendedor (c_vendedor, n_vendedor) values ('01', 'Pedro Soto')");
    // Records 2 and 3 are both invoice 502 but in May and April, so the month view shows one and a
    // number search both; record 4 is the debit note the menu test lists.
    run("insert into ctacte_doc_cli (n_registro, t_docum, c_subtipo, n_docum, rut, sucursal, "
        "f_emision, c_hora, c_vendedor, c_estado) values "
        "(1, 'F', '1', 501, ' 7654321-K', '01', '2024-05-02', '09:15:00', '01', '2'), "
        "(2, 'F', '1', 502, '11111111-1', '01', '2024-05-10', '10:00:00', '01', '2'), "
        "(3, 'F', '1', 502, '11111111-1', '01', '2024-04-10', '10:00:00', '01', '2'), "
        "(4, 'D', '1', 77, '11111111-1', '01', '2024-05-10', '10:00:00', '01', '2')");
    // Instead of opening the editor, the hook records the letter, the id and whether it is a new
    // document, in call order.
    herramientas.editar = [this](const std::string& letra, std::int64_t id, bool nuevo) {
      abiertos.emplace_back(letra, id, nuevo);
      return true;
    };
  }

  // What was shown besides the list's own progress window.
  std::vector<std::string> avisos() {
    // std::erase drops every copy of the list's own progress text, so what remains are the notices
    // the pressed keys caused, in order.
    std::vector<std::string> textos = shown_texts();
    std::erase(textos, "Recuperando registros de ventas...");
    return textos;
  }

  // Hooks handed to ABM_DOCUM; each test sets only the ones it observes.
  HerramientasLista herramientas;
  std::vector<std::tuple<std::string, std::int64_t, bool>> abiertos;
};

TEST_F(ListaPantallaTest, TheMonthWithItsHeadingAndHelpLines) {
  when_waiting(contiene("Documento: FACTURA"));
  when_waiting(contiene("Periodo: 01/05/2024 - 20/05/2024"));
  when_waiting(contiene(kEncabezadoLista));
  when_waiting(contiene("02/05/2024│09:15│Normal    │     501│Ferretería O'Higgins"));
  when_waiting(contiene("10/05/2024│10:00│Normal    │     502│Comercial Andes"));
  // Record 3, of April, lies outside the month shown.
  when_waiting(no_contiene("10/04/2024"));
  when_waiting(contiene("[F1]Ayuda   [F2]Saldos   [F3]Mov.Vtas   [F4]Ingresar Pago"));
  when_waiting(contiene("[F7]Despachos pendientes   [F8]Buscar Docum.   [F9]Filtro por Tipo"));
  when_waiting(contiene("[F11]Reporte IVA   [F12]Rendición Ventas   [Control+F12]Generar XML"));
  when_waiting(contiene("[↑][↓]   [INS]Agregar   [Enter]Editar   [Espacio]Actualiza Lista"));
  key(Key::Esc);
  // Esc leaves the list and ABM_DOCUM then returns true.
  EXPECT_TRUE(ABM_DOCUM("F", herramientas));
}

// Ins gives id 0 with nuevo true; the cursor starts on the last row, record 2, and Up moves it to
// record 1, which gives the three expected calls.
TEST_F(ListaPantallaTest, InsOpensANewDocumentAndEnterTheHighlightedOneByItsId) {
  key(Key::Ins);
  key(Key::Enter);  // the last row: invoice 502 of May, not the one of April
  key(Key::Up);
  key(Key::Enter);
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  using Abierto = std::tuple<std::string, std::int64_t, bool>;
  EXPECT_EQ(abiertos, (std::vector<Abierto>{{"F", 0, true}, {"F", 2, false}, {"F", 1, false}}));
}

TEST_F(ListaPantallaTest, AClientWordWithAnApostropheNarrowsTheList) {
  key(Key::F8);
  // With no number the dates and words apply; the typed date becomes the start of the period.
  type("\n");  // no number
  type("01/01/2024\n\n");
  type("O'Higgins\n\n\n");
  when_waiting(contiene("Ferretería O'Higgins"));
  when_waiting(no_contiene("Comercial Andes"));
  when_waiting(contiene("Periodo: 01/01/2024 - 20/05/2024"));
  key(Key::Enter);
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  // Only record 1 is left, so Enter opens id 1; no "Error:" shows the apostrophe did not break the
  // statement.
  EXPECT_EQ(abiertos.size(), 1u);
  EXPECT_EQ(std::get<1>(abiertos.at(0)), 1);
  EXPECT_FALSE(was_shown("Error:"));
}

TEST_F(ListaPantallaTest, ANumberFindsBothDocumentsOfThatNumberWhateverTheirDate) {
  key(Key::F8);
  // Once a number is given the form ends, and the dates are ignored, so both the April and the May
  // invoice 502 appear.
  type("502\n");  // the other fields are skipped
  when_waiting(contiene("10/04/2024│10:00│Normal    │     502"));
  when_waiting(contiene("10/05/2024│10:00│Normal    │     502"));
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
}

// Debit notes have no subtype filter; F9 only shows a notice.
TEST_F(ListaPantallaTest, TheSubtypeFilterIsNotOfferedForDebitNotes) {
  key(Key::F9);
  let_message_pass();
  key(Key::Esc);
  ABM_DOCUM("D", herramientas);
  EXPECT_TRUE(was_shown("Opción no disponible"));
}

TEST_F(ListaPantallaTest, TheSubtypeFilterReloadsTheYearOfTheChosenSubtype) {
  // Record 3, of April, becomes subtype '4', the entry the three Down presses reach.
  run("update ctacte_doc_cli set c_subtipo='4' where n_registro=3");
  key(Key::F9);
  key(Key::Down);
  key(Key::Down);
  key(Key::Down);
  key(Key::Enter);  // "Desp.Difer"
  // Choosing a subtype widens the period to the start of the year, which brings the April row back
  // and drops the subtype '1' row of Ferretería.
  when_waiting(contiene("Periodo: 01/01/2024 - 20/05/2024"));
  when_waiting(contiene("10/04/2024│10:00│Desp.Difer│     502"));
  when_waiting(no_contiene("Ferretería"));
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
}

TEST_F(ListaPantallaTest, TheSecondClientOfATransferMustDiffer) {
  // Control+Ins starts a transfer between two clients, each given by rut and then branch.
  key(kit::ctrl(Key::Ins));
  type("11111111-1\n01\n");
  type("5000\n");  // the first client's debit: its credit is not asked
  type("11111111-1\n01\n");
  let_message_pass();
  key(Key::Esc);  // leaves the second client's box: nothing written
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_TRUE(was_shown("ERROR: Cliente debe ser distinto"));
  // No Y or Z rows at all proves that leaving the second client's box writes neither half.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where t_docum in ('Y','Z')"), "0");
}

TEST_F(ListaPantallaTest, ATransferWritesADebitAndACreditTogether) {
  // The transfer asks for the supervisor password stored here.
  run("insert into paramet set id=1, clave_maestra='clave'");
  // A Z numbered 41 already exists, so the new Z gets 42; with no Y yet, the new Y gets 1.
  run("insert into ctacte_doc_cli (t_docum, n_docum, rut) values ('Z', 41, '99999999-9')");
  key(kit::ctrl(Key::Ins));
  type("11111111-1\n01\n");
  type("0\n7500\n");             // a credit for the first client
  type(" 7654321-K\n01\n\n\n");  // its debit and credit are shown, not asked
  type("S");
  type("clave\n");
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  // The filter n_importe > 0 leaves out the seeded Z row; both new rows carry the same 7500, state
  // '2' and the session's user.
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', t_docum, n_docum, trim(rut), sucursal, "
                   "n_importe, c_estado, l_consaldo, c_usuario) order by n_registro) "
                   "from ctacte_doc_cli where t_docum in ('Y','Z') and n_importe > 0"),
            "Y 1 11111111-1 01 7500 2 1 ana,Z 42 7654321-K 01 7500 2 1 ana");
}

TEST_F(ListaPantallaTest, F7ShowsTheClientsUndeliveredDeferredDispatchLines) {
  run("insert into prodvtas (codi_prod, codi_form, desc_prod) values "
      "('100200300', '001', 'Tornillo roscado')");
  // Record 10 is a subtype '4' invoice in state '2'; record 11 is in state '3', and its
  // undelivered item must not appear.
  run("insert into ctacte_doc_cli (n_registro, t_docum, c_subtipo, n_docum, rut, sucursal, "
      "f_emision, c_estado) values "
      "(10, 'F', '4', 610, '11111111-1', '01', '2024-05-03', '2'), "
      "(11, 'F', '4', 611, '11111111-1', '01', '2024-05-04', '3')");
  // Of record 10's items, 1200 ordered with 200 delivered leave 1000 pending, drawn as 1.200 and
  // 1.000; the fully delivered 5 of 5 is not listed.
  run("insert into ctacte_itm_cli (n_interno, codi_prod, codi_form, cantidad, entregado) values "
      "(10, '100200300', '001', 1200, 200), (10, '100200300', '001', 5, 5), "
      "(11, '100200300', '001', 9, 0)");
  // On the last row, invoice 502 of the client.
  key(Key::F7);
  when_waiting(contiene("< Despacho diferido pendientes >"));
  when_waiting(
      contiene("03/05/2024│     610│Tornillo roscado                        │      1.200│"
               "      1.000"));
  when_waiting(no_contiene("611│Tornillo"));
  key(Key::Esc);
  key(kit::ctrl(Key::PgUp));  // the first row: the other client has nothing pending
  key(Key::F7);
  let_message_pass();
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_TRUE(was_shown("No se encuentran productos pendientes por despachar"));
}

// With none of these hooks set, each key shows one notice; the notices are compared in the order
// the keys were pressed.
TEST_F(ListaPantallaTest, ReportKeysWithoutTheirScreenSayItIsNotAvailable) {
  struct Caso {
    Key tecla;
    const char* aviso;
  };
  const Caso casos[] = {
      {Key::F2, kSaldosNoDisponibles},
      {Key::F3, kSaldosNoDisponibles},
      {kit::ctrl(Key::F2), kSaldosNoDisponibles},
      {kit::ctrl(Key::F3), kSaldosNoDisponibles},
      {Key::F11, kLibroIvaNoDisponible},
      {kit::alt(Key::F11), kReporteIvaNoDisponible},
      {Key::F12, kRendicionNoDisponible},
      {kit::alt(Key::F12), kRendicionNoDisponible},
  };
  std::vector<std::string> esperados;
  for (const Caso& caso : casos) {
    key(caso.tecla);
    let_message_pass();
    esperados.emplace_back(caso.aviso);
  }
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_EQ(avisos(), esperados);
}

TEST_F(ListaPantallaTest, AWiredReportKeyOpensItsScreenOnTheRowsClient) {
  std::vector<std::string> clientes;
  // The cursor starts on the last row, record 2, so F2 passes that row's rut and branch.
  herramientas.saldos = [&](const std::string& rut, const std::string& sucursal) {
    clientes.push_back(rut + "/" + sucursal);
  };
  key(Key::F2);
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_TRUE(avisos().empty());
  EXPECT_EQ(clientes, (std::vector<std::string>{"11111111-1/01"}));
}

// With no rows there is no client, so the keys neither call a hook nor show a notice.
TEST_F(ListaPantallaTest, AClientReportKeyOnAnEmptyListDoesNothing) {
  run("delete from ctacte_doc_cli");
  key(Key::F2);
  key(kit::ctrl(Key::F3));
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_TRUE(avisos().empty());
}

// Answering N skips the write-off, a wrong password stops it with a notice, and only the third
// attempt reaches the hook, hence one call.
TEST_F(ListaPantallaTest, TheWriteOffRunsOnlyAfterItsQuestionAndTheSupervisorPassword) {
  run("insert into paramet set id=1, clave_maestra='clave'");
  int bajas = 0;
  herramientas.baja_saldos = [&bajas] { ++bajas; };
  key(kit::alt(Key::F9));
  when_waiting(contiene("BAJA DE SALDOS"));
  type("N");
  key(kit::alt(Key::F9));
  type("S");
  type("otra\n");  // a wrong password
  let_message_pass();
  key(kit::alt(Key::F9));
  type("S");
  type("clave\n");
  key(Key::Esc);
  ABM_DOCUM("F", herramientas);
  EXPECT_TRUE(was_shown("Clave incorrecta"));
  EXPECT_EQ(bajas, 1);
}

// The checks and Esc are queued before the registered "N.Débitos" action runs; that action opens
// the list of type D, where only record 4 appears.
TEST_F(ListaPantallaTest, TheMenuEntriesOpenTheirLists) {
  registrar_menu(herramientas);
  when_waiting(contiene("Documento: DEBITO"));
  when_waiting(contiene("10/05/2024│10:00│Normal    │      77│Comercial Andes"));
  key(Key::Esc);
  kit::accion_registrada("N.Débitos")();
}

}  // namespace
}  // namespace ventas::documentos
