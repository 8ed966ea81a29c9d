// Helpers the product screens share inside this module.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ventas::maestros::detail {

// The number with leading zeros up to `ancho` digits.
std::string con_ceros(long numero, std::size_t ancho);
// Characters (not bytes) of a UTF-8 text: search lengths are counted as typed.
std::size_t caracteres(std::string_view text);

}  // namespace ventas::maestros::detail
