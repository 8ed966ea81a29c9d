// The program-wide session context: the company and user the program works
// for now. Login fills it and a company switch changes it; business code reads
// it wherever a routine defaults to "the current company" or "the current user".
#pragma once

#include <string>

namespace ventas::comun {

struct SesionActual {
  std::string cod_empresa;  // company code, as in sistemas.empresas
  std::string empresa;      // company name shown on the title bar
  std::string bd_empresa;   // the company's database
  std::string cod_usuario;  // login of the user
};

// The one session of the process.
inline SesionActual& sesion() {
  static SesionActual actual;
  return actual;
}

}  // namespace ventas::comun
