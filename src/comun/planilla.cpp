#include "comun/planilla.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <utility>

#include "kit/console.h"
#include "kit/windows.h"

namespace ventas::comun {

namespace {

// Widths are measured in characters of the default font; Arial 10 runs close to
// one unit a character, and the margin leaves room for the bold headers.
double fitted_width(std::size_t characters) {
  return static_cast<double>(characters) * 1.1 + 2;
}

std::size_t utf8_characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The spreadsheet keeps binary floating point: the nearest one to the exact
// amount, read without regard to the locale's decimal separator.
double as_spreadsheet_number(Decimal number) {
  const std::string text = number.str();
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// About what the spreadsheet shows for the value, for the column width.
std::size_t shown_characters(const db::Value& value) {
  switch (value.kind()) {
    case db::Value::Kind::Logical:
      return 9;
    case db::Value::Kind::Number:
      return value.as_decimal().str().size();
    case db::Value::Kind::Date:
      return value.as_date().empty() ? 0 : 10;
    case db::Value::Kind::Text:
      return utf8_characters(value.as_text());
    case db::Value::Kind::Null:
      break;
  }
  return 0;
}

class Hoja {
 public:
  explicit Hoja(const std::string& file) : book_(workbook_new(file.c_str())) {
    if (!book_) return;
    sheet_ = workbook_add_worksheet(book_, nullptr);
    normal_ = arial(false);
    bold_ = arial(true);
    date_ = arial(false);
    format_set_num_format(date_, "dd/mm/yyyy");
  }
  ~Hoja() {
    if (book_) workbook_close(book_);
  }
  Hoja(const Hoja&) = delete;
  Hoja& operator=(const Hoja&) = delete;

  bool opened() const { return book_ && sheet_; }

  void header(const std::vector<std::string>& headers) {
    widths_.assign(headers.size(), 0);
    for (std::size_t col = 0; col < headers.size(); ++col) {
      keep(worksheet_write_string(sheet_, 0, column(col), headers[col].c_str(), bold_));
      widths_[col] = utf8_characters(headers[col]);
    }
  }

  void row(lxw_row_t row, const FilaPlanilla& values) {
    for (std::size_t col = 0; col < widths_.size() && col < values.size(); ++col) {
      cell(row, column(col), values[col]);
      widths_[col] = std::max(widths_[col], shown_characters(values[col]));
    }
  }

  // Column widths fitted to their contents, and Arial for the rest of the sheet too.
  void finish() {
    for (std::size_t col = 0; col < widths_.size(); ++col)
      keep(worksheet_set_column(sheet_, column(col), column(col), fitted_width(widths_[col]),
                                normal_));
    if (widths_.size() < LXW_COL_MAX)
      keep(worksheet_set_column(sheet_, widths_.size(), LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH,
                                normal_));
    worksheet_set_selection(sheet_, 0, 0, 0, 0);
  }

  // Writes the file; false when any step failed.
  bool close() {
    keep(workbook_close(std::exchange(book_, nullptr)));
    return error_ == LXW_NO_ERROR;
  }

 private:
  // A column past the sheet's last one stays out of range, so the writer reports it.
  static lxw_col_t column(std::size_t index) {
    return static_cast<lxw_col_t>(std::min<std::size_t>(index, LXW_COL_MAX));
  }

  lxw_format* arial(bool bold) {
    lxw_format* format = workbook_add_format(book_);
    format_set_font_name(format, "Arial");
    format_set_font_size(format, 10);
    if (bold) format_set_bold(format);
    return format;
  }

  void cell(lxw_row_t row, lxw_col_t col, const db::Value& value) {
    switch (value.kind()) {
      case db::Value::Kind::Logical:
        keep(worksheet_write_boolean(sheet_, row, col, value.as_bool(), normal_));
        break;
      case db::Value::Kind::Number:
        keep(worksheet_write_number(sheet_, row, col, as_spreadsheet_number(value.as_decimal()),
                                    normal_));
        break;
      case db::Value::Kind::Date:
        date_cell(row, col, value.as_date());
        break;
      case db::Value::Kind::Text:
        keep(worksheet_write_string(sheet_, row, col, value.as_text().c_str(), normal_));
        break;
      case db::Value::Kind::Null:
        break;
    }
  }

  void date_cell(lxw_row_t row, lxw_col_t col, Date date) {
    if (date.empty()) return;
    lxw_datetime day{date.year(), date.month(), date.day(), 0, 0, 0};
    keep(worksheet_write_datetime(sheet_, row, col, &day, date_));
  }

  void keep(lxw_error error) {
    if (error_ == LXW_NO_ERROR) error_ = error;
  }

  lxw_workbook* book_;
  lxw_worksheet* sheet_ = nullptr;
  lxw_format* normal_ = nullptr;
  lxw_format* bold_ = nullptr;
  lxw_format* date_ = nullptr;
  std::vector<std::size_t> widths_;
  lxw_error error_ = LXW_NO_ERROR;
};

bool write_workbook(const std::vector<std::string>& headers, const std::vector<FilaPlanilla>& rows,
                    const std::string& file) {
  Hoja hoja(file);
  if (!hoja.opened()) return false;
  hoja.header(headers);
  for (std::size_t i = 0; i < rows.size(); ++i) hoja.row(static_cast<lxw_row_t>(i + 1), rows[i]);
  hoja.finish();
  return hoja.close();
}

}  // namespace

bool ARRTOEXCEL(std::string_view /*title*/, const std::vector<std::string>& headers,
                const std::vector<FilaPlanilla>& rows, const std::string& file, bool visible) {
  if (!write_workbook(headers, rows, file)) {
    // A half-written workbook would open as a broken file: none is better.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    kit::MSGSTOP("ERROR al generar planilla");
    return false;
  }
  if (visible && kit::has_console()) kit::console().backend().open_file(file);
  return true;
}

}  // namespace ventas::comun
