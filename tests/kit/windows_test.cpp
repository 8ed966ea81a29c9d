// The standard windows and the form model on the headless window backend: the
// script's window blocks and answers play the user.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/notify.h"
#include "kit/form.h"
#include "kit/headless/forms_headless.h"
#include "kit/headless/script.h"
#include "kit/windows.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

using namespace std::chrono_literals;

class WindowsTest : public KitTest {
 protected:
  WindowsTest() : windows_(backend_), scope_(windows_) {}
  // After each test the backend and windows go through expect_input_used. This runs after the test
  // body's own expectations, so any blocks or answers a test queues are checked at the end.
  void TearDown() override { ventas::testing::expect_input_used(backend_, windows_); }

  // Window blocks and answers of a script text, as the script runner queues them.
  void script(std::string_view text) {
    // Only Window and Answer actions are queued; any other verb parse_script returns is dropped
    // here. Blocks and answers go to separate queues, each in script order.
    for (ScriptAction& action : parse_script(text)) {
      if (action.verb == ScriptAction::Verb::Window) windows_.add_block(action.window);
      if (action.verb == ScriptAction::Verb::Answer) windows_.add_answer(action.text);
    }
  }
  // Collects, in order, the text of every transcript entry of one kind. For example,
  // shown("MSGINFO2") gives each message that window kind displayed.
  std::vector<std::string> shown(std::string_view kind) const {
    std::vector<std::string> texts;
    for (const TranscriptEntry& entry : backend_.transcript())
      if (entry.kind == kind) texts.push_back(entry.text);
    return texts;
  }
  // Returns the first control with that name. When none matches, it records a non-fatal failure
  // and returns a default Geometry, so the test goes on.
  Geometry geometry_of(const OpenedWindow& window, std::string_view control) const {
    for (const auto& [name, geometry] : window.controls)
      if (name == control) return geometry;
    ADD_FAILURE() << "no control " << control;
    return {};
  }

  // windows_ is declared before scope_, so it is built first and can be handed to the scope's
  // constructor. Swapping these two fields would pass the scope an unbuilt object.
  HeadlessWindows windows_;
  WindowScope scope_;
};

TEST_F(WindowsTest, Msginfo2WhileAnotherIsOpenShowsNothing) {
  // While the first message is open, the block presses Alt+F11, so MSGINFO2 is called a second
  // time. The label still shows the first text, and the transcript never gets the second.
  ScopedHotKey second(alt(Key::F11), [] { MSGINFO2("Segundo mensaje"); });
  script(
      "window Sistema\n"
      "key Alt+F11\n"
      "expect-control lbl_texto Primer mensaje\n"
      "close\n"
      "end-window\n");
  MSGINFO2("Primer mensaje");
  EXPECT_EQ(shown("MSGINFO2"), std::vector<std::string>{"Primer mensaje"});
  ASSERT_EQ(windows_.opened().size(), 1u);
  EXPECT_FALSE(is_window_open("_Win_1"));
  // Once the first has closed, the next one shows.
  MSGINFO2("Tercer mensaje");
  EXPECT_EQ(shown("MSGINFO2").back(), "Tercer mensaje");
}

TEST_F(WindowsTest, Msginfo2SizeFollowsItsLinesAndClosesByItsTimer) {
  // The block waits 5 seconds, but the 2-second timer passed to MSGINFO2 closes the window first.
  // The virtual clock therefore moves only 2s.
  script("window Aviso\nwait 5\nend-window\n");
  const auto start = backend_.virtual_clock().now();
  MSGINFO2("Linea uno\r\nLinea dos mas larga\rTres", "Aviso", 2);
  const OpenedWindow& window = windows_.opened().at(0);
  EXPECT_EQ(window.name, "_Win_1");
  // Both "\r\n" and a lone "\r" split lines, giving three lines. The longest, "Linea dos mas
  // larga", has 19 characters: width 12*19=228, height 135+20*3=195.
  EXPECT_EQ(window.size.width, 12 * 19);  // the longest line, in characters
  EXPECT_EQ(window.size.height, 135 + 20 * 3);
  EXPECT_EQ(backend_.virtual_clock().now() - start, 2s);  // the timer closed it
}

