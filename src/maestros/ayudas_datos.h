// What the look-up windows read: warehouses, products with their stock per
// warehouse, and the searches of purchase items, clients and suppliers. Each
// call returns its rows or the error and shows nothing; the windows are in
// producto_ayuda.cpp, ayuda_ventanas.cpp and ajuste_stock.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "db/result.h"

namespace ventas::maestros {

struct Bodega {
  int numero = 0;
  std::string nombre;  // texts here come without the blanks at the right
};

// Where a company's products and stock are: its database (for bodegas and
// stock_bodegas) and its product table through the data-origin map. The
// session's company when `empresa` is empty.
struct OrigenProductos {
  std::string base;
  std::string productos;  // "database.prodvtas"
};
OrigenProductos origen_productos(std::string_view empresa);

// The active warehouses, of the session's database (`base` empty) or of `base`.
enum class OrdenBodegas { Numero, Nombre };
db::Result<std::vector<Bodega>> bodegas_activas(std::string_view base, OrdenBodegas orden);

// Active products whose description holds every word of `texto`, by
// description, at most 1000; with solo_con_stock only those with stock (in
// `bodega`, or any when 0).
struct ProductoHallado {
  std::string codigo, formula, descripcion, unidad;
  Decimal costo;
};
db::Result<std::vector<ProductoHallado>> buscar_productos(const OrigenProductos& origen,
                                                          std::string_view texto,
                                                          bool solo_con_stock, int bodega);

// The product's stock in each active warehouse, largest first.
struct StockBodega {
  Bodega bodega;
  Decimal stock;
};
db::Result<std::vector<StockBodega>> stock_por_bodega(const OrigenProductos& origen,
                                                      std::string_view codigo,
                                                      std::string_view formula,
                                                      bool solo_con_stock);

// The search windows' masters: the columns each row gives, in this order.
enum class Maestro {
  Insumos,      // code, description, unit (of `empresa`, default ours)
  Clientes,     // RUT, branch, name; a word may also be the start of the RUT
  Proveedores,  // RUT, name
};
// Active rows holding every word of `texto`, at most 1000, each as texts.
db::Result<std::vector<std::vector<std::string>>> buscar_en_maestro(Maestro maestro,
                                                                    std::string_view empresa,
                                                                    std::string_view texto);

}  // namespace ventas::maestros
