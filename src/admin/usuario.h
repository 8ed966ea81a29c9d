// A user of the group as other screens need him: name and mail, the limits he
// may grant, and the check of his password when he authorises at another
// user's workstation.
#pragma once

#include <string>
#include <string_view>

#include "base/decimal.h"

namespace ventas::admin {

class Usuario {
 public:
  Usuario() = default;
  // With a login, the user's data are read at once (AsignarUsuario).
  static Usuario New(std::string_view login = {});

  // Reads the user's data; an unknown login (or a failed query) leaves the object as it was.
  void AsignarUsuario(std::string_view login);
  // True when the password is the user's; otherwise "Clave incorrecta" (or
  // "Error al validar usuario" when the query fails).
  bool VerifPassword(std::string_view login, std::string_view password) const;

  // One column of the user; a login that does not exist gives the blank value.
  Decimal Get_NivelVta(std::string_view login) const;
  Decimal Get_PlazoVencido(std::string_view login) const;
  Decimal Get_CreditoVta(std::string_view login) const;
  std::string Get_Nombre(std::string_view login) const;
  std::string Get_Mail(std::string_view login) const;
  // The password of the user's mail account, for sending mail in his name; never shown.
  std::string Get_PassMail(std::string_view login) const;
  bool Get_FreeMargen(std::string_view login) const;

  std::string Codigo;
  std::string Nombre;
  std::string Mail;
  std::string PassMail;
  std::string TipoUser;
};

// The password check without the "Clave incorrecta" message.
bool VERIFPASSWORD(std::string_view login, std::string_view password);

// Whether opening or changing this user asks the supervisor password first:
// the logins of the setting [claves] usuarios_protegidos. Without a readable
// settings file every login is protected.
bool es_usuario_protegido(std::string_view login);

}  // namespace ventas::admin