TEST_F(WindowsTest, WalertSizesFollowLinesAndButtons) {
  struct Case {
    std::string text;
    std::vector<std::string> buttons;
    int width, height, button_width;
  };
  const Case cases[] = {
      {"Hola", {}, 150, 118, 59},
      {"Registro de posibilidad de compartir datos",
       {"Compartir", "No Compartir", "Salir"},
       370,
       118,
       96},
      {"Linea uno;;Tercera linea mas larga", {"Si", "No"}, 216, 154, 59},
      {"x", {"A", "B", "C", "D", "E", "F"}, 385, 118, 59},
  };
  for (const Case& c : cases) {
    // An answer is queued only for alerts with buttons. Without buttons the alert shows "OK" and
    // ends by itself, as the later test checks.
    if (!c.buttons.empty()) script("answer 0\n");
    WALERT(c.text, c.buttons);
    const OpenedWindow& window = windows_.opened().back();
    EXPECT_EQ(window.size.width, c.width) << c.text;
    EXPECT_EQ(window.size.height, c.height) << c.text;
    EXPECT_EQ(geometry_of(window, "btn_1").width, c.button_width) << c.text;
  }
  // At most five buttons, side by side 5 pixels apart, centred.
  const OpenedWindow& five = windows_.opened().back();
  // This is the six-button case; only five buttons are placed. btn_1.x=(385-(5*59+4*5))/2=35, each
  // step is 59+5=64 (btn_5 is 256 further), and y=18*1+22=40 for the single text line.
  EXPECT_EQ(geometry_of(five, "btn_1").x, (385 - (5 * 59 + 4 * 5)) / 2);
  EXPECT_EQ(geometry_of(five, "btn_5").x - geometry_of(five, "btn_1").x, 4 * 64);
  EXPECT_EQ(geometry_of(five, "btn_5").y, 18 * 1 + 22);
  for (const auto& [name, geometry] : five.controls) EXPECT_NE(name, "btn_6");
}

TEST_F(WindowsTest, WalertAnswersWithTheButtonNumberAndZeroForEsc) {
  const std::vector<std::string> buttons{"Compartir", "No Compartir", "Salir"};
  // The first two calls take the two answers and the last two take the window blocks, as the
  // expected results show. "No Compartir" matches by label, giving 2. Esc gives 0, and Alt+N picks
  // the button starting with N.
  script(
      "answer 3\n"
      "answer No Compartir\n"
      "window Base de datos\nkey Esc\nend-window\n"
      "window Base de datos\nkey Alt+N\nend-window\n");
  EXPECT_EQ(WALERT("Registro", buttons, "Base de datos"), 3);
  EXPECT_EQ(WALERT("Registro", buttons, "Base de datos"), 2);
  EXPECT_EQ(WALERT("Registro", buttons, "Base de datos"), 0);
  EXPECT_EQ(WALERT("Registro", buttons, "Base de datos"), 2);  // first-letter accelerator
  // Without buttons it is an information alert: "OK" and it goes by itself.
  EXPECT_EQ(WALERT("Proceso terminado"), 1);
  EXPECT_EQ(windows_.opened().back().title, "Información...");
  // Every queued block and answer was consumed by the five calls.
  EXPECT_FALSE(windows_.script_left());
}

TEST_F(WindowsTest, WinpassrootWithoutMasterPasswordNeverAccepts) {
  // An empty master key makes both the button and Enter give the same message. Only btn_salir ends
  // the window, and the result is false.
  MasterKeyProvider previous = install_master_key_provider([] { return std::string(); });
  script(
      "window Ingresar password\n"
      "set txt_password secreto\n"
      "click btn_aceptar\n"
      "expect-message Clave maestra no configurada para esta empresa\n"
      "key Enter\n"
      "expect-message Clave maestra no configurada para esta empresa\n"
      "click btn_salir\n"
      "end-window\n");
  EXPECT_FALSE(WINPASSROOT());
  // The checks above are EXPECT, not ASSERT, so this restore is reached even when they fail.
  install_master_key_provider(previous);
}

