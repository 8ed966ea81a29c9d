/*
 * Gives the sales conditions' SQL. A single description of the condvtas row, built on first use,
 * serves the list's select as well as the form's insert and update. Code and description are
 * trimmed before writing, so the update's where clause uses the same trimmed code the insert
 * stored.
 */
#include "maestros/condvtas_datos.h"

#include "base/text.h"
#include "db/record.h"
#include "db/sql.h"

namespace ventas::maestros {

namespace {

// The row the form writes, described once for the insert and the update.
const db::Table<Condicion>& tabla_condicion() {
  static const db::Table<Condicion> tabla{"condvtas",
                                          {
                                              db::column("c_condvta", &Condicion::codigo, 3),
                                              db::column("c_descrip", &Condicion::descripcion, 40),
                                              db::column("n_dias", &Condicion::dias, 3),
                                              db::column("n_nivel", &Condicion::nivel, 3),
                                              db::yes_no_column("l_pago", &Condicion::pago),
                                              db::yes_no_column("l_docum", &Condicion::documentos),
                                              db::yes_no_column("l_activo", &Condicion::activo),
                                          }};
  return tabla;
}

}  // namespace

db::Result<db::RowSet> leer_condvtas() {
  // A select with no condition reads every condition.
  return db::query(tabla_condicion().select());
}

db::Result<bool> guardar_condicion(bool nuevo, Condicion c) {
  // c is taken by value, so trimming here leaves the caller's copy unchanged.
  c.codigo = std::string(trim(c.codigo));
  c.descripcion = std::string(trim(c.descripcion));
  const db::Table<Condicion>& tabla = tabla_condicion();
  db::Result<db::RowSet> hecho = db::query(
      nuevo ? tabla.insert(c) : tabla.update(c, db::Sql(" where c_condvta={}", c.codigo)));
  // Only the error matters for a write; the returned rows are not used.
  if (!hecho) return hecho.error();
  return true;
}

}  // namespace ventas::maestros
