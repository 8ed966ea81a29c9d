/*
 * Runs one pass of the login: it draws the screen, takes a server from the settings menu and
 * records it in the session, asks for company, user and password, then connects, selects the
 * company's database and checks the user unless the password is the master one. Only after that
 * are the session fields filled and the company switch made with the same credentials. The version
 * control and the access record come last, so they see the logged-in user. Every failure before
 * the session is filled returns to the caller's loop; a failed version control or access record
 * ends the program.
 */
#include "sesion/ingreso.h"

#include <chrono>
#include <cstdio>
#include <optional>

#include "base/text.h"
#include "comun/celdas.h"
#include "db/query.h"
#include "db/session.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/password.h"
#include "kit/routines.h"
#include "kit/windows.h"
#include "sesion/cambio_empresa.h"
#include "sesion/conexion.h"
#include "sesion/no_disponible.h"
#include "sesion/pantallas.h"
#include "sesion/salida.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;

struct Credenciales {
  // The blank widths are the edit buffers of the fields, three characters for the company and
  // fifteen for the user; intentar_ingreso trims both before use.
  std::string empresa = std::string(3, ' ');
  std::string usuario = std::string(15, ' ');
  std::string clave;
};

void dibujar_pantalla_ingreso(std::string_view version) {
  clear_area(kWholeScreen);
  MUESTRALOGO();
  BOX(2, 5, 4, 34);
  say(3, 11, "- Sistema Ventas -");
  say(35, 80, "Versión: ");
  say(35, 89, version, "+W/n");
}

// The server menu; "Cancelar" and Esc end the program.
const Servidor& elegir_servidor() {
  const std::vector<Servidor>& servidores = configuracion().servidores;
  BOX(5, 5, 11, 35);
  kit::Menu menu;
  for (std::size_t i = 0; i < servidores.size(); ++i)
    menu.prompt(6 + static_cast<int>(i), 11, servidores[i].texto);
  // The light bar starts on the second entry. The result counts entries from 1 and is 0 on Esc,
  // hence the index eleccion - 1.
  const int eleccion = menu.colour("+g/+n,b/w").choose(2);
  // An entry with an empty address is the cancel entry, so choosing it ends the program just as
  // Esc does.
  if (eleccion == 0 || servidores[eleccion - 1].direccion.empty()) SALIR();
  return servidores[eleccion - 1];
}

void dibujar_llave_y_sugerencias() {
  clear_area({0, 50, MAXROW(), MAXCOL()}, "n/n");
  MUESTRALLAVE();
  BOX(30, 5, 33, 62, "bg/b");
  say(31, 7, "[F2] Efectuar alguna sugerencia o reclamo (anónimo)", "+bg/b");
  say(32, 7, "[F3] Revisar respuestas a casos enviados anteriormente", "+bg/b");
}

bool no_vacio(const std::string& text) {
  return !trim(text).empty();
}

// Company, user and password; false on Esc in the first two fields.
bool pedir_credenciales(Credenciales& c) {
  // The two hot keys live only while the fields are read; leaving the function removes them.
  ScopedHotKey f2(Key::F2, [] { aun_no_disponible("Efectuar sugerencia o reclamo"); });
  ScopedHotKey f3(Key::F3, [] { aun_no_disponible("Revisar respuestas a casos enviados"); });
  BOX(12, 5, 16, 34, "+g/+n");
  say(13, 7, "Empresa :");
  say(14, 7, "Usuario :");
  say(15, 7, "PassWord:");
  Gets gets;
  // The valid checks refuse a field that holds only blanks, so neither the company nor the user
  // can be left empty; the company field takes only digits.
  gets.add(13, 17, "", c.empresa, "999").valid([&c] { return no_vacio(c.empresa); });
  gets.add(14, 17, "", c.usuario).valid([&c] { return no_vacio(c.usuario); });
  if (gets.read() == Key::Esc) return false;
  // The password is read after the two fields, outside the Esc check of gets.read.
  c.clave = GETPASS(15, 17, 4, 10, "+w/+n", true);
  return true;
}

bool conectar_servidor(const Servidor& servidor) {
  // The old connection is dropped first, so after a failed attempt oServer stays empty rather than
  // pointing at another server.
  db::set_oServer(nullptr);
  OPENWINPROCESO("Sistemas", "Conectando con servidor...");
  std::shared_ptr<db::Server> server = conectar(servidor.direccion);
  CLOSEWINPROCESO();
  if (server->NetErr()) {
    MSGBOX2("No se puede conectar con servidor");
    VERMEMO("ERROR==>" + server->Error());
    return false;
  }
  db::set_oServer(server);
  return true;
}

bool seleccionar_base(const std::string& base) {
  // Uses the connection that conectar_servidor has just installed, so it must run after that call.
  if (db::oServer()->SelectDB(base)) return true;
  ALERT("ERROR;No se puede conectar con; base de datos " + base);
  return false;
}

bool es_maestra_ingreso(const std::string& clave) {
  const std::string& maestra = configuracion().maestra_ingreso;
  // An empty master in the settings turns the check off, so a blank password never counts as the
  // master one.
  return !maestra.empty() && clave == maestra;
}

