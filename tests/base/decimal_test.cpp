/*
 * Checks Decimal, a fixed-point number kept as a signed 128-bit count of millionths, e.g. 1234.5
 * is raw 1'234'500'000. Parsing, formatting and ROUND all round half away from zero. Arithmetic is
 * exact up to the sixth decimal and throws overflow_error once a result leaves the raw range, even
 * when an intermediate product exceeds 128 bits but the result fits.
 */
#include "base/decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace ventas {
namespace {

// value() throws on text that doesn't parse, so only valid literals go through this helper.
Decimal dec(const char* text) {
  return Decimal::parse(text).value();
}

// Raw 94'500'000 is 94.5, so rounding to 0 decimals gives 95, checked at compile time.
static_assert(ROUND(Decimal::from_raw(94'500'000), 0) == Decimal(95));
static_assert(Decimal(2) + Decimal(3) == Decimal(5));

struct ParseCase {
  const char* text;
  // nullopt means the text must be refused.
  std::optional<Decimal::Raw> raw;
};

// Sign, surrounding whitespace and a missing integer or fraction part are accepted. A seventh
// decimal rounds the millionths: 1.0000005 gives 1'000'001, while 1.00000049 stays 1'000'000
// because its seventh decimal is 4.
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
  // No negative zero: -0.004 prints "0.00" but -0.005 rounds away to "-0.01". Asking for 9
  // decimals prints only six.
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
  // Negative decimals round to tens or hundreds: 1250 at -2 gives 1300. 2.675 is held exactly, so
  // it rounds up to 2.68.
  const Case cases[] = {
      {"94.5", 0, "95"},    {"-0.5", 0, "-1"},         {"1.005", 2, "1.01"}, {"-1.005", 2, "-1.01"},
      {"0.4999", 0, "0"},   {"1234", -2, "1200"},      {"1250", -2, "1300"}, {"-1250", -2, "-1300"},
      {"2.675", 2, "2.68"}, {"12.3456", 9, "12.3456"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ROUND(dec(c.value), c.decimals), dec(c.expected)) << c.value << " @" << c.decimals;
  // trunc cuts toward zero, so -1.999 becomes -1.99.
  EXPECT_EQ(dec("-1.999").trunc(2), dec("-1.99"));
}

TEST(Decimal, ArithmeticIsExact) {
  EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
  // Quotients and products round to six decimals half away from zero: 2/3 gives 0.666667, and
  // 0.000001 × 0.5 = 0.0000005 rounds up to 0.000001.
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
  // to_int truncates toward zero.
  EXPECT_EQ(dec("-4.9").to_int(), -4);
  EXPECT_THROW(Decimal(1) / 0, std::domain_error);
  Decimal huge = Decimal::from_raw(Decimal::Raw(1) << 120);
  // A raw of 2^120 squared is far past the range, so the product throws.
  EXPECT_THROW(huge * huge, std::overflow_error);
}

// The edges of the range, checked against an arbitrary-precision reference.
constexpr const char* kMax = "170141183460469231731687303715884.105727";
constexpr const char* kMin = "-170141183460469231731687303715884.105728";
constexpr Decimal::Raw kMaxRaw = static_cast<Decimal::Raw>(~static_cast<unsigned __int128>(0) >> 1);

struct OperationCase {
  const char* a;
  char operation;
  const char* b;
  // A null result means the operation must throw overflow_error.
  const char* result;  // nullptr: the result is out of range and must throw
};

Decimal apply(const OperationCase& c) {
  const Decimal a = dec(c.a), b = dec(c.b);
  switch (c.operation) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    // Any operator other than +, - or * divides.
    default:
      return a / b;
  }
}

