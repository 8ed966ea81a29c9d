#include "kit/qt/qt_report.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "base/notify.h"
#include "kit/qt/offscreen_app.h"

namespace ventas::kit {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

QString qs(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QPageSize::PageSizeId page_id(PaperSize paper) {
  switch (paper) {
    case PaperSize::Legal:
      return QPageSize::Legal;
    case PaperSize::A4:
      return QPageSize::A4;
    case PaperSize::Letter:
      break;
  }
  return QPageSize::Letter;
}

// The margins are the report's own: the painter works on the whole paper.
QPageLayout page_layout(const PageSetup& setup) {
  const auto orientation =
      setup.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  return QPageLayout(QPageSize(page_id(setup.paper)), orientation, QMarginsF(), QPageLayout::Point);
}

QFont report_font(const ReportText& text) {
  QFont font(qs(text.font.family));
  font.setPointSizeF(text.font.size);
  font.setBold(text.font.bold);
  if (text.pitch > 0) {
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // Columns only line up in a monospaced face; without the one asked for,
    // the system's fixed font.
    if (!QFontInfo(font).fixedPitch())
      font.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
  }
  return font;
}

// The size at which the face's characters advance exactly `pitch` points, so
// text lands on its columns however wide the face's glyphs run. The advance
// is a fixed fraction of the size; a large unhinted size measures it. 0 when
// the face gives no advance.
double size_for_pitch(QFont font, double pitch) {
  constexpr int kMeasurePixels = 1000;
  font.setPixelSize(kMeasurePixels);
  font.setHintingPreference(QFont::PreferNoHinting);
  const double em_fraction =
      QFontMetricsF(font).horizontalAdvance(QString(100, QLatin1Char('0'))) / 100 / kMeasurePixels;
  return em_fraction > 0 ? pitch / em_fraction : 0;
}

// `scale` is device units per point; `origin` the margins' corner in device units.
void paint_text(QPainter& painter, const ReportText& text, double scale, QPointF origin) {
  QFont font = report_font(text);
  if (const double size = text.pitch > 0 ? size_for_pitch(font, text.pitch) : 0; size > 0)
    font.setPointSizeF(size);
  const QFontMetricsF metrics(font, painter.device());
  painter.setFont(font);
  painter.drawText(origin + QPointF(text.x * scale, text.y * scale + metrics.ascent()),
                   qs(text.text));
}

bool paint_report(const Report& report, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double scale = device.logicalDpiX() / 72.0;
  const Margins& margins = report.setup.margins;
  const QPointF origin(margins.left * kPointsPerMm * scale, margins.top * kPointsPerMm * scale);
  for (std::size_t page = 0; page < report.pages.size(); ++page) {
    if (page > 0) device.newPage();
    for (const ReportText& text : report.pages[page].texts)
      paint_text(painter, text, scale, origin);
  }
  return painter.end();
}

void prepare(QPrinter& printer, const Report& report, std::string_view title) {
  printer.setFullPage(true);
  printer.setPageLayout(page_layout(report.setup));
  printer.setDocName(qs(title));
}

bool show_preview(const Report& report, std::string_view title) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, report, title);
  QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
  dialog.setWindowTitle(qs(title));
  dialog.resize(1000, 760);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&report](QPrinter* target) { paint_report(report, *target); });
  dialog.exec();
  return true;
}

// An empty printer name lets the user pick one; cancelling prints nothing.
bool print_on_printer(const Report& report, std::string_view title, const std::string& name) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, report, title);
  if (name.empty()) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) return false;
  } else {
    printer.setPrinterName(qs(name));
  }
  return paint_report(report, printer);
}

class QtReports final : public ReportBackend {
 public:
  bool print(const Report& report, std::string_view title,
             const ReportDestination& destination) override {
    switch (destination.kind) {
      case ReportDestination::Kind::Printer:
        return print_on_printer(report, title, destination.target);
      case ReportDestination::Kind::Pdf:
        if (write_report_pdf(report, title, destination.target)) return true;
        notify::error("No se puede crear archivo " + destination.target);
        return false;
      case ReportDestination::Kind::Preview:
        break;
    }
    return show_preview(report, title);
  }
};

}  // namespace

std::unique_ptr<ReportBackend> make_qt_reports() {
  return std::make_unique<QtReports>();
}

bool write_report_pdf(const Report& report, std::string_view title,
                      const std::filesystem::path& file) {
  const std::unique_ptr<QGuiApplication> application = qt::application_for_fonts();
  QPdfWriter writer(QString::fromStdString(file.string()));
  writer.setPageLayout(page_layout(report.setup));
  writer.setTitle(qs(title));
  writer.setCreator(QStringLiteral("Sistema Ventas"));
  return paint_report(report, writer);
}

}  // namespace ventas::kit
