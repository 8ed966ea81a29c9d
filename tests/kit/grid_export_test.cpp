// The grids' spreadsheet exports, read back from the files with python's
// zipfile: same headers and values in .xlsx and .ods, kinds kept.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "base/notify.h"
#include "kit/grid_export.h"
#include "kit_fixture.h"

namespace ventas::kit {
namespace {

// Returns everything the command writes to standard output, read in chunks of up to 4095
// characters. If popen fails, the pipe is null and the loop never runs, so the result is empty and
// the comparing test fails rather than crashing.
std::string run(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) output += buffer.data();
  return output;
}

// The path goes inside single quotes, so blanks in it reach python as one argument.
std::string read_sheet(const std::filesystem::path& file) {
  return run(std::string("/usr/bin/python3 ") + KIT_TEST_DATA + "/read_sheet.py '" + file.string() +
             "'");
}

class GridExportTest : public KitTest {
 protected:
  // folder_ is declared before previous_, so it is already built when the exporter for it is
  // installed; the directory is created afterwards, before any export.
  GridExportTest()
      : folder_(std::filesystem::current_path() / "planillas"),
        previous_(install_grid_exporter(spreadsheet_exporter(folder_))) {
    std::filesystem::create_directories(folder_);
  }
  ~GridExportTest() override { install_grid_exporter(previous_); }

  // Text with blanks and XML's own characters, a hidden cost column, a number
  // with a picture, an empty date and an empty cell, logicals.
  Grid& sample_grid() {
    Grid& grid = form_.add<Grid>("grd_datos");
    grid.columns = {{"Código", 60}, {"Nombre", 200},
                    {"Costo", 0},   {"Monto", 90, Align::Right, "@E 999,999.99"},
                    {"Fecha", 80},  {"Activo", 50}};
    grid.add_row({std::string("A1"), std::string("Ferretería & Cía <Sur>"), Decimal(100),
                  *Decimal::parse("1234.5"), *Date::from_ymd(2023, 6, 3), true});
    grid.add_row({std::string("B2  "), std::string("  dos  espacios "), Decimal(5), Decimal(-7),
                  Date(), false});
    grid.add_row({std::string("C3"), std::monostate(), Decimal(1), *Decimal::parse("0.1"),
                  *Date::from_ymd(2024, 1, 2), true});
    return grid;
  }

  // Exports and returns the file the desktop was asked to open.
  std::filesystem::path exported(const Grid& grid, GridExport format) {
    EXPECT_TRUE(grid.export_rows(format, "Ventas [junio]"));
    EXPECT_EQ(backend_.transcript().back().kind, "open");
    return backend_.transcript().back().text;
  }

  std::filesystem::path folder_;
  GridExporter previous_;
  Form form_{"form_Prueba", "Prueba", 600, 400};
};

TEST_F(GridExportTest, BothFormatsReadBackWithTheirHeadersAndValues) {
  const Grid& grid = sample_grid();
  // Each row is one line of tab-separated cells, each cell prefixed by its kind: s text, n number,
  // d ISO date, s* header. The zero-width Costo column is left out, and numbers go out as plain
  // values rather than through their picture. Blanks and &, < and > survive, logicals become SI or
  // NO, and the empty date and the monostate cell are empty.
  const std::string expected =
      "s*:Código\ts*:Nombre\ts*:Monto\ts*:Fecha\ts*:Activo\n"
      "s:A1\ts:Ferretería & Cía <Sur>\tn:1234.5\td:2023-06-03\ts:SI\n"
      "s:B2  \ts:  dos  espacios \tn:-7\t\ts:NO\n"
      "s:C3\t\tn:0.1\td:2024-01-02\ts:SI\n";
  for (const auto& [format, extension] :
       {std::pair{GridExport::Excel, ".xlsx"}, std::pair{GridExport::OpenOffice, ".ods"}}) {
    SCOPED_TRACE(extension);
    const std::filesystem::path file = exported(grid, format);
    EXPECT_EQ(file.extension(), extension);
    EXPECT_EQ(file.parent_path(), folder_);
    EXPECT_EQ(read_sheet(file), expected);
    std::filesystem::remove(file);
  }
}

TEST_F(GridExportTest, OdsOpensWithItsUncompressedMimetype) {
  const std::filesystem::path file = exported(sample_grid(), GridExport::OpenOffice);
  std::ifstream in(file, std::ios::binary);
  // This reads the zip's first local header: 30 fixed bytes, the 8-byte name, then the 46-byte
  // stored mime type. Offset 8 is the compression method and offset 28 the extra field length;
  // both are zero, so the type starts at byte 38.
  std::string head(38 + 46, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  EXPECT_EQ(head.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(head.substr(8, 2), std::string(2, '\0'));   // stored, not deflated
  EXPECT_EQ(head.substr(28, 2), std::string(2, '\0'));  // no extra field
  EXPECT_EQ(head.substr(30, 8), "mimetype");
  EXPECT_EQ(head.substr(38), "application/vnd.oasis.opendocument.spreadsheet");
  EXPECT_EQ(run("/usr/bin/python3 -c \"import zipfile,sys; "
                "print(*zipfile.ZipFile(sys.argv[1]).namelist())\" '" +
                file.string() + "'"),
            "mimetype META-INF/manifest.xml content.xml\n");
  std::filesystem::remove(file);
}

TEST_F(GridExportTest, FileThatCannotBeWrittenShowsTheErrorAndOpensNothing) {
  // The exporter is pointed at a folder that cannot be written, and notify messages are captured,
  // so the error text can be checked.
  install_grid_exporter(spreadsheet_exporter("/nonexistent/folder"));
  std::string message;
  notify::Handler previous =
      notify::install([&](notify::Kind, const std::string& text) { message = text; });
  const Grid& grid = sample_grid();
  const std::size_t entries = backend_.transcript().size();
  for (GridExport format : {GridExport::Excel, GridExport::OpenOffice}) {
    message.clear();
    EXPECT_FALSE(grid.export_rows(format, "Ventas"));
    EXPECT_EQ(message, "ERROR al generar planilla");
  }
  notify::install(previous);
  // The transcript gained no entry, so no open request was made for either format.
  EXPECT_EQ(backend_.transcript().size(), entries);
}

}  // namespace
}  // namespace ventas::kit
