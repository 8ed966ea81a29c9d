// Code pages of files and peers. Text inside the program is UTF-8; HTML pages and
// spreadsheets are written in Windows-1252 and the electronic-document XML in
// ISO-8859-1.
//
// A character the target code page cannot hold becomes "?": one byte per
// character keeps the fixed widths of padded columns and file layouts, and "?" is
// the substitute the peers' own Windows converters write, so nobody is surprised.
// Malformed UTF-8 input also becomes "?", one per bad byte.
#pragma once

#include <string>
#include <string_view>

namespace ventas {

std::string utf8_to_cp1252(std::string_view utf8);
// The five bytes Windows-1252 leaves unassigned (81, 8D, 8F, 90, 9D) map to the
// control characters of the same number, as the database server's latin1 does,
// so every byte survives a round trip.
std::string cp1252_to_utf8(std::string_view cp1252);

// UTF-8 text as a Windows-1252 column keeps it, back in UTF-8: characters the
// code page lacks (Chinese, emoji...) become "?". ASCII text is returned as it is
// without conversion.
std::string cp1252_storable(std::string_view utf8);
// Whether every character of the UTF-8 text exists in Windows-1252.
bool fits_cp1252(std::string_view utf8);

std::string utf8_to_latin1(std::string_view utf8);
std::string latin1_to_utf8(std::string_view latin1);

}  // namespace ventas
