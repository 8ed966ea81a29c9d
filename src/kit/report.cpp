/*
 * Builds and measures the plain-data report model. A page setup turns paper, orientation and
 * millimetre margins into points. ReportWriter lays listing text on a column grid whose font size
 * follows the characters per line. print_report hands a finished report to the backend installed
 * by the innermost live ReportScope. page_lines reads a page back as text lines. The current
 * backend is one process-wide pointer that each ReportScope sets and then restores to what it
 * found, so scopes have to end in the reverse order of their start.
 */
#include "kit/report.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "base/notify.h"
#include "kit/screen.h"

namespace ventas::kit {

namespace {

// 72 points per inch over 25.4 mm per inch: a 10 mm margin is about 28.35 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
// A monospaced character is 0.6 of its size wide (Courier, DejaVu Sans Mono,
// Liberation Mono all agree), so this turns a column pitch into a font size.
constexpr double kMonospaceAdvance = 0.6;
constexpr double kLineSpacing = 1.2;

struct PaperPoints {
  double width;
  double height;
};

// Letter and Legal are whole points (8.5 × 11 and 8.5 × 14 inches); A4 comes from its millimetres.
// Any other value falls through to Letter.
PaperPoints portrait(PaperSize paper) {
  switch (paper) {
    case PaperSize::Legal:
      return {612, 1008};
    case PaperSize::A4:
      return {210 * kPointsPerMm, 297 * kPointsPerMm};
    case PaperSize::Letter:
      break;
  }
  return {612, 792};
}

// A function-local static starts null before any scope installs a backend; the pointer does not
// own what it points to.
ReportBackend*& current_backend() {
  static ReportBackend* backend = nullptr;
  return backend;
}

// A text with no pitch of its own is taken as monospaced at 0.6 of its size: 10 points gives
// 6-point columns.
double text_pitch(const ReportText& text) {
  return text.pitch > 0 ? text.pitch : text.font.size * kMonospaceAdvance;
}

// Puts `text` into `line` from `column`, widening the line with blanks.
void place(std::u32string& line, int column, std::u32string_view text) {
  // The column must not be negative (page_lines clamps it). A later text overwrites whatever
  // characters it overlaps.
  const std::size_t end = static_cast<std::size_t>(column) + text.size();
  if (line.size() < end) line.resize(end, U' ');
  std::copy(text.begin(), text.end(), line.begin() + column);
}

}  // namespace

// Landscape swaps the portrait sides, so Letter becomes 792 points wide.
double PageSetup::paper_width() const {
  const PaperPoints sides = portrait(paper);
  return orientation == Orientation::Portrait ? sides.width : sides.height;
}

double PageSetup::paper_height() const {
  const PaperPoints sides = portrait(paper);
  return orientation == Orientation::Portrait ? sides.height : sides.width;
}

double PageSetup::printable_width() const {
  return paper_width() - (margins.left + margins.right) * kPointsPerMm;
}

double PageSetup::printable_height() const {
  return paper_height() - (margins.top + margins.bottom) * kPointsPerMm;
}

ReportWriter::ReportWriter(Report& report, std::string family)
    : report_(report), family_(std::move(family)) {}

void ReportWriter::set_chars_per_line(int chars) {
  // Clamped to at least 1 so that pitch() never divides by zero.
  chars_per_line_ = std::max(1, chars);
}

void ReportWriter::start_page() {
  report_.pages.emplace_back();
  line_ = 0;
  y_ = 0;
}

void ReportWriter::write(int column, std::string_view text, bool bold) {
  // Writing before any start_page opens the first page itself.
  if (report_.pages.empty()) start_page();
  // The pitch is stored with the text, so page_lines and the painter can put it back on its column
  // even after chars_per_line changes.
  report_.pages.back().texts.push_back(
      {column * pitch(), y_, std::string(text), {family_, font_size(), bold}, pitch()});
}

// Moves by the current line height, so a change of size only affects the steps after it; line_
// counts lines whatever their size.
void ReportWriter::next_line(int count) {
  line_ += count;
  y_ += count * line_height();
}

// Letter portrait with 10 mm margins: 612 − 56.69 = 555.31 points; at 80 per line the pitch is
// 6.94, the font size 11.57 and the line height 13.88.
double ReportWriter::pitch() const {
  return report_.setup.printable_width() / chars_per_line_;
}

double ReportWriter::font_size() const {
  return pitch() / kMonospaceAdvance;
}

double ReportWriter::line_height() const {
  return font_size() * kLineSpacing;
}

bool has_report_backend() {
  return current_backend() != nullptr;
}

ReportScope::ReportScope(ReportBackend& backend) : previous_(current_backend()) {
  current_backend() = &backend;
}

ReportScope::~ReportScope() {
  current_backend() = previous_;
}

bool print_report(const Report& report, std::string_view title,
                  const ReportDestination& destination) {
  // An empty report returns false with no message and never reaches the backend.
  if (report.pages.empty()) return false;
  if (!has_report_backend()) {
    notify::error("Impresión no disponible");
    return false;
  }
  return current_backend()->print(report, title, destination);
}

std::vector<std::string> page_lines(const ReportPage& page) {
  // Heights compare in hundredths of a point: the writer's sums of line
  // heights must not split one line in two.
  std::map<long long, std::u32string> lines;
  for (const ReportText& text : page.texts) {
    // With a pitch of 6.94, x = 69.4 gives column 10.
    const int column = static_cast<int>(std::lround(text.x / text_pitch(text)));
    // Keys are y in hundredths of a point, rounded, and the ordered map yields lines top to
    // bottom. Only heights that hold a text get an entry, so blank lines never appear.
    place(lines[std::llround(text.y * 100)], std::max(0, column), decode_utf8(text.text));
  }
  std::vector<std::string> shown;
  shown.reserve(lines.size());
  for (const auto& [height, line] : lines) shown.push_back(encode_utf8(line));
  return shown;
}

}  // namespace ventas::kit
