// The users screen: the list of users with its search, and the short and long
// user forms.
#pragma once

#include <string_view>

#include "kit/local_table.h"

namespace ventas::admin {

// The console list "Usuarios de Sistemas". In pick mode Left puts the
// highlighted login and Enter in the type-ahead and closes the list.
void ABM_USUARIOS(bool pickMode = false);

// The short user form (adds a user when no login is given). `lista`, when
// given, is the users list's work area: its row follows what was saved.
bool SETUSUARIO(std::string_view login = {}, kit::LocalTable* lista = nullptr);
// The long form, with the sales limits and permissions.
bool EDIT_USUARIO(std::string_view login = {}, kit::LocalTable* lista = nullptr);

}  // namespace ventas::admin
