/*
 * Tests IMPRIMIR, which asks where a listing should go and sends it there: a printer port routed
 * to a device file or a shell command, the on-screen viewer, an external viewer or word processor,
 * or a named text file. Each test gets a fresh temporary directory, used as the work directory,
 * and an empty printer_ports routing table. report_ writes the listing to a stream, and printed_
 * holds the bytes a printer should receive. Queued keys walk the menus, and read_bytes compares
 * what landed in each file.
 */
#include "kit/printing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "kit_fixture.h"

namespace ventas::kit {
namespace {

namespace fs = std::filesystem;

// The answers to the yes/no questions the printing flow asks.
const Key kS = Key::character(U'S'), kN = Key::character(U'N');

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ImprimirTest : public KitTest {
 protected:
  ImprimirTest() {
    // Short, so a whole path fits the 60 characters of the file-name entry.
    static int made = 0;
    dir_ = fs::temp_directory_path() /
           ("kitimp" + std::to_string(getpid()) + "_" + std::to_string(++made));
    fs::create_directories(dir_);
    // printer_ports() is shared, so routes are cleared on entry and on exit and no test sees
    // another's routes.
    printer_ports().clear();
  }
  ~ImprimirTest() override {
    printer_ports().clear();
    fs::remove_all(dir_);
  }

  bool imprimir(bool more_options = true) {
    // dir_ is the work directory, and the tests look there for the files a print leaves.
    return IMPRIMIR(report_, "Ventas", more_options, dir_.string());
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path());
    return found;
  }

  fs::path dir_;
  TextListing report_ = [](std::ostream& out) { out << "Listado de prueba\nSeñor Pérez\n"; };
  // What printers receive: the report in Windows-1252.
  const std::string printed_ = "Listado de prueba\nSe\xF1or P\xE9rez\n";
};

TEST_F(ImprimirTest, PrinterPortsGoToTheirDeviceOrCommand) {
  const fs::path spooled = dir_ / "spool.out", device = dir_ / "lpt2.dev";
  // Every port goes to a shell command that appends to spool.out; LPT2 alone is then routed to a
  // device file, so its own route takes precedence over the catch-all.
  printer_ports().route_all(PrinterTarget::command("cat >> '" + spooled.string() + "'"));
  printer_ports().route("LPT2", PrinterTarget::device(device.string()));
  struct Case {
    std::vector<Key> keys;
    fs::path lands_in;
  } const cases[] = {
      {{Key::Enter, kS, Key::Esc}, spooled},                                // I M P R I M I R: LPT1
      {{Key::Down, Key::Enter, Key::Up, Key::Up, Key::Enter, kS}, device},  // options: LPT2
      {{Key::Down, Key::Enter, Key::Up, Key::Enter, kS}, spooled},          // options: LPT3
  };
  // Each case removes its target first so that read_bytes sees only this print. The first case
  // prints straight to LPT1, and the others open the options and move up to LPT2 or LPT3, where
  // LPT3 falls back to the catch-all command.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lands_in.string());
    fs::remove(c.lands_in);
    for (Key key : c.keys) backend_.add_key(key);
    EXPECT_TRUE(imprimir());
    EXPECT_EQ(read_bytes(c.lands_in), printed_);
    EXPECT_FALSE(backend_.input_left());
  }
}

TEST_F(ImprimirTest, PrintingBoxNamesTheListingAndDestination) {
  printer_ports().route_all(PrinterTarget::device((dir_ / "lpt").string()));
  // The report runs while the printing box is on the console screen, so its checks see the
  // listing's name and destination in that box.
  report_ = [this](std::ostream& out) {
    EXPECT_EQ(cells(screen(), 22, 12, 27), "Imprimiendo listado  Ventas");
    EXPECT_EQ(cells(screen(), 23, 12, 14), "Destino [LPT1]");
    EXPECT_EQ(screen().at(22, 12).colour, (Colour{14, 4}));
    out << "x";
  };
  backend_.add_keys({Key::Enter, kS, Key::Esc});
  EXPECT_TRUE(imprimir());
}

TEST_F(ImprimirTest, DeclinedOrUnroutedPrintingPrintsNothing) {
  backend_.add_keys({Key::Enter, kN, Key::Esc});  // the menu comes back after a "no"
  EXPECT_FALSE(imprimir());
  // Declining after choosing a port from the options also returns false, and this path needs no
  // closing Esc.
  backend_.add_keys({Key::Down, Key::Enter, Key::Up, Key::Up, Key::Enter, kN});
  EXPECT_FALSE(imprimir());
  EXPECT_FALSE(backend_.input_left());
  backend_.add_keys({Key::Enter, kS});  // no route for LPT1 at all
  backend_.add_wait(std::chrono::seconds(3));
  backend_.add_key(Key::Esc);
  EXPECT_FALSE(imprimir());
  // With no route for LPT1 the print fails, and the last message names the port.
  EXPECT_EQ(backend_.messages().back(), "No se pudo imprimir en LPT1");
}

