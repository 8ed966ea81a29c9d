// The tools of the document lists that belong to the modules above the
// documents: the client ledger's screens and the electronic file.
#pragma once

#include "documentos/lista.h"

namespace ventas::menu {

documentos::HerramientasLista herramientas_documentos();

}  // namespace ventas::menu
