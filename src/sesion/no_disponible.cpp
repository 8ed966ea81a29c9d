/*
 * Gives a body to each entry point that the sister systems share with this one. Some show a
 * two-second notice that the option is not in this system, and the rest do nothing.
 * aun_no_disponible names an option whose screen is still missing.
 */
#include "sesion/no_disponible.h"

#include "kit/windows.h"

namespace ventas::sesion {

namespace {

bool no_disponible_en_ventas() {
  // Each notice-giving entry point returns what this message call returns.
  return kit::MSGINFO2("Opción no disponible en sistema Ventas", "Sistema", 2);
}

}  // namespace

void aun_no_disponible(std::string_view opcion) {
  kit::MSGINFO2("Opción \"" + std::string(opcion) + "\" aún no disponible", "Sistema", 2);
}

bool COPYCLIPBOARD() {
  return no_disponible_en_ventas();
}
bool ESTADISTICA_PAGOS() {
  return no_disponible_en_ventas();
}
bool EDITCODPRDCLI() {
  return no_disponible_en_ventas();
}
bool PEDIDOSCLIENTES_WIN() {
  return no_disponible_en_ventas();
}
bool DATOSPROVEEDOR() {
  return no_disponible_en_ventas();
}
bool GENERABANCO() {
  return no_disponible_en_ventas();
}
bool LISTACOMPRASXML() {
  return no_disponible_en_ventas();
}
bool PDFORDEN() {
  return no_disponible_en_ventas();
}
std::string ESTADOORDENCOMPRA() {
  // The notice comes first; the result is then an empty text.
  no_disponible_en_ventas();
  return "";
}
bool CONTROL_ORDENCOMPRA() {
  return no_disponible_en_ventas();
}

// These bodies are empty, so a menu entry bound to one, such as "Responsables Docum. XML", does
// nothing when chosen.
void RESPONSABLECOMPRASXML() {}
void GENERARFACTURATRANSFER() {}
void GENERARFACTURAFULLTRANSFER() {}
void REPONERINSUMOS() {}
void REPONERINSUMOSEMPRESAS() {}
void CTRL_RESPONSABLE(std::string_view, std::string_view) {}
void ABM_FORMULAS() {}
void ABM_FAMILIAS() {}
void ABM_MALLAS() {}
void ABM_FORMATOS() {}
void ABM_PROCESOS() {}
void ABM_EMBALAJES() {}
void MAILNUEVOPRODUCTO() {}
void CALCULACOSTO() {}

}  // namespace ventas::sesion
