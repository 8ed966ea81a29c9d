/*
 * Drives the console drawing and dialog routines on KitTest's headless backend, checking the
 * screen text and colours they leave behind, the keys they consume and the transcript of messages
 * and tones. Keys, waits and checks are queued on backend_ before a routine runs. The checks look
 * at the shown screen at their place in the input, which is how a dialog's look is tested before
 * it restores what it covered. Time comes from the console's clock, so boxes that close by time
 * advance it without real waiting.
 */
#include "kit/routines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "kit_fixture.h"
#include "sample_screen.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;
using RoutinesTest = KitTest;

// Binary mode keeps line endings as stored, so the comparison with the screen text is byte for
// byte. A file that cannot be opened reads as empty.
std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST_F(RoutinesTest, SampleScreenReadsAsExpected) {
  draw_sample_screen();
  const std::string expected = read_file(KIT_TEST_DATA "/sample_screen.txt");
  // The newline is added so the dump matches the file's last line.
  const std::string actual = shown().text() + "\n";
  EXPECT_EQ(actual, expected);
  // Beside the test program, for comparing by eye when the layout changes on purpose.
  if (actual != expected) std::ofstream("sample_screen.actual.txt", std::ios::binary) << actual;
}

TEST_F(RoutinesTest, SampleScreenColours) {
  draw_sample_screen();
  const Screen& s = shown();
  EXPECT_EQ(s.at(0, 0).colour, (Colour{15, 4}));   // TARVOS bar
  EXPECT_EQ(s.at(1, 52).colour, (Colour{14, 5}));  // title text on the band
  EXPECT_EQ(s.at(1, 50).colour, (Colour{15, 5}));
  EXPECT_EQ(s.at(20, 80).colour, (Colour{1, 1}));  // work area cleared in b/b
  EXPECT_EQ(s.at(17, 6).colour, (Colour{0, 0}));   // shadow
  EXPECT_EQ(s.at(8, 7).colour, (Colour{14, 1}));
}

TEST_F(RoutinesTest, BoxLeavesTheCursorOnItsTopLeftCorner) {
  BOX(3, 4, 9, 30, "+w/b");
  // BOX leaves the cursor on its top-left corner, row 3, column 4.
  EXPECT_EQ(screen().cursor().row, 3);
  EXPECT_EQ(screen().cursor().col, 4);
  EXPECT_EQ(screen().at(3, 4).ch, glyph::kTopLeft);
  EXPECT_EQ(screen().at(9, 30).ch, glyph::kBottomRight);
}

TEST_F(RoutinesTest, ShadowFallsOneRowDownAndOneColumnRight) {
  clear_area(kWholeScreen, "w/b");
  BOX(3, 4, 9, 30, "+w/b", true);
  // The box ends at row 9, column 30, so its shadow covers row 10 from column 5 through 31. Column
  // 4 of row 10 keeps the w/b colour of {7, 1}.
  EXPECT_EQ(screen().at(10, 31).colour, (Colour{0, 0}));
  EXPECT_EQ(screen().at(10, 4).colour, (Colour{7, 1}));
  EXPECT_EQ(screen().at(10, 5).colour, (Colour{0, 0}));
  // The trailing true turns the shadow off even though the shadow flag is also true.
  BOX(3, 40, 9, 60, "+w/b", true, /*no_shadow=*/true);
  EXPECT_EQ(screen().at(10, 61).colour, (Colour{7, 1}));
}

TEST_F(RoutinesTest, StatusLineWritesKeyNamesInTheKeyColour) {
  MSG("[Esc] Salir");
  const Screen& s = shown();
  // The status line is row 35 and 100 columns wide, so the 11-character text starts at (100 − 11)
  // / 2 = 44.
  const int first = (100 - 11) / 2;
  EXPECT_EQ(s.line(35).substr(first, 11), "[Esc] Salir");
  EXPECT_EQ(s.at(35, first).colour, (Colour{14, 4}));
  // Columns 44 to 48 hold "[Esc]" in the key colour; column 50 is the S of Salir, in the line
  // colour.
  EXPECT_EQ(s.at(35, first + 4).colour, (Colour{14, 4}));
  EXPECT_EQ(s.at(35, first + 6).colour, (Colour{7, 1}));
  EXPECT_EQ(s.at(35, 0).colour, (Colour{7, 1}));
  MSG("[Esc] Salir", 35, 0, 100, "w/bg");
  // Given w/bg, the key text becomes {15, 3}, taking its background from the given colour.
  EXPECT_EQ(shown().at(35, first).colour, (Colour{15, 3}));
  // A key colour of its own is taken as given, the rest stays in the colour.
  MSG("[Esc] Salir", 35, 0, 100, "w/b", "n/w");
  EXPECT_EQ(shown().at(35, first).colour, (Colour{0, 7}));
  EXPECT_EQ(shown().at(35, first + 6).colour, (Colour{7, 1}));
  // An explicit +gr/bg gives {14, 3} on the key, while w/bg gives {7, 3} on the rest.
  MSG("[Esc] Salir", 35, 0, 100, "w/bg", "+gr/bg");
  EXPECT_EQ(shown().at(35, first + 4).colour, (Colour{14, 3}));
  EXPECT_EQ(shown().at(35, first + 6).colour, (Colour{7, 3}));
}

