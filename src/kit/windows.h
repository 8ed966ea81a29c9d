// The standard windows every screen uses: information, stop and question boxes,
// the multi-button alert, the progress window, text and memo windows, the date
// window, the supervisor password, the input boxes, the tab-separated export of
// a grid and the workstation's identity. All are built on the form model, so
// they run on Qt and in a script alike.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "kit/form.h"

namespace ventas::kit {

inline constexpr Rgb kMsgInfoBackground{204, 216, 124};

// Information window "_Win_1"; closes with OK, Esc, Enter or after `seconds`
// (when 1 or more). Only one at a time: while one is open a second call shows
// nothing. Always false, so it doubles as the refusal of a check.
bool MSGINFO2(std::string_view text = "Mensaje", std::string_view title = "Sistema",
              int seconds = 0, Rgb background = kMsgInfoBackground, bool monospaced = false,
              bool topmost = false);

// Captionless, topmost box with "OK" and "Salir"; true only for "OK" (Esc and
// Enter close with false).
bool MSGCONFIRMA(std::string_view text = "Mensaje", std::string_view title = "Sistema",
                 Rgb background = kMsgInfoBackground);

// The toolkit's stop box (errors). Always false.
bool MSGSTOP(std::string_view text, std::string_view title = "Error");

// The toolkit's yes/no question; true for yes.
bool CONFIRMAWIN(std::string_view question = "Confirma");

// Multi-button question: the lines of `text` (separated by ";") over at most five
// buttons ("OK" when none are given). The number of the button pressed, 0 for
// Esc or closing. An empty title is "Seleccione..." with buttons, "Información..."
// without.
int WALERT(std::string_view text = " ", const std::vector<std::string>& buttons = {},
           std::string_view title = "");

// Sizes of a WALERT window, from its lines and buttons.
struct AlertLayout {
  int button_width = 0;
  int width = 0;
  int height = 0;
};
AlertLayout walert_layout(const std::vector<std::string>& lines,
                          const std::vector<std::string>& buttons);

// The progress window "frmProceso", shown without waiting; nothing when it is
// already open. The caller keeps working and closes it.
void OPENWINPROCESO(std::string_view title = "Sistema", std::string_view text = "Procesando...");
void CLOSEWINPROCESO();

// Text window "Form_AuxVerMemo": "Aceptar" returns the (possibly edited) text, Esc
// the text as passed. Nothing, and the text back, when it is already open.
std::string WINVERMEMO(std::string_view text = "", std::string_view title = "Ver", int width = 500,
                       int height = 350, bool full_screen = false, bool editable = false,
                       bool monospaced = false, int font_size = 9, Rgb text_colour = {0, 0, 0},
                       std::optional<Rgb> background = std::nullopt);

// Rich-text entry: the caption button returns the text, "Salir" an empty text.
std::string INPUTMEMO(std::string_view title = "Texto", int width = 500, int height = 330,
                      std::string_view button = "Aceptar", std::string_view initial = "");

// Read-only text window "Form_VerMemo" with "Salir".
void WINVERTEXTO(std::string_view text, std::string_view title = "Ver");

// Date window: "Aceptar" returns the picked date, "Salir" the empty date. No date
// given starts on today.
Date GET_FECHA(std::optional<Date> date = std::nullopt, std::string_view title = "Ingresar fecha");

// The current company's supervisor password (`paramet.clave_maestra`); the session
// layer installs the provider when a company opens. None installed reads as empty.
using MasterKeyProvider = std::function<std::string()>;
MasterKeyProvider install_master_key_provider(MasterKeyProvider provider);

// Supervisor-password window; true only for the right password. An empty master
// password never accepts anything.
bool WINPASSROOT(std::string_view title = "Ingresar password");

// One-line input box: the text typed, or empty when cancelled.
std::string InputBox(std::string_view prompt, std::string_view title = "Sistema",
                     std::string_view initial = "");

// Several labelled fields (a drop-down where `combos` gives items for it): the
// values in order, or an empty array when cancelled.
std::vector<std::string> InputWindow(std::string_view title, const std::vector<std::string>& labels,
                                     const std::vector<std::string>& values,
                                     const std::vector<std::vector<std::string>>& combos = {});

// The grid as a tab-separated file in the temporary folder, opened with the
// desktop's program for it. The file's path, or empty when it could not be written.
std::string CREAPLANILLA(
    const Grid& grid, const std::filesystem::path& folder = std::filesystem::temp_directory_path());

// Information box with the pixel widths of the grid's columns (a layout aid).
void ANCHOCOLUMNASGRID(const Grid& grid);

// Open the file with the desktop's default program for its type.
bool VERHTML(const std::filesystem::path& file);
bool VERLISTADOHTML(std::string_view title, const std::filesystem::path& file);

// The workstation's IPv4 addresses separated by blanks (only the first with
// `first_only`), the login name and the network name.
std::string IP_USER(bool first_only = false);
std::string LOGIN_USER();
std::string GET_NOMBREPC();

}  // namespace ventas::kit
