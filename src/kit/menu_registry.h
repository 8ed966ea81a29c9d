// The actions behind the program's menu entries and global hot keys.
//
// The menus themselves (texts, order, rows, sub-menus) belong to the session;
// what an entry does belongs to the business module that owns the screen. Each
// module registers its actions at start-up from its `registrar_menu()`, keyed by
// the entry's text as the menu shows it:
//
//   kit::registrar_entrada("Archivo de clientes", [] { ABM_CLIENTES(); });
//
// An entry nobody registered keeps the menu's own fallback (the "aún no
// disponible" notice). Registering the same key again replaces the action, so
// calling a module's registration twice is harmless.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ventas::kit {

using AccionMenu = std::function<void()>;

// Hot keys the session binds for the whole program, by their registry key.
inline constexpr char kTeclaAyuda[] = "tecla:F1";

void registrar_entrada(std::string clave, AccionMenu accion);

// The registered action; empty when none.
AccionMenu accion_registrada(std::string_view clave);

// Forgets every registration (for tests that check the fallback).
void olvidar_entradas();

}  // namespace ventas::kit
