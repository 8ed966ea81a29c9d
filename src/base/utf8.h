// UTF-8 text as characters: decoding to code points and back, and counting
// characters (not bytes). Malformed bytes read as U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ventas {

std::u32string decode_utf8(std::string_view text);
std::string encode_utf8(std::u32string_view text);
std::size_t utf8_length(std::string_view text);
// The text cut or padded with `fill` to `width` characters; continuation bytes
// stay with the character before them, so a cut never splits one.
std::string utf8_fit(std::string_view text, std::size_t width, char fill = ' ');

}  // namespace ventas
