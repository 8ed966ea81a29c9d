// Console reports: the printer ports raw text goes to, the print menu that
// sends a report to a port, the screen, the desktop or a file, and the
// full-screen listing viewer.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

namespace ventas::kit {

// Where the raw text of a printer port ends up: a device (a file the text is
// added to, such as a printer's character device) or a command that reads the
// text on its standard input (a spooler such as "lp -o raw").
struct PrinterTarget {
  enum class Kind { Device, Command };
  Kind kind = Kind::Command;
  std::string where;
  static PrinterTarget device(std::string path) { return {Kind::Device, std::move(path)}; }
  static PrinterTarget command(std::string line) { return {Kind::Command, std::move(line)}; }
};

// The ports "LPT1" to "LPT3" of the print menu. The program routes them from its
// settings at start; the kit itself knows no printer.
class PrinterPorts {
 public:
  // Every port without a route of its own goes here.
  void route_all(PrinterTarget target) { fallback_ = std::move(target); }
  void route(std::string port, PrinterTarget target) {
    routes_[std::move(port)] = std::move(target);
  }
  void clear() { routes_.clear(), fallback_ = {}; }
  // The device or command of a port, empty when it has none.
  std::string destination(std::string_view port) const;
  // Sends the text in the printers' code page (Windows-1252); false when the port
  // has no route, the device cannot be written or the command fails.
  bool print(std::string_view port, std::string_view text) const;

 private:
  const PrinterTarget* target(std::string_view port) const;

  std::map<std::string, PrinterTarget, std::less<>> routes_;
  PrinterTarget fallback_;
};

// The program's printer ports.
PrinterPorts& printer_ports();

// A console report writes its lines to the stream it is given; the print menu
// decides where they go.
using TextListing = std::function<void(std::ostream&)>;

// Print menu of console reports: print on LPT1, or (with `more_options`) choose a
// port, view the listing on screen, open it with the desktop's program for text
// or Word files, or write it to a text file. Files get names from NOMARCH in
// `folder`. True when the report was printed or written somewhere.
bool IMPRIMIR(const TextListing& report, std::string_view name, bool more_options = true,
              std::string_view folder = "temp");

// Read-only full-screen view of a listing: arrows and page keys scroll it in both
// directions, Esc ends. Screen and colour are restored.
void view_listing(std::string_view text);

}  // namespace ventas::kit