TEST_F(WindowsTest, WinpassrootAcceptsOnlyTheTrimmedMasterPasswordExactly) {
  // The key "clave  " is trimmed to "clave". "Clave" fails on case and "clav" fails as a prefix,
  // giving two MSGSTOP messages before "clave" is accepted.
  MasterKeyProvider previous = install_master_key_provider([] { return std::string("clave  "); });
  script("answer Clave\nanswer clav\nanswer clave\n");
  EXPECT_TRUE(WINPASSROOT());
  EXPECT_EQ(shown("MSGSTOP"),
            (std::vector<std::string>{"Password incorrecta", "Password incorrecta"}));
  // The password never reaches the transcript.
  for (const TranscriptEntry& entry : backend_.transcript())
    EXPECT_EQ(entry.text.find("clave"), std::string::npos) << entry.kind;
  install_master_key_provider(previous);
}

Grid& sample_grid(Form& form) {
  // Monto is the only column with width, alignment, picture and flag set. Row B2 has an empty
  // date, which matters to the export and to sorting below.
  Grid& grid = form.add<Grid>("grd_datos");
  grid.columns = {
      {"Código"}, {"Activo"}, {"Monto", 80, Align::Right, "@E 999,999", true}, {"Fecha"}};
  grid.add_row(
      {std::string("A1"), true, Decimal::parse("1234.5").value(), *Date::from_ymd(2023, 6, 3)});
  grid.add_row({std::string("B2"), false, Decimal(-7), {}});
  grid.add_row({std::string("C3"), true, Decimal(300), *Date::from_ymd(2024, 1, 2)});
  return grid;
}

TEST_F(WindowsTest, CreaplanillaWritesTabSeparatedLinesAndOpensTheFile) {
  Form form("form_Prueba", "Prueba", 400, 300);
  Grid& grid = sample_grid(form);
  const std::filesystem::path folder = std::filesystem::current_path() / "planillas";
  std::filesystem::create_directories(folder);
  const std::string path = CREAPLANILLA(grid, folder);
  ASSERT_FALSE(path.empty());
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  // Each line ends with a tab before CRLF, and logicals are written SI/NO. The amount is written
  // as a plain number, without its picture. Dates are written dd/mm/yyyy, and the empty date
  // becomes "?".
  EXPECT_EQ(bytes.str(),
            "C\xF3"
            "digo\tActivo\tMonto\tFecha\t\r\n"
            "A1\tSI\t1234.5\t03/06/2023\t\r\n"
            "B2\tNO\t-7\t?\t\r\n"
            "C3\tSI\t300\t02/01/2024\t\r\n");
  // After writing, the file's path is handed to the backend as an "open" entry.
  EXPECT_EQ(backend_.transcript().back().kind, "open");
  EXPECT_EQ(backend_.transcript().back().text, path);
  std::filesystem::remove(path);
}

TEST_F(WindowsTest, RefusedCellEditKeepsTheOldValue) {
  Form form("form_Prueba", "Prueba", 400, 300);
  Grid& grid = sample_grid(form);
  // A positive amount passes. Otherwise the result is the MSGINFO2 return, which must count as a
  // refusal for the first case to hold.
  grid.validate_edit = [](int, int, const CellValue& value) {
    return std::get<Decimal>(value) > 0 || MSGINFO2("Monto debe ser positivo");
  };
  struct Case {
    int col;
    std::string typed;
    bool accepted;
    std::string shown;
  };
  // Row 2 is C3. "abc" never reaches validate_edit, so only the "-5" case shows the message.
  // "1.250" goes through the "@E 999,999" picture as 1250 and is shown back as "1.250".
  const Case cases[] = {
      {2, "-5", false, "300"},      // the validation refuses
      {2, "abc", false, "300"},     // not a number
      {0, "Z9", false, "300"},      // the code column is not editable
      {2, "1.250", true, "1.250"},  // read through the column's picture
  };
  for (const Case& c : cases) {
    EXPECT_EQ(grid.edit_cell(2, c.col, c.typed), c.accepted) << c.typed;
    EXPECT_EQ(grid.cell_text(2, 2), c.shown) << c.typed;
    EXPECT_EQ(grid.cell_text(2, 0), "C3");
  }
  EXPECT_EQ(shown("MSGINFO2"), std::vector<std::string>{"Monto debe ser positivo"});
}

