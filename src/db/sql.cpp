/*
 * Supplies the checks and conversions Sql uses: name validation, LIKE escaping, literal escaping
 * and one append per value type. The Sql constructor calls append once for each placeholder. Text
 * is first made storable with cp1252_storable, then escaped and quoted. A name that fails its
 * check puts "<?>" in the text and records the first problem, which marks the statement as not
 * valid.
 */
#include "db/sql.h"

#include <algorithm>

#include "base/codepage.h"

namespace ventas::db {

namespace {
// ASCII letters, digits and "_" only, so a space, quote, backtick or dot makes a name fail.
bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
}  // namespace

namespace {
// LIKE's escape character is the backslash, as the session's SQL mode keeps it.
std::string like_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    // The pattern's escapes are doubled again by escape_text when the literal is written: typed
    // "50%" becomes pattern "%50\%%", and the server reads the literal back as that pattern.
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += c;
  }
  return out;
}
}  // namespace

LikePattern like_contains(std::string_view text) {
  return {"%" + like_literal(text) + "%"};
}

LikePattern like_prefix(std::string_view text) {
  return {like_literal(text) + "%"};
}

bool is_valid_name(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), is_name_char);
}

bool is_valid_qualified_name(std::string_view name) {
  // Only the first dot splits the name: "a.b.c" fails because "b.c" holds a dot, and ".x" fails on
  // its empty first part.
  std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return is_valid_name(name);
  return is_valid_name(name.substr(0, dot)) && is_valid_name(name.substr(dot + 1));
}

std::string escape_text(std::string_view text) {
  std::string out;
  // Room for roughly one escape in every eight characters plus two more; a longer result just
  // grows the string.
  out.reserve(text.size() + text.size() / 8 + 2);
  for (char c : text) {
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\x1a':
        out += "\\Z";
        break;
      case '\\':
      case '\'':
      case '"':
        out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

Sql& Sql::operator+=(const Sql& more) {
  text_ += more.text_;
  // The text joins even when either side is not valid, and the earlier problem wins over the later
  // one.
  if (problem_.empty()) problem_ = more.problem_;
  return *this;
}

void Sql::append(std::string_view text) {
  text_ += '\'';
  // The text is mapped to storable characters before escaping, so the escaping sees the bytes that
  // are sent.
  text_ += escape_text(cp1252_storable(text));
  text_ += '\'';
}

void Sql::append(bool logical) {
  text_ += logical ? "true" : "false";
}

void Sql::append(Decimal number) {
  text_ += number.str();
}

void Sql::append(Date date) {
  if (date.empty()) {
    text_ += "NULL";  // a blank date field is stored as NULL, never as the invalid ''
  } else {
    text_ += '\'' + date.iso() + '\'';
  }
}

void Sql::append(const Value& value) {
  switch (value.kind()) {
    case Value::Kind::Null:
      return append(nullptr);
    case Value::Kind::Logical:
      return append(value.as_bool());
    case Value::Kind::Number:
      return append(value.as_decimal());
    case Value::Kind::Date:
      return append(value.as_date());
    case Value::Kind::Text:
      return append(std::string_view(value.as_text()));
  }
}

void Sql::append(std::nullptr_t) {
  text_ += "NULL";
}

void Sql::append(const Name& name) {
  // A rejected name leaves the marker in its place and the statement keeps being built.
  if (!is_valid_name(name.text)) return reject_name(name.text);
  text_ += name.text;
}

void Sql::append(const QualifiedName& name) {
  if (!is_valid_qualified_name(name.text)) return reject_name(name.text);
  text_ += name.text;
}

void Sql::append(const Sql& fragment) {
  *this += fragment;
}

void Sql::reject_name(std::string_view name) {
  // The statement keeps a marker, not the text, so nothing of it could ever run.
  text_ += "<?>";
  if (problem_.empty()) problem_ = "Nombre no válido en la sentencia SQL: " + std::string(name);
}

}  // namespace ventas::db
