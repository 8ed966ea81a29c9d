/*
 * Exercises LocalTable, an in-memory table of fixed-width fields with record numbers, added
 * orders, a filter and seeks. The fixture appends six clients with mixed case and accents, then
 * switches to an order keyed by the trimmed, upper-cased name. walk() reads names from go_top
 * through skip until eof, so each test sees the table the way a moving cursor does. The tests
 * cover padding, ties broken by record number, the three seek modes, filtering, movement at both
 * ends, re-sorting on replace, deletion and a large load.
 */
#include "kit/local_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "kit/screen.h"

namespace ventas::kit {
namespace {

// Widths are in characters, and text fields come back padded to them.
std::vector<Field> client_fields() {
  return {{"NOMBRE", FieldType::Text, 40},
          {"SUCURSAL", FieldType::Text, 2},
          {"LIMITE", FieldType::Number, 12},
          {"ALTA", FieldType::Date, 8},
          {"ACTIVO", FieldType::Logical, 1}};
}

// Upper-cased, trimmed name: the key the client lists use.
std::string by_name(const Row& row) {
  // Upper-casing with upper_latin lets accented lower-case names match an upper-case seek, so
  // 'García' is found with "GARCÍA".
  return upper_latin(trim(row.text("NOMBRE")));
}

class LocalTableTest : public ::testing::Test {
 protected:
  LocalTableTest() : aux_("AUX_CLI", client_fields()) {
    // Record numbers follow this append order, so perez is 1 and ABARCA is 6. ACTIVO starts true
    // for every row so that the filter test can turn rows off.
    for (const char* name : {"perez", "García", "GONZALEZ", "garcía luis", "Ñuñez", "ABARCA"})
      aux_.append({std::string(name), std::string("01"), Decimal(100), Date{}, true});
    // add_order returns the number that set_order takes; order 0 is record-number order, as
    // set_order(0) below shows.
    aux_.set_order(aux_.add_order(by_name));
  }

  // The names in the order the table walks them.
  std::vector<std::string> walk() {
    std::vector<std::string> names;
    for (aux_.go_top(); !aux_.eof(); aux_.skip()) names.emplace_back(trim(aux_.text("NOMBRE")));
    return names;
  }

