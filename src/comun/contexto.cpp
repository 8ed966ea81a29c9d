/*
 * Keeps the process-wide current Contexto as one static pointer that ContextoGuard installs and
 * later restores, so guards nest. A Contexto builds its Configuracion from its own Settings when
 * constructed. contexto() and sesion() need an installed context, while ajustes() falls back to an
 * empty Settings. A guard also installs the db link and whichever console, window and report
 * scopes the context provides.
 */
#include "comun/contexto.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "kit/console.h"
#include "kit/form.h"
#include "kit/report.h"

namespace ventas::comun {

namespace {

Contexto*& instalado() {
  static Contexto* contexto = nullptr;
  return contexto;
}

// A value of the file, or the fallback when the key is absent (an empty value
// stays empty: that is how a master password is switched off).
std::string leer(const Settings& settings, std::string_view section, std::string_view key,
                 const std::string& fallback) {
  // get alone would turn an absent key into "", so has is what tells "absent, keep the default"
  // from "empty".
  return settings.has(section, key) ? settings.get(section, key) : fallback;
}

}  // namespace

Configuracion Configuracion::desde(const Settings& settings) {
  Configuracion c;
  // Each menu entry takes its address from [servidores] and its connection options from
  // db::connection_options, both under the same key.
  const auto entrada = [&settings](const char* texto, const char* clave, bool local) {
    return Servidor{texto, settings.get("servidores", clave), local,
                    db::connection_options(settings, clave)};
  };
  // The list order is the menu order; the last entry, Cancelar, has no address and default
  // options.
  c.servidores = {
      entrada(" LocalHost.        ", "localhost", true),
      entrada(" Conexión Local   ", "local", true),
      entrada(" Conexión Remota 1 ", "remoto1", false),
      entrada(" Conexión Remota 2 ", "remoto2", false),
      {"    Cancelar       ", "", false, {}},
  };
  // Only the exact lower-case "si" turns this on.
  c.nodos_cluster = settings.get("servidores", "nodos_cluster") == "si";
  c.conexion = db::connection_options(settings, "");
  c.conexion.tls = {};
  c.usuario_bd = leer(settings, "base_datos", "usuario", c.usuario_bd);
  // These use get, so an absent key and an empty value both give "".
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

Contexto::Contexto(Settings leidos)
    : ajustes(std::move(leidos)), configuracion(Configuracion::desde(ajustes)) {}

Contexto& contexto() {
  if (!instalado()) throw std::logic_error("no session context installed");
  return *instalado();
}

bool hay_contexto() {
  return instalado() != nullptr;
}

const Settings& ajustes() {
  static const Settings ninguno;
  return instalado() ? instalado()->ajustes : ninguno;
}

SesionActual& sesion() {
  return contexto().sesion;
}

ContextoGuard::ContextoGuard(Contexto& contexto)
    : anterior_(std::exchange(instalado(), &contexto)),
      enlace_anterior_(db::instalar_enlace(&contexto.enlace)) {
  const Pantallas& p = contexto.pantallas;
  if (p.consola) consola_ = std::make_unique<kit::ConsoleScope>(*p.consola);
  if (p.ventanas) ventanas_ = std::make_unique<kit::WindowScope>(*p.ventanas);
  if (p.informes) informes_ = std::make_unique<kit::ReportScope>(*p.informes);
}

ContextoGuard::~ContextoGuard() {
  // Teardown runs in reverse order: report, window and console scopes first, then the db link,
  // then the context pointer.
  informes_.reset();
  ventanas_.reset();
  consola_.reset();
  db::instalar_enlace(enlace_anterior_);
  instalado() = anterior_;
}

}  // namespace ventas::comun
