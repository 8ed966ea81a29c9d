/*
 * Turns a Grid's visible columns into a spreadsheet file, either an .xlsx workbook written through
 * libxlsxwriter or an OpenDocument .ods package whose XML is built here as strings and zipped with
 * libzip. Both formats share the same helpers for choosing columns, measuring widths, cleaning
 * sheet names and reading number pictures, so the two files agree on layout. The .xlsx path makes
 * one number format per grid column before it fills the sheet. The .ods path builds the styles
 * first, because the table refers to them by name, and then zips them after the mimetype and
 * manifest entries. spreadsheet_exporter wraps both in the callback the program installs: it names
 * a file, writes it, and either reports the failure or opens the result.
 */
#include "kit/grid_export.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/notify.h"
#include "kit/console.h"
#include "kit/screen.h"

namespace ventas::kit {

namespace {

// column_chars clamps every width into this range, so an empty column still gets 6 characters and
// a very long text gets no more than 60.
constexpr int kMinWidth = 6;  // characters
constexpr int kMaxWidth = 60;
constexpr std::string_view kOdsMime = "application/vnd.oasis.opendocument.spreadsheet";

// Joins the lambdas given to std::visit into one callable with an operator() per alternative, so
// each CellValue alternative takes its own branch.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Clang 14 does not deduce aggregate template arguments on its own.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The position in this vector is the output column: with grid columns 0..3 and column 1 hidden, it
// holds {0, 2, 3}, so output column 1 shows grid column 2.
std::vector<int> shown_columns(const Grid& grid) {
  std::vector<int> shown;
  for (int col = 0; col < grid.column_count(); ++col)
    if (!grid.column_hidden(col)) shown.push_back(col);
  return shown;
}

// Counts code points rather than bytes, so "Año" measures 3, not 4.
int chars(std::string_view text) {
  return static_cast<int>(decode_utf8(text).size());
}

// Characters the column needs for its header and every shown cell.
int column_chars(const Grid& grid, int col) {
  // Example: header "Precio" (6) and widest cell "1,250.00" (8) give 8 + 2 = 10, which is inside
  // [6, 60].
  int widest = chars(grid.columns[col].header);
  for (int row = 0; row < grid.row_count(); ++row)
    widest = std::max(widest, chars(grid.cell_text(row, col)));
  return std::clamp(widest + 2, kMinWidth, kMaxWidth);
}

// Spreadsheets refuse some characters in sheet names and take at most 31.
std::string sheet_name(std::string_view title) {
  // Cutting after decoding means the limit of 31 never splits a multi-byte character; a title made
  // only of refused characters ends empty and falls back to "Hoja1".
  std::u32string name = decode_utf8(title);
  std::erase_if(name, [](char32_t c) {
    return std::u32string_view(U"[]:*?/\\'").find(c) != std::u32string_view::npos;
  });
  if (name.size() > 31) name.resize(31);
  return name.empty() ? "Hoja1" : encode_utf8(name);
}

// Decimal places and thousands grouping of a picture such as "@E 999,999.99".
struct NumberLook {
  int decimals = 0;
  bool grouping = false;
  bool given = false;  // the column has a picture
};

NumberLook number_look(std::string_view picture) {
  // Decimals are the 9s after the first point, and grouping is a comma anywhere: "@E 999,999.99"
  // gives {2, true, true}, "999" gives {0, false, true}, and an empty picture gives given false.
  const std::size_t point = picture.find('.');
  const std::string_view fraction =
      point == std::string_view::npos ? "" : picture.substr(point + 1);
  return {static_cast<int>(std::count(fraction.begin(), fraction.end(), '9')),
          picture.find(',') != std::string_view::npos, !picture.empty()};
}

// A spreadsheet keeps numbers as binary doubles; the nearest one to the exact
// decimal text is the faithful conversion (and independent of the C locale).
double spreadsheet_number(Decimal value) {
  const std::string text = value.str();
  double number = 0;
  // When from_chars does not accept the text, number keeps its 0.
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// --- .xlsx -------------------------------------------------------------------

struct XlsxFormats {
  lxw_format* header;
  lxw_format* text;
  lxw_format* date;
  // Indexed by grid column, not output column, because write_xlsx_cell receives the grid index.
  std::vector<lxw_format*> numbers;  // one per grid column
};

lxw_format* arial(lxw_workbook* book) {
  lxw_format* format = workbook_add_format(book);
  format_set_font_name(format, "Arial");
  format_set_font_size(format, 10);
  return format;
}

std::string excel_number_format(NumberLook look) {
  // Example: two decimals with grouping give "#,##0.00"; no decimals and no grouping give "0".
  std::string format = look.grouping ? "#,##0" : "0";
  if (look.decimals > 0) format += "." + std::string(look.decimals, '0');
  return format;
}

XlsxFormats xlsx_formats(lxw_workbook* book, const Grid& grid) {
  // Each format is its own object, so bolding the header or setting the date format leaves the
  // others alone.
  XlsxFormats formats{arial(book), arial(book), arial(book), {}};
  format_set_bold(formats.header);
  format_set_num_format(formats.date, "dd/mm/yyyy");
  for (const GridColumn& column : grid.columns) {
    lxw_format* number = arial(book);
    const NumberLook look = number_look(column.picture);
    // A column without a picture keeps a plain Arial format and no number format of its own.
    if (look.given) format_set_num_format(number, excel_number_format(look).c_str());
    formats.numbers.push_back(number);
  }
  return formats;
}

void write_xlsx_cell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t at, const CellValue& value,
                     const XlsxFormats& formats, int col) {
  // An empty cell or an empty date writes nothing and leaves the sheet cell blank; numbers take
  // their grid column's format.
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](const std::string& text) {
                   worksheet_write_string(sheet, row, at, text.c_str(), formats.text);
                 },
                 [&](Decimal number) {
                   worksheet_write_number(sheet, row, at, spreadsheet_number(number),
                                          formats.numbers[col]);
                 },
                 [&](Date date) {
                   if (date.empty()) return;
                   // The time part is zero, so the cell holds only the day, shown through
                   // dd/mm/yyyy.
                   lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
                   worksheet_write_datetime(sheet, row, at, &day, formats.date);
                 },
                 [&](bool logical) {
                   worksheet_write_string(sheet, row, at, logical ? "SI" : "NO", formats.text);
                 },
             },
             value);
}

