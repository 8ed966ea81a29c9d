// Look-ups of the client file and of the tables it points to (salesmen and
// sales conditions), as documents, orders, payments and printing use them, and
// the two pick lists of the client form. Each is one query on the session
// connection; a failed query reads as "not found".
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/decimal.h"

namespace ventas::maestros {

// Name padded to 50 characters; blanks and, with warn, "Vendedor no existe" when missing.
std::string NOMBRE_VENDEDOR(std::string_view code, bool warn = false);
bool EXISTE_VENDEDOR(std::string_view code, bool warnIfExists = false, bool warnIfMissing = false);

// Description padded to 50; blanks and "Cond.Venta no existe" (with warn) when missing.
std::string NOMBRE_CONDVTA(std::string_view code, bool warn = false);
// Payment term in days; 0 when missing.
int DIAS_CONDVTA(std::string_view code, bool warn = false);
bool EXISTE_CONDVTA(std::string_view code, bool warnIfExists = false, bool warnIfMissing = false);

// The sixteen client columns the documents need, in this order: name, giro,
// address, comuna, city, phone, trade name, mail, condition, salesman, account,
// level, credit limit, delivery address, comuna and city. All empty when the
// client does not exist ("Cliente no existe" with warn). An empty branch means
// the client's first branch.
using DatosCliente = std::array<std::string, 16>;
DatosCliente DATOS_CLIENTE(std::string_view rut, std::string_view sucursal, bool warn = false);

// Whether the condition may be used for the client: active and not above the
// client's level (a client level of -1 has no limit). Otherwise the user is
// asked whether to go on, and the answer decides.
bool CUMPLECONDVTA(std::string_view rut, std::string_view sucursal, std::string_view condicion);

// Pick lists for an input field: the chosen code and Enter go to the
// type-ahead, so the field receives the code and is accepted. Always true.
bool AYUDAVENDEDOR(std::string_view actual);
bool AYUDACONDVTA(std::string_view actual);

// Four lines (CR LF each) that identify the user and workstation in a mail.
std::string DATOSUSUARIO();

}  // namespace ventas::maestros
