// Entry points this program carries without their screens: those of the
// sister systems (which this program never runs), and options whose screens are
// still being built.
#pragma once

#include <string>
#include <string_view>

#include "comun/ayuda_sistemas.h"

namespace ventas::sesion {

// Keys of the screen help (window hot key code and modifier, and console code).
inline constexpr int COD_KEY_HELP_LNK = 117;
inline constexpr int MOD_KEY_HELP_LNK = 2;
inline constexpr int DOS_KEY_HELP_LNK = -25;
inline constexpr int COD_KEY_HELP_CFG = 117;
inline constexpr int MOD_KEY_HELP_CFG = 1;
inline constexpr int DOS_KEY_HELP_CFG = -35;

// An option whose screen this version does not have yet: a notice naming it.
void aun_no_disponible(std::string_view opcion);

// The help keys' targets live with the screens that install them.
using comun::HELP_SISTEMAS_CFG;
using comun::HELP_SISTEMAS_VER;

// "Opción no disponible en sistema Ventas" for two seconds.
bool COPYCLIPBOARD();
bool ESTADISTICA_PAGOS();
bool EDITCODPRDCLI();
bool PEDIDOSCLIENTES_WIN();
bool DATOSPROVEEDOR();
bool GENERABANCO();
bool LISTACOMPRASXML();
bool PDFORDEN();
std::string ESTADOORDENCOMPRA();
bool CONTROL_ORDENCOMPRA();

// Nothing to do in this system.
void RESPONSABLECOMPRASXML();
void GENERARFACTURATRANSFER();
void GENERARFACTURAFULLTRANSFER();
void REPONERINSUMOS();
void REPONERINSUMOSEMPRESAS();
void CTRL_RESPONSABLE(std::string_view user, std::string_view systemId);
void ABM_FORMULAS();
void ABM_FAMILIAS();
void ABM_MALLAS();
void ABM_FORMATOS();
void ABM_PROCESOS();
void ABM_EMBALAJES();
void MAILNUEVOPRODUCTO();
void CALCULACOSTO();

}  // namespace ventas::sesion
