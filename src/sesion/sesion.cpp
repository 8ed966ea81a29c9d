/*
 * Gives access to the session and settings held in the shared session context, and supplies the
 * small lookups the login needs: the fixed table of login companies, lower-casing of user names,
 * and the check for the firm with its own menu variant.
 */
#include "sesion/sesion.h"

#include <array>

namespace ventas::sesion {

namespace {

constexpr std::array<EmpresaIngreso, 6> kEmpresasIngreso{{
    {"007", "tarvos", "Tarvos Ltda."},
    {"999", "test", "Empresa de pruebas..."},
    {"333", "velmora", "Velmora Chile S.P.A."},
    {"888", "velmora_test", "Test Velmora"},
    {"555", "quelbrin", "Quelbrin Chile S.A."},
    {"021", "dostrel", "Dostrel SpA"},
}};

}  // namespace

Sesion& actual() {
  return comun::sesion();
}

Configuracion& configuracion() {
  return comun::contexto().configuracion;
}

// Linear search with exact comparison, so " 7" or "7" does not find "007".
const EmpresaIngreso* buscar_empresa_ingreso(std::string_view codigo) {
  for (const EmpresaIngreso& empresa : kEmpresasIngreso)
    if (empresa.codigo == codigo) return &empresa;
  return nullptr;
}

std::string minusculas(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool es_empresa_velmora(std::string_view codigo_ingreso) {
  // An empty code is refused first, because an empty view is found at position 0 of any string.
  return !codigo_ingreso.empty() &&
         std::string_view("333:888").find(codigo_ingreso) != std::string_view::npos;
}

}  // namespace ventas::sesion
