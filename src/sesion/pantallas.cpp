/*
 * Draws the login artwork and the welcome panel through the console kit. The two drawings are
 * fixed string tables painted row by row at fixed columns, and the logo is centred vertically on
 * MAXROW(). The welcome panel frames a box and fills it with the user's latest accesses, newest
 * first, with each timestamp reshaped by a local helper.
 */
#include "sesion/pantallas.h"

#include <array>
#include <string>

#include "base/text.h"
#include "db/query.h"
#include "kit/console.h"
#include "kit/routines.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;

// 26 columns wide: a column of coins beside a rising bar chart, the firm's mark.
constexpr std::array<std::string_view, 22> kLogo{{
    "                          ", "              .--.        ",  "             /    \\       ",
    "            |  $$  |      ", "             \\    /       ", "              '--'        ",
    "                    ___   ", "                   |   |  ",  "             ___   |   |  ",
    "            |   |  |   |  ", "      ___   |   |  |   |  ",  "     |   |  |   |  |   |  ",
    " ___ |   |  |   |  |   |  ", "|   ||   |  |   |  |   |  ",  "|___||___|  |___|  |___|  ",
    "==========================", "                          ",  "   V  E  N  T  A  S       ",
    "                          ", "  ventas  -  cobranzas    ",  "  pedidos -  despachos    ",
    "==========================",
}};

// All 29 rows are drawn, from row 3 down to row 31.
constexpr std::array<std::string_view, 29> kLlave{{
    "      .-------.      ", "    .'  .---.  '.    ", "   /   /     \\   \\   ",
    "  |   |       |   |  ", "  |   |       |   |  ", "   \\   \\     /   /   ",
    "    '.  '---'  .'    ", "      '--. .--'      ", "         | |         ",
    "         | |         ", "         | |         ", "         | |         ",
    "         | |         ", "         | |         ", "         | |         ",
    "         | |         ", "         | |         ", "         | |         ",
    "         | |__       ", "         |  __|      ", "         | |         ",
    "         | |___      ", "         |  ___|     ", "         | |         ",
    "         | |_        ", "         |  _|       ", "         | |         ",
    "         |_|         ", "                     ",
}};

// "yyyy-mm-dd hh:mm:ss" as the panel shows it: "dd/mm/yyyy  hh:mm".
std::string fecha_hora_acceso(std::string_view horario) {
  // Text too short to hold both date and time is shown as read; an empty value gives an empty
  // column.
  if (horario.size() < 16) return std::string(horario);
  // Takes characters 8–9, 5–6, 0–3 and 11–15, dropping the seconds: "1111-22-33 44:55:66" becomes
  // "33/22/1111  44:55".
  return std::string(horario.substr(8, 2)) + "/" + std::string(horario.substr(5, 2)) + "/" +
         std::string(horario.substr(0, 4)) + "  " + std::string(horario.substr(11, 5));
}

}  // namespace

void MUESTRALOGO() {
  // Integer centring: with MAXROW() of 35, the 22 rows start at (35 - 22) / 2 = 6.
  const int top = (MAXROW() - static_cast<int>(kLogo.size())) / 2;
  for (std::size_t i = 0; i < kLogo.size(); ++i)
    say(top + static_cast<int>(i), 50, kLogo[i], "+g/n");
}

void MUESTRALLAVE() {
  for (std::size_t i = 0; i < kLlave.size(); ++i)
    say(3 + static_cast<int>(i), 60, kLlave[i], "gr/n");
}

void BIENVENIDA() {
  // Blanks rows 3 to 7 over columns 45 to 77 before the title box is drawn over that area.
  clear_area({3, 45, 7, 77}, "n/n");
  BOX(4, 44, 8, 76, "n/bg");
  say(6, 48, "-   Sistema Ventas   -", "+bg/bg");
  BOX(10, 22, 28, 98, "bg/b");
  say(11, 33, "Ultimos accesos que Ud. registra en el servidor", "+w/b");
  DISPLINEA(12, 22, 98, "bg/b");
  // The panel is a welcome: a failed read leaves it empty.
  const db::Result<db::RowSet> accesos = db::query(db::Sql(
      "select horario, accion from {} where usuario={} order by horario desc limit 15",
      db::QualifiedName(configuracion().empresa_principal + ".accesos"), actual().cod_usuario));
  // The user goes into the query as a value. At most 15 rows come back, so the lines run from row
  // 13 to row 27, inside the box whose bottom border is row 28.
  if (!accesos) return;
  for (std::size_t fila = 0; fila < accesos->rows.size(); ++fila) {
    const db::Result<db::Value> horario = accesos->value(fila, "horario");
    const db::Result<db::Value> accion = accesos->value(fila, "accion");
    // A row missing either column stops the listing there, and lines already drawn stay on screen.
    if (!horario || !accion) return;
    say(13 + static_cast<int>(fila), 23,
        fecha_hora_acceso(horario->as_text()) + "  " + std::string(trim(accion->as_text())), "w/b");
  }
}

}  // namespace ventas::sesion
