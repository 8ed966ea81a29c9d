#include "sesion/conexion.h"

#include <algorithm>
#include <vector>

#include "db/session.h"
#include "kit/windows.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

namespace {

// The address asked for; on a cluster, then the other entries of the server
// menu in its order, so a station whose node is down goes on to another node.
std::vector<std::string> direcciones_a_intentar(const std::string& pedida) {
  std::vector<std::string> direcciones{pedida};
  const Configuracion& c = configuracion();
  if (!c.nodos_cluster) return direcciones;
  for (const Servidor& servidor : c.servidores) {
    const std::string& d = servidor.direccion;
    if (!d.empty() && std::find(direcciones.begin(), direcciones.end(), d) == direcciones.end())
      direcciones.push_back(d);
  }
  return direcciones;
}

}  // namespace

std::shared_ptr<db::Server> conectar(const std::string& address) {
  const Configuracion& c = configuracion();
  return db::Server::at(address, c.usuario_bd, c.clave_bd, c.opciones_de(address));
}

void RECONECTAR(const std::string& serverAddress, const std::string& database) {
  for (const std::string& direccion : direcciones_a_intentar(serverAddress)) {
    std::shared_ptr<db::Server> server = conectar(direccion);
    if (server->NetErr()) {
      // A failed attempt keeps the connection the session has, which may still work.
      kit::MSGSTOP("No se puede conectar con servidor " + direccion);
      kit::MSGINFO2("ERROR ==> " + server->Error());
      continue;
    }
    db::set_oServer(server);
    if (server->SelectDB(database))
      kit::MSGINFO2("reconexión OK");
    else
      kit::MSGSTOP("ERROR: No se puede conectar con base de datos " + database);
    return;
  }
}

}  // namespace ventas::sesion
