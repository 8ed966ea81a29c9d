// The client form: its fields and rules, the save and the rights on credit,
// level and the active flag.
#include <optional>
#include <string>
#include <vector>

#include "base/notify.h"
#include "base/picture.h"
#include "base/rut.h"
#include "base/text.h"
#include "comun/lookups.h"
#include "comun/permisos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"
#include "maestros/clientes.h"
#include "maestros/clientes_datos.h"
#include "maestros/consultas.h"

namespace ventas::maestros {

namespace {

constexpr int kCol = 26;

// A limit the user may set: unchanged, or within a maximum where -1 is "no limit".
bool dentro_del_maximo(Decimal valor, const std::optional<Decimal>& guardado, Decimal maximo,
                       bool& avisar) {
  // With maximo 500000: 600000 is refused with a notice, -1 is refused with a notice, -5 is
  // refused silently, and a value equal to the stored one passes even above a lowered maximum.
  avisar = false;
  if (guardado && valor == *guardado) return true;
  // With no limit every value from -1 up passes, -1 included.
  if (maximo == -1) return valor >= -1;
  avisar = valor >= -1;  // other negatives are simply refused
  return valor >= 0 && valor <= maximo;
}

// The row the form starts from; nothing when the stored one could not be read.
std::optional<FichaCliente> ficha_inicial(bool nuevo, std::string_view rut,
                                          std::string_view sucursal) {
  if (nuevo) return FichaCliente();
  db::Result<std::optional<FichaCliente>> leida = cargar_cliente(rut, sucursal);
  // A failed read and a read that found no row both end as nothing, and the caller reports a
  // database error.
  return leida ? *leida : std::nullopt;
}

std::string numero_alineado(std::string_view numero) {
  // Right-aligns the trimmed number in 8 characters: "12345" becomes "   12345"; 8 or more
  // characters are kept as they are.
  const std::string_view limpio = trim(numero);
  return std::string(limpio.size() < 8 ? 8 - limpio.size() : 0, ' ') + std::string(limpio);
}

bool rut_valido_ficha(const FichaCliente& f) {
  return VALIDARUT(std::string(trim(f.numero)) + "-" + f.digito);
}

bool es_digito_rut(const std::string& d) {
  return d.size() == 1 && std::string_view("0123456789K").find(d[0]) != std::string_view::npos;
}

bool puede(const char* acceso) {
  // Checks the access for the session's user.
  return comun::SISTEMA_PERMITE(acceso, comun::sesion().cod_usuario, false);
}

void campos_clave(kit::Gets& gets, FichaCliente& f, bool nuevo) {
  // Key fields take input only when adding; when editing, debe_grabar still rechecks the RUT
  // before saving.
  auto agregando = [nuevo] { return nuevo; };
  gets.add(8, kCol, "Número:", f.numero).when(agregando).valid([&f] {
    if (trim(f.numero).empty()) return false;
    f.numero = numero_alineado(f.numero);
    return true;
  });
  // Runs after the number has been aligned; the RUT check uses the trimmed number with this digit.
  gets.add(8, 42, "-", f.digito, "!").when(agregando).valid([&f] {
    return es_digito_rut(f.digito) && rut_valido_ficha(f);
  });
  gets.add(8, 46, "Sucursal:", f.sucursal, "!!").when(agregando).valid([&f] {
    // Refuses a RUT and branch pair that EXISTE_CLIENTE reports as existing, so a new client
    // cannot duplicate one.
    return !comun::EXISTE_CLIENTE(f.rut(), f.sucursal, true);
  });
}

// Free texts are refused at the field when the tables could not store them.
void campos_datos(kit::Gets& gets, FichaCliente& f) {
  // Builds one validator per field that captures the field by reference, so it checks the text
  // present at the time of validation.
  const auto texto = [](std::string& campo) { return [&campo] { return texto_guardable(campo); }; };
  gets.add(10, kCol, "Nombre:", f.nombre).valid([&f] {
    return !trim(f.nombre).empty() && texto_guardable(f.nombre);
  });
  gets.add(11, kCol, "Dirección:", f.direccion).valid(texto(f.direccion));
  gets.add(12, kCol, "Comuna:", f.comuna).valid(texto(f.comuna));
  gets.add(13, kCol, "Ciudad:", f.ciudad).valid(texto(f.ciudad));
  gets.add(14, kCol, "Fono:", f.fono).valid(texto(f.fono));
  gets.add(15, kCol, "Nombre Fantasía:", f.fantasia).valid(texto(f.fantasia));
  gets.add(16, kCol, "Mail:", f.mail).valid(texto(f.mail));
  gets.add(17, kCol, "Giro:", f.giro).valid(texto(f.giro));
  gets.add(20, kCol, "Dirección:", f.direccion_despacho, "@S58").valid(texto(f.direccion_despacho));
  // Dispatch commune is offered only after a dispatch address, and the city only after a commune.
  gets.add(21, kCol, "Comuna:", f.comuna_despacho)
      .when([&f] { return !trim(f.direccion_despacho).empty(); })
      .valid(texto(f.comuna_despacho));
  gets.add(22, kCol, "Ciudad:", f.ciudad_despacho)
      .when([&f] { return !trim(f.comuna_despacho).empty(); })
      .valid(texto(f.ciudad_despacho));
}

void campos_venta(kit::Gets& gets, FichaCliente& f, const FichaCliente& guardada, bool nuevo,
                  Decimal max_credito, Decimal max_nivel) {
  gets.add(24, kCol, "NºCuenta:", f.cuenta, "999");
  gets.add(25, kCol, "Cond. Venta", f.condvta, "!!!")
      .when([&f] { return AYUDACONDVTA(f.condvta); })
      .valid([&f] { return trim(f.condvta).empty() || EXISTE_CONDVTA(f.condvta, false, true); });
  gets.add(26, kCol, "Vendedor Asignado:", f.vendedor, "!!")
      .when([&f] { return AYUDAVENDEDOR(f.vendedor); })
      .valid([&f] { return trim(f.vendedor).empty() || EXISTE_VENDEDOR(f.vendedor, false, true); });
  // Nothing stored when adding, so a new client's limit must fit the maximum; when editing,
  // keeping the stored value passes.
  const std::optional<Decimal> credito_guardado =
      nuevo ? std::nullopt : std::optional(guardada.limite_credito);
  const std::optional<Decimal> nivel_guardado =
      nuevo ? std::nullopt : std::optional(guardada.nivel);
  // Reachable only with acc_mod_credito_cliente; checked by credito_autorizado against the maximum
  // read once when the form opened.
  gets.add(27, kCol, "Límite de crédito:", f.limite_credito, "@E 999,999,999")
      .when([] { return puede("acc_mod_credito_cliente"); })
      .valid([&f, credito_guardado, max_credito] {
        return credito_autorizado(f.limite_credito, credito_guardado, max_credito);
      });
  gets.add(27, 59, "Nivel Cond.Venta:", f.nivel, "999")
      .when([] { return puede("acc_mod_nivel_condvta"); })
      .valid([&f, nivel_guardado, max_nivel] {
        return nivel_autorizado(f.nivel, nivel_guardado, max_nivel);
      });
  gets.add(29, kCol, "Descuento por defecto en facturación: %", f.descuento, "@E 999.99")
      .valid([&f] { return f.descuento >= 0; });
  gets.add(31, kCol, "Cliente activo (S/N):", f.activo, "!")
      .when([] { return puede("acc_activa_cliente"); })
      .valid([&f] { return f.activo == "S" || f.activo == "N"; });
}

void dibujar_ficha(bool nuevo) {
  kit::BOX(7, 25, 32, 95, "+bg/n");
  kit::say(7, 26, nuevo ? "<Agregar>" : "<Modificar>", "+gr/n");
  for (int row : {9, 18, 23, 28, 30}) kit::DISPLINEA(row, 25, 95);
  kit::say(19, kCol, "==Despacho==");
}

bool grabar(bool nuevo, const FichaCliente& f, std::string_view rut, std::string_view sucursal) {
  db::Result<bool> grabado = guardar_cliente(nuevo, f, rut, sucursal);
  if (!grabado) notify::console("Error: " + grabado.error().text);
  return grabado.ok();
}

void actualizar_lista(kit::LocalTable& lista, bool nuevo, const FichaCliente& f) {
  // Only a new client adds a key row; name and alias are then replaced in both cases.
  if (nuevo) lista.append({f.rut(), f.sucursal});
  lista.replace("NOMBRE", f.nombre);
  lista.replace("ALIAS", f.fantasia);
}

bool debe_grabar(kit::Gets& gets, kit::Key salida, const FichaCliente& f) {
  // Leaving with Esc, or with nothing changed, saves nothing and asks nothing.
  if (salida == kit::Key::Esc || !gets.updated()) return false;
  if (!kit::CONFIRMA("Confirma actualizar")) return false;
  if (trim(f.numero).empty() || trim(f.digito).empty() || trim(f.nombre).empty()) return false;
  // The RUT is validated once more on the final values, whether or not the key fields were
  // entered.
  return rut_valido_ficha(f);
}

}  // namespace

bool credito_autorizado(Decimal valor, std::optional<Decimal> guardado, Decimal maximo) {
  bool avisar = false;
  if (dentro_del_maximo(valor, guardado, maximo, avisar)) return true;
  // Silent for values below -1; a value of -1 or more beyond the maximum gets the notice.
  if (avisar)
    notify::console("Monto de crédito no autorizado - Máximo: " +
                    std::string(trim(format_picture(maximo, "@E 999,999,999"))));
  return false;
}

bool nivel_autorizado(Decimal valor, std::optional<Decimal> guardado, Decimal maximo) {
  bool avisar = false;
  if (dentro_del_maximo(valor, guardado, maximo, avisar)) return true;
  if (avisar) notify::console("Nivel Cond.Vta. no autorizado - Máximo nivel: " + maximo.str());
  return false;
}

bool EDIT_CLIENTE(bool lAdd, std::string_view cRut, std::string_view cSucursal,
                  kit::LocalTable* lista) {
  // Maxima are read once, before the form, and used by every validation of this edit.
  const Decimal max_credito = comun::MAXCRED_OTORGABLE();
  const Decimal max_nivel = comun::MAXNIVEL_OTORGABLE();
  const std::optional<FichaCliente> guardada = ficha_inicial(lAdd, cRut, cSucursal);
  if (!guardada) {
    notify::console("Error de en base de datos");
    return false;
  }
  kit::ScreenGuard keep;
  // Edits a copy so guardada stays the before-image that aviso_cambio_cliente compares against.
  FichaCliente f = *guardada;
  dibujar_ficha(lAdd);
  kit::Gets gets;
  campos_clave(gets, f, lAdd);
  campos_datos(gets, f);
  campos_venta(gets, f, *guardada, lAdd, max_credito, max_nivel);
  const kit::Key salida = gets.read();
  // Nothing after this runs unless the save succeeded, so the list and the mail never reflect an
  // unsaved change.
  if (!debe_grabar(gets, salida, f) || !grabar(lAdd, f, cRut, cSucursal)) return false;
  if (lista) actualizar_lista(*lista, lAdd, f);
  // Sends the new-client mail or the list of changed fields, which may be empty and then sends
  // nothing.
  enviar_aviso(lAdd ? aviso_cliente_nuevo(f) : aviso_cambio_cliente(*guardada, f));
  return true;
}

}  // namespace ventas::maestros
