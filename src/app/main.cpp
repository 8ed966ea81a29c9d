// Program entry. The login screen and the menus come with the screen toolkit;
// until then the program checks its settings and the "LocalHost." server, and
// lists the companies of the group that run the sales system.
#include <iostream>

#include "base/memory.h"
#include "base/settings.h"
#include "db/server.h"
#include "db/session.h"

namespace {

constexpr char kVersion[] = "0306232218";

int list_companies(const ventas::Settings& settings) {
  using namespace ventas::db;
  const std::string address = settings.get("servidores", "localhost");
  auto server = Server::at(address, settings.get("base_datos", "usuario"),
                           settings.get("base_datos", "clave"));
  if (server->NetErr()) {
    std::cerr << "No se puede conectar con servidor " << address << "\nERROR==>" << server->Error()
              << '\n';
    return 1;
  }
  set_oServer(server);
  const Rows companies = SQL_SELECTARR(
      Sql("select e.cod_empresa, e.nom_empresa, e.base_datos from sistemas.empresas e "
          "inner join sistemas.empresa_sistemas s on s.cod_empresa=e.cod_empresa and "
          "s.cod_sistema={} where e.l_activo order by e.cod_empresa",
          "VTA"));
  std::cout << "Empresas en " << address << ":\n";
  for (const Row& company : companies) {
    std::cout << "  " << company[0].as_text() << "  " << rtrim(company[1].as_text()) << " ("
              << rtrim(company[2].as_text()) << ")\n";
  }
  return companies.empty() ? 1 : 0;
}

}  // namespace

int main() {
  ventas::keep_freed_memory();
  std::cout << "Sistema Ventas - Versión: " << kVersion << '\n';
  try {
    return list_companies(ventas::Settings::load_default());
  } catch (const ventas::SettingsError& error) {
    std::cerr << error.what() << '\n';
    return 2;
  }
}
