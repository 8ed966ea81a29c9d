/*
 * Checks Date parsing from day/month/year, compact and ISO text, including the two-digit year
 * window and a blank date. It also covers day and month arithmetic, weekdays, ordering and the
 * Spanish and English month names.
 */
#include "base/date.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ventas {
namespace {

// value() throws if the date is invalid, so this helper is only for dates the test knows exist.
Date ymd(int y, int m, int d) {
  return Date::from_ymd(y, m, d).value();
}

// Two-digit years 00 to 59 fall in the 2000s and 60 to 99 in the 1900s. A blank date or blank
// template gives an empty Date, not nullopt. Day and month take one or two digits and the year two
// or four, surrounding spaces are trimmed, and impossible days such as 29/02/2023 fail.
TEST(Date, ParsesDayMonthYearWithTheTwoDigitWindow) {
  struct Case {
    const char* text;
    std::optional<Date> expected;
  };
  const Case cases[] = {
      {"13/12/2026", ymd(2026, 12, 13)},
      {"01/02/59", ymd(2059, 2, 1)},
      {"01/02/60", ymd(1960, 2, 1)},
      {"31/12/99", ymd(1999, 12, 31)},
      {"01/01/00", ymd(2000, 1, 1)},
      {"1/2/2024", ymd(2024, 2, 1)},
      {"29/02/2024", ymd(2024, 2, 29)},
      {" 05/06/2024 ", ymd(2024, 6, 5)},
      {"  /  /    ", Date{}},
      {"", Date{}},
      {"29/02/2023", std::nullopt},
      {"31/04/2024", std::nullopt},
      {"12/13/2024", std::nullopt},
      {"00/01/2024", std::nullopt},
      {"aa/bb/cccc", std::nullopt},
      {"01/02/024", std::nullopt},
      {"01-02-2024", std::nullopt},
      {"01/02", std::nullopt},
      {"001/02/2024", std::nullopt},
      {"01/002/2024", std::nullopt},
      {"0001/02/2024", std::nullopt},
      {"99999999999/02/2024", std::nullopt},
      {"01/02/99999999999", std::nullopt},
      {"01/02/02024", std::nullopt},
      {"/02/2024", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Date::parse_dmy(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Date, StatementFormsGoBothWays) {
  Date leap = ymd(2024, 2, 29);
  EXPECT_EQ(leap.dmy(), "29/02/2024");
  EXPECT_EQ(leap.ymd(), "20240229");
  EXPECT_EQ(leap.iso(), "2024-02-29");
  EXPECT_EQ(Date::parse_ymd(leap.ymd()), leap);
  EXPECT_EQ(Date::parse_iso(leap.iso()), leap);
  // parse_iso ignores a time of day after the date.
  EXPECT_EQ(Date::parse_iso("2024-02-29 13:45:00"), leap);
  // An all-zero date parses to the empty Date rather than failing.
  EXPECT_EQ(Date::parse_ymd("00000000"), Date{});
  EXPECT_EQ(Date::parse_iso("0000-00-00"), Date{});
  EXPECT_EQ(Date::parse_ymd("20240230"), std::nullopt);
  EXPECT_EQ(Date::parse_iso("2024/02/29"), std::nullopt);
  // Years below 1000 are zero-padded to four digits.
  EXPECT_EQ(ymd(7, 3, 4).dmy(), "04/03/0007");

  Date empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.dmy(), "  /  /    ");
  EXPECT_EQ(empty.ymd(), "");
  EXPECT_EQ(empty.iso(), "");
}

TEST(Date, DayAndMonthArithmetic) {
  EXPECT_EQ(ymd(2024, 2, 28) + 1, ymd(2024, 2, 29));
  EXPECT_EQ(ymd(2024, 12, 31) + 1, ymd(2025, 1, 1));
  // 2024 is a leap year, so 365 days back from 2025-01-01 lands on January 2, not January 1.
  EXPECT_EQ(ymd(2025, 1, 1) - 365, ymd(2024, 1, 2));
  EXPECT_EQ(ymd(2025, 3, 1) - ymd(2024, 3, 1), 365);
  EXPECT_TRUE((Date{} + 5).empty());

  struct Case {
    Date from;
    int months;
    Date expected;
  };
  // add_months clamps to the last day of the target month: Jan 31 plus one month is Feb 29 in 2024
  // and Feb 28 in 2023, and Jan 10 minus 13 months is Dec 10, 2022.
  const Case cases[] = {
      {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)},  {ymd(2023, 1, 31), 1, ymd(2023, 2, 28)},
      {ymd(2024, 3, 31), -1, ymd(2024, 2, 29)}, {ymd(2024, 11, 15), 3, ymd(2025, 2, 15)},
      {ymd(2024, 12, 31), 2, ymd(2025, 2, 28)}, {ymd(2024, 1, 10), -13, ymd(2022, 12, 10)},
      {ymd(2024, 5, 31), 0, ymd(2024, 5, 31)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.from.add_months(c.months), c.expected) << c.from;
  EXPECT_EQ(ymd(2024, 2, 10).first_of_month(), ymd(2024, 2, 1));
  EXPECT_EQ(ymd(2024, 2, 10).last_of_month(), ymd(2024, 2, 29));
}

TEST(Date, WeekDaysAndOrdering) {
  // Weekdays run from 1 on Sunday to 7 on Saturday; the empty date gives 0 and sorts before year
  // 1.
  EXPECT_EQ(ymd(2026, 12, 13).day_of_week(), 1);  // a Sunday
  EXPECT_EQ(ymd(2000, 1, 1).day_of_week(), 7);    // a Saturday
  EXPECT_EQ(ymd(2024, 7, 1).day_of_week(), 2);    // a Monday
  EXPECT_EQ(Date{}.day_of_week(), 0);
  EXPECT_LT(Date{}, ymd(1, 1, 1));
  EXPECT_LT(ymd(2024, 1, 31), ymd(2024, 2, 1));
}

TEST(Date, MonthNamesAndCodes) {
  EXPECT_EQ(MES(1), "enero");
  EXPECT_EQ(MES(9), "septiembre");
  EXPECT_EQ(MES(12), "diciembre");
  EXPECT_EQ(MES(0), "");
  EXPECT_EQ(MES(13), "");
  // MESES pads each name to ten columns, the length of "septiembre".
  auto names = MESES();
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0], "enero     ");
  EXPECT_EQ(names[8], "septiembre");
  for (const auto& name : names) EXPECT_EQ(name.size(), 10u);
  EXPECT_EQ(CODMES(8), "ago");
  EXPECT_EQ(CODMES(13), "");
  auto codes = ACODMES();
  ASSERT_EQ(codes.size(), 12u);
  EXPECT_EQ(codes[0], "ene");
  EXPECT_EQ(codes[11], "dic");
  EXPECT_EQ(CODMESINGLES(1), "Jan");
  EXPECT_EQ(CODMESINGLES(12), "Dec");
  EXPECT_EQ(CODMESINGLES(0), "");
}

}  // namespace
}  // namespace ventas
