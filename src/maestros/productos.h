// The product file: numbering and saving of products (the sales row in
// prodvtas and its purchase mirror in prodcmp) and the stock adjustment of one
// product in one warehouse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"

namespace ventas::db {
class Server;
}

namespace ventas::maestros {

// What the product form edits.
struct FichaProducto {
  std::string descripcion;
  std::string unidad;
  int cuenta = 0;
  int moneda = 1;
  int impuesto = 0;  // position in the special-tax list, 0 = "Sin impuesto"
  Decimal costo;
  Decimal precio;
  Decimal stock_min;
  Decimal stock_max;
  std::string tipo = "A";  // "V", "C", "A" or "N"
  bool activo = true;
  bool ctrl_stk = true;
  bool ignorar_impuesto_vta = false;
  bool ignorar_impuesto_cpa = false;
};

// Highest sequence a classification prefix holds, and entries per tree level.
inline constexpr int kMaxSecuencia = 999;
inline constexpr int kMaxNivel = 99;

// "FFSSCC": the three classification numbers, two digits each; empty (and a
// message) when a number does not fit in two digits.
std::string prefijo_clasificacion(int nFam, int nSub, int nSubSub);

// Adds (lAdd: a new code under the classification, returned in cCode) or
// updates every formula row of cCode, with its purchase mirror in prodcmp: both
// rows or neither, in one transaction. A new code is the highest sequence under
// the prefix + 1, taken under the row lock of the prefix's counter
// (prodvtas_secuencia), so stations adding at once each get the next number.
// False (and the error shown) when nothing was written.
bool GRABARPRODUCTO(bool lAdd, std::string& cCode, int nFam, int nSub, int nSubSub,
                    const FichaProducto& ficha);
// The same on a given connection.
bool GRABARPRODUCTO(db::Server& server, bool lAdd, std::string& cCode, int nFam, int nSub,
                    int nSubSub, const FichaProducto& ficha);

// Adds a signed quantity to the product's stock in the warehouse and writes its
// journal row, both or neither. True when committed; otherwise "Ha ocurrido un
// error" is shown.
bool GRABARAJUSTE(std::string_view cCode, int nBodega, Decimal cantidad, Date fecha);

// A node of the classification tree: a family has sub = subsub = 0, a
// sub-family subsub = 0.
struct NodoArbol {
  int fam = 0;
  int sub = 0;
  int subsub = 0;
};

// Adds a child under `padre` (a family when padre.fam is 0, a sub-family when
// padre.sub is 0, else a sub-classification) with the next number of its
// level. The new node, or nullopt with a message when the level already holds
// 99 entries or the insert failed.
std::optional<NodoArbol> agregar_clasificacion(NodoArbol padre, std::string_view descripcion);
bool modificar_clasificacion(NodoArbol nodo, std::string_view descripcion);
// Deletes the node after its checks and the user's confirmation; true when deleted.
bool eliminar_clasificacion(NodoArbol nodo, std::string_view descripcion);

// The main-menu entry: needs the right "acc_ver_productos".
void ABM_PRODUCTOS();
// The window "Centro de Costos": the classification tree and the product list.
// In look-up mode (lHelp) only active products show and a double-clicked
// product's code and Enter are typed into the calling console field. cTipo is
// the type filter ("V", "C", "A" or "N").
void ABM_PRODUCTOS_VELMORA(bool lHelp = false, std::string_view cTipo = "A");

// The form "Archivo de productos": a new product under the classification
// (lAdd) or the product cCode. True when it was saved.
bool ABMPRODUCTO(bool lAdd, std::string_view cCode, int nFam = 0, int nSub = 0, int nSubSub = 0);

// What the product list shows: the classification prefix (as far as the
// selections go, empty for all), the type filter ("V", "C", "A" or "N"), the
// search text and whether only active products show.
struct FiltroProductos {
  std::string prefijo;
  std::string tipo = "A";
  std::string buscar;
  bool solo_activos = false;
};

struct FilaProducto {
  std::string codigo;
  std::string descripcion;
  std::string unidad;
  Decimal cuenta;
  Decimal costo;
  Decimal precio;
  bool ctrl_stk = false;
  bool activo = false;
};

// The products of the filter in code order, at most 1000. A search text of up
// to two characters matches the start of the description; a longer one matches
// each of its words anywhere. False (and "Error al recuperar datos") when the
// query failed.
bool listar_productos(const FiltroProductos& filtro, std::vector<FilaProducto>& filas);

// The window "Ajuste de Stock" for the product; true when an adjustment was saved.
bool AJUSTARSTOCK(std::string_view cCode);

}  // namespace ventas::maestros
