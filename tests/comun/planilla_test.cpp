// Spreadsheets written by ARRTOEXCEL, read back by an independent reader
// (peers/xlsx_json.py, the standard library's zip and XML).
#include "comun/planilla.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "peer_process.h"
#include "support/test_database.h"

namespace ventas::comun {
namespace {

using nlohmann::json;
using testing::Screens;
using testing::TempFolder;

// Dates in these tests are valid, so the optional returned by from_ymd is unwrapped without a
// check.
Date day(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

Decimal number(const char* text) {
  return *Decimal::parse(text);
}

// Runs the peer reader on the written file; a non-zero exit status prints the reader's output, and
// that output must be JSON.
json read_back(const std::filesystem::path& file) {
  ventas::testing::CommandResult read = ventas::testing::run_command(
      "/usr/bin/python3 '" COMUN_TEST_PEERS "/xlsx_json.py' '" + file.string() + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  return json::parse(read.output);
}

// Each row as [reference, kind, value] of the cells present in the file.
json cells(const json& sheet) {
  // Keeps only reference, kind and value for each cell, so the comparison below ignores fonts and
  // formats.
  json rows = json::array();
  for (const json& row : sheet["rows"]) {
    json out = json::array();
    for (const json& c : row) out.push_back({c["ref"], c["kind"], c["value"]});
    rows.push_back(out);
  }
  return rows;
}

// Each test gets its own temporary folder, which is removed afterwards, and a Screens object that
// records the boxes shown and the files opened.
class PlanillaTest : public ::testing::Test {
 protected:
  TempFolder folder;
  // This is initialised after folder because it is declared after it.
  std::filesystem::path file = folder.path() / "saldos.xlsx";
  Screens screens;
};

TEST_F(PlanillaTest, ValuesComeBackWithTheirKindsUnderABoldHeader) {
  const std::vector<std::string> headers = {"Código", "Cliente", "Emisión", "Saldo", "Crédito"};
  // The rows cover the edge cases: C3 has only three values, and D4 has a sixth value with no
  // header to go under.
  const std::vector<FilaPlanilla> rows = {
      {"A1", "Ñandú Comercial Ltda.", day(2023, 6, 1), number("1234.5"), true},
      {"B2", "Soto", Date(), number("-0.75"), false},            // an empty date stays blank
      {"C3", db::Value(), day(2023, 12, 31)},                    // absent value, short row
      {"D4", "x", day(2000, 1, 1), Decimal(7), false, "no va"},  // beyond the headers
  };
  ASSERT_TRUE(ARRTOEXCEL("Saldos", headers, rows, file.string()));

  const json sheet = read_back(file);
  // Dates come back as spreadsheet serial day numbers: 2023-06-01 is 45078, 2023-12-31 is 45291
  // and 2000-01-01 is 36526. The empty Date and the absent value leave no cell, which is why C3
  // and all of row 4 after C4 are missing, and D4's extra value is dropped.
  const json expected = json::parse(R"([
    [["A1","text","Código"],["B1","text","Cliente"],["C1","text","Emisión"],
     ["D1","text","Saldo"],["E1","text","Crédito"]],
    [["A2","text","A1"],["B2","text","Ñandú Comercial Ltda."],["C2","number",45078.0],
     ["D2","number",1234.5],["E2","logical",true]],
    [["A3","text","B2"],["B3","text","Soto"],["D3","number",-0.75],["E3","logical",false]],
    [["A4","text","C3"],["C4","number",45291.0]],
    [["A5","text","D4"],["B5","text","x"],["C5","number",36526.0],["D5","number",7.0],
     ["E5","logical",false]]
  ])");
  EXPECT_EQ(cells(sheet), expected);
  for (const json& row : sheet["rows"]) {
    for (const json& c : row) {
      EXPECT_EQ(c["font"], "Arial") << c;
      EXPECT_EQ(c["size"], 10.0) << c;
      // Bold is expected only on the header row, which is found by comparing the row's address
      // with the first parsed row.
      EXPECT_EQ(c["bold"], &row == &sheet["rows"][0]) << c;
      // Only data cells in column C carry the date format; the "Emisión" header cell in C1 stays
      // General.
      const bool is_date =
          c["ref"].get<std::string>().starts_with("C") && &row != &sheet["rows"][0];
      EXPECT_EQ(c["format"], is_date ? "dd/mm/yyyy" : "General") << c;
    }
  }
  EXPECT_EQ(sheet["active_cell"], "A1");
}

TEST_F(PlanillaTest, ColumnsAreAsWideAsTheirContentsAndTheRestIsArialToo) {
  const std::string long_name(40, 'N');
  ASSERT_TRUE(ARRTOEXCEL("", {"Cod", "Nombre"}, {{"1", long_name}}, file.string()));
  const json cols = read_back(file)["cols"];
  // There are three column entries: one for each of the two filled columns, plus one running from
  // column 3 to 16384, the last column, so empty columns are Arial too.
  ASSERT_EQ(cols.size(), 3u);
  // The 40-character name makes column B at least 40 wide, wider than the short codes in A.
  EXPECT_GE(cols[1]["width"].get<double>(), 40.0);
  EXPECT_LT(cols[0]["width"].get<double>(), cols[1]["width"].get<double>());
  EXPECT_EQ(cols[2]["min"], 3);
  EXPECT_EQ(cols[2]["max"], 16384);
  for (const json& col : cols) EXPECT_EQ(col["style"]["font"], "Arial");
}

TEST_F(PlanillaTest, VisibleOpensTheFileWithTheDesktopsProgram) {
  ASSERT_TRUE(ARRTOEXCEL("", {"A"}, {{"1"}}, file.string()));
  // Without the visible flag nothing is opened; with it, the written path is opened exactly once.
  EXPECT_TRUE(screens.shown("open").empty());
  ASSERT_TRUE(ARRTOEXCEL("", {"A"}, {{"1"}}, file.string(), true));
  EXPECT_EQ(screens.shown("open"), std::vector<std::string>{file.string()});
}

TEST_F(PlanillaTest, AFileThatCannotBeWrittenShowsTheErrorAndLeavesNone) {
  // The parent folder does not exist, so writing fails; the test expects a MSGSTOP box and no file
  // left at that path.
  const std::filesystem::path nowhere = folder.path() / "no-existe" / "saldos.xlsx";
  EXPECT_FALSE(ARRTOEXCEL("", {"A"}, {{"1"}}, nowhere.string()));
  EXPECT_EQ(screens.shown("MSGSTOP"), std::vector<std::string>{"ERROR al generar planilla"});
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

}  // namespace
}  // namespace ventas::comun
