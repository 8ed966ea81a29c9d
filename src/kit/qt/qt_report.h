// Reports through Qt: the print preview, the printer and the PDF writer. This
// header is free of Qt so the program's entry and tests can install it; the
// painting stays inside kit/qt.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "kit/report.h"

namespace ventas::kit {

// Preview in QPrintPreviewDialog (the user prints from it), printing through the
// print dialog (or straight to the printer named by the destination), PDF
// through QPdfWriter. A PDF that cannot be written shows
// "No se puede crear archivo " + path.
std::unique_ptr<ReportBackend> make_qt_reports();

// The report as a PDF file, with no window (works on the offscreen platform;
// creates the application object when there is none). False when the file
// cannot be written.
bool write_report_pdf(const Report& report, std::string_view title,
                      const std::filesystem::path& file);

}  // namespace ventas::kit
