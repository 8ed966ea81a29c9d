// The electronic documents' entries of the main menu.
#pragma once

namespace ventas::dte {

void registrar_menu();

}  // namespace ventas::dte
