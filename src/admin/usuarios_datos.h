// The user row as the user forms and the users list read and write it: the
// columns described once, the searches, the save and the password change.
// Nothing here draws or asks: failures come back as errors for the screen to show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "db/query.h"
#include "db/result.h"

namespace ventas::admin {

// Widths of the user columns the forms edit.
inline constexpr int kAnchoUsuario = 15, kAnchoNombre = 40, kAnchoMail = 50, kAnchoClave = 50;

// What the forms edit, texts padded to their widths; a new user starts as the long form says.
struct FichaUsuario {
  std::string usuario = std::string(kAnchoUsuario, ' ');
  std::string nombre = std::string(kAnchoNombre, ' ');
  std::string mail = std::string(kAnchoMail, ' ');
  std::string passmail;  // kept without padding: the form shows one "*" per character
  std::string tipo = "0";
  std::string activo = "S";
  Decimal credito{1}, nivel{0}, plazo{0};
  std::string ventas = "N", mod_nivel = "N", mod_credito = "N", activa_cliente = "N",
              autoriza = "N", mail_autoriza = "N", admin_usuarios = "N";

  std::string login() const;
  bool con_mail() const;
};

// Which columns a save writes: the short form's or the long form's.
enum class Formulario { Corto, Largo };

// The user's row; nothing when the login does not name exactly one user.
db::Result<std::optional<FichaUsuario>> cargar_usuario(std::string_view login);
// Inserts the user (when `login` is empty) or updates the row of `login`.
db::Result<bool> guardar_usuario(const FichaUsuario& ficha, std::string_view login,
                                 Formulario formulario);

enum class Busqueda { Todos, Prefijo, Contiene };
// The users list's rows (usuario, nombre, mail, l_activo): the users whose name
// begins with or contains `nombre` (taken literally), in name order.
db::Result<db::RowSet> buscar_usuarios(Busqueda busqueda, std::string_view nombre = {});

// Stores the password as every station compares it (see Usuario::VerifPassword).
db::Result<bool> cambiar_password_usuario(std::string_view login, std::string_view password);

// Whether the text can be stored in the user's columns.
bool texto_guardable(std::string_view text);

}  // namespace ventas::admin