void fill_xlsx_sheet(lxw_worksheet* sheet, const Grid& grid, const XlsxFormats& formats) {
  const std::vector<int> columns = shown_columns(grid);
  // Sheet row 0 is the header, so grid row r goes to sheet row r + 1.
  for (std::size_t at = 0; at < columns.size(); ++at) {
    const int col = columns[at];
    const auto column = static_cast<lxw_col_t>(at);
    worksheet_set_column(sheet, column, column, column_chars(grid, col), nullptr);
    worksheet_write_string(sheet, 0, column, grid.columns[col].header.c_str(), formats.header);
    for (int row = 0; row < grid.row_count(); ++row)
      write_xlsx_cell(sheet, static_cast<lxw_row_t>(row + 1), column, grid.value(row, col), formats,
                      col);
  }
}

// --- .ods --------------------------------------------------------------------

std::string xml_escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        // Control characters other than TAB and line breaks are not allowed in XML.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
          escaped += c;
    }
  }
  return escaped;
}

// A paragraph keeps its blanks only when runs of them are spelled out: XML
// readers collapse them, and a padded code or name must read back as it shows.
std::string ods_paragraph(std::string_view text) {
  // Trace of "  AB  C ": the leading run of 2 is all spelled as c="2", then "AB", then the inner
  // run of 2 becomes one literal blank plus c="1", then "C", and the trailing single blank becomes
  // c="1". An inner single blank stays a plain space.
  std::string paragraph = "<text:p>";
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t blanks = text.find_first_not_of(' ', at);
    const std::size_t end = blanks == std::string_view::npos ? text.size() : blanks;
    if (end > at) {
      const std::size_t run = end - at;
      const bool edge = at == 0 || end == text.size();
      if (!edge) paragraph += ' ';
      const std::size_t spelled = edge ? run : run - 1;
      if (spelled > 0) paragraph += "<text:s text:c=\"" + std::to_string(spelled) + "\"/>";
      at = end;
      continue;
    }
    const std::size_t next = text.find(' ', at);
    const std::size_t stop = next == std::string_view::npos ? text.size() : next;
    paragraph += xml_escaped(text.substr(at, stop - at));
    at = stop;
  }
  return paragraph + "</text:p>";
}

