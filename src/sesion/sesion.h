// The session of the sales system: the company and user the program works for,
// the server chosen at login, and the settings the login reads. Every screen
// reads the session through actual(); only the login and the company switch
// write it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "comun/contexto.h"

namespace ventas::sesion {

// How this program names itself to the company switch and to the start-up script.
inline constexpr char kSistemaCambioEmpresa[] = "VTA";
inline constexpr char kSistemaInicio[] = "VENTAS";

// The session variables and the settings the login reads live in the session
// context (comun/contexto.h); these are the session's names for them.
using Sesion = comun::SesionActual;
using Servidor = comun::Servidor;
using Configuracion = comun::Configuracion;

Sesion& actual();
Configuracion& configuracion();

// The company table of the login: the code typed selects database and name.
struct EmpresaIngreso {
  std::string_view codigo;
  std::string_view base_datos;
  std::string_view nombre;
};
// nullptr for a code that is not in the table.
const EmpresaIngreso* buscar_empresa_ingreso(std::string_view codigo);

// ASCII letters in lower case: how user names are kept in the session.
std::string minusculas(std::string_view text);

// Whether the login code belongs to the firm with its own menu variant.
bool es_empresa_velmora(std::string_view codigo_ingreso);

}  // namespace ventas::sesion
