// Text utilities shared by every screen: numbers as zero-padded text, splitting,
// extracting, look-up by position, amounts typed the Chilean way, and the parts
// of the server's date-time text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas {

// Number as text of `length` (with `decimals`), zeros instead of leading blanks; a
// negative number keeps its sign in front: STRZERO(-5, 4) = "-005". A number too
// wide for the length gives asterisks, so a truncated code is never produced.
std::string STRZERO(Decimal number, int length, int decimals = 0);
// With the number alone: the default width of ten integer positions (plus the
// number's own decimals).
std::string STRZERO(Decimal number);

// Splits the trimmed text at every occurrence of the separator, dropping empty
// pieces: CTOARR("a,,b", ",") = {"a", "b"}.
std::vector<std::string> CTOARR(std::string_view text, std::string_view separator = " ");

// The default when the value is absent (SQL NULL), else the value.
template <class T, class U>
T IFNULL(const std::optional<T>& value, U&& fallback) {
  return value ? *value : T(std::forward<U>(fallback));
}

// The text between the first `start` and the next `end` after it (to the end of
// the text when no `end` follows); empty when `start` does not occur.
std::string STREXTRACT(std::string_view text, std::string_view start, std::string_view end);

// The element of `values` at the position of `key` in `keys`, else the fallback.
template <class K, class V, class Key>
V GETVALOR(const Key& key, const std::vector<K>& keys, const std::vector<V>& values, V fallback) {
  for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
    if (keys[i] == key) return values[i];
  return fallback;
}

// The leading number of a text, as the classic VAL read it: blanks skipped, an
// optional sign, digits and one point; reading stops at the first other
// character; no digits gives 0.
Decimal VAL(std::string_view text);

// Amount typed with "." for thousands and "," for decimals: STR2NUM("1.234,5") = 1234.5.
Decimal STR2NUM(std::string_view text);

// From the server's date-time text "yyyy-mm-dd hh:mm:ss": the date, and "hh:mm".
// Empty input gives the empty date / an empty text; a malformed date the empty date.
Date GETFECHA(std::string_view date_time);
std::string GETHORA(std::string_view date_time);

// Blanks (spaces, tabs, line ends) removed at both ends.
std::string_view trim(std::string_view text);

}  // namespace ventas
