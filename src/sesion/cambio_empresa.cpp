/*
 * Moves the session to another company of the same system. It lists the active, switchable
 * companies from the systems database and shows a window to pick one and enter a user and
 * password. The login is checked against that company's usuarios table, then the shared server
 * selects the company's database and the session fields are updated. Each login that succeeds is
 * remembered in the context's list, so picking a company with a remembered login fills the
 * password and clicks Ingresar by itself. When that happens during preselection, before the form
 * runs, on_open closes the window as soon as it appears.
 */
#include "sesion/cambio_empresa.h"

#include <algorithm>

#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"
#include "kit/form.h"
#include "kit/windows.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

using namespace ventas::kit;

// The list lives in comun::contexto(), so it outlives every window; credenciales_recordadas reads
// it and olvidar_credenciales clears it.
std::vector<Credencial>& recordadas() {
  return comun::contexto().recordadas;
}

struct EmpresaCambio {
  std::string nombre;
  std::string codigo;
  std::string base_datos;
};

// Only companies with l_activo and l_change set and linked to `sistema` in empresa_sistemas are
// listed. A failed query is reported and gives an empty list; the combo is then empty and Ingresar
// does nothing.
std::vector<EmpresaCambio> empresas_del_sistema(std::string_view sistema) {
  const std::string& sis = db::sistemas_database();
  const db::Sql sql(
      "select e.nom_empresa, e.cod_empresa, e.base_datos from {} e inner join {} s on "
      "s.cod_empresa=e.cod_empresa and s.cod_sistema={} where e.l_activo and l_change",
      db::QualifiedName(sis + ".empresas"), db::QualifiedName(sis + ".empresa_sistemas"), sistema);
  std::vector<EmpresaCambio> empresas;
  const db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) {
    comun::informar_fallo(filas.error(), sql);
    return empresas;
  }
  for (std::size_t fila = 0; fila < filas->rows.size(); ++fila)
    empresas.push_back({comun::texto_recortado(*filas, fila, "nom_empresa"),
                        comun::texto_recortado(*filas, fila, "cod_empresa"),
                        comun::texto_recortado(*filas, fila, "base_datos")});
  return empresas;
}

// Users compare after trimming and lower-casing, so "ADMIN " and "admin" match the same remembered
// login.
bool mismo_usuario(std::string_view a, std::string_view b) {
  return minusculas(trim(a)) == minusculas(trim(b));
}

// Returns the first entry matching company code, system and user. The pointer is into the
// context's vector, so a later push_back or clear can invalidate it.
const Credencial* buscar_recordada(std::string_view empresa, std::string_view sistema,
                                   std::string_view usuario) {
  for (const Credencial& c : recordadas())
    if (c.empresa == empresa && c.sistema == sistema && mismo_usuario(c.usuario, usuario))
      return &c;
  return nullptr;
}

// An empty configured master never matches, so the master bypass is off until one is set.
bool es_maestra_cambio(std::string_view clave) {
  const std::string& maestra = configuracion().maestra_cambio_empresa;
  return !maestra.empty() && clave == maestra;
}

// The user's row in the company picked: nullopt when user and password do not match.
std::optional<db::Row> leer_usuario(const EmpresaCambio& empresa, std::string_view sistema,
                                    std::string_view usuario, std::string_view clave) {
  // For an unknown system there is no column, and a database name that fails is_valid_name is
  // refused before it becomes part of the statement as a table qualifier.
  const std::string columna = NOMBREACCESO(sistema);
  if (columna.empty() || !db::is_valid_name(empresa.base_datos)) return std::nullopt;
  // Column 0 is l_activo and column 1 is the system's access column; ingresar reads them by those
  // positions.
  db::Sql sql("select l_activo, {} from {} where trim(usuario)={} ", db::Name(columna),
              db::QualifiedName(empresa.base_datos + ".usuarios"), usuario);
  // With the master password the password condition is left out, so any row for that user is
  // returned.
  if (!es_maestra_cambio(clave)) sql += db::Sql("and password_md5={} ", md5_clave(clave));
  db::Result<db::RowSet> filas = db::query(sql);
  // A failed query is reported, then treated like a user that does not match.
  if (!filas) comun::informar_fallo(filas.error(), sql);
  if (!filas || filas->rows.empty()) return std::nullopt;
  return std::move(filas->rows.front());
}

