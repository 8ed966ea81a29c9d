// Keys as the console reads them. A key is either a typed character (ñ and
// accented letters included, as Unicode) or a named key with its modifiers:
// F1–F12, Esc, Enter, arrows, Ctrl+letters, Alt+letters...
//
// Scripts and messages name keys as they read on the keyboard ("F6", "Ctrl+F6",
// "Alt+F11", "Enter", "Left"); settings store the classic console key codes
// (Ctrl+F6 = -25, Alt+F6 = -35, Alt+F11 = -46, Alt+F12 = -47), so both forms
// convert both ways.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ventas::kit {

class Key {
 public:
  enum Modifier : std::uint8_t { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

  // No key: what a wait that timed out returns.
  constexpr Key() = default;
  // A typed character (a blank is Key::character(U' ')).
  static constexpr Key character(char32_t ch) { return Key(ch, kNoModifier); }

  static const Key None, Esc, Enter, Tab, Backspace, Ins, Del, Home, End, PgUp, PgDn, Up, Down,
      Left, Right, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Space;

  constexpr bool is_none() const { return base_ == 0; }
  explicit constexpr operator bool() const { return !is_none(); }
  // A typed character without Ctrl or Alt.
  constexpr bool is_char() const { return base_ != 0 && base_ < kNamedBase && mods_ == 0; }
  constexpr char32_t ch() const { return is_char() ? base_ : 0; }
  constexpr std::uint8_t modifiers() const { return mods_; }
  // The key without its modifiers (Ctrl+F6 -> F6, Alt+X -> X).
  constexpr Key base() const { return Key(base_, kNoModifier); }
  constexpr Key with(Modifier modifier) const {
    return Key(base_, static_cast<std::uint8_t>(mods_ | modifier));
  }

  // "F6", "Ctrl+F6", "Alt+X", "Enter", "Left", "a", "ñ".
  std::string name() const;
  // Reads the names name() writes, ignoring case of named keys and modifiers, plus
  // the usual aliases (Escape, Return, Insert, Delete, PageUp, PageDown, BS).
  static std::optional<Key> from_name(std::string_view name);

  // The classic console key code; 0 for a key that has none. Characters give
  // their Unicode code point.
  int console_code() const;
  // Where old codes are ambiguous (Ctrl+H is Backspace, Ctrl+M is Enter) the named
  // key wins, as the console always read them.
  static Key from_console_code(int code);

  friend constexpr bool operator==(Key, Key) = default;
  friend constexpr auto operator<=>(Key, Key) = default;

 private:
  // Named keys live in a private-use plane so they never collide with a character.
  static constexpr char32_t kNamedBase = 0xF0000;
  enum Named : char32_t {
    kEsc = kNamedBase + 1,
    kEnter,
    kTab,
    kBackspace,
    kIns,
    kDel,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kUp,
    kDown,
    kLeft,
    kRight,
    kF1,  // F1..F12 are consecutive
  };

  constexpr Key(char32_t base, std::uint8_t mods) : base_(base), mods_(mods) {}
  static constexpr Key named(char32_t id) { return Key(id, kNoModifier); }

  char32_t base_ = 0;
  std::uint8_t mods_ = kNoModifier;
};

inline constexpr Key Key::None{};
inline constexpr Key Key::Esc = Key::named(Key::kEsc);
inline constexpr Key Key::Enter = Key::named(Key::kEnter);
inline constexpr Key Key::Tab = Key::named(Key::kTab);
inline constexpr Key Key::Backspace = Key::named(Key::kBackspace);
inline constexpr Key Key::Ins = Key::named(Key::kIns);
inline constexpr Key Key::Del = Key::named(Key::kDel);
inline constexpr Key Key::Home = Key::named(Key::kHome);
inline constexpr Key Key::End = Key::named(Key::kEnd);
inline constexpr Key Key::PgUp = Key::named(Key::kPgUp);
inline constexpr Key Key::PgDn = Key::named(Key::kPgDn);
inline constexpr Key Key::Up = Key::named(Key::kUp);
inline constexpr Key Key::Down = Key::named(Key::kDown);
inline constexpr Key Key::Left = Key::named(Key::kLeft);
inline constexpr Key Key::Right = Key::named(Key::kRight);
inline constexpr Key Key::F1 = Key::named(Key::kF1);
inline constexpr Key Key::F2 = Key::named(Key::kF1 + 1);
inline constexpr Key Key::F3 = Key::named(Key::kF1 + 2);
inline constexpr Key Key::F4 = Key::named(Key::kF1 + 3);
inline constexpr Key Key::F5 = Key::named(Key::kF1 + 4);
inline constexpr Key Key::F6 = Key::named(Key::kF1 + 5);
inline constexpr Key Key::F7 = Key::named(Key::kF1 + 6);
inline constexpr Key Key::F8 = Key::named(Key::kF1 + 7);
inline constexpr Key Key::F9 = Key::named(Key::kF1 + 8);
inline constexpr Key Key::F10 = Key::named(Key::kF1 + 9);
inline constexpr Key Key::F11 = Key::named(Key::kF1 + 10);
inline constexpr Key Key::F12 = Key::named(Key::kF1 + 11);
inline constexpr Key Key::Space = Key::character(U' ');

// Modified keys read as they are said: ctrl(Key::F6), alt(Key::F11), ctrl('a'),
// alt('x'), shift(Key::Tab). A letter is kept upper-case, so ctrl('a') == ctrl('A').
constexpr Key ctrl(Key key) {
  return key.with(Key::kCtrl);
}
constexpr Key alt(Key key) {
  return key.with(Key::kAlt);
}
constexpr Key shift(Key key) {
  return key.with(Key::kShift);
}
constexpr Key ctrl(char letter) {
  return ctrl(Key::character(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
}
constexpr Key alt(char letter) {
  return alt(Key::character(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
}

// The function key n (1–12).
Key function_key(int n);

}  // namespace ventas::kit
