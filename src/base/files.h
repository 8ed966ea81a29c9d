// File helpers: unique names in the temporary folder, writing a text, and files
// kept in the database as base64 text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"

namespace ventas {

// Unique file name in `folder`: the time of day in hundredths of a second since
// midnight, zero-padded to 8 digits, plus "." + extension (none for an empty
// extension). While a file of that name exists the clock sleeps one hundredth and
// the name is taken again, so two files created in a row never collide.
std::string NOMARCH(std::string_view extension, std::string_view folder, Clock& clock);

// Creates (or truncates) the file and writes the text; true when no file error occurred.
bool WRITEFILE(const std::string& path, std::string_view text);

// The whole file base64-encoded with CR LF after every 72 characters; a missing
// or unreadable file gives an empty text.
std::string FILE2STR(const std::string& path);
// Decodes base64 (line breaks and blanks ignored) and writes the bytes, creating or
// truncating the file; an empty text creates an empty file. False when the text is
// not base64 (nothing is written then) or the file cannot be written.
bool STR2FILE(std::string_view base64_text, const std::string& path);

// Standard base64 (RFC 4648 alphabet, "=" padding). `line_length` > 0 puts CR LF
// after every full line of that many characters.
std::string base64_encode(std::string_view bytes, std::size_t line_length = 0);
// Ignores CR, LF, TAB and blanks; nullopt for any other character outside the
// alphabet or a wrong length.
std::optional<std::string> base64_decode(std::string_view text);

}  // namespace ventas