// One millionth past either end throws. 1e16 × 1e16 has a raw product of 1e44, far past 2^127
// (about 1.7e38), yet the result 1e32 fits. kMin × −1 and kMin / −1 overflow because |kMin|
// exceeds kMax. Raw kMax is odd, so kMax/2 ends in .5 millionths and rounds away to …052864.
TEST(Decimal, ArithmeticIsExactUpToTheRangeAndThrowsPastIt) {
  const OperationCase cases[] = {
      {kMax, '+', "0.000001", nullptr},
      {kMax, '-', "-0.000001", nullptr},
      {kMin, '-', "0.000001", nullptr},
      {kMin, '+', "-0.000001", nullptr},
      {kMax, '+', "-0.000001", "170141183460469231731687303715884.105726"},
      {kMin, '+', kMax, "-0.000001"},
      {kMax, '-', kMax, "0"},
      // Products and quotients whose intermediate exceeds 128 bits but whose result fits.
      {"10000000000000", '*', "20000000000000", "200000000000000000000000000"},
      {"10000000000000000", '*', "10000000000000000", "100000000000000000000000000000000"},
      {"123456789012345678.123456", '*', "987654321012.654321",
       "121932631126390793182097985027.31289"},
      {"-0.5", '*', "0.000003", "-0.000002"},
      {kMax, '*', "1", kMax},
      {kMax, '*', "-1", "-170141183460469231731687303715884.105727"},
      {kMin, '*', "1", kMin},
      {kMin, '*', "-1", nullptr},
      {"20000000000000000", '*', "10000000000000000", nullptr},
      {kMax, '*', "1.000001", nullptr},
      {"200000000000000000000000000", '/', "1", "200000000000000000000000000"},
      {kMax, '/', "1", kMax},
      {kMax, '/', "2", "85070591730234615865843651857942.052864"},
      {kMax, '/', "1.5", "113427455640312821154458202477256.070485"},
      {"100000000000000000000000000000000", '/', "3", "33333333333333333333333333333333.333333"},
      {kMin, '/', "-1", nullptr},
      {kMax, '/', "0.5", nullptr},
      {"1", '/', kMin, "0"},
  };
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + ' ' + c.operation + ' ' + c.b);
    if (c.result) {
      EXPECT_EQ(apply(c), dec(c.result));
    } else {
      EXPECT_THROW(apply(c), std::overflow_error);
    }
  }
  // Negating kMin has no representable result, so both negation and abs throw.
  EXPECT_THROW(-dec(kMin), std::overflow_error);
  EXPECT_THROW(dec(kMin).abs(), std::overflow_error);
  EXPECT_EQ(-dec(kMax), dec("-170141183460469231731687303715884.105727"));
}

TEST(Decimal, RoundsPrintsAndParsesAtTheEdgesOfTheRange) {
  struct Case {
    const char* value;
    int decimals;
    const char* rounded;  // nullptr: rounding leaves the range and must throw
    const char* text;
  };
  // ROUND throws when rounding up would pass the range, as with kMax at 2 decimals, yet to_string
  // still prints that rounded text. kMin at 4 decimals rounds toward zero and fits, while at 5 it
  // rounds away past kMin.
  const Case cases[] = {
      {kMax, 0, "170141183460469231731687303715884", "170141183460469231731687303715884"},
      {kMax, 2, nullptr, "170141183460469231731687303715884.11"},
      {kMax, 5, nullptr, "170141183460469231731687303715884.10573"},
      {kMax, 6, kMax, kMax},
      {kMin, 0, "-170141183460469231731687303715884", "-170141183460469231731687303715884"},
      {kMin, 4, "-170141183460469231731687303715884.1057",
       "-170141183460469231731687303715884.1057"},
      {kMin, 5, nullptr, "-170141183460469231731687303715884.10573"},
      {kMin, 6, kMin, kMin},
      {kMax, 3, nullptr, "170141183460469231731687303715884.106"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " @" + std::to_string(c.decimals));
    if (c.rounded) {
      EXPECT_EQ(ROUND(dec(c.value), c.decimals), dec(c.rounded));
    } else {
      EXPECT_THROW(ROUND(dec(c.value), c.decimals), std::overflow_error);
    }
    EXPECT_EQ(dec(c.value).to_string(c.decimals), c.text);
  }
  EXPECT_EQ(dec(kMin).str(), kMin);
  // A negative value that rounds to zero prints without a sign.
  EXPECT_EQ(Decimal::from_raw(-1).to_string(2), "0.00");

  // The seventh decimal is rounded before the range check: …1057274 rounds down to kMaxRaw, while
  // …1057275 rounds up past it and is refused.
  const ParseCase parsed[] = {
      {"170141183460469231731687303715884.1057274", kMaxRaw},
      {"170141183460469231731687303715884.1057275", std::nullopt},
      {"-170141183460469231731687303715884.1057284", -kMaxRaw - 1},
      {"-170141183460469231731687303715884.1057285", std::nullopt},
      {"340282366920938463463374607431768.2114555", std::nullopt},
  };
  for (const ParseCase& c : parsed) {
    std::optional<Decimal> value = Decimal::parse(c.text);
    ASSERT_EQ(value.has_value(), c.raw.has_value()) << c.text;
    if (c.raw) {
      EXPECT_TRUE(value->raw() == *c.raw) << c.text;
    }
  }
}

}  // namespace
}  // namespace ventas
