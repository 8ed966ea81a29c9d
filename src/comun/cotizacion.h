// The official dollar rate of a day, from the public service of economic
// indicators named in the settings ([servicios] indicadores), or else from the
// user, who is offered the last rate stored in `cambios`.
#pragma once

#include <optional>
#include <string>

#include "base/date.h"
#include "base/decimal.h"
#include "db/result.h"

namespace ventas::comun {

// The last dollar rate stored in `cambios` (code 2), nothing when there is
// none. ultima_cotizacion_texto gives it as the text the input box offers,
// empty when there is none, and reports a failed read as the session helpers
// do (the server's text, then the statement).
db::Result<std::optional<Decimal>> ultima_cotizacion_dolar();
std::string ultima_cotizacion_texto();

// The rate of `fecha` (today when empty); 0 when neither the service nor the
// user gave one. The service's rate is shown, not stored.
Decimal COTIZADOLAR(Date fecha = Date());

}  // namespace ventas::comun