TEST_F(WindowsTest, HeaderClickSortsByValueAndRowsKeepTheirColours) {
  Form form("form_Prueba", "Prueba", 400, 300);
  Grid& grid = sample_grid(form);
  const Rgb red{255, 0, 0};
  // Row A1 is painted red and selected, so the checks after sorting can follow it to its new
  // index.
  grid.set_row_colours(0, red, std::nullopt);
  grid.select_row(0);
  auto codes = [&grid] {
    std::string joined;
    for (int row = 0; row < grid.row_count(); ++row) joined += grid.cell_text(row, 0);
    return joined;
  };
  // Ascending by amount: B2 (-7), C3 (300), A1 (1234.5). A1 moves to row 2, and both the selection
  // and the red foreground move with it.
  grid.click_header(2);  // amounts: -7, 300, 1234.5
  EXPECT_EQ(codes(), "B2C3A1");
  EXPECT_EQ(grid.selected_row(), 2);
  EXPECT_EQ(grid.cell(2, 1).foreground, red);
  grid.click_header(2);  // again: descending
  EXPECT_EQ(codes(), "A1C3B2");
  // As dd/mm text, "02/01/2024" would sort before "03/06/2023". By value the order is empty date,
  // 2023, 2024, giving B2, A1, C3.
  grid.click_header(3);  // dates by value (the empty date first), not by their dd/mm text
  EXPECT_EQ(codes(), "B2A1C3");
  // The selected row's text shows 1234.5 through the picture as "1.235".
  EXPECT_EQ(grid.text(), "A1 | SI | 1.235 | 03/06/2023");  // the selection followed its row
}

TEST_F(WindowsTest, ScriptedWindowFillsControlsAndUsesTheContextMenu) {
  Form form("form_Editar", "Editar origen", 500, 400);
  TextBox& nombre = form.add<TextBox>("txt_nombre");
  DatePicker& fecha = form.add<DatePicker>("dpk_fecha");
  CheckBox& activo = form.add<CheckBox>("chk_activo");
  Grid& grid = sample_grid(form);
  std::string exported;
  // The script names the menu item without its tab and "(F5)". CREAPLANILLA is called here without
  // a folder, and the file it returns is deleted at the end.
  grid.context_menu = {{"Editar", [] {}}, menu_separator(), {"Crear planilla excel\t(F5)", [&] {
                                                               exported = CREAPLANILLA(grid);
                                                             }}};
  Button& ok = form.add<Button>("btn_ok");
  ok.on_click = [&form] { form.close(); };
  // "select grd_datos 3" counts rows from 1 and picks C3. The btn_ok click closes the form, which
  // lets form.run() return.
  script(
      "window Editar origen\n"
      "set txt_nombre Empresa Uno\n"
      "set dpk_fecha 15/08/2023\n"
      "click chk_activo\n"
      "select grd_datos 3\n"
      "expect-control grd_datos C3 | SI | 300 | 02/01/2024\n"
      "menu grd_datos Crear planilla excel\n"
      "click btn_ok\n"
      "end-window\n");
  form.run();
  EXPECT_EQ(nombre.value(), "Empresa Uno");
  EXPECT_EQ(fecha.value(), *Date::from_ymd(2023, 8, 15));
  EXPECT_TRUE(activo.checked());
  EXPECT_FALSE(exported.empty());
  std::filesystem::remove(exported);
}

