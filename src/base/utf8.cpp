/*
 * Converts between UTF-8 bytes and code points. decode_utf8 takes each sequence's length from its
 * lead byte, then folds in the continuation bytes; a bad byte becomes U+FFFD and reading moves on
 * by one byte. utf8_length counts decoded points, so each malformed byte counts as one character.
 * utf8_fit works on the raw bytes and counts only lead bytes.
 */
#include "base/utf8.h"

namespace ventas {

namespace {

// Length of a UTF-8 sequence from its lead byte; 0 for a byte that cannot lead.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string result;
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    int length = sequence_length(lead);
    // A sequence cut short at the end of the text gives one U+FFFD for each byte that is left.
    if (length == 0 || i + length > text.size()) {
      result += U'\uFFFD';
      ++i;
      continue;
    }
    // 0x7F >> length keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      ch = (ch << 6) | (next & 0x3F);
    }
    result += valid ? ch : U'\uFFFD';
    // After a bad continuation only the lead byte is skipped, and the bytes after it are read
    // again, each as a lead of its own.
    i += valid ? length : 1;
  }
  return result;
}

std::string encode_utf8(std::u32string_view text) {
  std::string result;
  for (char32_t ch : text) {
    // The branch is chosen by code-point range: below 0x80 one byte, below 0x800 two, below
    // 0x10000 three, otherwise four.
    if (ch < 0x80) {
      result += static_cast<char>(ch);
    } else if (ch < 0x800) {
      result += static_cast<char>(0xC0 | (ch >> 6));
      result += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
      result += static_cast<char>(0xE0 | (ch >> 12));
      result += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      result += static_cast<char>(0xF0 | (ch >> 18));
      result += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
      result += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (ch & 0x3F));
    }
  }
  return result;
}

std::size_t utf8_length(std::string_view text) {
  return decode_utf8(text).size();
}

std::string utf8_fit(std::string_view text, std::size_t width, char fill) {
  std::string result;
  std::size_t characters = 0;
  for (char byte : text) {
    // Any byte not of the form 10xxxxxx starts a character. The cut happens at the next lead byte,
    // so the last kept character keeps its continuation bytes: utf8_fit("ñandú", 3) gives "ñan",
    // and utf8_fit("ab", 4, '.') gives "ab..".
    const bool starts_character = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    if (starts_character) {
      if (characters == width) break;
      ++characters;
    }
    result += byte;
  }
  if (characters < width) result.append(width - characters, fill);
  return result;
}

}  // namespace ventas
