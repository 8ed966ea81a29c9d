/*
 * Turns a Qt key code, its modifiers and its typed text into a console Key. Named keys are tried
 * first and take all modifiers; then a letter held with Ctrl or Alt; then exactly one printable
 * typed character. Anything else is Key::None.
 */
#include "kit/qt/key_map.h"

#include <QList>

#include <array>
#include <utility>

namespace ventas::kit::qt {

namespace {

std::optional<Key> named_key(int qt_key) {
  static const std::array<std::pair<int, Key>, 14> kNamed{{
      {Qt::Key_Escape, Key::Esc},
      {Qt::Key_Return, Key::Enter},
      {Qt::Key_Enter, Key::Enter},
      {Qt::Key_Tab, Key::Tab},
      {Qt::Key_Backspace, Key::Backspace},
      {Qt::Key_Insert, Key::Ins},
      {Qt::Key_Delete, Key::Del},
      {Qt::Key_Home, Key::Home},
      {Qt::Key_End, Key::End},
      {Qt::Key_PageUp, Key::PgUp},
      {Qt::Key_PageDown, Key::PgDn},
      {Qt::Key_Up, Key::Up},
      {Qt::Key_Down, Key::Down},
      {Qt::Key_Left, Key::Left},
  }};
  if (qt_key == Qt::Key_Right) return Key::Right;
  // Qt reports Shift+Tab as Backtab, so it maps straight to the shifted Tab.
  if (qt_key == Qt::Key_Backtab) return shift(Key::Tab);
  // Qt's F-key codes are consecutive, so F1..F12 give function_key(1..12), e.g. F5 gives 5.
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) return function_key(qt_key - Qt::Key_F1 + 1);
  for (const auto& [code, key] : kNamed)
    if (code == qt_key) return key;
  return std::nullopt;
}

Key with_modifiers(Key key, Qt::KeyboardModifiers modifiers) {
  // The modifiers stack, so Ctrl+Shift+Up becomes shift(ctrl(Up)).
  if (modifiers & Qt::ControlModifier) key = ctrl(key);
  if (modifiers & Qt::AltModifier) key = alt(key);
  if (modifiers & Qt::ShiftModifier) key = shift(key);
  return key;
}

}  // namespace

Key key_from_event(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (std::optional<Key> named = named_key(qt_key)) {
    // Backtab already carries its Shift; returning it here keeps the Shift modifier Qt also
    // reports from shifting it again.
    if (*named == shift(Key::Tab)) return *named;
    return with_modifiers(*named, modifiers);
  }
  const bool ctrl_or_alt = modifiers & (Qt::ControlModifier | Qt::AltModifier);
  if (ctrl_or_alt && qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
    // E.g. Ctrl+C gives ctrl('C'); when Ctrl and Alt are both held, Ctrl wins.
    char letter = static_cast<char>('A' + qt_key - Qt::Key_A);
    return (modifiers & Qt::ControlModifier) ? ctrl(letter) : alt(letter);
  }
  // Typed characters come as text: ñ, accented letters and dead-key compositions.
  const QList<uint> chars = text.toUcs4();
  // Only a single printable code point without Ctrl or Alt counts, so control characters and
  // multi-character text give Key::None.
  if (chars.size() == 1 && QChar::isPrint(chars[0]) && !ctrl_or_alt)
    return Key::character(chars[0]);
  return Key::None;
}

}  // namespace ventas::kit::qt
