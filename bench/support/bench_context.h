// The session context of a benchmark run, installed before the scratch company
// connects so that the connection and the session land in it.
#pragma once

#include "comun/contexto.h"

namespace ventas::bench {

struct WithContext {
  comun::Contexto contexto;
  comun::ContextoGuard instalado{contexto};
};

}  // namespace ventas::bench