TEST_F(RoutinesTest, MessageBoxRefusesAndCostsNoRealTime) {
  clear_area(kWholeScreen, "w/b");
  const std::string before = screen().text();
  const Clock::TimePoint start = console().clock().now();
  // Real time is measured beside the virtual clock to show that the three-second wait did not
  // sleep.
  const auto real_start = std::chrono::steady_clock::now();
  // This check runs while the box is still shown, before the screen is restored.
  backend_.add_check([&] {
    EXPECT_EQ(cells(backend_.shown_screen(), 16, 41, 18), "│Cantidad erronea│");
    EXPECT_EQ(cells(backend_.shown_screen(), 15, 41, 1), "┌");
    EXPECT_EQ(backend_.shown_screen().at(16, 41).colour, (Colour{15, 4}));
    EXPECT_EQ(backend_.shown_screen().at(16, 42).colour, (Colour{14, 4}));
  });
  EXPECT_FALSE(MSGBOX2("Cantidad erronea"));
  // With no key queued, the box waits its full 3 seconds on the virtual clock and then returns
  // false.
  EXPECT_EQ(console().clock().now() - start, 3s);
  EXPECT_LT(std::chrono::steady_clock::now() - real_start, 1s);
  EXPECT_EQ(screen().text(), before);
  // There are two entries: the message text, then the tone.
  ASSERT_EQ(backend_.transcript().size(), 2u);
  EXPECT_EQ(backend_.transcript()[0].text, "Cantidad erronea");
  EXPECT_EQ(backend_.transcript()[1].kind, "tone");
  EXPECT_EQ(backend_.transcript()[1].text, "100 Hz 3");
}

TEST_F(RoutinesTest, MessageBoxClosesOnAKey) {
  // The queued wait lets 1 s pass before Enter arrives, which is exactly the time the clock shows
  // afterwards.
  backend_.add_wait(1s);
  backend_.add_key(Key::Enter);
  backend_.add_key(Key::Esc);
  const Clock::TimePoint start = console().clock().now();
  EXPECT_FALSE(MSGBOX2("Clave incorrecta"));
  EXPECT_EQ(console().clock().now() - start, 1s);
  EXPECT_EQ(inkey(), Key::Esc);  // the Enter closed the box and went nowhere else
}

TEST_F(RoutinesTest, ConfirmaIgnoresEveryKeyButSAndN) {
  struct Case {
    std::initializer_list<Key> keys;
    bool answer;
  };
  const Case cases[] = {
      {{Key::Esc, Key::Enter, Key::character(U'x'), Key::character(U'S')}, true},
      {{Key::character(U's')}, true},
      {{Key::Esc, Key::character(U'n')}, false},
      {{Key::character(U'N')}, false},
  };
  // Each case requires CONFIRMA to consume every queued key. Keys before the S or N are read and
  // ignored, and the answer ends the reading.
  for (const Case& c : cases) {
    backend_.add_keys(c.keys);
    EXPECT_EQ(CONFIRMA("¿ Confirma imprimir listado ?"), c.answer);
    EXPECT_FALSE(backend_.input_left());
  }
}

TEST_F(RoutinesTest, ConfirmaLooksAsDocumented) {
  clear_area(kWholeScreen, "w/b");
  const std::string before = screen().text();
  backend_.add_check([&] {
    const Screen& s = backend_.shown_screen();
    EXPECT_NE(s.line(11).find("Desea eliminar archivo generado"), std::string::npos);
    EXPECT_NE(s.line(12).find("¿ Confirma ?"), std::string::npos);
    EXPECT_NE(s.line(13).find("[ S ] SI"), std::string::npos);
    EXPECT_NE(s.line(14).find("[ N ] NO"), std::string::npos);
    // The box spans rows 10 to 15 and columns 32 to 66, around the four text lines at rows 11 to
    // 14.
    EXPECT_EQ(s.at(10, 32).ch, glyph::kTopLeft);
    EXPECT_EQ(s.at(15, 66).ch, glyph::kBottomRight);
    EXPECT_EQ(s.at(10, 32).colour, (Colour{15, 4}));
  });
  backend_.add_key(Key::character(U'n'));
  // With true, a "¿ Confirma ?" line is added under the message.
  EXPECT_FALSE(CONFIRMA("Desea eliminar archivo generado", true));
  EXPECT_EQ(screen().text(), before);
  EXPECT_EQ(backend_.messages(), std::vector<std::string>{"Desea eliminar archivo generado"});
  // CONFIRMA sounds 500 Hz 2, unlike MSGBOX2's 100 Hz 3.
  EXPECT_EQ(backend_.transcript().back().text, "500 Hz 2");
}

