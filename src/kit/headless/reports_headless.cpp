/*
 * Records each report request in the transcript and in printed_, and hands only PDF requests to
 * the PDF writer, so print returns false only when a PDF cannot be written.
 */
#include "kit/headless/reports_headless.h"

#include "base/notify.h"

namespace ventas::kit {

namespace {

std::string_view transcript_kind(ReportDestination::Kind kind) {
  switch (kind) {
    case ReportDestination::Kind::Printer:
      return "report-print";
    case ReportDestination::Kind::Pdf:
      return "report-pdf";
    case ReportDestination::Kind::Preview:
      // Preview leaves the switch and shares the fallback with any kind not listed.
      break;
  }
  return "report-preview";
}

}  // namespace

bool HeadlessReports::print(const Report& report, std::string_view title,
                            const ReportDestination& destination) {
  const bool pdf = destination.kind == ReportDestination::Kind::Pdf;
  // The transcript gets the target path for a PDF and the title otherwise.
  backend_.shown(transcript_kind(destination.kind), pdf ? destination.target : title);
  printed_.push_back({std::string(title), destination, report});
  if (!pdf) return true;
  if (!pdf_writer_) {
    notify::error("Impresión a PDF no disponible");
    return false;
  }
  return pdf_writer_->print(report, title, destination);
}

}  // namespace ventas::kit
