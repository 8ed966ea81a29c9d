#include "base/rut.h"

#include <string>

#include "base/notify.h"
#include "base/text.h"

namespace ventas {

namespace {

// The number part written as nine digits; empty when it does not fit, so an
// over-long number can never pass as a row of zeros.
std::string nine_digits(std::string_view number_part) {
  std::string digits = STRZERO(VAL(number_part), 9);
  return digits.find('*') == std::string::npos ? digits : "";
}

char expected_check(const std::string& digits) {
  static constexpr int kWeights[9] = {4, 3, 2, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += kWeights[i] * (digits[static_cast<size_t>(i)] - '0');
  return "0K987654321"[sum % 11];
}

}  // namespace

bool rut_valido(std::string_view rut) {
  std::size_t dash = rut.find('-');
  if (dash == std::string_view::npos) return false;
  std::string digits = nine_digits(rut.substr(0, dash));
  if (digits.empty() || digits[0] == '-') return false;
  std::string_view check = trim(rut.substr(dash + 1));
  return check.size() == 1 && check[0] == expected_check(digits);
}

bool VALIDARUT(std::string_view rut) {
  if (rut.find('-') == std::string_view::npos) return false;
  if (rut_valido(rut)) return true;
  notify::console("ERROR: RUT no valido");
  return false;
}

}  // namespace ventas
