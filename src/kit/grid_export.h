// A grid's rows as a real spreadsheet file: .xlsx for "Exportar a Excel" and
// OpenDocument .ods for "Exportar a OpenOffice". Headers go bold on the first
// row; numbers stay numbers, dates dates, logicals read "SI"/"NO"; each column
// is as wide as its longest shown text. Only the visible columns go out: a
// hidden column holds what the user is not meant to see (costs without the
// right to them).
#pragma once

#include <filesystem>
#include <string_view>

#include "kit/form.h"

namespace ventas::kit {

// Write the file (replacing one that exists); false when it cannot be written.
// `sheet` names the sheet ("Hoja1" when empty).
bool write_grid_xlsx(const Grid& grid, const std::filesystem::path& file, std::string_view sheet);
bool write_grid_ods(const Grid& grid, const std::filesystem::path& file, std::string_view sheet);

// The exporter the program installs for its grids: writes a new file, named by
// NOMARCH in `folder`, opens it with the desktop's program for it, and gives
// true; a file that cannot be written shows "ERROR al generar planilla".
GridExporter spreadsheet_exporter(
    std::filesystem::path folder = std::filesystem::temp_directory_path());

}  // namespace ventas::kit
