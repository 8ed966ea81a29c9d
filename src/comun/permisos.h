// Permission checks. Every access code is a row of the catalogue
// `nombre_accesos` (whose l_activo switches it off for everybody) and a column
// of `usuarios`: a flag for a plain permission, a comma-separated list of
// warehouse numbers for a per-warehouse one. `l_full_accesos` grants them all.
//
// The access code names a column, so it reaches a statement only after the
// catalogue knows it and only as a checked name; warehouse lists are read as
// numbers, never pasted anywhere. Any failed query refuses.
#pragma once

#include <string_view>

#include "comun/sesion_actual.h"

namespace ventas::comun {

// Console messages. A code missing from the catalogue or switched off, and a
// failed query, are reported whatever showMessage says; the plain refusal only
// when showMessage.
bool SISTEMA_PERMITE(std::string_view accessCode, std::string_view user = sesion().cod_usuario,
                     bool showMessage = true);
// The same, for window screens: messages in the toolkit's error box.
bool WINSISTEMA_PERMITE(std::string_view accessCode, std::string_view user = sesion().cod_usuario,
                        bool showMessage = true);
// Per-warehouse permission: the warehouse must be one of the numbers of the list.
bool SISTEMA_PERMITE_BOD(std::string_view accessCode, int warehouse,
                         std::string_view user = sesion().cod_usuario, bool showMessage = true);
// Per-warehouse permission in another company's database (looked up in
// sistemas.empresas when `database` is empty). Errors in the toolkit's error
// box, the refusal in an information box.
bool SISTEMA_PERMITE_BOD_EMPRESAS(std::string_view accessCode, std::string_view companyCode,
                                  std::string_view database, int warehouse,
                                  std::string_view user = sesion().cod_usuario,
                                  bool showMessage = true);

// Password check for the exceptions of stock movements: a small panel asks it
// and it is compared exactly with the setting [claves] permite_movim. No
// message either way; the screen comes back as it was.
bool PERMITEMOVIM();

}  // namespace ventas::comun
