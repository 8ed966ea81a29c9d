/*
 * Implements the shared text helpers on Decimal and string_view. VAL is the common reader: STR2NUM
 * rewrites the separators and passes the result through it, and GETFECHA reads each date part with
 * it. STRZERO builds its digits from Decimal's own text.
 */
#include "base/text.h"

namespace ventas {

std::string_view trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string STRZERO(Decimal number, int length, int decimals) {
  // The digits come from the absolute value, so the zeros go between sign and digits: STRZERO(-5,
  // 4) gives digits "5", room 3, result "-005".
  std::string digits = number.abs().to_string(decimals);
  // The sign is taken from the rounded value, so a value that rounds to zero gets no minus.
  bool negative = number.round(decimals) < 0;
  int room = length - (negative ? 1 : 0);
  if (length <= 0) return "";
  // The asterisks fill the whole length, the sign position included.
  if (static_cast<int>(digits.size()) > room) return std::string(static_cast<size_t>(length), '*');
  return (negative ? "-" : "") + std::string(static_cast<size_t>(room) - digits.size(), '0') +
         digits;
}

std::string STRZERO(Decimal number) {
  std::string exact = number.str();
  std::size_t point = exact.find('.');
  int decimals = point == std::string::npos ? 0 : static_cast<int>(exact.size() - point - 1);
  // Ten integer places, then the point and the decimals: 3.25 has 2 decimals, so the width is 13,
  // giving "0000000003.25".
  return STRZERO(number, decimals == 0 ? 10 : 11 + decimals, decimals);
}

std::vector<std::string> CTOARR(std::string_view text, std::string_view separator) {
  text = trim(text);
  std::vector<std::string> pieces;
  // An empty separator would never advance the loop, so a blank is used instead.
  if (separator.empty()) separator = " ";
  while (!text.empty()) {
    std::size_t at = text.find(separator);
    std::string_view piece = text.substr(0, at);
    if (!piece.empty()) pieces.emplace_back(piece);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + separator.size());
  }
  return pieces;
}

std::string STREXTRACT(std::string_view text, std::string_view start, std::string_view end) {
  std::size_t from = text.find(start);
  if (from == std::string_view::npos) return "";
  // The search for `end` starts after `start`: STREXTRACT("a[b]c", "[", "]") gives "b".
  text.remove_prefix(from + start.size());
  return std::string(text.substr(0, text.find(end)));
}

Decimal VAL(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::size_t length = 0;
  // At most one sign and one point are taken: "1.2.3" reads as 1.2. When Decimal::parse refuses
  // the prefix, the result is 0.
  if (length < text.size() && (text[length] == '-' || text[length] == '+')) ++length;
  bool point_seen = false;
  for (; length < text.size(); ++length) {
    char c = text[length];
    if (c == '.' && !point_seen)
      point_seen = true;
    else if (c < '0' || c > '9')
      break;
  }
  return Decimal::parse(text.substr(0, length)).value_or(Decimal{});
}

Decimal STR2NUM(std::string_view text) {
  std::string plain;
  for (char c : text) {
    // Dots are dropped and the comma becomes the point: "1.234,5" turns into "1234.5"; "12.5"
    // turns into "125".
    if (c == '.') continue;
    plain += c == ',' ? '.' : c;
  }
  return VAL(plain);
}

Date GETFECHA(std::string_view date_time) {
  // Needs at least the ten date characters; the parts are read at positions 0-3, 5-6 and 8-9, and
  // the separators are not checked.
  if (trim(date_time).empty() || date_time.size() < 10) return Date{};
  auto number = [&](std::size_t from, std::size_t count) {
    return static_cast<int>(VAL(date_time.substr(from, count)).to_int());
  };
  return Date::from_ymd(number(0, 4), number(5, 2), number(8, 2)).value_or(Date{});
}

std::string GETHORA(std::string_view date_time) {
  if (trim(date_time).empty() || date_time.size() <= 11) return "";
  // substr clamps at the end, so a 13-character text gives only the two characters after position
  // 11.
  return std::string(date_time.substr(11, 5));
}

}  // namespace ventas
