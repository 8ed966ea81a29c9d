// The sales-conditions screen driven by keys, against a scratch company.
#include "maestros/condvtas.h"

#include <algorithm>
#include <string>
#include <vector>

#include "maestros_fixture.h"

namespace ventas::maestros::testing {
namespace {

using CondVtasTest = MaestrosTest;

// The list starts in description order: CONTADO before CREDITO 30. F5 switches to level order,
// where the levels 0, 2 and 5 put CREDITO 90 last.
TEST_F(CondVtasTest, ListsEveryConditionInDescriptionOrderAndF5SwitchesToLevelOrder) {
  when_waiting([](const std::string& screen) {
    contains("Condiciones de ventas")(screen);
    contains("Nivel  Cod  Descripción                              Plazo Pagos Docum Activo")(
        screen);
    // The inactive condition still shows, with "NO" under "Activo".
    contains("    5  90   CREDITO 90 DIAS                            90   NO    SI     NO   ")(
        screen);
    EXPECT_LT(screen.find("CONTADO"), screen.find("CREDITO 30"));
  });
  key(kit::Key::F5);
  when_waiting([](const std::string& screen) {
    EXPECT_LT(screen.find("CONTADO"), screen.find("CREDITO 90"));
    EXPECT_LT(screen.find("CREDITO 30"), screen.find("CREDITO 90"));
  });
  // The second F5 is followed by Esc. input_left being false means every queued key was consumed.
  key(kit::Key::F5);
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  EXPECT_FALSE(backend_.input_left());
}

// Ctrl+F6 and Alt+F6 are the help keys: each shows the notice of this system
// and the list goes on.
TEST_F(CondVtasTest, TheHelpKeysShowTheirNotice) {
  // The F5 after the two help keys is still taken by the list, which shows the list goes on after
  // each notice.
  keys({kit::ctrl(kit::Key::F6), kit::alt(kit::Key::F6), kit::Key::F5});
  when_waiting(contains("Condiciones de ventas"));
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  EXPECT_FALSE(backend_.input_left());
  const std::vector<std::string> texts = shown_texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Opción no disponible en sistema Ventas"), 2);
  // Each help key opened one window for its notice.
  EXPECT_EQ(windows_.opened().size(), 2u);
}

// Without acc_ver_condvtas, and without full access, the screen refuses at once, and its title is
// never drawn.
TEST_F(CondVtasTest, WithoutTheViewRightTheScreenDoesNotOpen) {
  as_user("miron");
  ABM_CONDVTAS();
  EXPECT_TRUE(was_shown("Acceso no permitido"));
  EXPECT_EQ(screen_text().find("Condiciones de ventas"), std::string::npos);
}

// vendedor has only the view right. Enter and Ins are each refused without the form's "Código
// :" appearing, while F5 and Esc still work.
TEST_F(CondVtasTest, ViewRightAloneBrowsesAndSortsButNeitherEditsNorAdds) {
  as_user("vendedor");
  for (kit::Key k : {kit::Key::Enter, kit::Key::Ins}) {
    key(k);
    when_waiting(lacks("Código     :"));
  }
  keys({kit::Key::F5, kit::Key::Esc});
  ABM_CONDVTAS();
  EXPECT_TRUE(was_shown("Acceso no permitido"));
  EXPECT_EQ(scalar("select count(*) from condvtas"), "3");
}

TEST_F(CondVtasTest, AddsAConditionWithAnApostropheAndShowsItInTheList) {
  key(kit::Key::Ins);
  // Field order when adding: code, description, level, days, paid (N), document (S), active (S).
  // The flags are stored as 0 and 1, as the query below reads back.
  type("60\nPAGO O'HIGGINS 60\n4\n60\nN\nS\nS\n");
  type("S");  // Confirma grabar
  when_waiting(contains("    4  60   PAGO O'HIGGINS 60"));
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  EXPECT_TRUE(was_shown("Confirma grabar"));
  EXPECT_EQ(scalar("select concat_ws('|', c_descrip, n_dias, n_nivel, l_pago, l_docum, l_activo) "
                   "from condvtas where c_condvta='60'"),
            "PAGO O'HIGGINS 60|60|4|0|1|1");
}

TEST_F(CondVtasTest, AnExistingCodeIsRefusedWhenAdding) {
  key(kit::Key::Ins);
  // The code 30 already exists, so it is refused at the code field. Two Esc leave the form and the
  // list.
  type("30\n");
  key(kit::Key::Esc);
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  EXPECT_TRUE(was_shown("Cond. de Venta ya existe"));
  EXPECT_EQ(scalar("select count(*) from condvtas"), "3");
}

TEST_F(CondVtasTest, EditsTheHighlightedConditionAndDeactivatesIt) {
  // Description order: CONTADO, CREDITO 30 DIAS, CREDITO 90 DIAS.
  keys({kit::Key::Down, kit::Key::Enter});
  // When editing, the first "\n" keeps the description, since the code is not entered again. Then
  // level 7, days 45, two kept flags and active set to N.
  type("\n7\n45\n\n\nN\n");
  type("S");
  when_waiting(
      contains("    7  30   CREDITO 30 DIAS                            45   NO    SI     NO"));
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  EXPECT_EQ(scalar("select concat_ws('|', n_dias, n_nivel, l_activo) from condvtas "
                   "where c_condvta='30'"),
            "45|7|0");
}

TEST_F(CondVtasTest, NothingIsWrittenWhenTheSaveIsDeclinedOrNothingChanged) {
  key(kit::Key::Enter);
  // Enter opens CONTADO, the first row. With all six fields kept, no save question is asked.
  type("\n\n\n\n\n\n");  // every field left as it was: no question
  key(kit::Key::Enter);
  // Level 9 is a change, so the question comes, and "N" declines it. Only this edit counts toward
  // the single "Confirma grabar", and CONTADO's level stays 0.
  type("\n9\n\n\n\n\nN");  // a change, but the save is declined
  key(kit::Key::Esc);
  ABM_CONDVTAS();
  const std::vector<std::string> texts = shown_texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Confirma grabar"), 1);
  EXPECT_EQ(scalar("select n_nivel from condvtas where c_condvta='CON'"), "0");
}

}  // namespace
}  // namespace ventas::maestros::testing
