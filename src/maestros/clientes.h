// The client file: the console list "Archivo de clientes", the client form and
// the notification mails of new clients and of changes to a client.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/decimal.h"
#include "kit/local_table.h"

namespace ventas::maestros {

// The list screen. In look-up mode (lHelp) Left on a row types its RUT, Enter,
// its branch and Enter into the calling input field and leaves.
void ABM_CLIENTES(bool lHelp = false);

// The client form: a new client (lAdd) or the row of the RUT (10 characters)
// and branch. True when the row was written. With `lista`, the list's work
// table gets the new row or the current row's new name.
bool EDIT_CLIENTE(bool lAdd, std::string_view cRut = {}, std::string_view cSucursal = {},
                  kit::LocalTable* lista = nullptr);

// What the form edits, and what the mails report. Texts keep their column widths.
struct FichaCliente {
  std::string numero = std::string(8, ' ');
  std::string digito = " ";
  std::string sucursal = "  ";
  std::string nombre = std::string(40, ' ');
  std::string direccion = std::string(40, ' ');
  std::string comuna = std::string(20, ' ');
  std::string ciudad = std::string(20, ' ');
  std::string fono = std::string(20, ' ');
  std::string fantasia = std::string(20, ' ');  // fax_cl
  std::string mail = std::string(30, ' ');
  std::string giro = std::string(20, ' ');
  std::string direccion_despacho = std::string(60, ' ');
  std::string comuna_despacho = std::string(20, ' ');
  std::string ciudad_despacho = std::string(20, ' ');
  Decimal cuenta;
  std::string condvta = std::string(3, ' ');
  std::string vendedor = "  ";
  Decimal limite_credito;
  Decimal nivel;
  Decimal descuento;
  std::string activo = "S";

  // number-digit as stored: " 1234567-4".
  std::string rut() const { return numero + "-" + digito; }
};

// Whether the user may set a credit limit or a sales-condition level: the
// stored value kept unchanged (`guardado` when modifying), or a value within
// the user's maximum. -1 means "no limit", so only a user whose own maximum is
// -1 may give it. A refusal over the maximum shows its message.
bool credito_autorizado(Decimal valor, std::optional<Decimal> guardado, Decimal maximo);
bool nivel_autorizado(Decimal valor, std::optional<Decimal> guardado, Decimal maximo);

// The mails: subject and body (CR LF line ends). A change with nothing to
// report (delivery data and discount are not reported) gives an empty body.
struct Aviso {
  std::string asunto;
  std::string cuerpo;
};
Aviso aviso_cliente_nuevo(const FichaCliente& ficha);
Aviso aviso_cambio_cliente(const FichaCliente& antes, const FichaCliente& despues);
// Sends the mail to the recipients of the setting [correo] avisos_clientes;
// a failure shows nothing and undoes nothing.
void enviar_aviso(const Aviso& aviso);

}  // namespace ventas::maestros
