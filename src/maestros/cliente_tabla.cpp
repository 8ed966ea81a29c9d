/*
 * Maps each column of the client table to its FichaCliente member and column width, built once on
 * first call and returned by reference. The load, the insert and the update all use this same
 * description, so a column added here is read and written by all three.
 */
#include "maestros/cliente_tabla.h"

namespace ventas::maestros {

const db::Table<FichaCliente>& tabla_cliente() {
  using F = FichaCliente;
  // A function-local static is initialised only once, even if several threads call this at the
  // same time. Every later call returns the same object.
  static const db::Table<FichaCliente> tabla{
      "cliente",
      {
          db::column("numero_cl", &F::numero, 8),
          db::column("digito_cl", &F::digito, 1),
          db::column("sucur_cl", &F::sucursal, 2),
          db::column("nombre_cl", &F::nombre, 40),
          db::column("direcc_cl", &F::direccion, 40),
          db::column("comuna_cl", &F::comuna, 20),
          db::column("ciudad_cl", &F::ciudad, 20),
          db::column("fono_cl", &F::fono, 20),
          db::column("fax_cl", &F::fantasia, 20),
          db::column("email_cl", &F::mail, 30),
          db::column("giro_cl", &F::giro, 20),
          db::column("direcc_despacho", &F::direccion_despacho, 60),
          db::column("comuna_despacho", &F::comuna_despacho, 20),
          db::column("ciudad_despacho", &F::ciudad_despacho, 20),
          db::column("cta_cont", &F::cuenta, 10),
          db::column("c_condvta", &F::condvta, 3),
          db::column("c_vendedor", &F::vendedor, 2),
          db::column("lim_credit", &F::limite_credito, 15),
          db::column("n_nivel", &F::nivel, 10),
          db::column("descuento", &F::descuento, 5, 2),
          db::yes_no_column("l_activo", &F::activo),
      }};
  return tabla;
}

}  // namespace ventas::maestros
