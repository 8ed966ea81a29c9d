// Tables exported as spreadsheets: a header row and one row per element, in a
// real .xlsx file that the office programs of the workstations open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace ventas::comun {

// Values in header order: numbers, dates, texts and logicals as read from the
// server, so a query's rows go in as they come.
using FilaPlanilla = std::vector<db::Value>;

// Writes `headers` (bold) and `rows` into a new workbook saved as `file`, all
// cells in Arial 10 and the columns as wide as their contents. Numbers stay
// numbers and dates dates; empty dates and absent values leave the cell blank.
// `visible` opens the file with the desktop's program for spreadsheets. The
// title is not written. On failure "ERROR al generar planilla" and false.
bool ARRTOEXCEL(std::string_view title, const std::vector<std::string>& headers,
                const std::vector<FilaPlanilla>& rows, const std::string& file,
                bool visible = false);

}  // namespace ventas::comun
