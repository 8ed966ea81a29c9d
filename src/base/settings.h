// The settings file ventas.conf (INI): server addresses, accounts, master
// passwords, mail, folders, the printer command. Found through the VENTAS_CONF
// environment variable, else beside the program's binary.
//
// Lines are "[section]" or "key = value"; lines starting with ";" or "#" are
// comments. Sections and keys ignore case; values keep everything after the "="
// but the surrounding blanks (a ";" inside a password is part of it). Error texts
// name the file, section and key but never a value: values may be secrets.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ventas {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // Throws SettingsError for a missing or unreadable file or a malformed line.
  static Settings load(const std::filesystem::path& path);
  // VENTAS_CONF when set, else ventas.conf beside the running binary.
  static Settings load_default();
  static std::filesystem::path default_path();
  // Parses text already read; `origin` names it in error texts.
  static Settings parse(std::string_view text, const std::string& origin);

  bool has(std::string_view section, std::string_view key) const;
  std::string get(std::string_view section, std::string_view key,
                  std::string_view fallback = "") const;
  // The fallback when the key is absent or empty; SettingsError when it is not a whole number.
  long long get_int(std::string_view section, std::string_view key, long long fallback) const;
  // A section's entries in file order (the server menu lists them so); empty when absent.
  Entries section(std::string_view name) const;
  const std::string& origin() const { return origin_; }

 private:
  struct Section {
    std::string name;
    Entries entries;
  };
  const Section* find_section(std::string_view name) const;

  std::string origin_;
  std::vector<Section> sections_;
};

}  // namespace ventas
