#include "base/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace ventas {
namespace {

Decimal dec(const char* text) {
  return Decimal::parse(text).value();
}

static_assert(ROUND(Decimal::from_raw(94'500'000), 0) == Decimal(95));
static_assert(Decimal(2) + Decimal(3) == Decimal(5));

struct ParseCase {
  const char* text;
  std::optional<Decimal::Raw> raw;
};

TEST(Decimal, ParsesExactMillionthsAndRefusesMalformedText) {
  const ParseCase cases[] = {
      {"1234.5", 1'234'500'000},
      {" -0.000001 ", -1},
      {"+7", 7'000'000},
      {".5", 500'000},
      {"3.", 3'000'000},
      {"\t42\n", 42'000'000},
      {"1.0000005", 1'000'001},  // seventh decimal rounds half away from zero
      {"-1.0000005", -1'000'001},
      {"1.00000049", 1'000'000},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1,5", std::nullopt},
      {"12 3", std::nullopt},
      {"1e5", std::nullopt},
      {"99999999999999999999999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    std::optional<Decimal> parsed = Decimal::parse(c.text);
    ASSERT_EQ(parsed.has_value(), c.raw.has_value()) << '"' << c.text << '"';
    if (c.raw) {
      EXPECT_TRUE(parsed->raw() == *c.raw) << c.text << " -> " << *parsed;
    }
  }
}

TEST(Decimal, FormatsWithRoundingHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {"1234.5", 2, "1234.50"}, {"-0.004", 2, "0.00"}, {"-0.005", 2, "-0.01"},
      {"1.005", 2, "1.01"},     {"94.5", 0, "95"},     {"0.000001", 6, "0.000001"},
      {"-3", 0, "-3"},          {"7", 9, "7.000000"},  {"-2.5", 0, "-3"},
  };
  for (const auto& c : cases) EXPECT_EQ(dec(c.value).to_string(c.decimals), c.text) << c.value;
  EXPECT_EQ(dec("1234.500").str(), "1234.5");
  EXPECT_EQ(dec("-3.000").str(), "-3");
  EXPECT_EQ(Decimal().str(), "0");
}

TEST(Decimal, RoundsLikeTheBusinessRoutine) {
  struct Case {
    const char* value;
    int decimals;
    const char* expected;
  };
  const Case cases[] = {
      {"94.5", 0, "95"},    {"-0.5", 0, "-1"},         {"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"},
      {"0.4999", 0, "0"},   {"1234", -2, "1200"},      {"1250", -2, "1300"}, {"-1250", -2, "-1300"},
      {"2.675", 2, "2.68"}, {"12.3456", 9, "12.3456"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ROUND(dec(c.value), c.decimals), dec(c.expected)) << c.value << " @" << c.decimals;
  EXPECT_EQ(dec("-1.999").trunc(2), dec("-1.99"));
}

TEST(Decimal, ArithmeticIsExact) {
  EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
  EXPECT_EQ(Decimal(1) / 3, dec("0.333333"));
  EXPECT_EQ(Decimal(2) / 3, dec("0.666667"));
  EXPECT_EQ(Decimal(-2) / 3, dec("-0.666667"));
  EXPECT_EQ(Decimal(2) / -3, dec("-0.666667"));
  EXPECT_EQ(dec("1.5") * dec("1.5"), dec("2.25"));
  EXPECT_EQ(dec("0.000001") * dec("0.5"), dec("0.000001"));
  EXPECT_EQ(dec("-0.000001") * dec("0.5"), dec("-0.000001"));
  EXPECT_EQ(Decimal(19990) * dec("0.19"), dec("3798.1"));
  EXPECT_EQ(Decimal(7) - 10, Decimal(-3));
  EXPECT_EQ(-dec("2.5"), dec("-2.5"));
  // A year of sales in pesos far beyond 64 bits of millionths still adds and multiplies.
  Decimal big = Decimal(9'000'000'000'000'000'000LL) * 1000;
  EXPECT_EQ(big.str(), "9000000000000000000000");
}

TEST(Decimal, ComparesAndReportsFaults) {
  EXPECT_LT(Decimal(1), dec("1.000001"));
  EXPECT_GT(Decimal(0), dec("-0.000001"));
  EXPECT_EQ(dec("-4.5").abs(), dec("4.5"));
  EXPECT_EQ(dec("-4.5").sign(), -1);
  EXPECT_EQ(dec("-4.9").to_int(), -4);
  EXPECT_THROW(Decimal(1) / 0, std::domain_error);
  Decimal huge = Decimal::from_raw(Decimal::Raw(1) << 120);
  EXPECT_THROW(huge * huge, std::overflow_error);
}

}  // namespace
}  // namespace ventas
