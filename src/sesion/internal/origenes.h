// The data-origin map of sistemas.origen_datos, read and written without a
// screen: which database each company reads its shared master tables from, and
// which companies lend theirs. The window of origen_datos.cpp shows it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "db/query.h"
#include "db/result.h"

namespace ventas::sesion::detail {

// The seven origins the window edits, in the grid's and the dialog's order.
struct Origen {
  const char* columna;
  const char* nombre_logico;
  const char* etiqueta;
  const char* titulo;
};
inline constexpr std::array<Origen, 7> kOrigenes{{
    {"origen_cliente", "cliente", "Origen Clientes", "Clientes"},
    {"origen_provee", "provee", "Origen Proveedores", "Proveedores"},
    {"origen_prodvtas", "prodvtas", "Origen Productos", "Productos"},
    {"origen_prodcmp", "prodcmp", "Origen Insumos", "Insumos"},
    {"origen_formulas", "formulas", "Origen Fórmulas", "Fórmulas"},
    {"origen_operario", "operario", "Origen Operarios", "Operarios"},
    {"origen_unidmed", "unidmed", "Origen Uni.Med.", "Unid.Med"},
}};

// One company's origins, texts trimmed; `bases` in kOrigenes' order.
struct OrigenesEmpresa {
  std::string codigo;
  std::string empresa;
  std::vector<std::string> bases;
};

// A database a company may read from: its own, a lending company's, the universal one.
struct BaseElegible {
  std::string nombre;
  std::string base_datos;
};

// Every company with its origins, in name order.
db::Result<std::vector<OrigenesEmpresa>> listar_origenes();
// One company's; no rows when the company has no origins row.
db::Result<std::vector<OrigenesEmpresa>> origenes_de(const std::string& codigo);
db::Result<std::vector<BaseElegible>> bases_elegibles(const std::string& codigo);
// Whether the company lends its database to the others.
db::Result<db::RowSet> registrar_compartir(const std::string& codigo, bool compartir);
// Saves the seven origins and reloads the table locations of the session.
db::Result<db::RowSet> grabar_origenes(const std::string& codigo,
                                       const std::vector<std::string>& bases);

}  // namespace ventas::sesion::detail
