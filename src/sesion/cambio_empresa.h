// The company switch and the names of the systems it knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "comun/contexto.h"
#include "db/sql.h"

namespace ventas::sesion {

// A login remembered for the life of the program (never written anywhere), so
// switching back to a company asks no password. The context keeps them.
using Credencial = comun::Credencial;

// "Adquisiciones", "ABM", "Ventas"; "No Especificado" for any other code.
std::string NOMBRESISTEMA(std::string_view systemCode);
// The permission column of `usuarios` that lets a user into the system; empty
// for an unknown code.
std::string NOMBREACCESO(std::string_view systemCode);

// With credentials and nothing remembered yet: remembers them and returns false.
// Otherwise opens the window "Ingreso a Sistema"; true when the session moved to
// the company picked. With a preferred company that has a remembered login the
// switch happens without asking.
bool CAMBIAREMPRESA(std::string_view systemCode, std::optional<Credencial> credentials = {},
                    const std::optional<std::string>& preferredCompany = {});

const std::vector<Credencial>& credenciales_recordadas();
// A new run forgets every remembered login (the start of VENTAS, and tests).
void olvidar_credenciales();

// The statement fragment that hashes a password as the stored hashes were made:
// md5 over its Windows-1252 bytes (the server's latin1 is that code page).
db::Sql md5_clave(std::string_view clave);

}  // namespace ventas::sesion
