/*
 * Keeps every action in one function-local static map, built on first use, so registrations made
 * from any module's start-up find it ready. std::less<> lets lookups take a string_view without
 * building a string.
 */
#include "kit/menu_registry.h"

#include <map>
#include <utility>

namespace ventas::kit {

namespace {

std::map<std::string, AccionMenu, std::less<>>& registro() {
  static std::map<std::string, AccionMenu, std::less<>> acciones;
  return acciones;
}

}  // namespace

void registrar_entrada(std::string clave, AccionMenu accion) {
  registro()[std::move(clave)] = std::move(accion);
}

AccionMenu accion_registrada(std::string_view clave) {
  const auto encontrada = registro().find(clave);
  return encontrada == registro().end() ? AccionMenu() : encontrada->second;
}

void olvidar_entradas() {
  registro().clear();
}

}  // namespace ventas::kit
