#include "documentos/menu.h"

#include <string>
#include <utility>

#include "kit/menu_registry.h"

namespace ventas::documentos {

void registrar_menu(const HerramientasLista& herramientas) {
  // Entry text as the main menu (or its guides sub-menu) shows it, and its type.
  static constexpr std::pair<const char*, const char*> kEntradas[] = {
      {"Guías de Ventas", "G"},  {"Facturas", "F"},
      {"N.Créditos", "C"},       {"N.Débitos", "D"},
      {"Facturas  Export", "E"}, {"N.Crédito Export", "R"},
      {"N.Débito  Export", "S"}, {"Boletas Electrónicas", "J"},
      {"Facturas Exentas", "H"},
  };
  for (const auto& [entrada, letra] : kEntradas)
    kit::registrar_entrada(
        entrada, [herramientas, letra = std::string(letra)] { ABM_DOCUM(letra, herramientas); });
}

}  // namespace ventas::documentos
