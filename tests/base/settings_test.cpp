/*
 * Tests the settings reader on INI-style text: sections in brackets, key = value lines, and
 * whole-line comments starting with ";" or "#". Lookups ignore the case of section and key names,
 * and errors name the key or line but never the value, so a password cannot leak into a message.
 */
#include "base/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ventas {
namespace {

constexpr const char* kSample = R"(; comment
# another comment
[servidores]
localhost = 127.0.0.1:3306
remoto1   = 203.0.113.10:3306

[Base_Datos]
usuario = usuario_sistemas
clave   = ab;cd#ef
puerto  = 3307
vacio   =
)";

TEST(Settings, ReadsSectionsKeysAndComments) {
  Settings settings = Settings::parse(kSample, "prueba.conf");
  EXPECT_EQ(settings.get("base_datos", "USUARIO"), "usuario_sistemas");
  EXPECT_EQ(settings.get("base_datos", "clave"), "ab;cd#ef");  // a ";" inside a value stays
  EXPECT_EQ(settings.get("base_datos", "falta", "def"), "def");
  EXPECT_EQ(settings.get("otra", "usuario", "def"), "def");
  // A key with an empty value still exists, and get_int on it gives the default.
  EXPECT_TRUE(settings.has("base_datos", "vacio"));
  EXPECT_EQ(settings.get_int("base_datos", "puerto", 3306), 3307);
  EXPECT_EQ(settings.get_int("base_datos", "vacio", 3306), 3306);
  auto servers = settings.section("servidores");
  // section() lists a section's pairs in file order.
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].first, "localhost");
  EXPECT_EQ(servers[1].second, "203.0.113.10:3306");
}

TEST(Settings, ErrorsNeverShowValues) {
  Settings settings = Settings::parse(kSample, "prueba.conf");
  try {
    settings.get_int("base_datos", "clave", 0);
    FAIL() << "a password is not a number";
  } catch (const SettingsError& error) {
    EXPECT_NE(std::string(error.what()).find("clave"), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find("ab;cd"), std::string::npos);
  }
  try {
    Settings::parse("[claves]\nsecretisimo\n", "prueba.conf");
    FAIL() << "a line without '=' is malformed";
  } catch (const SettingsError& error) {
    EXPECT_NE(std::string(error.what()).find("2"), std::string::npos);
    EXPECT_EQ(std::string(error.what()).find("secretisimo"), std::string::npos);
  }
}

TEST(Settings, FileFoundThroughTheEnvironment) {
  auto path = std::filesystem::temp_directory_path() / "ventas_base_settings_test.conf";
  std::ofstream(path) << kSample;
  // VENTAS_CONF names the file default_path() returns; once that file is gone load_default throws,
  // and without the variable the default file name is ventas.conf.
  setenv("VENTAS_CONF", path.c_str(), 1);
  EXPECT_EQ(Settings::default_path(), path);
  EXPECT_EQ(Settings::load_default().get("servidores", "localhost"), "127.0.0.1:3306");
  std::filesystem::remove(path);
  EXPECT_THROW(Settings::load_default(), SettingsError);
  unsetenv("VENTAS_CONF");
  EXPECT_EQ(Settings::default_path().filename(), "ventas.conf");
}

}  // namespace
}  // namespace ventas
