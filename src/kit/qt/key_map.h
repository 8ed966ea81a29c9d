// Qt key events as console keys.
#pragma once

#include <QString>
#include <Qt>

#include "kit/keys.h"

namespace ventas::kit::qt {

// Key::None for keys the console does not read (a lone Shift, Caps Lock...).
Key key_from_event(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text);

}  // namespace ventas::kit::qt
