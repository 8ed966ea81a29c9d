/*
 * Maps FichaUsuario onto the usuarios table through one column list, from which three tables are
 * built. Loading reads every column. A save writes only the chosen form's columns, so on update it
 * leaves alone the columns that only the other form edits. The search and the password change are
 * single statements whose failures come back as db errors.
 */
#include "admin/usuarios_datos.h"

#include <algorithm>

#include "base/text.h"
#include "db/query.h"
#include "db/record.h"
#include "db/session.h"

namespace ventas::admin {

namespace {

// Every column the forms edit; each form writes a part of them.
const std::vector<db::ColumnOf<FichaUsuario>>& columnas() {
  using F = FichaUsuario;
  // This order is the column order of every table built from the list; the texts take the header's
  // widths, and the S/N fields are stored as yes/no columns.
  static const std::vector<db::ColumnOf<FichaUsuario>> todas = {
      db::column("usuario", &F::usuario, kAnchoUsuario),
      db::column("nombre", &F::nombre, kAnchoNombre),
      db::column("mail", &F::mail, kAnchoMail),
      db::column("passmail", &F::passmail, kAnchoClave),
      db::column("tipo_user_adquisiciones", &F::tipo, 1),
      db::column("max_credito_otorgable", &F::credito, 9),
      db::column("nivel_condvta_otorgable", &F::nivel, 3),
      db::yes_no_column("acc_mod_nivel_condvta", &F::mod_nivel),
      db::yes_no_column("acc_mod_credito_cliente", &F::mod_credito),
      db::yes_no_column("acc_activa_cliente", &F::activa_cliente),
      db::yes_no_column("acc_autoriza_ventas", &F::autoriza),
      db::yes_no_column("acc_mail_autoriza_ventas", &F::mail_autoriza),
      db::yes_no_column("acc_sistema_ventas2", &F::ventas),
      db::column("acc_plazo_vencido", &F::plazo, 3),
      db::yes_no_column("l_activo", &F::activo),
      db::yes_no_column("acc_admin_usuarios", &F::admin_usuarios),
  };
  return todas;
}

db::Table<FichaUsuario> tabla_con(std::vector<std::string_view> nombres) {
  std::vector<db::ColumnOf<FichaUsuario>> elegidas;
  for (const db::ColumnOf<FichaUsuario>& columna : columnas()) {
    // An empty list keeps every column; otherwise the columns follow this list's order whatever
    // the order of the names, and a name not found here adds nothing.
    if (nombres.empty() ||
        std::find(nombres.begin(), nombres.end(), columna.info().name) != nombres.end())
      elegidas.push_back(columna);
  }
  return db::Table<FichaUsuario>("usuarios", std::move(elegidas));
}

const db::Table<FichaUsuario>& tabla_usuario(std::optional<Formulario> formulario = {}) {
  // Each table is built once, on the first call. The short form's table adds tipo and l_activo to
  // the identity columns, and the long form's table adds the sales columns.
  static const db::Table<FichaUsuario> completa = tabla_con({});
  static const db::Table<FichaUsuario> corta =
      tabla_con({"usuario", "nombre", "mail", "passmail", "tipo_user_adquisiciones", "l_activo"});
  static const db::Table<FichaUsuario> larga =
      tabla_con({"usuario", "nombre", "mail", "passmail", "max_credito_otorgable",
                 "nivel_condvta_otorgable", "acc_mod_nivel_condvta", "acc_mod_credito_cliente",
                 "acc_activa_cliente", "acc_autoriza_ventas", "acc_mail_autoriza_ventas",
                 "acc_sistema_ventas2", "acc_plazo_vencido", "l_activo", "acc_admin_usuarios"});
  // Passing no form selects the complete table, which is how cargar_usuario reads the whole row.
  if (!formulario) return completa;
  return *formulario == Formulario::Corto ? corta : larga;
}

// The texts as the forms leave them, without the blanks at either side (the
// mail password is stored as typed).
FichaUsuario sin_blancos(FichaUsuario f) {
  // f is a copy, so the caller's ficha keeps its padding.
  for (std::string* texto : {&f.usuario, &f.nombre, &f.mail, &f.tipo})
    *texto = std::string(trim(*texto));
  return f;
}

}  // namespace

std::string FichaUsuario::login() const {
  return std::string(trim(usuario));
}

bool FichaUsuario::con_mail() const {
  // A mail made only of blanks counts as no mail.
  return !trim(mail).empty();
}

db::Result<std::optional<FichaUsuario>> cargar_usuario(std::string_view login) {
  const db::Table<FichaUsuario>& tabla = tabla_usuario();
  db::Result<db::RowSet> filas = db::query(tabla.select(db::Sql(" where usuario={}", login)));
  if (!filas) return filas.error();
  db::Result<std::vector<FichaUsuario>> fichas = tabla.read(*filas);
  if (!fichas) return fichas.error();
  // Zero rows and several rows both come back as an empty optional, not as an error.
  if (fichas->size() != 1) return std::optional<FichaUsuario>();
  FichaUsuario ficha = fichas->front();
  // Trailing blanks are cut so that the form's mask counts only the typed characters.
  ficha.passmail = db::rtrim(ficha.passmail);
  return std::optional<FichaUsuario>(std::move(ficha));
}

db::Result<bool> guardar_usuario(const FichaUsuario& ficha, std::string_view login,
                                 Formulario formulario) {
  const db::Table<FichaUsuario>& tabla = tabla_usuario(formulario);
  const FichaUsuario f = sin_blancos(ficha);
  // The update matches the login passed in, not f.usuario.
  const db::Sql sql =
      login.empty() ? tabla.insert(f) : tabla.update(f, db::Sql(" where usuario={}", login));
  db::Result<db::RowSet> hecho = db::query(sql);
  if (!hecho) return hecho.error();
  return true;
}

db::Result<db::RowSet> buscar_usuarios(Busqueda busqueda, std::string_view nombre) {
  db::Sql condicion;
  if (busqueda == Busqueda::Prefijo)
    condicion = db::Sql(" where nombre like {}", db::like_prefix(nombre));
  if (busqueda == Busqueda::Contiene)
    condicion = db::Sql(" where nombre like {}", db::like_contains(nombre));
  return db::query(
      db::Sql("select usuario, nombre, mail, l_activo from usuarios{} order by nombre", condicion));
}

db::Result<bool> cambiar_password_usuario(std::string_view login, std::string_view password) {
  // Uses the same md5-over-latin1 expression as the password check, so the stored hash matches
  // later checks; a login with no row updates nothing and still returns true.
  db::Result<db::RowSet> hecho = db::query(
      db::Sql("update usuarios set password_md5=md5(convert({} using latin1)) where usuario={}",
              password, login));
  if (!hecho) return hecho.error();
  return true;
}

bool texto_guardable(std::string_view text) {
  return db::texto_permitido(text);
}

}  // namespace ventas::admin