// A login already remembered for the same company, system and user is not added again, so the
// first stored password stays.
void recordar(const Credencial& credencial) {
  if (!buscar_recordada(credencial.empresa, credencial.sistema, credencial.usuario))
    recordadas().push_back(credencial);
}

// Checks the login in the company picked and moves the session there; false,
// with its message, when the login does not hold.
bool ingresar(const EmpresaCambio& empresa, std::string_view sistema, std::string_view usuario,
              std::string_view clave) {
  // The checks run in order: the user and password match, the user is active, then the user may
  // enter this system.
  const std::optional<db::Row> row = leer_usuario(empresa, sistema, usuario, clave);
  if (!row) return MSGINFO2("Usuario y/o clave incorrectos en empresa seleccionada", "Sistema", 2);
  if (!(*row)[0].as_bool())
    return MSGINFO2("Usuario no activo en empresa seleccionada", "Sistema", 2);
  if (!(*row)[1].as_bool()) return MSGINFO2("Usuario no autorizado para ingresar a sistema");
  // SelectDB switches the shared connection. The session fields change only after it succeeds, so
  // a failure leaves the session on the previous company.
  const auto& server = db::oServer();
  if (!server || !server->SelectDB(empresa.base_datos))
    return MSGINFO2("Error: No se ha podido conectar a bases de datos de empresa seleccionada",
                    "Sistema", 2);
  Sesion& s = actual();
  s.cod_usuario = minusculas(usuario);
  s.cod_empresa = empresa.codigo;
  s.empresa = empresa.nombre;
  s.bd_empresa = empresa.base_datos;
  // The remembered password is the trimmed text typed, which empresa_elegida later puts back into
  // the password box.
  recordar({empresa.codigo, std::string(sistema), std::string(usuario), std::string(clave)});
  return true;
}

// The window "Ingreso a Sistema" and what its controls do.
class VentanaCambio {
 public:
  VentanaCambio(std::string_view sistema, std::vector<EmpresaCambio> empresas)
      : sistema_(sistema),
        empresas_(std::move(empresas)),
        form_("form_IngresoSistema", "Ingreso a Sistema", 320, 200) {
    construir();
  }

  // preseleccionar may log in before form_.run(). abierta_ is still false then, so pulsar_ingresar
  // skips its message and close, and on_open closes the form instead. Closing with Salir or Esc
  // leaves resultado_ false.
  bool run(const std::optional<std::string>& preferida) {
    preseleccionar(preferida);
    form_.on_open = [this] {
      abierta_ = true;
      if (resultado_) form_.close();
    };
    form_.run();
    return resultado_;
  }

 private:
  void construir() {
    form_.flags = {.no_resize = true, .esc_closes = true, .no_minimize_maximize = true};
    form_.add<Label>("lbl_empresa", {10, 15, 70, 20}).set_caption("Empresa");
    empresa_ = &form_.add<ComboBox>("cmb_empresa", {85, 12, 220, 24});
    std::vector<std::string> nombres;
    for (const EmpresaCambio& e : empresas_) nombres.push_back(e.nombre);
    // Items are added in the order of empresas_, so the combo's index is the index into empresas_
    // that elegida uses.
    empresa_->set_items(nombres);
    empresa_->on_change = [this] { empresa_elegida(); };
    form_.add<Label>("lbl_usuario", {10, 50, 70, 20}).set_caption("Usuario");
    usuario_ = &form_.add<TextBox>("txt_usuario", {85, 47, 220, 24});
    // The box starts with the session's current user, so a remembered login for that user can
    // match as soon as a company is picked.
    usuario_->set_value(actual().cod_usuario);
    form_.add<Label>("lbl_clave", {10, 85, 70, 20}).set_caption("Clave");
    clave_ = &form_.add<TextBox>("txt_clave", {85, 82, 220, 24});
    clave_->password = true;
    clave_->max_length = 50;
    ingresar_ = &form_.add<Button>("btn_ingresar", {60, 130, 90, 28});
    ingresar_->caption = "Ingresar";
    ingresar_->on_click = [this] { pulsar_ingresar(); };
    // Enter in the password box acts as a click on Ingresar.
    clave_->on_enter = [this] { ingresar_->click(); };
    Button& salir = form_.add<Button>("btn_salir", {170, 130, 90, 28});
    salir.caption = "Salir";
    salir.on_click = [this] { form_.close(); };
  }

