// Windows as Qt dialogs on the offscreen platform. Each window is saved as a
// PNG in this build folder (windows/<name>.png) for a look by eye.
#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

#include "kit/console.h"
#include "kit/form.h"
#include "kit/headless/headless_backend.h"
#include "kit/qt/qt_forms.h"
#include "kit/windows.h"
#include "offscreen_application.h"

namespace ventas::kit {
namespace {

// make_qt_windows is given this folder and snapshot() reads PNGs back from it, so both must name
// the same place.
const std::filesystem::path kFolder = std::filesystem::current_path() / "windows";

class QtFormsTest : public ::testing::Test {
 protected:
  // Members are built in declaration order: the console backend before the ConsoleScope that takes
  // it, and the window backend before the WindowScope that dereferences it. The comma expression
  // calls application() first and discards its result, so the Qt application exists before
  // make_qt_windows builds anything.
  QtFormsTest()
      : console_backend_(*Date::from_ymd(2023, 6, 3)),
        console_(console_backend_),
        windows_((application(), make_qt_windows(kFolder))),
        scope_(*windows_) {}

  static QImage snapshot(const std::string& name) {
    return QImage(QString::fromStdString((kFolder / (name + ".png")).string()));
  }
  // Runs `step` on the open modal window once the event loop turns, then closes it.
  static void later(std::function<void(QWidget*)> step) {
    // The 50 ms single-shot timer can only fire once an event loop runs, which here is the modal
    // loop the test is blocked in. If no modal widget is active, the assertion fails and returns
    // from the lambda, so neither the step nor the close runs.
    QTimer::singleShot(50, [step] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      step(window);
      // Closing the window ends its modal loop, so the call that opened it returns to the test.
      window->close();
    });
  }

  HeadlessBackend console_backend_;
  ConsoleScope console_;
  std::unique_ptr<WindowBackend> windows_;
  WindowScope scope_;
};

// Only the low 24 bits are compared, so alpha in either the pixel or the argument never matters. A
// null image has no rows and gives false.
bool has_colour(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
  return false;
}

TEST_F(QtFormsTest, MessageBoxClosesByItsTimer) {
  MSGINFO2("Proceso terminado\nsin errores", "Sistema", 1);
  QImage image = snapshot("_Win_1");
  ASSERT_FALSE(image.isNull());
  // This evaluates to 204 by 175 pixels.
  EXPECT_EQ(image.size(), QSize(12 * 17, 135 + 20 * 2));
  EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, qRgb(204, 216, 124) & 0xFFFFFF);
  // No later() step was queued for this window, so it must have closed by itself before MSGINFO2
  // returned.
  EXPECT_FALSE(is_window_open("_Win_1"));
}

TEST_F(QtFormsTest, GridWindowRefusesABadEditAndKeepsTheOldValue) {
  Form form("form_Grilla", "Saldos", 420, 260);
  Grid& grid = form.add<Grid>("grd_saldos", {10, 10, 400, 200});
  // The third column has width 0, and the step expects it to be hidden. Only the second column
  // carries a picture string and a true flag.
  grid.columns = {{"Documento", 150}, {"Saldo", 100, Align::Right, "@E 999,999", true}, {"key", 0}};
  grid.add_row({std::string("Factura 101"), Decimal(300), Decimal(1)});
  grid.add_row({std::string("Nota 7"), Decimal(-50), Decimal(2)});
  grid.set_row_colours(1, Rgb{255, 255, 255}, Rgb{255, 0, 0});
  // Refuses any Decimal that is not above zero. std::get throws if the edited value holds another
  // alternative.
  grid.validate_edit = [](int, int, const CellValue& value) {
    return std::get<Decimal>(value) > 0;
  };
  QString shown_after_edit;
  later([&](QWidget* window) {
    auto* table = window->findChild<QTableWidget*>("grd_saldos");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isColumnHidden(2));
    table->item(0, 1)->setText("-5");  // as if typed in the cell
    // Read right after the change, inside the same call, so this shows whether the refusal put 300
    // back at once.
    shown_after_edit = table->item(0, 1)->text();
  });
  // run() stays in the modal loop until the step queued by later() closes the window.
  form.run();
  EXPECT_EQ(grid.cell_text(0, 1), "300");
  EXPECT_EQ(shown_after_edit, "300");
  // Row 1 was given white and then red, and that red must reach the saved PNG.
  EXPECT_TRUE(has_colour(snapshot("form_Grilla"), qRgb(255, 0, 0)));  // the red row
}

TEST_F(QtFormsTest, DateWindowShowsItsPicker) {
  // An empty step just closes the date window, as if it were dismissed without a choice.
  later([](QWidget*) {});
  EXPECT_TRUE(GET_FECHA(*Date::from_ymd(2023, 8, 15)).empty());  // closed: the empty date
  QImage image = snapshot("form_GetFecha");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(300, 150));
}

}  // namespace
}  // namespace ventas::kit
