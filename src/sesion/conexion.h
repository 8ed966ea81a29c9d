// Connections of the session to the database server.
#pragma once

#include <memory>
#include <string>

#include "db/server.h"

namespace ventas::sesion {

// A new connection with the shared account of the settings file, with the
// timeouts and encryption of the server entry of that address.
std::shared_ptr<db::Server> conectar(const std::string& address);

// A new connection replaces `oServer` (the session variables stay) and selects
// the database; the outcome is told in a window. With `nodos_cluster` in the
// settings, an address that does not answer is told and the other entries of
// the server menu are tried in turn.
void RECONECTAR(const std::string& serverAddress, const std::string& database);

}  // namespace ventas::sesion
