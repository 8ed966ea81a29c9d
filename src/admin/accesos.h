// A user's permissions: the per-user menu (password, permissions, images), the
// permission list editor and the routines it reads and writes columns with.
//
// An access code names a column of `usuarios`; it reaches a statement only as a
// checked name, and the editor writes a column only when the catalogue
// `nombre_accesos` knows the code and `usuarios` has the column.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/value.h"

namespace ventas::admin {

// One line of the permission list: a heading or "-" line, or an access code.
struct LineaAccesos {
  std::string_view texto;  // the heading, or the code
  bool es_codigo;
};
// The permission list in the order the editor shows it.
const std::vector<LineaAccesos>& lista_accesos();

// Per-user menu: change the password, edit the permissions, keep the images.
void ACCESOS(std::string_view login);
// The permission list editor.
void EDITACCESOS(std::string_view login);

// The user's column; nullopt ("Error...") when the query fails or the user does not exist.
std::optional<db::Value> GETVALORCAMPO(std::string_view column, std::string_view login);
// Stores a flag or a warehouse list in the user's column. A refusal or a failure
// is shown (the server's error and the statement, then "ERROR: No se pudo
// actualizar permiso") and gives false.
bool SETVALORCAMPO(std::string_view column, std::string_view login, const db::Value& value);
// "Acceso :SI"/"Acceso :NO" or "Bodegas:" + the list; code + " ==> NO EXISTE...."
// for a user that does not exist; "Error..." when the query fails.
std::string GETCAMPOACCESO(std::string_view column, std::string_view login);
// The code's description; code + " ==> NO EXISTE...." when the catalogue lacks it.
std::string GETNOMBREACCESO(std::string_view code);

// A line of the editor: the description dotted to 55, "> ", the value.
std::string linea_acceso(std::string_view descripcion, std::string_view valor);
// The editor's lines for the user, read with two queries (catalogue and user row).
std::vector<std::string> lineas_accesos(std::string_view login);

}  // namespace ventas::admin
