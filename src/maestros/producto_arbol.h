// The classification tree of the products (centro_costos): its levels, and
// adding, renaming and deleting a node. Nothing here shows a message; the
// window and its boxes are in producto_arbol_pantalla.cpp and producto_ventana.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "db/result.h"
#include "maestros/productos.h"

namespace ventas::maestros {

// One entry of a level: its number there and its description.
struct Clasificacion {
  Decimal numero;
  std::string descripcion;  // without the blanks at the right
};

// The entries of `nivel` (0 families, 1 sub-families of padre.fam, 2
// sub-classifications of padre.fam and padre.sub) in number order.
db::Result<std::vector<Clasificacion>> leer_clasificaciones(int nivel, NodoArbol padre);

// Adds a child under `padre` with the next number of its level (see
// agregar_clasificacion). On failure the error's text is the whole message to
// show: "Error al recuperar datos", the level's limit, or "Error: " + the
// server's text.
db::Result<NodoArbol> agregar_nodo(NodoArbol padre, std::string_view descripcion);
db::Result<bool> renombrar_nodo(NodoArbol nodo, std::string_view descripcion);

// Whether a family has sub-families, or a sub-family sub-classifications.
db::Result<bool> tiene_hijos(NodoArbol nodo);
// Whether any product code, active or not, sits under a sub-classification.
db::Result<bool> tiene_productos(NodoArbol nodo);
// Deletes the node's row (a family or sub-family also the rows under it).
db::Result<bool> borrar_nodo(NodoArbol nodo);

}  // namespace ventas::maestros
