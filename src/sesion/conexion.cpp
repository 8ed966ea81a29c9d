#include "sesion/conexion.h"

#include "db/session.h"
#include "kit/windows.h"
#include "sesion/sesion.h"

namespace ventas::sesion {

std::shared_ptr<db::Server> conectar(const std::string& address) {
  const Configuracion& c = configuracion();
  return db::Server::at(address, c.usuario_bd, c.clave_bd, c.opciones_de(address));
}

void RECONECTAR(const std::string& serverAddress, const std::string& database) {
  std::shared_ptr<db::Server> server = conectar(serverAddress);
  if (server->NetErr()) {
    // A failed attempt keeps the connection the session has, which may still work.
    kit::MSGSTOP("No se puede conectar con servidor " + serverAddress);
    kit::MSGINFO2("ERROR ==> " + server->Error());
    return;
  }
  db::set_oServer(server);
  if (server->SelectDB(database))
    kit::MSGINFO2("reconexión OK");
  else
    kit::MSGSTOP("ERROR: No se puede conectar con base de datos " + database);
}

}  // namespace ventas::sesion
