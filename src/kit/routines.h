// The console routines every screen is built from: boxes, separator lines,
// the status line, the three-second message, the S/N question, the title bars,
// the text viewer and the progress mark. Each leaves the screen region and
// cursor it borrows as it found them, unless it exists to draw (BOX, MSG...).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "kit/keys.h"
#include "kit/screen.h"

namespace ventas::kit {

// A colour argument left empty means the current standard colour.

// Frame (single, or double) filled with blanks when `fill`; with `shadow` (and not
// `no_shadow`) a black shadow one row down and one column right goes first. Leaves
// the cursor on (top, left) so callers write on the rows below.
void BOX(int top, int left, int bottom, int right, std::string_view colour = {},
         bool shadow = false, bool no_shadow = false, bool fill = true, bool double_frame = false);

// A box growing from its centre to its size, one cell per side and step.
void OPENBOX(int top, int left, int bottom, int right, bool shadow = false);

// Horizontal separator inside a box, joined to its sides by tees.
void DISPLINEA(int row, int left, int right, std::string_view colour = {},
               bool double_line = false);
// Vertical separator joined to the top and bottom frame.
void DISPVLINEA(int top, int bottom, int col, std::string_view colour = {});

// Status line: the text centred in `width`; "[...]" key names in the key
// colour. Without a key colour they take "+GR/R" when no colour was given
// either, else "+" and the colour.
void MSG(std::string_view text = "", int row = MAXROW(), int col = 0, int width = MAXCOL() + 1,
         std::string_view colour = {}, std::string_view key_colour = {});

// Message box for three seconds or a key. Always false, so it doubles as the
// refusal of an input check: `return ok || MSGBOX2("...")`.
bool MSGBOX2(std::string_view text);

// S/N question; only S, s, N and n answer (Esc included, every other key is
// ignored). True for S or s.
bool CONFIRMA(std::string_view question = " ¿ Confirma ? ", bool extra_line = false);

// Console alert: the lines of `text` (separated by ";") over a row of choices,
// picked with Left/Right and Enter or their first letter. The number of the
// choice (from 1), 0 for Esc.
int ALERT(std::string_view text, const std::vector<std::string>& options = {"Ok"});

// Title bar of the program on rows 0–1; its colour tells the company apart.
void PANTALLA(std::string_view company = "Nombre Empresa...",
              std::string_view title = "Nombre Programa...",
              std::string_view user = "Nombre Usuario...", bool clear_all = true);
// Title of a screen on row 1 (and the work area cleared when `clear`).
void TITULO(std::string_view title = "Nombre programa...", bool clear = true);

// Read-only text viewer in rows 6–30; arrows and page keys scroll, Esc closes.
void VERMEMO(std::string_view text, std::string_view colour = "+bg/n,+w/n");

// Progress mark: at most every `interval`, the next of seven frames (0 to 6
// small squares). Always true.
bool MOLINO2(int row = 24, int col = 79, std::string_view colour = {},
             Clock::Duration interval = std::chrono::milliseconds(50));

// Waits for S, s, N or n; true for S or s.
bool ESPERASN();
// Waits until one of the two keys is pressed and returns it.
Key ESPERAKEY(Key first, Key second);

}  // namespace ventas::kit
