/*
 * Reads INI text into an ordered list of sections, each an ordered list of key/value pairs, and
 * answers look-ups on it. load reads the whole file as bytes and hands it to parse, which walks it
 * line by line; default_path chooses the file from the environment or the binary's folder. Every
 * look-up goes through find_section and a case-insensitive comparison that scans in file order, so
 * when a section or key name repeats, the first one wins. get_int adds whole-number checking on
 * top of get.
 */
#include "base/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"

namespace ventas {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also compares lengths, so "Clave" matches "clave" but not
  // "claves".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

bool is_comment_or_blank(std::string_view line) {
  return line.empty() || line.front() == ';' || line.front() == '#';
}

// Names the place of a bad value, never the value itself.
std::string where(const std::string& origin, std::string_view section, std::string_view key) {
  return origin + " [" + std::string(section) + "] " + std::string(key);
}

}  // namespace

Settings Settings::load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing file and an unreadable one both end here with the same message.
  if (!in)
    throw SettingsError("No se encuentra el archivo de configuración " + path.string() +
                        " (variable VENTAS_CONF o ventas.conf junto al programa)");
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string());
}

std::filesystem::path Settings::default_path() {
  if (const char* named = std::getenv("VENTAS_CONF"); named && *named) return named;
  std::error_code error;
  // When the link cannot be read, the working directory stands in for the binary's folder.
  std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::current_path() : binary.parent_path()) / "ventas.conf";
}

Settings Settings::load_default() {
  return load(default_path());
}

Settings Settings::parse(std::string_view text, const std::string& origin) {
  Settings settings;
  settings.origin_ = origin;
  std::istringstream lines{std::string(text)};
  std::string raw;
  // Lines are counted from 1, comments and blanks included, so the number in an error matches the
  // file's own line.
  for (int number = 1; std::getline(lines, raw); ++number) {
    std::string_view line = trim(raw);
    if (is_comment_or_blank(line)) continue;
    // A header needs both brackets on the trimmed line: "[ ventas ]" names section "ventas", while
    // "[x" falls through and then needs an "=".
    if (line.front() == '[' && line.back() == ']') {
      settings.sections_.push_back({std::string(trim(line.substr(1, line.size() - 2))), {}});
      continue;
    }
    // Only the first "=" splits the line, so "clave = a=b" stores key "clave" with value "a=b"; an
    // entry before any header is rejected.
    std::size_t equals = line.find('=');
    // The line itself is not quoted: it may hold a password.
    if (equals == std::string_view::npos || settings.sections_.empty())
      throw SettingsError(origin + ": línea " + std::to_string(number) + " mal formada");
    settings.sections_.back().entries.emplace_back(std::string(trim(line.substr(0, equals))),
                                                   std::string(trim(line.substr(equals + 1))));
  }
  return settings;
}

const Settings::Section* Settings::find_section(std::string_view name) const {
  for (const Section& section : sections_)
    if (same_name(section.name, name)) return &section;
  return nullptr;
}

bool Settings::has(std::string_view section, std::string_view key) const {
  for (const auto& [name, value] : this->section(section))
    if (same_name(name, key)) return true;
  return false;
}

std::string Settings::get(std::string_view section, std::string_view key,
                          std::string_view fallback) const {
  for (const auto& [name, value] : this->section(section))
    if (same_name(name, key)) return value;
  return std::string(fallback);
}

long long Settings::get_int(std::string_view section, std::string_view key,
                            long long fallback) const {
  std::string text = get(section, key);
  // get returns "" for an absent key, so an absent key and an empty value both give the fallback.
  if (text.empty()) return fallback;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The value must be read to its last character: "12abc" stops early and is refused, "+5" is not
  // taken by from_chars, and a number beyond long long gives an error code.
  if (error != std::errc() || end != text.data() + text.size())
    throw SettingsError(where(origin_, section, key) + ": se esperaba un número entero");
  return value;
}

Settings::Entries Settings::section(std::string_view name) const {
  const Section* found = find_section(name);
  // The entries are returned as a copy, not a reference into the settings.
  return found ? found->entries : Entries{};
}

}  // namespace ventas
