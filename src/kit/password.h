// Masked password entry on the console, and the console side of the
// supervisor-password check.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventas::kit {

// Reads a password of `minimum` to `maximum` letters (ñ included) and digits at
// (row, col) (the cursor's position when not given), showing one "*" per
// character. Enter with fewer than `minimum` shows "ERROR: Mínimo <n>
// caracteres" and keeps what was typed; Del clears it. The text typed, or an
// empty text on Esc. The cursor comes back as it was.
std::string GETPASS(std::optional<int> row = std::nullopt, std::optional<int> col = std::nullopt,
                    int minimum = 4, int maximum = 10, std::string_view colour = {},
                    bool show_cursor = false);

// The supervisor-password panel: asks the password and compares it exactly with
// the company's stored master password (trimmed), which the caller reads from
// the company's parameters (the kit knows no database). An empty stored password
// accepts nothing. True only for the right password; the screen comes back as
// it was.
bool ask_supervisor_password(std::string_view stored_password);

}  // namespace ventas::kit
