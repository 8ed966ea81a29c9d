// The official dollar rate of a day, from the public service of economic
// indicators named in the settings ([servicios] indicadores), or else from the
// user, who is offered the last rate stored in `cambios`.
#pragma once

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::comun {

// The rate of `fecha` (today when empty); 0 when neither the service nor the
// user gave one. The service's rate is shown, not stored.
Decimal COTIZADOLAR(Date fecha = Date());

}  // namespace ventas::comun
