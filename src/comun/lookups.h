// Presence checks and name look-ups of the master files, as input fields and
// programs use them. Each is one query on the session connection. The same call
// serves as a silent test (no flags) and as a field check that tells the user
// what is wrong: warnIfExists when a new key must be free, warnIfMissing when a
// typed reference must exist. A failed query reads as "not found".
//
// Keys: a customer RUT is a text of 10 (number right-aligned in 8, "-", check
// character) with a branch; products are code plus formula; a supplier code is
// right-aligned in 10. Customers, products, purchase items and suppliers are
// read from the session company's shared tables (DB_ORIGEN); warehouses and
// users from the company's own database.
#pragma once

#include <string>
#include <string_view>

#include "base/decimal.h"
#include "comun/sesion_actual.h"

namespace ventas::comun {

bool EXISTE_CLIENTE(std::string_view rut, std::string_view sucursal, bool warnIfExists = false,
                    bool warnIfMissing = false);
bool EXISTE_RUT(std::string_view rut, bool warnIfExists = false, bool warnIfMissing = false);
bool EXISTE_PRODUCTO(std::string_view code, bool warnIfExists = false, bool warnIfMissing = false);
bool EXISTE_FORMULA(std::string_view code, std::string_view formula, bool warnIfExists = false,
                    bool warnIfMissing = false);
// An inactive warehouse counts as missing when checkActive ("Bodega no activa").
bool EXISTE_BODEGA(int number, bool warnIfExists = false, bool warnIfMissing = false,
                   bool checkActive = true);
bool EXISTE_USUARIO(std::string_view user, bool warnIfExists = false, bool warnIfMissing = false);
bool EXISTE_PROVEE(std::string_view code, bool warnIfExists = false, bool warnIfMissing = false);

// Names padded to 50 characters; blanks when there is no row.
std::string NOMBRE_CLIENTE(std::string_view rut, std::string_view sucursal, bool warn = false);
std::string NOMBRE_PRODUCTO(std::string_view code, bool warn = false);
std::string NOMBRE_FORMULA(std::string_view code, std::string_view formula, bool warn = false);
std::string NOMBRE_INSUMO(std::string_view code, bool warn = false);
// The supplier code goes to the query as passed (callers pass it right-aligned).
std::string NOMBRE_PROVEEDOR(std::string_view code, bool warn = false);
// The user's name, trimmed.
std::string NOMBRE_USUARIO(std::string_view user = sesion().cod_usuario, bool warn = false);

// The product's accounting account as text, not padded; empty when missing.
std::string CUENTA_PRODUCTO(std::string_view code, bool warn = false);
// Unit of measure (3 characters): type "I" from the purchase items, any other
// type from the products by code and formula. Never shows a message.
std::string UNIDAD_MEDIDA(std::string_view type, std::string_view code, std::string_view formula);
// A missing product always says "Código no existe"; an inactive one says so
// only when warn.
bool PRODUCTO_ACTIVO(std::string_view code, std::string_view formula, bool warn = false);
// Whether the customer's documents must number their lines (plain and XML);
// false for a missing customer.
bool OBLIGANUMITEM(std::string_view rut, std::string_view sucursal, bool warn = false);
bool OBLIGAXMLNUMITEM(std::string_view rut, std::string_view sucursal, bool warn = false);

// The highest sales-condition level and credit the user may grant; 1 when the
// query fails, 0 for an unknown user.
Decimal MAXNIVEL_OTORGABLE(std::string_view user = sesion().cod_usuario);
Decimal MAXCRED_OTORGABLE(std::string_view user = sesion().cod_usuario);

}  // namespace ventas::comun
