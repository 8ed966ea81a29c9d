#include "admin/usuarios.h"

#include <functional>
#include <optional>
#include <string>

#include "admin/accesos.h"
#include "admin/usuario.h"
#include "admin/usuarios_datos.h"
#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/consulta.h"
#include "comun/lookups.h"
#include "comun/passroot.h"
#include "comun/permisos.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/routines.h"

namespace ventas::admin {

namespace {

// The user's row as the forms start from it; a new user needs none.
std::optional<FichaUsuario> cargar_ficha(std::string_view login) {
  if (login.empty()) return FichaUsuario{};
  db::Result<std::optional<FichaUsuario>> ficha = cargar_usuario(login);
  if (!ficha) {
    notify::console("Error:" + ficha.error().text);
    return std::nullopt;
  }
  if (!*ficha) notify::console("Error en base de datos...");
  return *ficha;
}

// --- Fields ---

// A secret typed at (row, col) with one "*" shown per character: Enter, Tab and
// the arrows keep what was typed, Esc keeps the secret as it was.
void leer_oculto(int row, int col, std::size_t width, std::string& secreto) {
  std::u32string typed = kit::decode_utf8(secreto);
  while (true) {
    kit::say(row, col, comun::ajustado(std::string(typed.size(), '*'), width), "+w/r");
    const kit::Key key = kit::inkey();
    if (key == kit::Key::Esc) return;
    if (key == kit::Key::Enter || key == kit::Key::Tab || key == kit::Key::Down ||
        key == kit::Key::Up) {
      secreto = kit::encode_utf8(typed);
      return;
    }
    if (key == kit::Key::Backspace && !typed.empty()) typed.pop_back();
    if (key == kit::Key::Del || key == kit::ctrl('Y')) typed.clear();
    if (key.is_char() && key.ch() >= U' ' && typed.size() < width) typed.push_back(key.ch());
  }
}

bool es_sn(const std::string& value) {
  return value == "S" || value == "N";
}
bool limite_valido(const Decimal& value) {
  return value == Decimal(-1) || value >= Decimal(0);
}

bool login_nuevo_valido(const FichaUsuario& f) {
  const std::string login = f.login();
  if (login.empty() || comun::EXISTE_USUARIO(login, true)) return false;
  return !es_usuario_protegido(login) || comun::PASSROOT();
}

// Usuario (when adding), Nombre, Mail and the masked "Clave Mail:"; returns the next free row.
int campos_identidad(kit::Gets& gets, FichaUsuario& f, bool agregar, std::string& mascara,
                     bool& clave_cambiada, int left, int right) {
  int row = 9;
  if (agregar)
    gets.add(row, left, "Usuario:", f.usuario).valid([&f] {
      return texto_guardable(f.usuario) && login_nuevo_valido(f);
    });
  ++row;
  gets.add(row++, left, "Nombre :", f.nombre).valid([&f] {
    return !trim(f.nombre).empty() && texto_guardable(f.nombre);
  });
  kit::DISPLINEA(row++, left - 2, right);
  gets.add(row++, left, "Mail      :", f.mail).valid([&f] {
    return (!f.con_mail() || f.mail.find('@') != std::string::npos) && texto_guardable(f.mail);
  });
  const int clave_row = row++;
  gets.add(clave_row, left, "Clave Mail:", mascara).when([&, clave_row, left] {
    if (!f.con_mail()) return false;
    const std::string antes = f.passmail;
    leer_oculto(clave_row, left + 12, kAnchoClave, f.passmail);
    clave_cambiada = clave_cambiada || f.passmail != antes;
    mascara = comun::ajustado(std::string(kit::decode_utf8(f.passmail).size(), '*'), kAnchoClave);
    kit::say(clave_row, left + 12, mascara);
    return false;  // the field itself is only the mask
  });
  kit::DISPLINEA(row++, left - 2, right);
  return row;
}

void campo_sn(kit::Gets& gets, int row, int left, std::string_view label, std::string& value) {
  gets.add(row, left, label, value, "!").valid([&value] { return es_sn(value); });
}

void campo_limite(kit::Gets& gets, int row, int left, std::string_view label, Decimal& value,
                  std::string_view picture) {
  kit::GetField& field = gets.add(row, left, label, value, picture);
  field.valid([&value] { return limite_valido(value); });
  kit::say(row, field.col() + static_cast<int>(format_picture(value, picture).size()) + 1,
           "(-1 => sin límite)");
}

// --- Saving ---

// The list row of the saved user: a new row when adding, the highlighted one otherwise.
void actualizar_lista(kit::LocalTable* lista, const FichaUsuario& f, bool agregar) {
  if (!lista) return;
  if (agregar || lista->eof()) lista->append();
  lista->replace("USUARIO", f.login());
  lista->replace("NOMBRE", std::string(trim(f.nombre)));
  lista->replace("MAIL", std::string(trim(f.mail)));
  lista->replace("L_ACTIVO", f.activo == "S");
}

bool guardar(Formulario formulario, const FichaUsuario& f, std::string_view login,
             kit::LocalTable* lista) {
  const bool agregar = login.empty();
  db::Result<bool> hecho = guardar_usuario(f, login, formulario);
  if (!hecho) {
    notify::alert("Error:" + hecho.error().text);
    return false;
  }
  actualizar_lista(lista, f, agregar);
  return true;
}

// Reads the form; true when it was not left with Esc, something changed and the
// user confirms.
bool confirmar_cambios(kit::Gets& gets, const bool& clave_cambiada) {
  if (gets.read() == kit::Key::Esc) return false;
  return (gets.updated() || clave_cambiada) && kit::CONFIRMA("Confirma actualizar");
}

void encabezado(int top, int left, int bottom, int right, bool agregar) {
  kit::set_colour("+bg/n,+w/r,,,w/n");
  kit::BOX(top, left, bottom, right, "+bg/n");
  kit::say(top, left + 2, agregar ? "<Agregar>" : "<Modificar>", "+gr/n");
}

// The frame of both user forms: the row (blank to add), the box down to
// `bottom` and over to `right`, the identity fields, then `campos` from the row
// after them; saved when the user confirms a change.
bool editar(Formulario formulario, std::string_view login, kit::LocalTable* lista, int bottom,
            int right, const std::function<void(kit::Gets&, FichaUsuario&, int row)>& campos) {
  std::optional<FichaUsuario> ficha = cargar_ficha(login);
  if (!ficha) return false;
  FichaUsuario& f = *ficha;
  const bool agregar = login.empty();
  kit::ScreenGuard keep;
  encabezado(8, 22, bottom, right, agregar);
  kit::Gets gets;
  std::string mascara =
      comun::ajustado(std::string(kit::decode_utf8(f.passmail).size(), '*'), kAnchoClave);
  bool clave_cambiada = false;
  campos(gets, f, campos_identidad(gets, f, agregar, mascara, clave_cambiada, 24, right));
  gets.show();
  if (!confirmar_cambios(gets, clave_cambiada)) return false;
  return guardar(formulario, f, login, lista);
}

// The short form's own fields: the purchasing role and the active flag.
void campos_cortos(kit::Gets& gets, FichaUsuario& f, int row) {
  gets.add(row, 24, "Tipo usuario adquisiciones:", f.tipo, "9").valid([&f] {
    return f.tipo >= "0" && f.tipo <= "4";
  });
  for (const char* leyenda : {"0 => Ninguno (no usa sistema adquisiciones)",
                              "1 => Usuario común (dependen de un supervisor)",
                              "2 => Usuario supervisor (Envía solicitudes a adquisiciones)",
                              "3 => Usuario encargado de adquisiciones (genera ordenes de compras)",
                              "4 => Autorizador de solicitudes de requerimientos"})
    kit::say(++row, 24, leyenda, "bg/n");
  kit::DISPLINEA(++row, 22, 92);
  campo_sn(gets, ++row, 24, "Usuario Activo (S/N):", f.activo);
}

// The full form's own fields: the sales permissions and limits.
void campos_largos(kit::Gets& gets, FichaUsuario& f, int row) {
  campo_sn(gets, row++, 24, "Permite ingresar al sistema Ventas:", f.ventas);
  kit::DISPLINEA(row++, 22, 90);
  campo_sn(gets, row++, 24, "Cambiar nivel Cond.Vtas. a clientes:", f.mod_nivel);
  campo_limite(gets, row++, 24, "Máx. Nivel Cond.Vta:", f.nivel, "999");
  kit::DISPLINEA(row++, 22, 90);
  campo_sn(gets, row++, 24, "Cambiar Crédito disponible de clientes:", f.mod_credito);
  campo_limite(gets, row++, 24, "Máx. Monto Crédito :", f.credito, "@E 999,999,999");
  kit::DISPLINEA(row++, 22, 90);
  campo_limite(gets, row++, 24, "Autorizar plazo vencido (en días):", f.plazo, "999");
  kit::DISPLINEA(row++, 22, 90);
  campo_sn(gets, row++, 24, "Permite activar/Desactivar clientes (S/N):", f.activa_cliente);
  campo_sn(gets, row++, 24, "Permite autorizar ventas            (S/N):", f.autoriza);
  campo_sn(gets, row++, 24, "Recibir mail de ventas autorizadas  (S/N):", f.mail_autoriza);
  kit::DISPLINEA(row++, 22, 90);
  campo_sn(gets, row++, 24, "Usuario Activo (S/N):", f.activo);
  kit::DISPLINEA(row++, 22, 90);
  campo_sn(gets, row++, 24, "Permite Administración de usuarios (S/N):", f.admin_usuarios);
}

}  // namespace

bool SETUSUARIO(std::string_view login, kit::LocalTable* lista) {
  return editar(Formulario::Corto, login, lista, 23, 92, campos_cortos);
}

bool EDIT_USUARIO(std::string_view login, kit::LocalTable* lista) {
  return editar(Formulario::Largo, login, lista, 32, 90, campos_largos);
}

}  // namespace ventas::admin