TEST_F(ImprimirTest, ViewOnScreenShowsTheListingAndOffersToPrintIt) {
  const fs::path device = dir_ / "lpt1.dev";
  printer_ports().route("LPT1", PrinterTarget::device(device.string()));
  backend_.add_keys({Key::Down, Key::Enter, Key::Enter});  // "Ver listado por pantalla" is first
  // While the viewer is up, the listing fills the screen from the top left, the key legend is at
  // row 35, and the listing's temporary file is the only file in the directory.
  backend_.add_check([this] {
    const Screen& s = backend_.shown_screen();
    EXPECT_EQ(cells(s, 0, 0, 17), "Listado de prueba");
    EXPECT_EQ(cells(s, 1, 0, 11), "Señor Pérez");
    EXPECT_EQ(cells(s, 35, 36, 28), "[↑][↓] [←][→]   [Escape] Fin");
    EXPECT_EQ(files().size(), 1u);  // the listing's file while it is shown
  });
  // The keys scroll inside the viewer, Esc leaves it, S accepts the offer to print, and the last
  // Esc closes the menu.
  backend_.add_keys({Key::Down, Key::Right, Key::Esc, kS, Key::Esc});
  const std::string before = screen().text();
  EXPECT_TRUE(imprimir());
  EXPECT_EQ(read_bytes(device), printed_);
  const std::vector<std::string> shown = backend_.messages();
  // The first message is the listing itself, still in UTF-8, and the last is the offer to print
  // it.
  EXPECT_EQ(shown.front(), "Listado de prueba\nSeñor Pérez\n");
  EXPECT_EQ(shown.back(), "¿ Desea imprimir este listado ?");
  EXPECT_EQ(files(), std::vector<fs::path>{device});  // the listing's file is gone
  EXPECT_EQ(screen().text(), before);
}

TEST_F(ImprimirTest, ExternalViewAndWordOpenAFile) {
  struct Case {
    std::vector<Key> keys;
    std::string extension;
    bool kept;
  } const cases[] = {
      {{Key::Down, Key::Enter, Key::Down, Key::Enter, kS, Key::Esc}, ".txt", false},
      {{Key::Down, Key::Enter, Key::Down, Key::Down, Key::Enter, kN, Key::Esc}, ".doc", true},
  };
  for (const Case& c : cases) {
    const std::size_t from = backend_.transcript().size();
    for (Key key : c.keys) backend_.add_key(key);
    EXPECT_TRUE(imprimir());
    // The first transcript entry after from is the open request, and its text is the path of the
    // opened file.
    const TranscriptEntry& opened = backend_.transcript()[from];
    EXPECT_EQ(opened.kind, "open");
    EXPECT_EQ(fs::path(opened.text).extension(), c.extension);
    EXPECT_EQ(fs::path(opened.text).parent_path(), dir_);
    // In the .txt case, answered S, no file is left behind; in the .doc case, answered N, the file
    // stays with the printer bytes in it.
    EXPECT_EQ(fs::exists(opened.text), c.kept);
    if (c.kept) {
      EXPECT_EQ(read_bytes(opened.text), printed_);
    }
  }
}

TEST_F(ImprimirTest, TextFileTakesTheNameTyped) {
  backend_.add_keys({Key::Down, Key::Enter, Key::Down, Key::Down, Key::Down, Key::Enter});
  backend_.add_check([this] {
    EXPECT_EQ(cells(backend_.shown_screen(), 35, 19, 62),
              "Confirme o modifique el nombre del archivo    [Escape] Cancela");
    EXPECT_EQ(cells(backend_.shown_screen(), 19, 14, 8), "Archivo:");
  });
  // Sixty Backspaces clear the proposed name, which fits the 60-character entry, before a full
  // path is typed.
  for (int i = 0; i < 60; ++i) backend_.add_key(Key::Backspace);
  backend_.add_text((dir_ / "informe.txt").string());
  backend_.add_key(Key::Enter);
  EXPECT_TRUE(imprimir());
  EXPECT_EQ(read_bytes(dir_ / "informe.txt"), printed_);
}

TEST_F(ImprimirTest, WithoutMoreOptionsOnlyPrinting) {
  backend_.add_keys({Key::Down, Key::Enter});
  backend_.add_wait(std::chrono::seconds(3));
  backend_.add_key(Key::Esc);
  // Without more options, choosing the second entry only shows a notice, and IMPRIMIR returns
  // false.
  EXPECT_FALSE(imprimir(/*more_options=*/false));
  EXPECT_EQ(backend_.messages(), std::vector<std::string>{"Opciones no disponibles..."});
}

}  // namespace
}  // namespace ventas::kit
