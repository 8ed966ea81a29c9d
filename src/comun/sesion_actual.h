// The session: the company and user the program works for now, and what the
// login chose. Login fills it and a company switch changes it; business code
// reads it wherever a routine defaults to "the current company" or "the
// current user". It lives in the session context (comun/contexto.h).
#pragma once

#include <string>

namespace ventas::comun {

struct SesionActual {
  std::string cod_empresa;          // company code, as in sistemas.empresas ("007", "333"...)
  std::string empresa;              // company name shown on the title bar
  std::string bd_empresa;           // the company's database
  std::string cod_usuario;          // login of the user: trimmed, lower case
  std::string carpeta_temp;         // folder for generated files, with its separator
  bool es_conec_local = false;      // local machine or office network, not a public address
  std::string servidor;             // address chosen in the server menu (reconnection)
  std::string cod_empresa_ingreso;  // code typed at login: it picks the menu's variant
  std::string usuario_ingreso;      // user as typed, for the title bar

  // Back to the state before any login.
  void limpiar() { *this = SesionActual{}; }
};

// The session of the installed context.
SesionActual& sesion();

}  // namespace ventas::comun
