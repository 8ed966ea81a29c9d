#include "base/codepage.h"

#include <cerrno>
#include <functional>
#include <stdexcept>

#include <iconv.h>

namespace ventas {

namespace {

// Handles the input that iconv refused at the front of `rest`: appends a
// replacement to `out` and returns how many input bytes it consumed.
using Fallback = std::function<std::size_t(std::string_view rest, std::string& out)>;

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv no disponible: ") + from + " -> " + to);
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::string run(std::string_view input, const Fallback& fallback) {
    std::string out;
    char* in = const_cast<char*>(input.data());  // iconv's interface is not const-correct
    std::size_t in_left = input.size();
    char buffer[4096];
    while (in_left > 0) {
      char* target = buffer;
      std::size_t target_left = sizeof buffer;
      std::size_t result = iconv(handle_, &in, &in_left, &target, &target_left);
      out.append(buffer, static_cast<std::size_t>(target - buffer));
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      std::size_t used = fallback(std::string_view(in, in_left), out);
      in += used;
      in_left -= used;
    }
    return out;
  }

 private:
  iconv_t handle_;
};

// Decodes the UTF-8 character at the front; -1 when malformed, which includes
// overlong forms, surrogates and values above U+10FFFF even when their bytes
// look complete. `length` is the bytes it takes (1 when malformed).
long decode_utf8(std::string_view text, std::size_t& length) {
  static constexpr long kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  unsigned char lead = static_cast<unsigned char>(text[0]);
  length = lead < 0x80    ? 1
           : lead >= 0xF5 ? 0
           : lead >= 0xF0 ? 4
           : lead >= 0xE0 ? 3
           : lead >= 0xC2 ? 2
                          : 0;
  if (length == 0 || length > text.size()) return length = 1, -1;
  long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return length = 1, -1;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return length = 1, -1;
  return code;
}

// U+E0000..U+E007F, always written F3 A0 80..81 xx.
bool is_tag_character_at(std::string_view text, std::size_t i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
  return i + 4 <= text.size() && byte(0) == 0xF3 && byte(1) == 0xA0 && (byte(2) & 0xFE) == 0x80 &&
         (byte(3) & 0xC0) == 0x80;
}

// Converts UTF-8 text. The system's iconv drops the language-tag characters
// silently instead of refusing them, which would shorten fixed-width layouts,
// so they are cut out here and each becomes "?" like any other character the
// code page lacks.
std::string from_utf8(const char* to, std::string_view utf8, const Fallback& fallback) {
  Converter converter(to, "UTF-8");
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    if (!is_tag_character_at(utf8, i)) {
      ++i;
      continue;
    }
    out += converter.run(utf8.substr(start, i - start), fallback);
    out += '?';
    i += 4;
    start = i;
  }
  return out + converter.run(utf8.substr(start), fallback);
}

bool is_cp1252_hole(long code) {
  return code == 0x81 || code == 0x8D || code == 0x8F || code == 0x90 || code == 0x9D;
}

std::size_t to_cp1252_fallback(std::string_view rest, std::string& out) {
  std::size_t length = 1;
  long code = decode_utf8(rest, length);
  out += is_cp1252_hole(code) ? static_cast<char>(code) : '?';
  return length;
}

std::size_t from_cp1252_fallback(std::string_view rest, std::string& out) {
  unsigned char byte = static_cast<unsigned char>(rest[0]);
  out += static_cast<char>(0xC0 | (byte >> 6));  // U+0080..U+00FF in two bytes
  out += static_cast<char>(0x80 | (byte & 0x3F));
  return 1;
}

std::size_t replace_one_character(std::string_view rest, std::string& out) {
  std::size_t length = 1;
  decode_utf8(rest, length);
  out += '?';
  return length;
}

}  // namespace

std::string utf8_to_cp1252(std::string_view utf8) {
  return from_utf8("CP1252", utf8, to_cp1252_fallback);
}

std::string cp1252_to_utf8(std::string_view cp1252) {
  return Converter("UTF-8", "CP1252").run(cp1252, from_cp1252_fallback);
}

namespace {
bool is_ascii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

std::string cp1252_storable(std::string_view utf8) {
  if (is_ascii(utf8)) return std::string(utf8);
  return cp1252_to_utf8(utf8_to_cp1252(utf8));
}

bool fits_cp1252(std::string_view utf8) {
  return is_ascii(utf8) || cp1252_storable(utf8) == utf8;
}

std::string utf8_to_latin1(std::string_view utf8) {
  return from_utf8("ISO-8859-1", utf8, replace_one_character);
}

std::string latin1_to_utf8(std::string_view latin1) {
  return Converter("UTF-8", "ISO-8859-1").run(latin1, replace_one_character);
}

}  // namespace ventas
