// What the database layer keeps for one session: the connection, the shared
// database that maps the master tables, and the table locations read from it.
// The session context owns one and installs it for as long as it lives; the
// layer's helpers (oServer, DB_ORIGEN...) reach it through enlace().
#pragma once

#include <array>
#include <memory>
#include <string>

#include "db/server.h"

namespace ventas::db {

// How many logical tables the company map names (db/origen.h).
inline constexpr std::size_t kTablasLogicas = 10;

struct Enlace {
  std::shared_ptr<Server> servidor;  // set at login, replaced by a reconnection
  std::string base_sistemas = "sistemas";
  // "database.table" of each logical table once read; empty until then.
  std::array<std::string, kTablasLogicas> origenes;
};

// The installed link; before any is installed, an empty one of the layer's own
// (no connection), so a call made too early fails like a lost connection.
Enlace& enlace();

// Installs `enlace` (nullptr: the layer's own empty one) and returns the one
// installed before. Only the session context's guard calls it.
Enlace* instalar_enlace(Enlace* enlace);

}  // namespace ventas::db