  // An unknown preferred code leaves nothing selected, and the window then asks normally.
  void preseleccionar(const std::optional<std::string>& preferida) {
    if (!preferida) return;
    for (std::size_t i = 0; i < empresas_.size(); ++i)
      if (empresas_[i].codigo == *preferida) {
        empresa_->select(static_cast<int>(i));
        empresa_elegida();
        return;
      }
  }

  // A remembered login for the company picked enters at once.
  void empresa_elegida() {
    const EmpresaCambio* empresa = elegida();
    if (!empresa) return;
    // The user is taken untrimmed from the box; mismo_usuario trims both sides, so it still
    // matches.
    if (const Credencial* c = buscar_recordada(empresa->codigo, sistema_, usuario_->value())) {
      clave_->set_value(c->clave);
      ingresar_->click();
    }
  }

  void pulsar_ingresar() {
    const EmpresaCambio* empresa = elegida();
    const std::string usuario(trim(usuario_->value()));
    const std::string clave(trim(clave_->value()));
    // A missing company, user or password does nothing and shows no message.
    if (!empresa || usuario.empty() || clave.empty()) return;
    if (!ingresar(*empresa, sistema_, usuario, clave)) return;
    resultado_ = true;
    if (!abierta_) return;  // the switch came before the window opened: on_open closes it
    MSGINFO2("Conexión OK", "Sistema", 1);
    form_.close();
  }

  const EmpresaCambio* elegida() const {
    const int i = empresa_->selected();
    // A selection of -1 or one beyond the list gives nullptr.
    return i >= 0 && i < static_cast<int>(empresas_.size()) ? &empresas_[i] : nullptr;
  }

  std::string sistema_;
  std::vector<EmpresaCambio> empresas_;
  Form form_;
  ComboBox* empresa_ = nullptr;
  TextBox* usuario_ = nullptr;
  TextBox* clave_ = nullptr;
  Button* ingresar_ = nullptr;
  bool abierta_ = false;
  bool resultado_ = false;
};

}  // namespace

std::string NOMBRESISTEMA(std::string_view systemCode) {
  if (systemCode == "ADQ") return "Adquisiciones";
  if (systemCode == "ABM") return "ABM";
  if (systemCode == "VTA") return "Ventas";
  return "No Especificado";
}

// An empty column makes leer_usuario refuse every login for that system.
std::string NOMBREACCESO(std::string_view systemCode) {
  if (systemCode == "ADQ") return "acc_sistema_adquisiciones";
  if (systemCode == "ABM") return "acc_sistema_abm";
  if (systemCode == "VTA") return "acc_sistema_ventas2";
  return "";
}

bool CAMBIAREMPRESA(std::string_view systemCode, std::optional<Credencial> credentials,
                    const std::optional<std::string>& preferredCompany) {
  // The first call with credentials only seeds the list, typically with the login the program
  // started with, and opens no window. Once anything is remembered, passed credentials are ignored
  // and the window opens.
  if (credentials && recordadas().empty()) {
    recordadas().push_back(std::move(*credentials));
    return false;
  }
  // The company list is queried again for each window.
  VentanaCambio ventana(systemCode, empresas_del_sistema(systemCode));
  return ventana.run(preferredCompany);
}

const std::vector<Credencial>& credenciales_recordadas() {
  return recordadas();
}

void olvidar_credenciales() {
  recordadas().clear();
}

// The password goes into the fragment as a value, and the hash is computed by the server.
db::Sql md5_clave(std::string_view clave) {
  return db::Sql("md5(convert({} using latin1))", clave);
}

}  // namespace ventas::sesion
