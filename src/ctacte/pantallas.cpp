// The counterpart prompts of the ledgers: the full-width RUT box with optional
// dates, and the small RUT box of the client ledger.
#include <functional>
#include <optional>

#include "base/notify.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/lookups.h"
#include "ctacte/ctacte.h"
#include "ctacte/internal/internos.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::ctacte {

using comun::ajustado;
using db::Sql;

namespace {

// Both prompts show this text, and mensaje_rut extends it when dates are asked.
constexpr char kIngreseRut[] = "Ingrese RUT (F1:Ayuda)";
constexpr int kAnchoNombre = 25;

// What differs between the client and the provider prompt.
struct Contraparte {
  // This is the label of the RUT field.
  const char* etiqueta;
  std::function<bool(std::string_view rut)> existe_rut;
  std::function<bool(std::string_view rut, std::string_view sucursal)> existe_sucursal;
  std::function<std::string(std::string_view rut, std::string_view sucursal)> nombre;
};

// For a client the branch matters: both the existence check and the name use the RUT together with
// the branch.
const Contraparte kCliente{"Cliente",
                           [](std::string_view rut) { return comun::EXISTE_RUT(rut, false, true); },
                           [](std::string_view rut, std::string_view sucursal) {
                             return comun::EXISTE_CLIENTE(rut, sucursal, false, true);
                           },
                           [](std::string_view rut, std::string_view sucursal) {
                             return comun::NOMBRE_CLIENTE(rut, sucursal);
                           }};

// For a provider the branch is ignored, so any branch of an existing provider passes and the name
// comes from the RUT alone.
const Contraparte kProveedor{
    "Proveedor", [](std::string_view rut) { return comun::EXISTE_PROVEE(rut, false, true); },
    [](std::string_view rut, std::string_view) { return comun::EXISTE_PROVEE(rut, false, true); },
    [](std::string_view rut, std::string_view) { return comun::NOMBRE_PROVEEDOR(rut); }};

// The RUT field: empty means every counterpart; a typed one is right-aligned
// (as the ledger stores it) and must exist.
void campo_rut(kit::Gets& gets, int fila, int columna, const Contraparte& quien, std::string& rut) {
  // The check rewrites the typed RUT with formatoRut before looking it up, so the caller gets the
  // formatted RUT. A blank RUT is accepted.
  gets.add(fila, columna, quien.etiqueta, rut, "@!").name("CRUT").valid([&quien, &rut] {
    if (trim(rut).empty()) return true;
    rut = CTACTE::formatoRut(rut);
    return quien.existe_rut(rut);
  });
}

// The branch field, with the counterpart's name written beside it once it is valid.
void campo_sucursal(kit::Gets& gets, int fila, int columna, const Contraparte& quien,
                    const std::string& rut, std::string& sucursal, int filaNombre,
                    int columnaNombre) {
  // The branch is skipped while the RUT is blank. Once the branch passes, the name is written,
  // fitted to kAnchoNombre, at the given position.
  gets.add(fila, columna, "Sucursal:", sucursal, "XX")
      .name("CSUCURSAL")
      .when([&rut] { return !trim(rut).empty(); })
      .valid([&, filaNombre, columnaNombre] {
        if (!quien.existe_sucursal(rut, sucursal)) return false;
        kit::say(filaNombre, columnaNombre, ajustado(quien.nombre(rut, sucursal), kAnchoNombre));
        return true;
      });
}

// For example, two dates give "Ingrese RUT (F1:Ayuda)  y fechas", and one date gives the same text
// ending in "fecha".
std::string mensaje_rut(bool conFecha, bool conDosFechas) {
  std::string texto = kIngreseRut;
  if (conFecha) texto += "  y fecha";
  if (conDosFechas) texto += "s";
  return texto;
}

CTACTE_CLI::RutYFechas pantalla_get_rut(const Contraparte& quien, std::string_view etiqueta1,
                                        Date fecha1, std::string_view etiqueta2, Date fecha2) {
  // A second date is asked only when the first one is asked too.
  const bool conFecha = !etiqueta1.empty(), conDosFechas = conFecha && !etiqueta2.empty();
  const kit::ColourSet anterior = kit::set_colour("w/b,+w/r,,,+w/b");
  const Date hoy = kit::console().clock().today();
  // A date not given starts as today.
  if (fecha1.empty()) fecha1 = hoy;
  if (fecha2.empty()) fecha2 = hoy;
  kit::clear_area({2, 0, kit::MAXROW(), kit::MAXCOL()});
  kit::MSG(mensaje_rut(conFecha, conDosFechas));
  kit::BOX(2, 0, conFecha ? 5 : 4, kit::MAXCOL());
  // The buffers start as blanks of the fields' widths: 10 for the RUT and 2 for the "XX" branch.
  std::string rut(10, ' '), sucursal(2, ' ');
  kit::Gets gets;
  campo_rut(gets, 3, 2, quien, rut);
  campo_sucursal(gets, 3, 22, quien, rut, sucursal, 3, 36);
  if (conFecha) {
    const std::string rotulo1 = std::string(etiqueta1) + ":";
    gets.add(4, 2, rotulo1, fecha1, "99/99/9999");
    if (conDosFechas) {
      // The second date starts after the first label, one space, the 10-character date and a
      // 3-column gap. For example, the label "Desde:" with width 6 puts it at column 22.
      const int columna2 = 2 + kit::text_width(rotulo1) + 1 + 10 + 3;
      // The second date may equal the first but may not come before it.
      gets.add(4, columna2, std::string(etiqueta2) + ":", fecha2, "99/99/9999").valid([&] {
        return fecha2 >= fecha1;
      });
    }
  }
  const bool escape = gets.read() == kit::Key::Esc;
  // The previous colours are restored before either return.
  kit::console().screen().set_colours(anterior);
  // On Esc the RUT is empty (nullopt), the branch is blank, and the dates are returned as edited.
  if (escape) return {std::nullopt, "", fecha1, fecha2};
  // A blank RUT comes back as "", which stands for every counterpart. Otherwise the formatted RUT
  // is returned.
  return {std::string(trim(rut)).empty() ? "" : rut, sucursal, fecha1, fecha2};
}

}  // namespace

