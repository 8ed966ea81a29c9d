// The report model and the headless report printer: listings land on their
// columns and lines; preview and print requests go to the transcript.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/notify.h"
#include "kit/headless/reports_headless.h"
#include "kit/report.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

// A heading at 80 characters per line over a body at 120, as the tax books print.
Report listing() {
  // Column 70 on the heading and column 45 on page 2 are the positions the page_lines checks below
  // count characters against.
  Report report;
  // With zero margins, columns and lines are counted from the paper's edges.
  report.setup.margins = {.left = 0, .top = 0, .right = 0, .bottom = 0};
  ReportWriter writer(report);
  writer.start_page();
  writer.set_chars_per_line(80);
  writer.write(0, "EMPRESA DEMO");
  writer.write(70, "Hoja Nº 1");
  writer.next_line();
  // The switch to 120 characters applies to later writes. The heading keeps its two texts at
  // columns 0 and 70 of its 80-character line.
  writer.set_chars_per_line(120);
  writer.next_line();  // a blank line
  writer.write(0, "01/06/2023");
  writer.write(11, "00001234");
  // The true argument asks for bold. This is the fifth text on page 0, which is why the check
  // reads texts[4].
  writer.write(20, "Ferretería Sur", true);
  writer.next_line();
  writer.start_page();
  writer.write(45, "LIBRO VENTAS");
  return report;
}

TEST(ReportWriter, ColumnsFillTheWidthInsideTheMargins) {
  Report report;
  report.setup.orientation = Orientation::Landscape;
  report.setup.margins = {.left = 10, .top = 10, .right = 10, .bottom = 10};
  ReportWriter writer(report);
  writer.set_chars_per_line(120);
  // Letter lying down: 792 points less 20 mm of margins.
  EXPECT_NEAR(report.setup.printable_width(), 792 - 20 * 72 / 25.4, 1e-9);
  // About 735.31 points over 120 columns gives a pitch of about 6.13 points.
  EXPECT_NEAR(writer.pitch() * 120, report.setup.printable_width(), 1e-9);
  EXPECT_GT(writer.line_height(), writer.font_size());
  writer.write(10, "x");  // the first write starts a page
  EXPECT_EQ(writer.page_count(), 1);
  // x counts only the columns, 10 times the pitch, with no left margin added.
  EXPECT_NEAR(report.pages[0].texts[0].x, 10 * writer.pitch(), 1e-9);
}

TEST(ReportWriter, TextsLandOnTheirLinesAndColumns) {
  const Report report = listing();
  ASSERT_EQ(report.pages.size(), 2u);
  // page_lines drops the blank line, so the body row comes second. "EMPRESA DEMO" is 12
  // characters, so 70 − 12 = 58 spaces come before "Hoja Nº 1".
  EXPECT_EQ(page_lines(report.pages[0]), (std::vector<std::string>{
                                             "EMPRESA DEMO" + std::string(58, ' ') + "Hoja Nº 1",
                                             "01/06/2023 00001234 Ferretería Sur",
                                         }));
  EXPECT_EQ(page_lines(report.pages[1]),
            std::vector<std::string>{std::string(45, ' ') + "LIBRO VENTAS"});
  EXPECT_TRUE(report.pages[0].texts[4].font.bold);
}

TEST(ReportWriter, LineCountStartsAgainOnEachPage) {
  Report report;
  ReportWriter writer(report);
  writer.start_page();
  // next_line(9) followed by next_line() gives 10, so the count argument adds that many lines.
  writer.next_line(9);
  writer.next_line();
  EXPECT_EQ(writer.line(), 10);
  writer.start_page();
  EXPECT_EQ(writer.line(), 0);
  writer.write(0, "primera");
  EXPECT_EQ(report.pages[1].texts[0].y, 0);
}

class HeadlessReportsTest : public KitTest {
 protected:
  // Keeps the last notification text in message_ for the fixture's lifetime. The destructor puts
  // the handler back, so later tests get the earlier one.
  HeadlessReportsTest() {
    previous_ = notify::install([this](notify::Kind, const std::string& text) { message_ = text; });
  }
  ~HeadlessReportsTest() override { notify::install(previous_); }

  std::string message_;
  notify::Handler previous_;
};

TEST_F(HeadlessReportsTest, PreviewAndPrintAreRecordedWithTheReport) {
  HeadlessReports reports(backend_);
  ReportScope scope(reports);
  const Report report = listing();
  struct Case {
    ReportDestination destination;
    std::string kind;
  };
  // Both destinations print the same report under the same title; only the transcript kind
  // differs.
  for (const Case& c : {Case{ReportDestination::preview(), "report-preview"},
                        Case{ReportDestination::printer(), "report-print"}}) {
    EXPECT_TRUE(print_report(report, "Libro Ventas", c.destination));
    EXPECT_EQ(backend_.transcript().back().kind, c.kind);
    EXPECT_EQ(backend_.transcript().back().text, "Libro Ventas");
  }
  ASSERT_EQ(reports.printed().size(), 2u);
  // The second recorded print holds a report whose page 1 reads the same as the one that was
  // given.
  EXPECT_EQ(page_lines(reports.printed()[1].report.pages[1]), page_lines(report.pages[1]));
}

TEST_F(HeadlessReportsTest, WhatCannotBePrintedSaysSo) {
  const Report report = listing();
  // With no ReportScope installed, printing fails and says so through notify.
  EXPECT_FALSE(print_report(report, "Libro", ReportDestination::preview()));
  EXPECT_EQ(message_, "Impresión no disponible");

  HeadlessReports reports(backend_);  // no PDF writer in this run
  ReportScope scope(reports);
  EXPECT_FALSE(print_report(report, "Libro", ReportDestination::pdf("/tmp/libro.pdf")));
  EXPECT_EQ(message_, "Impresión a PDF no disponible");
  // Even the failed PDF request leaves a report-pdf entry in the transcript.
  EXPECT_EQ(backend_.transcript().back().kind, "report-pdf");

  // A report without pages prints nothing and records nothing.
  const std::size_t entries = backend_.transcript().size();
  // Report{} has no pages, so this returns false and the transcript keeps its size.
  EXPECT_FALSE(print_report(Report{}, "Libro", ReportDestination::preview()));
  EXPECT_EQ(backend_.transcript().size(), entries);
}

}  // namespace
}  // namespace ventas::kit