  LocalTable aux_;
};

TEST_F(LocalTableTest, TextsKeepTheirDeclaredWidth) {
  aux_.go_top();
  // Field names are matched without regard to case, and the 6-letter name comes back padded with
  // 34 spaces to width 40.
  EXPECT_EQ(aux_.text("nombre"), "ABARCA" + std::string(34, ' '));
  aux_.seek("GARCÍA");
  EXPECT_EQ(decode_utf8(aux_.text("NOMBRE")).size(), 40u);  // ñ and í count as one each
  // replace refuses a value whose type does not match the field, and an unknown field name throws
  // rather than reading as blank.
  EXPECT_THROW(aux_.replace("LIMITE", std::string("x")), std::invalid_argument);
  EXPECT_THROW(aux_.text("NO_EXISTE"), std::out_of_range);
}

TEST_F(LocalTableTest, OrdersWalkByKeyAndRecordNumber) {
  // García comes before "garcía luis" because its key is a prefix of the longer one. Ñuñez is last
  // because its upper-cased lead byte sorts above every ASCII letter.
  EXPECT_EQ(walk(), (std::vector<std::string>{"ABARCA", "García", "garcía luis", "GONZALEZ",
                                              "perez", "Ñuñez"}));
  aux_.set_order(0);
  EXPECT_EQ(walk().front(), "perez");
  // The key is the branch followed by the limit zero-padded to 12 digits, so rows sort by branch
  // and then numerically by limit. Record 4 ("garcía luis") gets 5 against everyone else's 100, so
  // it walks first.
  const int by_branch_then_limit = aux_.add_order(
      [](const Row& row) { return row.text("SUCURSAL") + STRZERO(row.number("LIMITE"), 12); });
  aux_.go_to(4);
  aux_.replace("LIMITE", Decimal(5));
  aux_.set_order(by_branch_then_limit);
  EXPECT_EQ(aux_.recno(), 4u);  // changing order keeps the current record
  EXPECT_EQ(walk().front(), "garcía luis");
}

TEST_F(LocalTableTest, SeekModes) {
  struct Case {
    const char* key;
    Seek mode;
    bool found;
    const char* lands_on;  // "" for the end of the table
  } const cases[] = {
      {"GAR", Seek::Prefix, true, "García"},
      {"GARCÍA L", Seek::Prefix, true, "garcía luis"},
      {"GB", Seek::Prefix, false, ""},
      {"GARCÍA", Seek::Exact, true, "García"},
      {"GARC", Seek::Exact, false, ""},
      {"GB", Seek::Soft, false, "GONZALEZ"},
      {"GON", Seek::Soft, true, "GONZALEZ"},
      {"ZZZ", Seek::Soft, false, "Ñuñez"},  // keys compare as UTF-8 bytes
      {"ÚLTIMO", Seek::Soft, false, ""},
      {"", Seek::Prefix, true, "ABARCA"},
  };
  // On a miss, Soft lands on the next greater key but still returns false; past every key it lands
  // at the end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(aux_.seek(c.key, c.mode), c.found);
    EXPECT_EQ(trim(aux_.text("NOMBRE")), c.lands_on);
    // eof must be true exactly when the expected landing is the end, which also shows that Prefix
    // and Exact misses leave the cursor at the end.
    EXPECT_EQ(aux_.eof(), std::string(c.lands_on).empty());
  }
}

TEST_F(LocalTableTest, FilterHidesRowsFromEveryMove) {
  aux_.go_top();
  aux_.replace("ACTIVO", false);  // ABARCA
  aux_.seek("GONZALEZ");
  aux_.replace("ACTIVO", false);
  // The filter is set after the rows were changed, and walk, count, skip and seek all honour it.
  aux_.set_filter([](const Row& row) { return row.logical("ACTIVO"); });
  EXPECT_EQ(walk(), (std::vector<std::string>{"García", "garcía luis", "perez", "Ñuñez"}));
  EXPECT_EQ(aux_.count(), 4u);
  aux_.go_bottom();
  // From Ñuñez, three steps back over the filtered order pass perez and garcía luis and stop on
  // García, with GONZALEZ skipped.
  EXPECT_EQ(aux_.skip(-3), -3);
  EXPECT_EQ(trim(aux_.text("NOMBRE")), "García");
  EXPECT_FALSE(aux_.seek("GON"));  // the only match is filtered out
  aux_.clear_filter();
  EXPECT_TRUE(aux_.seek("GON"));
}

TEST_F(LocalTableTest, SkipStopsAtBothEnds) {
  aux_.go_top();
  // skip returns the distance it actually moved. At the top it moves 0, sets bof and stays on the
  // first row; asked for 10 from there, it stops after 5 at the end.
  EXPECT_EQ(aux_.skip(-1), 0);
  EXPECT_TRUE(aux_.bof());
  EXPECT_EQ(trim(aux_.text("NOMBRE")), "ABARCA");
  EXPECT_EQ(aux_.skip(10), 5);
  EXPECT_TRUE(aux_.eof());
  // The end position is record lastrec()+1, which is 7 here.
  EXPECT_EQ(aux_.recno(), aux_.lastrec() + 1);
  EXPECT_EQ(aux_.text("NOMBRE"), std::string(40, ' '));  // the end reads as a blank row
  // Stepping back from the end returns to the last row of the order.
  EXPECT_EQ(aux_.skip(-1), -1);
  EXPECT_EQ(trim(aux_.text("NOMBRE")), "Ñuñez");
}

TEST_F(LocalTableTest, ReplaceMovesTheRowInTheOrder) {
  aux_.seek("ABARCA");
  // Changing the key field moves the row to its new place in the order at once.
  aux_.replace("NOMBRE", std::string("ZAMORA"));
  EXPECT_EQ(walk(), (std::vector<std::string>{"García", "garcía luis", "GONZALEZ", "perez",
                                              "ZAMORA", "Ñuñez"}));
}

TEST_F(LocalTableTest, RemovedRowsDisappearAndNumbersStay) {
  aux_.seek("GARCÍA L");
  const RecNo removed = aux_.recno();
  // remove marks the record deleted and moves the cursor to the next row in the order, without
  // rewinding.
  aux_.remove();
  EXPECT_EQ(trim(aux_.text("NOMBRE")), "GONZALEZ");  // the list stays where it was
  EXPECT_TRUE(aux_.deleted(removed));
  EXPECT_EQ(walk().size(), 5u);
  // Record numbers are never reused: after six rows and one deletion the new row is still number
  // 7.
  EXPECT_EQ(aux_.append({std::string("OLIVA")}), 7u);
  // OLIVA sorts between GONZALEZ and perez, so the bottom row is still Ñuñez.
  aux_.go_bottom();
  aux_.remove();
  EXPECT_EQ(trim(aux_.text("NOMBRE")), "perez");  // after the last row, the one before it
  // zap empties the table and leaves the cursor at the end.
  aux_.zap();
  EXPECT_TRUE(aux_.eof());
  EXPECT_TRUE(walk().empty());
}

TEST_F(LocalTableTest, HundredThousandRowsLoadAndIndex) {
  LocalTable big("AUX_BIG", client_fields());
  // The order is chosen before any row exists, so it must stay correct through every one of the
  // 100,000 appends.
  const int name_order = big.add_order(by_name);
  big.set_order(name_order);
  // Scrambled, so the index has real sorting to do.
  for (int i = 0; i < 100'000; ++i) big.append({"CLIENTE " + STRZERO((i * 7919) % 100'000, 6)});
  // 7919 shares no factor with 100,000, so i*7919 mod 100,000 visits every number from 0 to 99,999
  // exactly once, and "CLIENTE 000000" exists and comes first.
  big.go_top();
  EXPECT_EQ(trim(big.text("NOMBRE")), "CLIENTE 000000");
  std::string previous;
  long rows = 0;
  for (; !big.eof(); big.skip(), ++rows) {
    // The names are unique and zero-padded, so a strictly increasing check proves the order;
    // ASSERT stops at the first break instead of reporting thousands of failures.
    ASSERT_LT(previous, big.text("NOMBRE"));
    previous = big.text("NOMBRE");
  }
  EXPECT_EQ(rows, 100'000);
  // A 5-digit prefix matches 076540 to 076549, and the seek lands on the smallest of them.
  EXPECT_TRUE(big.seek("CLIENTE 07654"));
  EXPECT_EQ(trim(big.text("NOMBRE")), "CLIENTE 076540");
}

}  // namespace
}  // namespace ventas::kit
