/*
 * Edits a user's access permissions on the console. armar_lista builds the fixed permission list
 * once, behind lista_accesos: each group is a "-" line, a heading and its access codes.
 * EDITACCESOS shows one text line per list entry, taken from lineas_accesos, and the bar stops
 * only on code lines. On Enter it rereads the code's column: a logical value is flipped and
 * stored, and any other value is edited as a warehouse list in a box. Once SETVALORCAMPO succeeds,
 * the shown line gets its new value. ACCESOS is the per-user menu leading to the password change,
 * this editor and the images window, and it loops until Salir.
 */
#include "admin/accesos.h"

#include "admin/imagenes.h"
#include "admin/usuarios_datos.h"
#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/lookups.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/password.h"
#include "kit/routines.h"

namespace ventas::admin {

namespace {

constexpr char kNoActualizado[] = "ERROR: No se pudo actualizar permiso";
// Width comun::ajustado is given for the shown line before editar_linea or editar_bodegas appends
// the new value.
constexpr std::size_t kInicioValor = 65;  // where "SI", "NO" or the list starts

std::vector<LineaAccesos> armar_lista() {
  const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> grupos = {
      {"==> ACCESO A SISTEMAS",
       {"acc_sistema_abm", "acc_sistema_vales", "acc_sistema_marcajes3",
        "acc_sistema_adquisiciones", "acc_sistema_ventas2", "acc_sistema_vales_off_line"}},
      {"==> ACCESOS GENERALES", {"l_full_accesos", "l_anular_mail"}},
      {"==> VENTAS",
       {"acc_ver_ctasctes", "acc_ver_condvtas", "acc_add_condvtas", "acc_deb_cre_interno_ventas"}},
      {"==> GESTION COMPRA",
       {"acc_ver_orden_compra", "acc_add_orden_compra", "acc_ver_fact_compra",
        "acc_add_fact_compra", "acc_ver_ctasctes_pro", "acc_trans_cmp",
        "acc_deb_cre_interno_compras"}},
      {"==> TABLAS DE PRODUCTOS E INSUMOS",
       {"acc_ver_productos", "acc_add_productos", "acc_ver_insumos", "acc_add_insumos",
        "acc_mail_nuevos_productos"}},
      {"==> NOTAS DE PEDIDOS A PRODUCCION",
       {"acc_ver_notas_pedidos", "acc_add_notas_pedidos", "acc_enviar_nota_pedido",
        "acc_enviar_fechas_prod", "acc_add_cambios_pedidos", "acc_conf_cambios_pedidos",
        "acc_del_cambios_pedidos", "acc_conf_formulas_pedidos", "acc_ventas_pedido_cumplido",
        "acc_produc_pedido_cumplido", "acc_conf_transf_no_asignadas", "acc_mail_transfer_bod",
        "acc_mail_aviso_transfer", "acc_mail_cambios_pedidos", "acc_mail_notas_pedidos",
        "acc_mail_pedido_cumplido", "acc_mail_fechas_produc", "acc_mail_conf_formulas",
        "acc_mail_asignaciones"}},
      {"==> VALES DE PRODUCCION", {"acc_ver", "acc_ingreso", "acc_confirma"}},
      {"==> TRANSFERENCIAS ENTRE BODEGAS",
       {"acc_ver_transferencias", "acc_add_transferencias", "acc_conf_transferencias"}},
      {"==> INVENTARIOS", {"acc_ver_toma_inventario", "acc_add_toma_inventario"}},
      {"==> AJUSTES DE STOCK", {"acc_add_ajustes_stk", "acc_conf_mov_stock"}},
      {"==> LABORATORIO",
       {"acc_ver_formulas", "acc_edit_formulas", "acc_mail_orden_de_produccion",
        "acc_ver_ordenes_produccion", "acc_add_ordenes_produccion", "acc_ver_ensayos",
        "acc_add_ensayos", "acc_cfg_ensayos", "acc_mod_ensayos"}},
      {"==> PRODUCCION - CALCULO DE PRIMAS",
       {"acc_ver_actividades", "acc_add_actividades", "acc_ver_puntajes", "acc_add_puntajes",
        "acc_ver_grupos_trabajo", "acc_add_grupos_trabajo", "acc_ver_grados_dificultad",
        "acc_add_grados_dificultad"}},
      {"==> COSTOS DE INSUMOS",
       {"acc_ver_costos", "acc_ver_monedas", "acc_cost_ins", "acc_modif_costo_insumo",
        "acc_add_monedas", "acc_calcular_costos"}},
      {"==> TABLAS DE CODIFICACION DE PRODUCTOS",
       {"acc_ver_tablas_codificacion", "acc_add_tablas_codificacion"}},
      {"==> PROGRAMAS DE PRODUCCION",
       {"acc_ver_programas_produccion", "acc_add_programas_produccion"}},
      {"==> RELOJ-CONTROL",
       {"acc_config_marcajes", "acc_add_manual_marcajes", "acc_del_reloj_marcajes",
        "acc_add_asignaciones_marcajes", "acc_autoasignaciones_marcajes"}},
  };
  // Each group adds two lines plus one per code: "==> INVENTARIOS" with two codes gives "-", the
  // heading and two code lines, four entries in all.
  std::vector<LineaAccesos> lista;
  for (const auto& [titulo, codigos] : grupos) {
    lista.push_back({"-", false});
    lista.push_back({titulo, false});
    for (std::string_view codigo : codigos) lista.push_back({codigo, true});
  }
  return lista;
}

// --- The editor ---

struct Editor {
  // Already trimmed; every read and write of a column is for this login.
  std::string login;
  // The shown text, one line per entry of lista at the same index, so rewriting lineas[item]
  // changes what the list displays.
  std::vector<std::string> lineas;
  std::vector<LineaAccesos> lista = lista_accesos();
};

// Status line and box of the warehouse list; Enter stores the list typed.
void editar_bodegas(Editor& editor, std::size_t item, int row, const db::Value& actual) {
  kit::ScreenGuard keep;
  kit::MSG("Ingrese números de bodega separados por una coma      [Enter]Confirmar   [Esc]Salir");
  // The box spans the row above to the row below the bar's row, from column 65 to the right edge.
  kit::BOX(row - 1, 65, row + 1, kit::MAXCOL(), "+w/b");
  std::string lista = actual.is_null() ? std::string() : actual.as_text();
  // Padded to at least 255 characters so the field leaves room to type a list longer than the
  // stored one.
  lista.resize(std::max<std::size_t>(lista.size(), 255), ' ');
  kit::Gets gets;
  gets.add(row, 66, "", lista, "@S33");
  // Esc leaves without writing anything.
  if (gets.read() == kit::Key::Esc) return;
  // Trimming removes the padding, so a cleared field is stored as an empty string, not null.
  const std::string texto(trim(lista));
  // On failure SETVALORCAMPO has already reported it, and the shown line is left as it was.
  if (!SETVALORCAMPO(editor.lista[item].texto, editor.login, db::Value(texto))) return;
  editor.lineas[item] = comun::ajustado(editor.lineas[item], kInicioValor) + texto;
}

void editar_linea(Editor& editor, std::size_t item, int row) {
  const std::string_view code = editor.lista[item].texto;
  // The stored value is read again rather than parsed from the shown line, so the flip is always
  // applied to what the database holds.
  const std::optional<db::Value> actual = GETVALORCAMPO(code, editor.login);
  // nullopt covers both a failed query and a missing user.
  if (!actual) {
    notify::console(kNoActualizado);
    return;
  }
  // Every kind other than Logical, null included, is edited as a warehouse list.
  if (actual->kind() != db::Value::Kind::Logical) {
    editar_bodegas(editor, item, row, *actual);
    return;
  }
  // A stored true is written back as false and shown as "NO", and the reverse.
  const bool nuevo = !actual->as_bool();
  if (!SETVALORCAMPO(code, editor.login, db::Value(nuevo))) return;
  // The line changes only after the write has succeeded.
  editor.lineas[item] = comun::ajustado(editor.lineas[item], kInicioValor) + (nuevo ? "SI" : "NO");
}

// Shown while lineas_accesos runs its two queries.
void mostrar_procesando() {
  kit::BOX(10, 42, 12, 58, "r/r");
  kit::say(11, 44, "Procesando...", "+w/r");
  kit::console().refresh();
}

}  // namespace

const std::vector<LineaAccesos>& lista_accesos() {
  // Built on the first call, as a function-local static, and shared by every later caller.
  static const std::vector<LineaAccesos> lista = armar_lista();
  return lista;
}

void EDITACCESOS(std::string_view login) {
  kit::ScreenGuard keep;
  mostrar_procesando();
  // The login is trimmed once, and both the Editor and the query use that form.
  Editor editor{std::string(trim(login)), lineas_accesos(trim(login))};
  kit::set_colour("w/n,n/w");
  kit::BOX(2, 0, kit::MAXROW() - 1, kit::MAXCOL(), "w/n");
  kit::say(3, 2, "Usuario:", "w/n");
  kit::say(3, 11, editor.login + " - " + comun::NOMBRE_USUARIO(editor.login), "+bg/n");
  kit::MSG("[Enter]Selecciona acceso a modificar           [Escape]Salir");
  const kit::Rect area{5, 1, kit::MAXROW() - 2, kit::MAXCOL() - 1};
  // Headings and "-" lines are text only: the bar passes over them.
  std::vector<bool> elegibles;
  // Parallel to editor.lista, so the list widget can tell which indexes the bar may stop on.
  for (const LineaAccesos& linea : editor.lista) elegibles.push_back(linea.es_codigo);
  const auto teclas = [&](kit::ListMode mode, int item, int row) {
    // Only Exception calls carry a key to handle; every other mode just continues.
    if (mode != kit::ListMode::Exception) return kit::ListAnswer::Continue;
    const kit::Key key = kit::console().last_key();
    if (key == kit::Key::Esc) return kit::ListAnswer::Leave;
    // item is 1-based while lista and lineas are 0-based: item 3 is lista[2].
    const std::size_t index = static_cast<std::size_t>(item - 1);
    if (key == kit::Key::Enter && editor.lista[index].es_codigo)
      editar_linea(editor, index, area.top + row);
    return kit::ListAnswer::Continue;
  };
  kit::choose_from_list(area, editor.lineas, teclas, 1, 0, elegibles);
}

// --- The per-user menu ---

namespace {

void cambiar_password(std::string_view login) {
  kit::ScreenGuard keep;
  kit::BOX(26, 60, 28, 95, "n/w");
  kit::say(27, 61, "Ingrese nueva password:", "n/w");
  const std::string password = kit::GETPASS(27, 84, 4, 10, "+w/w", true);
  // An empty answer is refused before any database call is made.
  if (password.empty()) {
    notify::console("Password no valida");
    return;
  }
  db::Result<bool> hecho = cambiar_password_usuario(login, password);
  if (!hecho) {
    notify::alert("Error:" + hecho.error().text);
    return;
  }
  notify::console("La password se ha registrado correctamente");
}

}  // namespace

void ACCESOS(std::string_view login) {
  const std::string usuario(trim(login));
  kit::ScreenGuard keep;
  // The menu is drawn again after each action, since each action draws its own screens.
  while (true) {
    kit::set_colour("+g/n,+w/r,,,w/n");
    kit::BOX(28, 35, 34, 68);
    kit::DISPLINEA(32, 35, 68);
    kit::Menu menu;
    menu.prompt(29, 36, " Cambiar password de usuario    ")
        .prompt(30, 36, " Editar permisos de usuario     ")
        .prompt(31, 36, " Editar imagenes de usuario     ")
        .prompt(33, 36, "           Salir                ");
    // choose gives the 1-based number of the prompt; Salir and any other answer fall to default
    // and leave.
    switch (menu.choose()) {
      case 1:
        cambiar_password(usuario);
        break;
      case 2:
        EDITACCESOS(usuario);
        break;
      case 3:
        EDITIMAGENES(usuario);
        break;
      default:
        return;
    }
  }
}

}  // namespace ventas::admin
