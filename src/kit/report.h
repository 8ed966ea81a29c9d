// Printed reports of the desktop side: pages of text placed at positions in
// given fonts, shown in a print preview, sent to a printer or written to PDF.
// The model is plain data so a headless run can keep and inspect it; a
// ReportBackend (Qt, or the headless transcript) does the printing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ventas::kit {

struct ReportFont {
  std::string family = "Courier New";
  double size = 10;  // points
  bool bold = false;
};

// A run of text on a page. Positions are points (1/72 inch) from the top-left
// corner of the area inside the margins; `y` is the top of the text's line.
struct ReportText {
  double x = 0;
  double y = 0;
  std::string text;  // UTF-8
  ReportFont font;
  // Points each character advances when the text sits on a column grid (listings
  // at fixed columns); 0 lets the font decide.
  double pitch = 0;
};

struct ReportPage {
  std::vector<ReportText> texts;
};

enum class PaperSize { Letter, Legal, A4 };
enum class Orientation { Portrait, Landscape };

struct Margins {  // millimetres from the paper's edges
  double left = 10;
  double top = 10;
  double right = 10;
  double bottom = 10;
};

struct PageSetup {
  PaperSize paper = PaperSize::Letter;
  Orientation orientation = Orientation::Portrait;
  Margins margins;
  // The paper as it lies (landscape swaps the sides), in points.
  double paper_width() const;
  double paper_height() const;
  // The area inside the margins, in points.
  double printable_width() const;
  double printable_height() const;
};

struct Report {
  PageSetup setup;
  std::vector<ReportPage> pages;
};

// Writes listings line by line at fixed columns in a monospaced font whose size
// follows the characters per line: `chars_per_line` characters fill the width
// inside the margins. The size can change between lines (a heading at 80 per
// line over a body at 120); each line is as tall as its size needs. Text longer
// than the line is not cut: it runs on into the right margin.
class ReportWriter {
 public:
  explicit ReportWriter(Report& report, std::string family = "Courier New");

  void set_chars_per_line(int chars);
  int chars_per_line() const { return chars_per_line_; }
  // Ends the page being written (if any) and starts a new one on its first line.
  void start_page();
  // Writes `text` on the current line from `column` (0 is the left margin).
  void write(int column, std::string_view text, bool bold = false);
  // Moves down `count` lines of the current size.
  void next_line(int count = 1);
  // Lines moved down on this page so far.
  int line() const { return line_; }
  int page_count() const { return static_cast<int>(report_.pages.size()); }

  double pitch() const;  // points per column at the current size
  double font_size() const;
  double line_height() const;

 private:
  Report& report_;
  std::string family_;
  int chars_per_line_ = 80;
  int line_ = 0;
  double y_ = 0;
};

// Where a report goes: the print preview (the user prints from it), a printer
// (`target` names it; empty lets the user pick one), or a PDF file (`target` is
// its path).
struct ReportDestination {
  enum class Kind { Preview, Printer, Pdf };
  Kind kind = Kind::Preview;
  std::string target;

  static ReportDestination preview() { return {Kind::Preview, ""}; }
  static ReportDestination printer(std::string name = "") {
    return {Kind::Printer, std::move(name)};
  }
  static ReportDestination pdf(const std::filesystem::path& file) {
    return {Kind::Pdf, file.string()};
  }
};

// Prints reports: Qt's preview, printer and PDF writer, or the headless transcript.
class ReportBackend {
 public:
  virtual ~ReportBackend() = default;
  // True when the report was shown, printed or written; false when the user
  // cancelled the printer selection or the output failed.
  virtual bool print(const Report& report, std::string_view title,
                     const ReportDestination& destination) = 0;
};

bool has_report_backend();

// Makes `backend` the current report backend for its lifetime.
class ReportScope {
 public:
  explicit ReportScope(ReportBackend& backend);
  ~ReportScope();
  ReportScope(const ReportScope&) = delete;
  ReportScope& operator=(const ReportScope&) = delete;

 private:
  ReportBackend* previous_;
};

// Sends the report to its destination on the current report backend. False
// when it was not printed: no pages, no backend (with a message), cancelled or
// failed.
bool print_report(const Report& report, std::string_view title,
                  const ReportDestination& destination);

// The page's lines of text top to bottom, each text at its own column (its x
// over its pitch); texts at the same height share a line and blank lines are
// left out. What tests and transcripts read of a listing.
std::vector<std::string> page_lines(const ReportPage& page);

}  // namespace ventas::kit
