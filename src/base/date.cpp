/*
 * Converts calendar dates between screen text (dd/mm/yyyy), compact yyyymmdd, ISO yyyy-mm-dd and a
 * day count taken from std::chrono::sys_days; the calendar work itself goes through chrono's
 * year_month_day. Every parser first trims blanks, accepts an all-blank or all-zero field as the
 * empty Date, and funnels the numbers into from_ymd, which rejects impossible days. Accessors and
 * arithmetic return 0 or the empty date unchanged for an empty Date, and formatters print blanks
 * or an empty string. Spanish month names and codes and English codes are looked up by month
 * number.
 */
#include "base/date.h"

#include <array>
#include <ostream>

namespace ventas {

namespace {

using namespace std::chrono;

// Indexed by month minus one through month_entry.
constexpr std::array<const char*, 12> kMonthNames = {
    "enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
constexpr std::array<const char*, 12> kMonthCodes = {"ene", "feb", "mar", "abr", "may", "jun",
                                                     "jul", "ago", "sep", "oct", "nov", "dic"};
constexpr std::array<const char*, 12> kEnglishCodes = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only spaces are removed, not tabs or other whitespace.
std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A whole field of digits; -1 when empty or not all digits.
int number_of(std::string_view digits) {
  // -1 makes from_ymd reject the field, since every range check there starts at 1.
  if (digits.empty()) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// True for text made only of the blanks and separators of an empty date field.
bool is_blank_field(std::string_view text, char separator) {
  // Empty text counts as blank as well.
  for (char c : text) {
    if (c != ' ' && c != separator) return false;
  }
  return true;
}

// Two-digit years belong to the window 1960-2059.
int full_year(int two_digits) {
  // For example, 59 gives 2059 and 60 gives 1960.
  return two_digits < 60 ? 2000 + two_digits : 1900 + two_digits;
}

std::string two_digits(unsigned value) {
  // Only the last two decimal digits are kept, so 7 gives "07".
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string four_digits(int value) {
  // For example, 2024 gives "20" followed by "24". from_ymd keeps years at or below 9999, so four
  // digits always suffice.
  return two_digits(static_cast<unsigned>(value / 100)) + two_digits(static_cast<unsigned>(value));
}

const char* month_entry(const std::array<const char*, 12>& table, int month) {
  // An out-of-range month gives an empty name rather than reading outside the table.
  return month >= 1 && month <= 12 ? table[static_cast<size_t>(month - 1)] : "";
}

}  // namespace

std::optional<Date> Date::from_ymd(int year, int month, int day) {
  // These coarse checks come first. chrono's ok() then rejects days the month lacks, such as 31/04
  // or 29/02 in a non-leap year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
    return std::nullopt;
  year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  return from_sys_days(std::chrono::sys_days{ymd});
}

Date Date::from_sys_days(std::chrono::sys_days days) {
  Date d;
  d.days_ = static_cast<std::int32_t>(days.time_since_epoch().count());
  return d;
}

std::optional<Date> Date::parse_dmy(std::string_view text) {
  text = trim_blanks(text);
  // A blank "  /  /    " field yields the empty Date, not a failure.
  if (is_blank_field(text, '/')) return Date{};
  size_t first = text.find('/');
  size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  std::string_view day_text = text.substr(0, first);
  std::string_view month_text = text.substr(first + 1, second - first - 1);
  std::string_view year_text = text.substr(second + 1);
  // "001/02/2024" is a typing slip, not the first of February.
  if (day_text.size() > 2 || month_text.size() > 2) return std::nullopt;
  // Two-digit years are widened, so "5/3/24" gives 05/03/2024. A three-digit year fails.
  if (year_text.size() != 2 && year_text.size() != 4) return std::nullopt;
  int year = number_of(year_text);
  // A non-numeric year stays -1 and is rejected by from_ymd; "00" becomes 2000.
  if (year_text.size() == 2 && year >= 0) year = full_year(year);
  // A missing day or month, as in "/03/2024", gives -1 and so no date.
  return from_ymd(year, number_of(month_text), number_of(day_text));
}

std::optional<Date> Date::parse_ymd(std::string_view text) {
  text = trim_blanks(text);
  // Both the empty text and eight zeros mean the empty date.
  if (text.empty() || text == "00000000") return Date{};
  if (text.size() != 8) return std::nullopt;
  return from_ymd(number_of(text.substr(0, 4)), number_of(text.substr(4, 2)),
                  number_of(text.substr(6, 2)));
}

std::optional<Date> Date::parse_iso(std::string_view text) {
  text = trim_blanks(text);
  // "2024-05-17 10:30:00" is cut down to its date part.
  if (text.size() > 10 && text[10] == ' ') text = text.substr(0, 10);  // date-time text
  if (text.empty() || text == "0000-00-00") return Date{};
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  return from_ymd(number_of(text.substr(0, 4)), number_of(text.substr(5, 2)),
                  number_of(text.substr(8, 2)));
}

int Date::year() const {
  return empty() ? 0 : static_cast<int>(year_month_day{sys_days()}.year());
}

int Date::month() const {
  return empty() ? 0 : static_cast<int>(static_cast<unsigned>(year_month_day{sys_days()}.month()));
}

int Date::day() const {
  return empty() ? 0 : static_cast<int>(static_cast<unsigned>(year_month_day{sys_days()}.day()));
}

int Date::day_of_week() const {
  // c_encoding counts Sunday as 0, so this gives Sunday 1 through Saturday 7.
  return empty() ? 0 : static_cast<int>(weekday{sys_days()}.c_encoding()) + 1;
}

std::chrono::sys_days Date::sys_days() const {
  return std::chrono::sys_days{std::chrono::days{days_}};
}

std::string Date::dmy() const {
  // Ten characters, the same width as a filled date, and parse_dmy reads this back as the empty
  // date.
  if (empty()) return "  /  /    ";
  return two_digits(static_cast<unsigned>(day())) + "/" +
         two_digits(static_cast<unsigned>(month())) + "/" + four_digits(year());
}

std::string Date::ymd() const {
  if (empty()) return "";
  return four_digits(year()) + two_digits(static_cast<unsigned>(month())) +
         two_digits(static_cast<unsigned>(day()));
}

std::string Date::iso() const {
  if (empty()) return "";
  return four_digits(year()) + "-" + two_digits(static_cast<unsigned>(month())) + "-" +
         two_digits(static_cast<unsigned>(day()));
}

Date Date::add_days(std::int64_t days) const {
  if (empty()) return *this;
  return from_sys_days(sys_days() + std::chrono::days{days});
}

Date Date::add_months(int months) const {
  if (empty()) return *this;
  year_month_day ymd{sys_days()};
  // The day is clamped to the target month's length, so 31/01/2024 plus one month gives
  // 29/02/2024. Negative counts move back.
  year_month target = year_month{ymd.year(), ymd.month()} + std::chrono::months{months};
  std::chrono::day last = year_month_day_last{target.year(), month_day_last{target.month()}}.day();
  return from_sys_days(std::chrono::sys_days{
      year_month_day{target.year(), target.month(), ymd.day() > last ? last : ymd.day()}});
}

Date Date::first_of_month() const {
  if (empty()) return *this;
  year_month_day ymd{sys_days()};
  return from_sys_days(std::chrono::sys_days{ymd.year() / ymd.month() / 1});
}

Date Date::last_of_month() const {
  if (empty()) return *this;
  year_month_day ymd{sys_days()};
  return from_sys_days(std::chrono::sys_days{ymd.year() / ymd.month() / last});
}

std::ostream& operator<<(std::ostream& out, Date date) {
  return out << date.dmy();
}

std::string MES(int month) {
  return month_entry(kMonthNames, month);
}

std::vector<std::string> MESES() {
  std::vector<std::string> names;
  for (const char* name : kMonthNames) {
    std::string padded = name;
    // Padded to 10, the length of "septiembre", so the names line up in a menu.
    padded.resize(10, ' ');
    names.push_back(padded);
  }
  return names;
}

std::string CODMES(int month) {
  return month_entry(kMonthCodes, month);
}

std::vector<std::string> ACODMES() {
  return {kMonthCodes.begin(), kMonthCodes.end()};
}

std::string CODMESINGLES(int month) {
  return month_entry(kEnglishCodes, month);
}

}  // namespace ventas