TEST_F(WindowsTest, BlockActionsThatDoNotFitEndTheRun) {
  Form form("form_Editar", "Editar origen", 500, 400);
  form.add<DatePicker>("dpk_fecha");
  // Three runs each throw: 31/02/2023 is not a date, the picker does not hold the expected
  // 01/01/2023, and the last block leaves the window open with no timer. After the throw the form
  // is no longer open.
  script("window Editar origen\nset dpk_fecha 31/02/2023\nend-window\n");
  EXPECT_THROW(form.run(), WindowScriptError);
  script("window Editar origen\nexpect-control dpk_fecha 01/01/2023\nend-window\n");
  EXPECT_THROW(form.run(), WindowScriptError);
  // A window left open by its block, with no timer to close it.
  script("window Editar origen\nset dpk_fecha 01/01/2023\nend-window\n");
  EXPECT_THROW(form.run(), WindowScriptError);
  EXPECT_FALSE(is_window_open("form_Editar"));
}

TEST_F(WindowsTest, QuestionAndInputBoxesTakeTheScriptsAnswers) {
  // Answers are taken in call order. "si" and "no" confirm and refuse; "no" given to GET_FECHA
  // yields an empty date. The memo text and "42" come back as typed.
  script(
      "answer si\nanswer no\n"
      "answer 15/08/2023\nanswer no\n"
      "answer Observación larga\nanswer 42\n");
  EXPECT_TRUE(CONFIRMAWIN("Confirma registrar opción"));
  EXPECT_FALSE(CONFIRMAWIN());
  EXPECT_EQ(GET_FECHA(), *Date::from_ymd(2023, 8, 15));
  EXPECT_TRUE(GET_FECHA().empty());
  EXPECT_EQ(INPUTMEMO(), "Observación larga");
  EXPECT_EQ(InputBox("Aceptado", "Transferencia"), "42");
  EXPECT_EQ(shown("CONFIRMAWIN").front(), "Confirma registrar opción");
}

TEST_F(WindowsTest, LowerLayerInformationAndErrorsUseTheWindows) {
  // info maps to MSGINFO2, error to MSGSTOP and text_window to WINVERMEMO, one transcript entry
  // each.
  notify::info("Conexión OK");
  notify::error("No se pudo grabar");
  notify::text_window("select * from cliente");
  EXPECT_EQ(shown("MSGINFO2"), std::vector<std::string>{"Conexión OK"});
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{"No se pudo grabar"});
  EXPECT_EQ(shown("WINVERMEMO"), std::vector<std::string>{"select * from cliente"});
}

TEST_F(WindowsTest, ProgressWindowStaysOpenUntilClosed) {
  OPENWINPROCESO("Sistema", "Calculando costos...");
  EXPECT_TRUE(is_window_open("frmProceso"));
  // The second call finds frmProceso already open and changes nothing. Only the first text reaches
  // the transcript, and only one window is recorded.
  OPENWINPROCESO("Sistema", "Otra vez");  // already open: nothing
  CLOSEWINPROCESO();
  EXPECT_FALSE(is_window_open("frmProceso"));
  EXPECT_EQ(shown("OPENWINPROCESO"), std::vector<std::string>{"Calculando costos..."});
  const OpenedWindow& window = windows_.opened().at(0);
  EXPECT_EQ(window.size.width, 650);
  EXPECT_EQ(window.size.height, 100);
}

TEST_F(WindowsTest, AWindowWithoutABlockNamesItself) {
  Form form("form_informeAnualVta", "Informe Anual de Ventas", 800, 600);
  // With no block queued, run must throw. The FAIL is reached only if run returns normally. The
  // error text quotes the title and gives the form name in parentheses.
  try {
    form.run();
    FAIL() << "the run should end";
  } catch (const WindowScriptError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Informe Anual de Ventas\" (form_informeAnualVta)"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ventas::kit