std::string ods_number_style(int col, NumberLook look) {
  // Grid column 0 gives data style N10 and cell style cn0. The +10 keeps these names apart from
  // the date style N1, and ods_cell builds the same cn name.
  const std::string name = "N" + std::to_string(col + 10);
  return "<number:number-style style:name=\"" + name +
         "\"><number:number number:decimal-places=\"" + std::to_string(look.decimals) +
         "\" number:min-integer-digits=\"1\"" + (look.grouping ? " number:grouping=\"true\"" : "") +
         "/></number:number-style><style:style style:name=\"cn" + std::to_string(col) +
         "\" style:family=\"table-cell\" style:data-style-name=\"" + name + "\"/>";
}

std::string ods_styles(const Grid& grid) {
  std::string styles =
      "<office:automatic-styles>"
      "<number:date-style style:name=\"N1\"><number:day number:style=\"long\"/>"
      "<number:text>/</number:text><number:month number:style=\"long\"/>"
      "<number:text>/</number:text><number:year number:style=\"long\"/></number:date-style>"
      "<style:style style:name=\"ch\" style:family=\"table-cell\">"
      "<style:text-properties fo:font-weight=\"bold\"/></style:style>"
      "<style:style style:name=\"cd\" style:family=\"table-cell\" "
      "style:data-style-name=\"N1\"/>";
  // Width is 2.1 mm per character in integer arithmetic: 10 characters give 21mm, and 6 give 126 /
  // 10 = 12mm.
  for (int col : shown_columns(grid)) {
    styles += "<style:style style:name=\"co" + std::to_string(col) +
              "\" style:family=\"table-column\"><style:table-column-properties "
              "style:column-width=\"" +
              std::to_string(column_chars(grid, col) * 21 / 10) + "mm\"/></style:style>";
    const NumberLook look = number_look(grid.columns[col].picture);
    // The cell style is defined only for columns with a picture, and ods_cell refers to cn<col> on
    // the same condition.
    if (look.given) styles += ods_number_style(col, look);
  }
  return styles + "</office:automatic-styles>";
}

std::string ods_cell(const Grid& grid, int row, int col) {
  // The grid's shown text becomes the paragraph of every kind of cell, while the typed value goes
  // in office:value or office:date-value, so the spreadsheet computes with the value and displays
  // the grid's text.
  const std::string shown = ods_paragraph(grid.cell_text(row, col));
  return std::visit(
      Overloaded{
          [](std::monostate) -> std::string { return "<table:table-cell/>"; },
          [&](const std::string&) {
            return "<table:table-cell office:value-type=\"string\">" + shown +
                   "</table:table-cell>";
          },
          [&](Decimal number) {
            const std::string style = number_look(grid.columns[col].picture).given
                                          ? " table:style-name=\"cn" + std::to_string(col) + "\""
                                          : "";
            // The value attribute holds Decimal's own text, not the double used for .xlsx.
            return "<table:table-cell" + style + " office:value-type=\"float\" office:value=\"" +
                   number.str() + "\">" + shown + "</table:table-cell>";
          },
          [&](Date date) -> std::string {
            if (date.empty()) return "<table:table-cell/>";
            // The cd style shows the ISO date through the N1 day/month/year style.
            return "<table:table-cell table:style-name=\"cd\" office:value-type=\"date\" "
                   "office:date-value=\"" +
                   date.iso() + "\">" + shown + "</table:table-cell>";
          },
          [&](bool) {
            // Logicals carry the grid's shown text here, while the .xlsx writer puts fixed
            // "SI"/"NO".
            return "<table:table-cell office:value-type=\"string\">" + shown +
                   "</table:table-cell>";
          },
      },
      grid.value(row, col));
}

std::string ods_table(const Grid& grid, std::string_view sheet) {
  const std::vector<int> columns = shown_columns(grid);
  // The name is escaped because sheet_name removes the apostrophe but keeps &, <, > and ".
  std::string table = "<table:table table:name=\"" + xml_escaped(sheet_name(sheet)) + "\">";
  // These column styles are defined in ods_styles for the same shown columns, in the same order as
  // the cells of each row.
  for (int col : columns)
    table += "<table:table-column table:style-name=\"co" + std::to_string(col) + "\"/>";
  table += "<table:table-row>";
  for (int col : columns)
    table += "<table:table-cell table:style-name=\"ch\" office:value-type=\"string\">" +
             ods_paragraph(grid.columns[col].header) + "</table:table-cell>";
  table += "</table:table-row>";
  for (int row = 0; row < grid.row_count(); ++row) {
    table += "<table:table-row>";
    for (int col : columns) table += ods_cell(grid, row, col);
    table += "</table:table-row>";
  }
  return table + "</table:table>";
}

