/*
 * Converts keys between the names scripts use and the classic console codes that settings store.
 * Two fixed tables drive most of the work: kNames maps named keys to text, and kCodes maps keys to
 * codes whose values are fixed. Both are scanned in order, so the first match wins. Function keys
 * are computed by arithmetic in function_code. Alt+letter codes come from the position of the
 * letter in kScanOrder. No state is shared or changed, so the order of calls doesn't matter.
 */
#include "kit/keys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "kit/screen.h"

namespace ventas::kit {

namespace {

struct NamedKey {
  Key key;
  const char* name;
};

// Canonical names first: name() writes the first entry of a key.
const std::array kNames{
    NamedKey{Key::Esc, "Esc"},       NamedKey{Key::Enter, "Enter"},
    NamedKey{Key::Tab, "Tab"},       NamedKey{Key::Backspace, "Backspace"},
    NamedKey{Key::Ins, "Ins"},       NamedKey{Key::Del, "Del"},
    NamedKey{Key::Home, "Home"},     NamedKey{Key::End, "End"},
    NamedKey{Key::PgUp, "PgUp"},     NamedKey{Key::PgDn, "PgDn"},
    NamedKey{Key::Up, "Up"},         NamedKey{Key::Down, "Down"},
    NamedKey{Key::Left, "Left"},     NamedKey{Key::Right, "Right"},
    NamedKey{Key::Space, "Space"},   NamedKey{Key::Esc, "Escape"},
    NamedKey{Key::Enter, "Return"},  NamedKey{Key::Ins, "Insert"},
    NamedKey{Key::Del, "Delete"},    NamedKey{Key::PgUp, "PageUp"},
    NamedKey{Key::PgDn, "PageDown"}, NamedKey{Key::Backspace, "BS"},
};

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// Returns the number 1 to 12 of a function key, or 0 for any other key, so callers can test it
// with if (int n = ...).
int function_number(Key base) {
  for (int n = 1; n <= 12; ++n)
    if (function_key(n) == base) return n;
  return 0;
}

// Named keys and aliases are tried first, ignoring case. Then "F" with digits is tried: "F13" or
// "Fx" gives nullopt instead of being read as text. Anything else is a key only if it decodes to
// exactly one code point, so "a" and "ñ" work but "ab" does not.
std::optional<Key> unmodified_from_name(std::string_view name) {
  std::string wanted = lower(name);
  for (const NamedKey& named : kNames)
    if (lower(named.name) == wanted) return named.key;
  if (wanted.size() >= 2 && wanted[0] == 'f') {
    int n = 0;
    for (char c : wanted.substr(1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return function_key(n);
    return std::nullopt;
  }
  std::u32string chars = decode_utf8(name);
  if (chars.size() == 1) return Key::character(chars[0]);
  return std::nullopt;
}

// Classic codes of the function keys: plain, Shift, Ctrl, Alt.
int function_code(int n, std::uint8_t mods) {
  // Worked values: F1 plain is 28 and F6 plain is 1-6 = -5. Shift+F6 is -15, Ctrl+F6 is -19-6 =
  // -25, and Alt+F6 is -35. Any other mix of modifiers has no code and gives 0.
  if (n <= 10) {
    if (mods == 0) return n == 1 ? 28 : 1 - n;
    if (mods == Key::kShift) return -9 - n;
    if (mods == Key::kCtrl) return -19 - n;
    if (mods == Key::kAlt) return -29 - n;
    return 0;
  }
  // F11 and F12 take separate pairs of codes. Alt+F11 is -46-0 = -46 and Alt+F12 is -47.
  int offset = n - 11;  // F11, F12
  if (mods == 0) return -40 - offset;
  if (mods == Key::kShift) return -42 - offset;
  if (mods == Key::kCtrl) return -44 - offset;
  if (mods == Key::kAlt) return -46 - offset;
  return 0;
}

// Alt+letter codes are 256 plus the letter's keyboard scan code.
constexpr std::string_view kScanOrder = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
constexpr int kFirstScan = 0x10;

// A letter's index in kScanOrder is added to 256 + 0x10. For example, Q is at 0, which gives 272.
// The dots only fill positions and never match a letter passed in here. A letter that is not found
// gives 0, meaning no code.
int alt_letter_code(char32_t letter) {
  auto at = kScanOrder.find(static_cast<char>(letter));
  return at == std::string_view::npos ? 0 : 256 + kFirstScan + static_cast<int>(at);
}

struct CodedKey {
  Key key;
  int code;
};

// Named keys whose classic code is fixed; they win over Ctrl+letter on a shared code.
const std::array kCodes{
    CodedKey{Key::Esc, 27},         CodedKey{Key::Enter, 13},       CodedKey{Key::Tab, 9},
    CodedKey{shift(Key::Tab), 271}, CodedKey{Key::Backspace, 8},    CodedKey{Key::Ins, 22},
    CodedKey{Key::Del, 7},          CodedKey{Key::Home, 1},         CodedKey{Key::End, 6},
    CodedKey{Key::PgUp, 18},        CodedKey{Key::PgDn, 3},         CodedKey{Key::Up, 5},
    CodedKey{Key::Down, 24},        CodedKey{Key::Left, 19},        CodedKey{Key::Right, 4},
    CodedKey{ctrl(Key::PgUp), 31},  CodedKey{ctrl(Key::PgDn), 30},  CodedKey{ctrl(Key::Left), 26},
    CodedKey{ctrl(Key::Right), 2},  CodedKey{ctrl(Key::Home), 29},  CodedKey{ctrl(Key::End), 23},
    CodedKey{ctrl(Key::Up), 397},   CodedKey{ctrl(Key::Down), 401}, CodedKey{alt(Key::Up), 408},
    CodedKey{alt(Key::Down), 416},  CodedKey{alt(Key::Left), 411},  CodedKey{alt(Key::Right), 413},
    CodedKey{ctrl(Key::Enter), 10}, CodedKey{Key::Space, 32},
};

}  // namespace

Key function_key(int n) {
  static constexpr std::array kFunctionKeys{Key::F1, Key::F2,  Key::F3,  Key::F4,
                                            Key::F5, Key::F6,  Key::F7,  Key::F8,
                                            Key::F9, Key::F10, Key::F11, Key::F12};
  // Any n outside 1 to 12 gives Key::None instead of reading outside the array.
  return n >= 1 && n <= 12 ? kFunctionKeys[n - 1] : Key::None;
}

// Modifiers are always written in the order Ctrl, Alt, Shift. Function keys are checked before
// kNames because they are not listed there. A plain character is written as its UTF-8 text.
std::string Key::name() const {
  if (is_none()) return "";
  std::string prefix;
  if (mods_ & kCtrl) prefix += "Ctrl+";
  if (mods_ & kAlt) prefix += "Alt+";
  if (mods_ & kShift) prefix += "Shift+";
  Key plain = base();
  if (int n = function_number(plain)) return prefix + "F" + std::to_string(n);
  for (const NamedKey& named : kNames)
    if (named.key == plain) return prefix + named.name;
  return prefix + encode_utf8(std::u32string(1, base_));
}

std::optional<Key> Key::from_name(std::string_view name) {
  std::uint8_t mods = kNoModifier;
  // "Ctrl++" would be Ctrl and "+": the last piece is the key even when it is "+".
  while (true) {
    auto plus = name.find('+');
    if (plus == std::string_view::npos || plus + 1 == name.size()) break;
    std::string modifier = lower(name.substr(0, plus));
    if (modifier == "ctrl")
      mods |= kCtrl;
    else if (modifier == "alt")
      mods |= kAlt;
    else if (modifier == "shift")
      mods |= kShift;
    else
      return std::nullopt;
    name.remove_prefix(plus + 1);
  }
  std::optional<Key> key = unmodified_from_name(name);
  if (!key) return std::nullopt;
  if (mods == kNoModifier) return key;
  // A letter with Ctrl or Alt is kept upper-case, as ctrl('a') makes it.
  char32_t base = key->base_;
  // Only ASCII a to z are raised, matching ctrl(char) and alt(char), so from_name("Ctrl+a") equals
  // ctrl('a').
  if (base >= U'a' && base <= U'z') base = base - U'a' + U'A';
  return Key(base, mods);
}

// kCodes is checked first, so its fixed codes take priority over the rules below. Ctrl+letter
// gives 1 to 26, for example Ctrl+C gives 3. A key that matches no rule, such as Shift+letter,
// gives 0.
int Key::console_code() const {
  for (const CodedKey& coded : kCodes)
    if (coded.key == *this) return coded.code;
  if (int n = function_number(base())) return function_code(n, mods_);
  bool letter = base_ >= U'A' && base_ <= U'Z';
  if (letter && mods_ == kCtrl) return static_cast<int>(base_ - U'A' + 1);
  if (letter && mods_ == kAlt) return alt_letter_code(base_);
  if (is_char()) return static_cast<int>(base_);
  return 0;
}

// The checks run in the reverse of console_code: fixed codes first, so 8 reads as Backspace and
// not Ctrl+H. Then every function key and modifier pair is tried. Next come Ctrl+letters for 1 to
// 26, then Alt+letters. Any other value from 32 up to the Unicode limit is taken as a character.
Key Key::from_console_code(int code) {
  for (const CodedKey& coded : kCodes)
    if (coded.code == code) return coded.key;
  for (int n = 1; n <= 12; ++n)
    for (std::uint8_t mods : {kNoModifier, kShift, kCtrl, kAlt})
      if (function_code(n, mods) == code) return Key(function_key(n).base_, mods);
  if (code >= 1 && code <= 26) return ctrl(static_cast<char>('A' + code - 1));
  // The range covers 256 + 0x10 plus the length of kScanOrder. Positions holding '.' are not
  // letters, so those codes fall through to the checks below.
  if (code > 256 && code < 256 + 0x40) {
    std::size_t at = static_cast<std::size_t>(code - 256 - kFirstScan);
    if (at < kScanOrder.size() && kScanOrder[at] != '.') return alt(kScanOrder[at]);
  }
  if (code >= 32 && code < 0x110000) return character(static_cast<char32_t>(code));
  return None;
}

}  // namespace ventas::kit
