// What a database call gives back: its value, or the error that stopped it.
//
// The rule for every call that returns a Result: a failure is an error, never an
// empty value, and the call itself shows nothing. The caller decides whether and
// how the user hears of it (a console message, a box, a line in a log), usually
// with error().text as the server wrote it.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace ventas::db {

struct Error {
  unsigned number = 0;  // the server's or client library's code, or one of ours below
  std::string text;
  std::string statement{};  // the statement that failed, for the screens that show it
};

// A record description that does not match its result: a column it names is
// missing or holds another kind of value. Same code as the server's "Unknown column".
inline constexpr unsigned kBadColumn = 1054;

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : data_(std::in_place_index<0>, std::move(value)) {}
  Result(Error error) : data_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return data_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Reading the value of a failed result (or the error of a good one) throws
  // std::bad_variant_access: a programming fault, as with std::optional.
  T& value() & { return std::get<0>(data_); }
  const T& value() const& { return std::get<0>(data_); }
  T&& value() && { return std::get<0>(std::move(data_)); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const Error& error() const { return std::get<1>(data_); }

 private:
  std::variant<T, Error> data_;
};

}  // namespace ventas::db
