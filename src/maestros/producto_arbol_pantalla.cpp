// The tree's changes as the window makes them: the confirmations and the
// messages; the rows are written by producto_arbol.cpp.
#include <optional>
#include <string>

#include "base/notify.h"
#include "kit/windows.h"
#include "maestros/producto_arbol.h"
#include "maestros/productos.h"

namespace ventas::maestros {

namespace {

constexpr char kErrorBorrado[] = "Error en recuperar datos";

// Families and sub-families go after confirmation, when nothing hangs below them.
bool eliminar_rama(NodoArbol nodo, std::string_view descripcion) {
  if (!kit::CONFIRMAWIN("Eliminar: " + std::string(descripcion))) return false;
  const bool familia = nodo.sub == 0;
  db::Result<bool> con_hijos = tiene_hijos(nodo);
  if (!con_hijos) {
    kit::MSGSTOP(kErrorBorrado);
    return false;
  }
  if (*con_hijos) {
    kit::MSGSTOP(familia ? "ERROR: Existen sub-clasificaciones"
                         : "ERROR: Existen sub-sub-clasificaciones");
    return false;
  }
  kit::MSGINFO2("FALTA VERIFICAR QUE NO TENGA DOCUMENTOS ASOCIADOS ANTES DE ELIMINAR");
  if (borrar_nodo(nodo)) return true;
  kit::MSGSTOP(kErrorBorrado);
  return false;
}

// A sub-classification goes only while no product code, active or not, uses it.
bool eliminar_hoja(NodoArbol nodo, std::string_view descripcion) {
  db::Result<bool> con_productos = tiene_productos(nodo);
  if (!con_productos) {
    kit::MSGSTOP(kErrorBorrado);
    return false;
  }
  if (*con_productos) {
    kit::MSGSTOP("ERROR: Existen productos");
    return false;
  }
  if (!kit::CONFIRMAWIN("Eliminar: " + std::string(descripcion))) return false;
  if (borrar_nodo(nodo)) return true;
  kit::MSGSTOP(kErrorBorrado);
  return false;
}

}  // namespace

std::optional<NodoArbol> agregar_clasificacion(NodoArbol padre, std::string_view descripcion) {
  db::Result<NodoArbol> nodo = agregar_nodo(padre, descripcion);
  if (nodo) return *nodo;
  notify::info(nodo.error().text);
  return std::nullopt;
}

bool modificar_clasificacion(NodoArbol nodo, std::string_view descripcion) {
  db::Result<bool> hecho = renombrar_nodo(nodo, descripcion);
  if (!hecho) notify::info("Error: " + hecho.error().text);
  return hecho.ok();
}

bool eliminar_clasificacion(NodoArbol nodo, std::string_view descripcion) {
  return nodo.subsub == 0 ? eliminar_rama(nodo, descripcion) : eliminar_hoja(nodo, descripcion);
}

}  // namespace ventas::maestros
