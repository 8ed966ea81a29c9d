// Reports in a headless run: a preview or a printer request is recorded in the
// transcript ("report-preview" / "report-print" with the title) and the report
// kept for the test to read; nothing is shown or printed. A PDF request is
// recorded ("report-pdf" with the path) and written by the PDF writer the run
// was given (Qt's, on the offscreen platform), since a test reads the file.
#pragma once

#include <string>
#include <vector>

#include "kit/headless/headless_backend.h"
#include "kit/report.h"

namespace ventas::kit {

struct PrintedReport {
  std::string title;
  ReportDestination destination;
  Report report;
};

class HeadlessReports final : public ReportBackend {
 public:
  explicit HeadlessReports(HeadlessBackend& backend, ReportBackend* pdf_writer = nullptr)
      : backend_(backend), pdf_writer_(pdf_writer) {}

  const std::vector<PrintedReport>& printed() const { return printed_; }

  // False only for a PDF the run cannot write (no writer given, or it failed).
  bool print(const Report& report, std::string_view title,
             const ReportDestination& destination) override;

 private:
  HeadlessBackend& backend_;
  ReportBackend* pdf_writer_;
  std::vector<PrintedReport> printed_;
};

}  // namespace ventas::kit
