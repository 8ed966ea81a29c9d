// The report printer's PDF, read back with pdftotext: the text must land on the
// lines and columns the report put it at, page by page.
#include <QApplication>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/notify.h"
#include "kit/console.h"
#include "kit/headless/headless_backend.h"
#include "kit/headless/reports_headless.h"
#include "kit/qt/qt_report.h"
#include "kit/report.h"
#include "offscreen_application.h"

namespace ventas::kit {
namespace {

std::string run(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  return output;
}

// The pages of the PDF as pdftotext lays them out on a grid of `pitch` points,
// each page as its lines.
std::vector<std::vector<std::u32string>> pdf_pages(const std::filesystem::path& file,
                                                   double pitch) {
  std::vector<std::vector<std::u32string>> pages(1);
  std::istringstream text(
      run("pdftotext -layout -fixed " + std::to_string(pitch) + " '" + file.string() + "' -"));
  for (std::string line; std::getline(text, line);) {
    for (std::size_t feed; (feed = line.find('\f')) != std::string::npos;) {
      pages.emplace_back();
      line.erase(0, feed + 1);
    }
    pages.back().push_back(decode_utf8(line));
  }
  return pages;
}

// Two pages of a listing at 120 characters per line from the paper's left edge,
// as the tax books print: a heading, a rule and 40 rows per page.
Report two_page_listing() {
  Report report;
  report.setup.margins = {.left = 0, .top = 10, .right = 0, .bottom = 10};
  ReportWriter writer(report);
  writer.set_chars_per_line(120);
  for (const int page : {1, 2}) {
    writer.start_page();
    writer.write(0, "EMPRESA DEMOSTRACION LTDA.");
    writer.write(100, "Hoja Nº " + std::to_string(page));
    writer.next_line(2);
    writer.write(0, std::string(120, '-'));
    writer.next_line();
    for (int row = 1; row <= 40; ++row) {
      writer.write(0, "01/06/2023");
      writer.write(11, std::to_string(1000 * page + row));
      writer.write(20, page == 1 ? "Ferretería Sur" : "Comercial Norte", row == 7);
      writer.write(108, "1.234.567");
      writer.next_line();
    }
  }
  return report;
}

class ReportPdfTest : public ::testing::Test {
 protected:
  ReportPdfTest() : console_(*Date::from_ymd(2023, 6, 3)), scope_(console_) { application(); }

  HeadlessBackend console_;
  ConsoleScope scope_;
};

TEST_F(ReportPdfTest, TextLandsOnItsPageLineAndColumn) {
  const std::unique_ptr<ReportBackend> qt_reports = make_qt_reports();
  HeadlessReports reports(console_, qt_reports.get());
  ReportScope report_scope(reports);
  const std::filesystem::path file = std::filesystem::current_path() / "listado.pdf";
  std::filesystem::remove(file);
  const Report report = two_page_listing();
  ASSERT_TRUE(print_report(report, "Listado", ReportDestination::pdf(file)));
  EXPECT_EQ(console_.transcript().back().kind, "report-pdf");
  EXPECT_EQ(console_.transcript().back().text, file.string());

  const auto pages = pdf_pages(file, report.setup.paper_width() / 120);
  ASSERT_EQ(pages.size(), 3u);  // pdftotext ends the last page with a form feed too
  struct Expected {
    int page;
    int line;
    int column;
    std::u32string text;
  };
  for (const Expected& expected : std::vector<Expected>{
           {0, 0, 0, U"EMPRESA DEMOSTRACION LTDA."},
           {0, 0, 100, U"Hoja Nº 1"},
           {0, 2, 0, std::u32string(120, U'-')},
           {0, 9, 11, U"1007"},
           {0, 9, 20, U"Ferretería Sur"},  // bold: same columns
           {0, 42, 108, U"1.234.567"},
           {1, 0, 100, U"Hoja Nº 2"},
           {1, 3, 11, U"2001"},
           {1, 42, 20, U"Comercial Norte"},
       }) {
    SCOPED_TRACE(encode_utf8(expected.text));
    ASSERT_LT(expected.line, static_cast<int>(pages[expected.page].size()));
    const std::u32string& line = pages[expected.page][expected.line];
    EXPECT_EQ(line.substr(expected.column, expected.text.size()), expected.text)
        << encode_utf8(line);
  }
}

TEST_F(ReportPdfTest, UnwritablePdfFailsWithAMessage) {
  const std::unique_ptr<ReportBackend> qt_reports = make_qt_reports();
  ReportScope report_scope(*qt_reports);
  std::string message;
  notify::Handler previous =
      notify::install([&](notify::Kind, const std::string& text) { message = text; });
  EXPECT_FALSE(print_report(two_page_listing(), "Listado",
                            ReportDestination::pdf("/nonexistent/folder/listado.pdf")));
  notify::install(previous);
  EXPECT_EQ(message, "No se puede crear archivo /nonexistent/folder/listado.pdf");
}

}  // namespace
}  // namespace ventas::kit
