// The data-origin configuration: where each company reads its shared master
// tables (sistemas.origen_datos), and which companies lend their database.
#pragma once

#include <string>

namespace ventas::sesion {

// Asks the supervisor password, then the window with every company's origins.
void CONFIG_ORIGEN();

// The edit dialog for one company; true when the origins were saved.
bool EDITARORIGEN(const std::string& companyCode);

}  // namespace ventas::sesion