std::string ods_content(const Grid& grid, std::string_view sheet) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<office:document-content "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
         "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
         "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
         "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
         "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
         "office:version=\"1.2\">" +
         ods_styles(grid) + "<office:body><office:spreadsheet>" + ods_table(grid, sheet) +
         "</office:spreadsheet></office:body></office:document-content>\n";
}

std::string ods_manifest() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<manifest:manifest "
         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
         "manifest:version=\"1.2\">"
         "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
         "manifest:media-type=\"" +
         std::string(kOdsMime) +
         "\"/>"
         "<manifest:file-entry manifest:full-path=\"content.xml\" "
         "manifest:media-type=\"text/xml\"/>"
         "</manifest:manifest>\n";
}

// Adds an entry whose bytes must stay alive until the archive is closed.
bool add_entry(zip_t* archive, const char* name, std::string_view bytes, bool stored) {
  // The final 0 tells libzip not to free the buffer, so the bytes must outlive zip_close;
  // write_zip's entries vector holds them until then.
  zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
  if (!source) return false;
  const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8);
  if (index < 0) {
    // A source that zip_file_add refused still belongs to the caller; once it is added, the
    // archive owns it.
    zip_source_free(source);
    return false;
  }
  // The mimetype goes first and uncompressed, so a reader knows the file by
  // its opening bytes.
  return !stored || zip_set_file_compression(archive, index, ZIP_CM_STORE, 0) == 0;
}

bool write_zip(const std::filesystem::path& file,
               const std::vector<std::pair<const char*, std::string>>& entries) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  // Only the first entry is stored uncompressed, so callers must put the mimetype first.
  bool first = true;
  for (const auto& [name, bytes] : entries) {
    if (!add_entry(archive, name, bytes, first)) {
      zip_discard(archive);
      return false;
    }
    first = false;
  }
  // zip_close is what writes the entries; when it fails, the archive is still open and zip_discard
  // frees it.
  if (zip_close(archive) == 0) return true;
  zip_discard(archive);
  return false;
}

}  // namespace

bool write_grid_xlsx(const Grid& grid, const std::filesystem::path& file, std::string_view sheet) {
  // workbook_new only prepares the book; nothing reaches the disk until workbook_close.
  lxw_workbook* book = workbook_new(file.c_str());
  if (!book) return false;
  lxw_worksheet* worksheet = workbook_add_worksheet(book, sheet_name(sheet).c_str());
  // With no worksheet the book is still closed, to free it, but the result is false.
  if (worksheet) fill_xlsx_sheet(worksheet, grid, xlsx_formats(book, grid));
  // Closing writes the file and frees the workbook, whatever happened before.
  return workbook_close(book) == LXW_NO_ERROR && worksheet;
}

bool write_grid_ods(const Grid& grid, const std::filesystem::path& file, std::string_view sheet) {
  // The mimetype comes first so it is the stored entry. The temporary strings live until the call
  // returns, which covers zip_close.
  return write_zip(file, {{"mimetype", std::string(kOdsMime)},
                          {"META-INF/manifest.xml", ods_manifest()},
                          {"content.xml", ods_content(grid, sheet)}});
}

GridExporter spreadsheet_exporter(std::filesystem::path folder) {
  // The folder is captured by value, so the exporter does not depend on the caller's path.
  return [folder = std::move(folder)](const Grid& grid, GridExport format, std::string_view title) {
    const bool excel = format == GridExport::Excel;
    Clock& clock = session_clock();
    // Any format other than Excel produces .ods; NOMARCH gets the extension, the folder and the
    // session clock.
    const std::filesystem::path file = NOMARCH(excel ? "xlsx" : "ods", folder.string(), clock);
    const bool written =
        excel ? write_grid_xlsx(grid, file, title) : write_grid_ods(grid, file, title);
    if (!written) {
      notify::error("ERROR al generar planilla");
      return false;
    }
    // Without a console the file is still written and true is returned, but nothing is opened.
    if (has_console()) console().backend().open_file(file);
    return true;
  };
}

}  // namespace ventas::kit
