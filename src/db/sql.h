// Statements are built only through Sql: its format text must be a literal known
// at compile time, and every value goes in through a placeholder "{}" that quotes
// and escapes it by type. Names of databases, tables and columns go in as Name or
// QualifiedName and are checked, so neither user text nor stored text can change
// what a statement does.
//
//   Sql("select * from usuarios where usuario={} and l_activo={}", usuario, true)
//   Sql("select {} from {}", Name(columna), QualifiedName(DB_ORIGEN(empresa, "cliente")))
//
// Value forms: text 'escaped' (characters that the latin1 tables cannot hold
// become "?", so no statement fails on them), a LikePattern as text, Decimal and integers as plain
// numbers, bool as true/false, Date as 'YYYY-MM-DD' (the empty date as NULL), an absent Value and
// nullptr as NULL, a nested Sql as its own text.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/date.h"
#include "base/decimal.h"
#include "db/value.h"

namespace ventas::db {

// A database, table or column name: letters, digits and "_" only.
struct Name {
  explicit Name(std::string name) : text(std::move(name)) {}
  std::string text;
};

// A table or column that may carry its database or table: "name" or "db.name".
struct QualifiedName {
  explicit QualifiedName(std::string name) : text(std::move(name)) {}
  std::string text;
};

// A text searched literally by LIKE: the backslash, "%" and "_" it holds lose
// their meaning as pattern characters.
//   Sql("... where nombre like {}", like_contains(typed))   anywhere in the column
//   Sql("... where nombre like {}", like_prefix(typed))     at its beginning
struct LikePattern {
  std::string text;  // the pattern, before quoting
};
LikePattern like_contains(std::string_view text);
LikePattern like_prefix(std::string_view text);

bool is_valid_name(std::string_view name);
bool is_valid_qualified_name(std::string_view name);

// Escapes text for a single-quoted literal as the client library does on an
// ASCII-compatible connection (utf8mb4, latin1): NUL, LF, CR, backslash, both
// quotes and Ctrl-Z get a backslash. Multibyte UTF-8 sequences never contain
// ASCII bytes, so byte-wise escaping is exact for them.
std::string escape_text(std::string_view text);

namespace detail {
consteval std::size_t count_placeholders(std::string_view format) {
  std::size_t count = 0;
  for (std::size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] == '{' && format[i + 1] == '}') ++count, ++i;
  }
  return count;
}

// The format of a statement, checked at compile time against the number of values.
template <class... Args>
struct SqlFormat {
  template <class Text>
  requires std::convertible_to<const Text&, std::string_view>
  consteval SqlFormat(const Text& format) : text(format) {
    if (count_placeholders(text) != sizeof...(Args)) {
      throw "the statement's placeholders and values differ in number";
    }
  }
  std::string_view text;
};
}  // namespace detail

class Sql {
 public:
  Sql() = default;

  template <class... Args>
  Sql(detail::SqlFormat<std::type_identity_t<Args>...> format, const Args&... args) {
    std::string_view rest = format.text;
    (append_next(rest, args), ...);
    text_.append(rest);
  }

  const std::string& text() const { return text_; }
  bool empty() const { return text_.empty(); }
  // False when a name failed its check; such a statement is never sent.
  bool valid() const { return problem_.empty(); }
  // Why the statement is not valid, in the words shown to the user.
  const std::string& problem() const { return problem_; }

  // Joins fragments of one statement (conditions added by a screen's choices).
  Sql& operator+=(const Sql& more);
  friend Sql operator+(Sql a, const Sql& b) { return a += b; }

 private:
  template <class Arg>
  void append_next(std::string_view& rest, const Arg& arg) {
    std::size_t at = rest.find("{}");
    text_.append(rest.substr(0, at));
    rest.remove_prefix(at + 2);
    append(arg);
  }

  void append(std::string_view text);
  void append(const std::string& text) { append(std::string_view(text)); }
  void append(const char* text) { append(std::string_view(text)); }
  void append(const LikePattern& pattern) { append(std::string_view(pattern.text)); }
  void append(bool logical);
  void append(Decimal number);
  void append(Date date);
  void append(const Value& value);
  void append(std::nullptr_t);
  void append(const Name& name);
  void append(const QualifiedName& name);
  void append(const Sql& fragment);
  template <std::integral Int>
  requires(!std::same_as<Int, bool> && !std::same_as<Int, char>) void append(Int number) {
    text_ += std::to_string(number);
  }
  // Money and quantities are Decimal; a double would put rounding noise in a statement.
  void append(double) = delete;
  void append(float) = delete;

  void reject_name(std::string_view name);

  std::string text_;
  std::string problem_;
};

}  // namespace ventas::db
