#include "sesion/sesion.h"

#include <array>

namespace ventas::sesion {

namespace {

constexpr std::array<EmpresaIngreso, 6> kEmpresasIngreso{{
    {"007", "tarvos", "Tarvos Ltda."},
    {"999", "test", "Empresa de pruebas..."},
    {"333", "velmora", "Velmora Chile S.P.A."},
    {"888", "velmora_test", "Test Velmora"},
    {"555", "quelbrin", "Quelbrin Chile S.A."},
    {"021", "dostrel", "Dostrel SpA"},
}};

// A value of the file, or the fallback when the key is absent (an empty value
// stays empty: that is how a master password is switched off).
std::string leer(const Settings& settings, std::string_view section, std::string_view key,
                 const std::string& fallback) {
  return settings.has(section, key) ? settings.get(section, key) : fallback;
}

}  // namespace

void Sesion::limpiar() {
  cod_usuario.clear();
  empresa.clear();
  cod_empresa.clear();
  bd_empresa.clear();
  carpeta_temp.clear();
  es_conec_local = false;
  servidor.clear();
  cod_empresa_ingreso.clear();
  usuario_ingreso.clear();
}

Sesion& actual() {
  static Sesion sesion;
  return sesion;
}

Configuracion Configuracion::desde(const Settings& settings) {
  Configuracion c;
  const auto entrada = [&settings](const char* texto, const char* clave, bool local) {
    return Servidor{texto, settings.get("servidores", clave), local,
                    db::connection_options(settings, clave)};
  };
  c.servidores = {
      entrada(" LocalHost.        ", "localhost", true),
      entrada(" Conexión Local   ", "local", true),
      entrada(" Conexión Remota 1 ", "remoto1", false),
      entrada(" Conexión Remota 2 ", "remoto2", false),
      {"    Cancelar       ", "", false, {}},
  };
  c.conexion = db::connection_options(settings, "");
  c.conexion.tls = {};
  c.usuario_bd = leer(settings, "base_datos", "usuario", c.usuario_bd);
  c.clave_bd = settings.get("base_datos", "clave");
  c.empresa_principal = leer(settings, "base_datos", "empresa_principal", c.empresa_principal);
  c.maestra_ingreso = settings.get("claves", "maestra_ingreso");
  c.maestra_cambio_empresa = settings.get("claves", "maestra_cambio_empresa");
  c.usuario_desarrollador =
      leer(settings, "claves", "usuario_desarrollador", c.usuario_desarrollador);
  c.carpeta_temporal = leer(settings, "carpetas", "temporal", c.carpeta_temporal);
  return c;
}

const db::ConnectionOptions& Configuracion::opciones_de(const std::string& direccion) const {
  for (const Servidor& servidor : servidores)
    if (!direccion.empty() && servidor.direccion == direccion) return servidor.opciones;
  return conexion;
}

Configuracion& configuracion() {
  static Configuracion config;
  return config;
}

const EmpresaIngreso* buscar_empresa_ingreso(std::string_view codigo) {
  for (const EmpresaIngreso& empresa : kEmpresasIngreso)
    if (empresa.codigo == codigo) return &empresa;
  return nullptr;
}

std::string minusculas(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return result;
}

bool es_empresa_velmora(std::string_view codigo_ingreso) {
  return !codigo_ingreso.empty() &&
         std::string_view("333:888").find(codigo_ingreso) != std::string_view::npos;
}

}  // namespace ventas::sesion