TEST_F(RoutinesTest, EsperakeyWaitsForOneOfItsKeys) {
  backend_.add_keys({Key::Enter, Key::F2, Key::Esc});
  // Enter is read and dropped; F2 comes before Esc in the queue, so F2 is returned.
  EXPECT_EQ(ESPERAKEY(Key::Esc, Key::F2), Key::F2);
  backend_.add_keys({Key::character(U'x'), Key::character(U'S')});
  // x is skipped and S answers yes.
  EXPECT_TRUE(ESPERASN());
}

TEST_F(RoutinesTest, PantallaColourTellsTheCompany) {
  struct Case {
    const char* company;
    Colour bar;
  };
  // Each company name picks the colour of row 1; a name that matches none of the others gets {15,
  // 5}.
  for (const Case& c : {Case{"Tarvos S.A.", {15, 4}}, Case{"Comercial Dostrel", {15, 6}},
                        Case{"QUORVA LTDA", {15, 2}}, Case{"Otra", {15, 5}}}) {
    PANTALLA(c.company, "Sistema Ventas", "ana");
    EXPECT_EQ(screen().at(1, 50).colour, c.bar) << c.company;
  }
  // The console's date fills row 0 from column 90, and the user name starts at column 97 of row 1.
  EXPECT_EQ(screen().line(0).substr(90), "03/06/2023");
  EXPECT_EQ(screen().line(1).substr(97), "ana");
  EXPECT_EQ(screen().at(20, 20).colour, (Colour{1, 1}));
}

TEST_F(RoutinesTest, PantallaWithoutClearingKeepsTheWorkArea) {
  say(20, 20, "se queda", "w/b");
  PANTALLA("Otra", "Sistema Ventas", "ana", false);
  EXPECT_EQ(screen().line(20).substr(20, 8), "se queda");
}

TEST_F(RoutinesTest, ViewerScrollsAndRestores) {
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "linea " + std::to_string(i) + "\n";
  const std::string before = screen().text();
  // The viewer's first text row is 7, from column 3. The 8 cells read "linea 1 " with a trailing
  // space.
  backend_.add_check([&] { EXPECT_EQ(cells(backend_.shown_screen(), 7, 3, 8), "linea 1 "); });
  backend_.add_key(Key::PgDn);
  backend_.add_check([&] { EXPECT_EQ(cells(backend_.shown_screen(), 7, 3, 8), "linea 24"); });
  backend_.add_key(Key::End);
  backend_.add_check([&] {
    EXPECT_EQ(cells(backend_.shown_screen(), 29, 3, 8), "        ");
    EXPECT_EQ(cells(backend_.shown_screen(), 28, 3, 8), "linea 60");
  });
  backend_.add_key(Key::Esc);
  VERMEMO(text);
  EXPECT_EQ(screen().text(), before);
}

TEST_F(RoutinesTest, ProgressMarkAdvancesOnlyAfterItsInterval) {
  // The mark is the six cells from column 79 on row 24.
  auto mark = [&] { return cells(shown(), 24, 79, 6); };
  MOLINO2();
  const std::string first = mark();
  MOLINO2();  // no time passed: same frame
  EXPECT_EQ(mark(), first);
  // 60 ms on the virtual clock is enough for the next call to show another frame.
  console().clock().sleep(60ms);
  MOLINO2();
  EXPECT_NE(mark(), first);
}

TEST_F(RoutinesTest, AlertAnswersWithTheChoiceNumber) {
  backend_.add_keys({Key::Right, Key::Enter});
  // Right moves to the second choice and Enter picks it, giving its 1-based number 2.
  EXPECT_EQ(ALERT("* Error *;No Existe Archivo", {"Reintentar", "Verifique"}), 2);
  backend_.add_keys({Key::Esc});
  // Esc answers 0. The semicolons still split the text into lines, and the space after the last
  // semicolon is dropped.
  EXPECT_EQ(ALERT("ERROR;No se puede conectar con; base de datos x"), 0);
  EXPECT_EQ(backend_.messages().back(), "ERROR\nNo se puede conectar con\nbase de datos x");
}

}  // namespace
}  // namespace ventas::kit