CTACTE_CLI::RutYFechas CTACTE_CLI::Pantalla_GetRut(std::string_view etiqueta1, Date fecha1,
                                                   std::string_view etiqueta2, Date fecha2) {
  return pantalla_get_rut(kCliente, etiqueta1, fecha1, etiqueta2, fecha2);
}

CTACTE_PRO::RutYFechas CTACTE_PRO::Pantalla_GetRut(std::string_view etiqueta1, Date fecha1,
                                                   std::string_view etiqueta2, Date fecha2) {
  return pantalla_get_rut(kProveedor, etiqueta1, fecha1, etiqueta2, fecha2);
}

CTACTE_CLI::RutYNombre CTACTE_CLI::Box_GetRut(bool restaurar, int fila, int columna,
                                              std::string_view color) {
  std::optional<kit::ScreenGuard> guarda;
  // The screen is restored only when asked for.
  if (restaurar) guarda.emplace();
  const kit::ColourSet anterior = kit::set_colour(color);
  kit::MSG(kIngreseRut);
  kit::BOX(fila, columna, fila + 3, columna + 50);
  std::string rut(10, ' '), sucursal(2, ' ');
  kit::Gets gets;
  campo_rut(gets, fila + 2, columna + 2, kCliente, rut);
  campo_sucursal(gets, fila + 2, columna + 22, kCliente, rut, sucursal, fila + 1, columna + 9);
  const bool escape = gets.read() == kit::Key::Esc;
  kit::console().screen().set_colours(anterior);
  if (escape) return {std::nullopt, "", ""};
  // A name is looked up only for a typed RUT. A blank RUT gets an empty name.
  const std::string nombre = std::string(trim(rut)).empty()
                                 ? ""
                                 : ajustado(comun::NOMBRE_CLIENTE(rut, sucursal), kAnchoNombre);
  return {rut, sucursal, nombre};
}

std::string CTACTE_CLI::vendedorCli(std::string_view rut, std::string_view sucursal) {
  // The RUT is matched against number and check digit joined with "-", so it must be in that form.
  // A failed read uses detail::kErrorLectura.
  return texto_unico(Sql("select c_vendedor from {} where concat(numero_cl,'-',digito_cl)={} "
                         "and sucur_cl={}",
                         db::QualifiedName(cTablaRUT()), rut, sucursal),
                     "c_vendedor", detail::kErrorLectura);
}

}  // namespace ventas::ctacte
