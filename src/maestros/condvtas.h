// The sales-conditions file: the console list "Condiciones de ventas" and its
// edit form. Conditions are never deleted; they are switched off.
#pragma once

#include "kit/local_table.h"

namespace ventas::maestros {

// The screen; it opens only for users with "acc_ver_condvtas", and editing or
// adding needs "acc_add_condvtas".
void ABM_CONDVTAS();

// The edit form for a new condition (lNuevo) or the current row of `tabla`, the
// screen's work table. True when the condition was saved; the work table then
// has the row as saved.
bool EDICION(bool lNuevo, kit::LocalTable& tabla);

// The screen's work table, with its two orders (1 description, 2 level), filled
// from the database; false when the query failed ("Error:" + server text).
kit::LocalTable tabla_condvtas();
bool cargar_condvtas(kit::LocalTable& tabla);

}  // namespace ventas::maestros