// The user's checks in the company's `usuarios`, each failure with its message.
bool validar_usuario(const std::string& usuario, const std::string& clave) {
  // The password is compared as the text md5_clave makes of it, never as typed.
  const db::Result<db::RowSet> filas =
      db::query(db::Sql("select l_activo, acc_sistema_ventas2 from usuarios where usuario={} and "
                        "password_md5={} ",
                        usuario, md5_clave(clave)));
  if (!filas) return MSGBOX2("Error al validar usuario");
  if (filas->rows.empty()) return MSGBOX2("Usuario y/o password incorrecto");
  if (!comun::bandera(*filas, 0, "l_activo"))
    return MSGBOX2("ERROR: Usuario no activo en el sistema");
  if (!comun::bandera(*filas, 0, "acc_sistema_ventas2"))
    return MSGBOX2("ERROR: Usuario no autorizado para ingresar al sistema");
  return true;
}

void fijar_sesion(const EmpresaIngreso& empresa, const std::string& usuario) {
  Sesion& s = actual();
  // cod_usuario gets the user in lower case, while usuario_ingreso keeps the trimmed text as
  // typed.
  s.cod_usuario = minusculas(usuario);
  s.empresa = std::string(empresa.nombre);
  s.cod_empresa = std::string(empresa.codigo);
  s.bd_empresa = std::string(empresa.base_datos);
  // cod_empresa_ingreso keeps the login company, and MENU_PRINCIPAL builds its entries from it.
  s.cod_empresa_ingreso = std::string(empresa.codigo);
  s.usuario_ingreso = usuario;
}

// A stored version differing from the stamp on the stamp's length sends the user
// out; the developer login may choose to go on.
void controlar_version(std::string_view version) {
  const db::Result<db::Value> guardada = db::first_value(
      db::query(db::Sql("select version_sistema_ventas from paramet")), "version_sistema_ventas");
  if (!guardada) {
    VERMEMO("ERROR==>" + guardada.error().text);
    SALIR();
  }
  const std::string stored = guardada->as_text();
  // Only the stamp's length of the stored text is compared. A stored text that begins with the
  // stamp passes; one shorter than the stamp fails.
  if (stored.substr(0, version.size()) == version) return;
  const bool desarrollador = actual().cod_usuario == configuracion().usuario_desarrollador;
  // The developer who answers no to leaving goes on. Answering yes, like every other user, leads
  // to the notice and the exit.
  if (desarrollador && !CONFIRMA("Sistema modificado - Desea salir")) return;
  MSGBOX2("Existe una nueva versión de este sistema - debe actualizarla para continuar");
  SALIR();
}

void registrar_acceso() {
  Clock& clock = console().clock();
  const long minutos =
      std::chrono::duration_cast<std::chrono::minutes>(clock.time_of_day()).count();
  char hora[8];
  // Splits the minutes since midnight into hours and minutes, so 605 minutes gives "10:05". The
  // 8-byte buffer holds the five characters and the terminator.
  std::snprintf(hora, sizeof hora, "%02ld:%02ld", minutos / 60 % 24, minutos % 60);
  const std::string acceso = texto_acceso(clock.today().dmy(), hora);
  const db::Result<db::RowSet> registrado = db::query(
      db::Sql("insert into accesos set usuario={}, acceso={}, accion='Ingreso sistema ventas'",
              actual().cod_usuario, acceso));
  if (registrado) return;
  MSGBOX2("Error al registrar su ingreso - reintente nuevamente");
  SALIR();
}

void control_de_version_y_acceso(std::string_view version, bool maestra) {
  // The master password skips both the version control and the access record, so its logins leave
  // no row in accesos.
  if (maestra) {
    MSGINFO2("Control de versión desactivada para esta password");
    return;
  }
  // The company code "999" is also exempt from both steps.
  if (actual().cod_empresa == "999") {
    MSGINFO2("ATENCION: SISTEMA SIN CONTROL DE VERSION");
    return;
  }
  controlar_version(version);
  registrar_acceso();
}

}  // namespace

std::string texto_acceso(const std::string& fecha_dmy, const std::string& hora) {
  // Keeps "dd/mm/" and the last two digits of the year, then two blanks and the first five
  // characters of the hour. fecha_dmy needs at least two characters.
  return fecha_dmy.substr(0, 6) + fecha_dmy.substr(fecha_dmy.size() - 2) + "  " + hora.substr(0, 5);
}

bool intentar_ingreso(std::string_view version) {
  dibujar_pantalla_ingreso(version);
  const Servidor& servidor = elegir_servidor();
  // The chosen server is stored before the credentials are asked, so the session keeps it even
  // when the login then fails.
  actual().servidor = servidor.direccion;
  actual().es_conec_local = servidor.es_local;
  dibujar_llave_y_sugerencias();
  Credenciales c;
  if (!pedir_credenciales(c)) return false;
  const std::string codigo(trim(c.empresa));
  const std::string usuario(trim(c.usuario));
  // The company is looked up before connecting, so an unknown code never opens a connection.
  const EmpresaIngreso* empresa = buscar_empresa_ingreso(codigo);
  if (!empresa) return MSGBOX2("ADVERTENCIA: No existe base de datos para empresa ingresada");
  if (!conectar_servidor(servidor) || !seleccionar_base(std::string(empresa->base_datos)))
    return false;
  const bool maestra = es_maestra_ingreso(c.clave);
  if (!maestra && !validar_usuario(usuario, c.clave)) return false;
  fijar_sesion(*empresa, usuario);
  CAMBIAREMPRESA(kSistemaCambioEmpresa,
                 Credencial{codigo, kSistemaCambioEmpresa, usuario, c.clave});
  // Runs after fijar_sesion, because the developer check and the access record read cod_usuario
  // from the session.
  control_de_version_y_acceso(version, maestra);
  return true;
}

}  // namespace ventas::sesion
