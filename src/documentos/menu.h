// The main menu's entries whose screens belong to this module: the document
// list of each type.
#pragma once

#include "documentos/lista.h"

namespace ventas::documentos {

// Registers them with kit's menu registry. The lists' ledger and
// electronic-file keys run `herramientas`, which the menu wiring builds from
// the modules above this one.
void registrar_menu(const HerramientasLista& herramientas);

}  // namespace ventas::documentos
