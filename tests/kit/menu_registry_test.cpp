/*
 * Checks the shared menu registry, which maps an entry's exact text to an action. A lookup misses
 * on any other text, even one trailing space, and registering the same text again replaces the
 * action. olvidar_entradas clears every entry, and TearDown calls it so that no test sees
 * another's registrations.
 */
#include "kit/menu_registry.h"

#include <gtest/gtest.h>

#include <string>

namespace ventas::kit {
namespace {

class MenuRegistry : public ::testing::Test {
 protected:
  void TearDown() override { olvidar_entradas(); }
};

TEST_F(MenuRegistry, AnEntryRunsTheActionRegisteredUnderItsExactText) {
  std::string ran;
  registrar_entrada("Archivo de clientes", [&ran] { ran += "clientes;"; });
  EXPECT_FALSE(accion_registrada("Archivo de productos"));
  EXPECT_FALSE(accion_registrada("Archivo de clientes "));
  const AccionMenu accion = accion_registrada("Archivo de clientes");
  ASSERT_TRUE(accion);
  accion();
  EXPECT_EQ(ran, "clientes;");
}

TEST_F(MenuRegistry, RegisteringAgainReplacesAndForgettingClears) {
  std::string ran;
  registrar_entrada("Permisos usuarios", [&ran] { ran += "uno;"; });
  registrar_entrada("Permisos usuarios", [&ran] { ran += "dos;"; });
  accion_registrada("Permisos usuarios")();
  EXPECT_EQ(ran, "dos;");
  olvidar_entradas();
  EXPECT_FALSE(accion_registrada("Permisos usuarios"));
}

}  // namespace
}  // namespace ventas::kit
