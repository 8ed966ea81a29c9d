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

// Decodes the UTF-8 character at the front; -1 when malformed. `length` is the bytes it takes.
long decode_utf8(std::string_view text, std::size_t& length) {
  unsigned char lead = static_cast<unsigned char>(text[0]);
  length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || length > text.size()) return length = 1, -1;
  long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return length = 1, -1;
    code = (code << 6) | (next & 0x3F);
  }
  return code;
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
  return Converter("CP1252", "UTF-8").run(utf8, to_cp1252_fallback);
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
  return Converter("ISO-8859-1", "UTF-8").run(utf8, replace_one_character);
}

std::string latin1_to_utf8(std::string_view latin1) {
  return Converter("UTF-8", "ISO-8859-1").run(latin1, replace_one_character);
}

}  // namespace ventas
