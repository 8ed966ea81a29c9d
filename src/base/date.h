// Calendar dates as the business code uses them: a day, or the empty date that
// blank date fields and NULL columns hold. Shown as dd/mm/yyyy; statements carry
// them as 'YYYYMMDD' or 'YYYY-MM-DD'.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ventas {

class Date {
 public:
  constexpr Date() = default;  // the empty date

  // nullopt for an impossible day (31/04, 29/02 of a common year, month 13...).
  static std::optional<Date> from_ymd(int year, int month, int day);
  static Date from_sys_days(std::chrono::sys_days days);

  // "dd/mm/yyyy" and "dd/mm/yy" (two-digit years read as 1960-2059); day and month
  // take one or two digits. Blank text or the blank field "  /  /    " gives the
  // empty date; anything else malformed nullopt.
  static std::optional<Date> parse_dmy(std::string_view text);
  // 'YYYYMMDD'; blank or "00000000" gives the empty date.
  static std::optional<Date> parse_ymd(std::string_view text);
  // 'YYYY-MM-DD' (also the date part of a server date-time text); blank or
  // "0000-00-00" gives the empty date.
  static std::optional<Date> parse_iso(std::string_view text);

  constexpr bool empty() const { return days_ == kEmpty; }
  int year() const;   // 0 for the empty date
  int month() const;  // 1..12, 0 for the empty date
  int day() const;    // 1..31, 0 for the empty date
  // 1 = Sunday ... 7 = Saturday, as the screens number week days; 0 for the empty date.
  int day_of_week() const;
  std::chrono::sys_days sys_days() const;  // only for a non-empty date

  std::string dmy() const;  // "dd/mm/yyyy"; the empty date is "  /  /    "
  std::string ymd() const;  // "YYYYMMDD"; the empty date is ""
  std::string iso() const;  // "YYYY-MM-DD"; the empty date is ""

  // Day and month arithmetic leave the empty date empty.
  Date add_days(std::int64_t days) const;
  // Adds calendar months; a day past the end of the target month becomes its
  // last day (31/01 + 1 month = 28/02 or 29/02).
  Date add_months(int months) const;
  Date first_of_month() const;
  Date last_of_month() const;

  friend Date operator+(Date d, std::int64_t days) { return d.add_days(days); }
  friend Date operator-(Date d, std::int64_t days) { return d.add_days(-days); }
  // Days between two non-empty dates.
  friend std::int64_t operator-(Date a, Date b) {
    return static_cast<std::int64_t>(a.days_) - b.days_;
  }
  // The empty date sorts before every day.
  friend constexpr bool operator==(Date a, Date b) = default;
  friend constexpr std::strong_ordering operator<=>(Date a, Date b) = default;

 private:
  static constexpr std::int32_t kEmpty = INT32_MIN;
  std::int32_t days_ = kEmpty;  // days since 1970-01-01
};

std::ostream& operator<<(std::ostream& out, Date date);

// Spanish month name in lower case ("enero" ... "diciembre"); "" outside 1..12.
std::string MES(int month);
// The twelve names, each padded with blanks to 10 characters.
std::vector<std::string> MESES();
// Three-letter Spanish month code ("ene" ... "dic"); "" outside 1..12.
std::string CODMES(int month);
std::vector<std::string> ACODMES();
// Three-letter English month code ("Jan" ... "Dec"); "" outside 1..12.
std::string CODMESINGLES(int month);

}  // namespace ventas
