// The client list: its work table, the searches and the keys of the screen.
#include <string>
#include <vector>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/carga_lista.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/routines.h"
#include "maestros/clientes.h"
#include "maestros/clientes_datos.h"

namespace ventas::maestros {

namespace {

// Heading printed above the rows that linea_cliente builds.
constexpr char kEncabezado[] =
    "RUT        Suc Nombre                                    Nombre Fantasía";

// The four fields are filled by name from the columns buscar_clientes returns.
kit::LocalTable tabla_clientes() {
  kit::LocalTable tabla("AUX_CLI", {{"RUT", kit::FieldType::Text, 10},
                                    {"SUCURSAL", kit::FieldType::Text, 2},
                                    {"NOMBRE", kit::FieldType::Text, 40},
                                    {"ALIAS", kit::FieldType::Text, 20}});
  // The only order is the upper_latin form of the name, the key the list uses when sorting and
  // seeking.
  tabla.set_order(tabla.add_order([](const kit::Row& r) { return upper_latin(r.text("NOMBRE")); }));
  return tabla;
}

std::string linea_cliente(const kit::Row& r) {
  return r.text("RUT") + "  " + r.text("SUCURSAL") + "  " + r.text("NOMBRE") + " " +
         r.text("ALIAS");
}

// Repaints row 28 from column 27 with 64 line glyphs, reaching column 90. This wipes both the
// count at column 55 and the "(filtro)" mark at column 80.
void linea_estado() {
  kit::say(28, 27, kit::encode_utf8(std::u32string(64, kit::glyph::kHorizontal)), "+gr/bg");
}

// Replaces the list with what the search finds; on an error the list keeps
// what it had.
void cargar(kit::LocalTable& tabla, BusquedaClientes busqueda, std::string_view texto = {}) {
  db::Result<std::size_t> cargadas = comun::cargar_lista(tabla, buscar_clientes(busqueda, texto));
  if (!cargadas) {
    notify::console("Error:" + cargadas.error().text);
    return;
  }
  linea_estado();
  // A list cut at the limit says there may be more.
  const bool cortada = busqueda != BusquedaClientes::Inicio && tabla.count() >= kMaximoClientes;
  // For example, a Prefijo search returning 1000 rows shows "(1000+)". The opening list is never
  // marked, even though it stops at 21 rows.
  kit::say(28, 55, "(" + std::to_string(tabla.count()) + (cortada ? "+" : "") + ")", "+gr/bg");
}

void buscar(kit::Browse& lista, bool filtro) {
  {
    // The guard sits in its own block, so the "Buscando..." box is cleared before the filter mark
    // is drawn. The refresh shows the box before the query blocks.
    kit::ScreenGuard keep(20, 50, 22, 65);
    kit::BOX(20, 50, 22, 65, "+w/r");
    kit::say(21, 52, "Buscando...", "+gr/r");
    kit::console().refresh();
    cargar(lista.table(), filtro ? BusquedaClientes::Palabras : BusquedaClientes::Prefijo,
           lista.search_text());
  }
  // Drawn after cargar, because cargar's linea_estado repaints this row.
  if (filtro) kit::say(28, 80, "(filtro)", "+gr/bg");
  lista.to_first_line();
}

// The search field starts at column 38 and is 50 wide, ending at 87. The "<" ends at 37 and the
// ">" sits at 88.
void dibujar_pantalla() {
  kit::set_colour("n/bg,r/w,,,n/w");
  kit::BOX(4, 21, 33, 99, "+gr/bg", false, false, true, true);
  linea_estado();
  kit::say(29, 30, "Buscar:<", "+gr/bg");
  kit::say(29, 88, ">", "+gr/bg");
  kit::MSG("[↑↓] [←] Seleccionar   [F8] Filtro", 31, 22, 77, "w/bg", "+gr/bg");
  kit::MSG("[Enter] Buscar    [INS] Agregar    [Control+Enter] Modificar", 32, 22, 77, "w/bg",
           "+gr/bg");
}

void instalar_teclas(kit::Browse& lista) {
  lista.on_search([](kit::Browse& l) { buscar(l, false); })
      .on_clear([](kit::Browse& l) {
        l.table().zap();
        linea_estado();
      })
      .on_add([](kit::Browse& l) { EDIT_CLIENTE(true, {}, {}, &l.table()); })
      .on_edit(
          [](kit::Browse& l) {
            EDIT_CLIENTE(false, l.table().text("RUT"), l.table().text("SUCURSAL"), &l.table());
          },
          kit::ctrl(kit::Key::Enter))
      .on_key(kit::Key::F8, [](kit::Browse& l) {
        // With an empty search text, F8 does nothing and no word search runs.
        if (!l.search_text().empty()) buscar(l, true);
      });
}

}  // namespace

void ABM_CLIENTES(bool lHelp) {
  // The guard restores the screen on every return from this function.
  kit::ScreenGuard keep;
  dibujar_pantalla();
  kit::LocalTable tabla = tabla_clientes();
  cargar(tabla, BusquedaClientes::Inicio);
  kit::Browse lista(tabla, {5, 22, 27, 98}, "w/bg,+w/r");
  lista.heading(kEncabezado).line(linea_cliente).search_at(29, 38, 50).lookup(lHelp);
  instalar_teclas(lista);
  const kit::BrowseResult result = lista.run();
  // Nothing is typed unless the browse ended on Left with a row picked.
  if (result.key != kit::Key::Left || !result.picked) return;
  // The calling field takes the RUT and then the branch.
  tabla.go_to(*result.picked);
  kit::console().push_text(tabla.text("RUT"));
  kit::console().push_key(kit::Key::Enter);
  kit::console().push_text(tabla.text("SUCURSAL"));
  kit::console().push_key(kit::Key::Enter);
}

}  // namespace ventas::maestros
