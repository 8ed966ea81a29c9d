/*
 * Builds unique file names for the temporary folder from the clock, writes text to files, and
 * moves whole files in and out of base64 text. FILE2STR reads a file in blocks and passes the
 * bytes to base64_encode. STR2FILE runs base64_decode first and calls WRITEFILE only when decoding
 * succeeds. The encoder and decoder share one alphabet table.
 */
#include "base/files.h"

#include <array>
#include <filesystem>
#include <fstream>

#include "base/text.h"

namespace ventas {

namespace {

// The index of each character is its six-bit value. The encoder indexes this table directly, and
// sextet_of searches it for the decoder.
constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 marks a character outside the alphabet. '=' is also outside it, so the decoder checks for '='
// before calling this.
int sextet_of(char c) {
  std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Folder with one trailing separator and doubled separators collapsed.
std::string folder_prefix(std::string_view folder) {
  std::string prefix;
  for (char c : folder) {
    // A slash that follows another slash is skipped, so "tmp//x" becomes "tmp/x/". An empty folder
    // stays empty, which gives a name relative to the current folder.
    if (c == '/' && !prefix.empty() && prefix.back() == '/') continue;
    prefix += c;
  }
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  return prefix;
}

std::string hundredths_name(const Clock& clock) {
  // Example: 13:05:07.25 is 4,710,725 hundredths, padded to "04710725". A whole day is 8,640,000
  // hundredths, so the count never needs more than 7 digits.
  auto hundredths =
      std::chrono::duration_cast<std::chrono::duration<long long, std::centi>>(clock.time_of_day());
  return STRZERO(Decimal(hundredths.count()), 8);
}

}  // namespace

std::string NOMARCH(std::string_view extension, std::string_view folder, Clock& clock) {
  std::string suffix = extension.empty() ? "" : "." + std::string(extension);
  std::string prefix = folder_prefix(folder);
  std::string name = prefix + hundredths_name(clock) + suffix;
  // Each retry sleeps one hundredth, so the next name is built from a later clock reading.
  while (std::filesystem::exists(name)) {
    clock.sleep(std::chrono::milliseconds(10));
    name = prefix + hundredths_name(clock) + suffix;
  }
  return name;
}

bool WRITEFILE(const std::string& path, std::string_view text) {
  // trunc empties an existing file. Binary mode writes the bytes with no newline translation.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  // Checking fail() after close() catches errors from opening, writing and closing.
  return !out.fail();
}

std::string FILE2STR(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::string bytes;
  std::array<char, 1024> block;
  // The last partial block makes read() fail, but gcount() still holds the bytes it read, so they
  // are appended before the loop stops. Example: a 2500-byte file is read as 1024, 1024 and 452
  // bytes.
  while (in.read(block.data(), block.size()) || in.gcount() > 0)
    bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
  return base64_encode(bytes, 72);
}

bool STR2FILE(std::string_view base64_text, const std::string& path) {
  std::optional<std::string> bytes = base64_decode(base64_text);
  return bytes && WRITEFILE(path, *bytes);
}

std::string base64_encode(std::string_view bytes, std::size_t line_length) {
  std::string out;
  std::size_t in_line = 0;
  auto put = [&](char c) {
    out += c;
    if (line_length > 0 && ++in_line == line_length) out += "\r\n", in_line = 0;
  };
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::size_t left = bytes.size() - i;
    // Three bytes pack into a 24-bit group that splits into four 6-bit indexes. A one-byte tail
    // gives two characters plus "==", and a two-byte tail gives three characters plus "=".
    unsigned group = static_cast<unsigned char>(bytes[i]) << 16;
    if (left > 1) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
    put(kAlphabet[(group >> 18) & 63]);
    put(kAlphabet[(group >> 12) & 63]);
    put(left > 1 ? kAlphabet[(group >> 6) & 63] : '=');
    put(left > 2 ? kAlphabet[group & 63] : '=');
  }
  return out;
}

std::optional<std::string> base64_decode(std::string_view text) {
  std::string out;
  unsigned group = 0;
  int sextets = 0;
  int padding = 0;
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == ' ' || c == '\t') continue;
    // '=' adds zero bits, so every group still collects four sextets.
    int value = c == '=' ? 0 : sextet_of(c);
    if (value < 0 || (padding > 0 && c != '=')) return std::nullopt;  // data after padding
    if (c == '=') ++padding;
    group = (group << 6) | static_cast<unsigned>(value);
    if (++sextets < 4) continue;
    // Three or four "=" in one group cannot come from encoding.
    if (padding > 2) return std::nullopt;
    out += static_cast<char>(group >> 16);
    // One "=" keeps the first two bytes of the group, and two keep only the first.
    if (padding < 2) out += static_cast<char>(group >> 8);
    if (padding < 1) out += static_cast<char>(group);
    group = 0;
    sextets = 0;
  }
  // Leftover sextets mean the text length, ignoring blanks, is not a multiple of four.
  if (sextets != 0) return std::nullopt;
  return out;
}

}  // namespace ventas
