// The reads behind the checks of a sale: the sales condition, the client's
// level, credit, balances and margins, the costs of the lines, and the
// client's earlier payments. Each is one statement (the balances are the
// ledger's set-based ones), so a confirmation costs the same whatever the
// client's number of open documents.
#include <map>
#include <optional>
#include <utility>

#include "autorizaciones/pago_factura.h"
#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "ctacte/ctacte.h"
#include "db/query.h"
#include "db/sql.h"

namespace ventas::autorizaciones {

namespace {

using comun::tabla_maestra;
using db::Sql;

using comun::bandera;
using comun::fecha;
using comun::numero;
using comun::texto_recortado;

db::Result<CondicionVenta> leer_condicion(std::string_view codigo) {
  db::Result<db::RowSet> filas =
      db::query(Sql("select c_condvta, c_descrip, n_dias, n_nivel, l_pago, l_docum, l_activo "
                    "from condvtas where c_condvta={}",
                    codigo));
  if (!filas || filas->rows.size() != 1) return db::Error{0, kErrorCondicion};
  return CondicionVenta{texto_recortado(*filas, 0, "c_condvta"),
                        texto_recortado(*filas, 0, "c_descrip"),
                        static_cast<int>(numero(*filas, 0, "n_dias").to_int()),
                        static_cast<int>(numero(*filas, 0, "n_nivel").to_int()),
                        bandera(*filas, 0, "l_pago"),
                        bandera(*filas, 0, "l_docum"),
                        bandera(*filas, 0, "l_activo")};
}

// Level and credit come from the client's first branch; name and margins
// from the document's branch, else those of paramet.
db::Result<bool> leer_cliente(const DocumentoVenta& documento, Antecedentes& a) {
  const std::string& rut = documento.cabecera.rut;
  db::Result<db::RowSet> filas =
      db::query(Sql("select c.sucur_cl, c.nombre_cl, c.n_nivel, c.lim_credit, "
                    "coalesce(c.margen_min, p.margen_min) as margen_min, "
                    "coalesce(c.margen_max, p.margen_max) as margen_max "
                    "from {} c left join paramet p on p.id=1 "
                    "where c.numero_cl={} and c.digito_cl={} order by c.sucur_cl",
                    tabla_maestra("cliente"), comun::tramo(rut, 0, 8), comun::tramo(rut, 9, 1)));
  if (!filas) return filas.error();
  if (!filas->rows.empty()) {
    a.nivel_cliente = numero(*filas, 0, "n_nivel");
    a.limite_credito = numero(*filas, 0, "lim_credit");
  }
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    if (texto_recortado(*filas, i, "sucur_cl") != trim(documento.cabecera.sucursal)) continue;
    a.nombre_cliente = texto_recortado(*filas, i, "nombre_cl");
    a.margen_minimo = numero(*filas, i, "margen_min");
    a.margen_maximo = numero(*filas, i, "margen_max");
    return true;
  }
  // A branch not in the file still gets the company's margins.
  db::Result<db::RowSet> parametros =
      db::query(Sql("select margen_min, margen_max from paramet where id=1"));
  if (!parametros) return parametros.error();
  if (!parametros->rows.empty()) {
    a.margen_minimo = numero(*parametros, 0, "margen_min");
    a.margen_maximo = numero(*parametros, 0, "margen_max");
  }
  return true;
}

// What the guides being invoiced add to the balance: each guide number that
// is exactly one 'G' row of the ledger.
db::Result<Decimal> importe_guias(const std::vector<std::int64_t>& guias) {
  if (guias.empty()) return Decimal(0);
  Sql numeros("(");
  for (std::size_t i = 0; i < guias.size(); ++i) {
    if (i > 0) numeros += Sql(",");
    numeros += Sql("{}", guias[i]);
  }
  numeros += Sql(")");
  db::Result<db::RowSet> filas = db::query(
      Sql("select n_docum, count(*) as filas, sum(n_importe) as importe from ctacte_doc_cli "
          "where t_docum='G' and n_docum in ") +
      numeros + Sql(" group by n_docum"));
  if (!filas) return filas.error();
  Decimal suma;
  for (std::size_t i = 0; i < filas->rows.size(); ++i)
    if (numero(*filas, i, "filas") == Decimal(1)) suma += numero(*filas, i, "importe");
  return suma;
}

// Cost and name of every line with a product, in one statement.
db::Result<std::vector<std::optional<CostoLinea>>> leer_costos(const DocumentoVenta& documento) {
  std::vector<std::optional<CostoLinea>> costos(documento.lineas.size());
  Sql claves;
  for (const documentos::LineaDocumento& linea : documento.lineas) {
    if (trim(linea.codi_prod).empty()) continue;
    if (!claves.empty()) claves += Sql(" or ");
    claves += Sql("(codi_prod={} and codi_form={})", trim(linea.codi_prod), trim(linea.codi_form));
  }
  if (claves.empty()) return costos;
  db::Result<db::RowSet> filas =
      db::query(Sql("select codi_prod, codi_form, desc_prod, costo_cst from {} where ",
                    tabla_maestra("prodvtas")) +
                claves);
  if (!filas) return filas.error();
  std::map<std::pair<std::string, std::string>, CostoLinea> leidos;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    leidos[{texto_recortado(*filas, i, "codi_prod"), texto_recortado(*filas, i, "codi_form")}] =
        CostoLinea{texto_recortado(*filas, i, "desc_prod"), numero(*filas, i, "costo_cst")};
  }
  for (std::size_t i = 0; i < documento.lineas.size(); ++i) {
    const documentos::LineaDocumento& linea = documento.lineas[i];
    if (trim(linea.codi_prod).empty()) continue;
    auto it = leidos.find({std::string(trim(linea.codi_prod)), std::string(trim(linea.codi_form))});
    // A product missing from the file costs nothing and has no name.
    costos[i] = it != leidos.end() ? it->second : CostoLinea{};
  }
  return costos;
}

}  // namespace

db::Result<Antecedentes> leer_antecedentes(const DocumentoVenta& documento) {
  const documentos::CabeceraDocumento& cab = documento.cabecera;
  Antecedentes a;
  db::Result<CondicionVenta> condicion = leer_condicion(cab.c_cond_venta);
  if (!condicion) return condicion.error();
  a.condicion = std::move(*condicion);
  if (db::Result<bool> cliente = leer_cliente(documento, a); !cliente) return cliente.error();
  db::Result<Decimal> guias = importe_guias(cab.guias);
  if (!guias) return guias.error();
  ctacte::CTACTE_CLI ledger;
  // A balance that could not be read (shown) must not pass for a client who owes nothing.
  const std::optional<Decimal> saldo = ledger.saldo_rut_leido(cab.rut, cab.sucursal);
  const std::optional<Decimal> vencido = ledger.saldo_rut_leido(cab.rut, cab.sucursal, true);
  if (!saldo || !vencido) return db::Error{0, "ERROR: No se puede obtener saldo"};
  a.saldo = *saldo - *guias;
  a.saldo_vencido = *vencido;
  a.primer_vencimiento = ledger.FechaPrimerVencim(cab.rut, cab.sucursal);
  a.dias_atraso = ledger.DiasAtrasoPrimerVencim(cab.rut, cab.sucursal);
  db::Result<std::vector<std::optional<CostoLinea>>> costos = leer_costos(documento);
  if (!costos) return costos.error();
  a.costos = std::move(*costos);
  return a;
}

db::Result<std::vector<Prepago>> prepagos_cliente(std::string_view rut, std::string_view sucursal) {
  ctacte::CTACTE_CLI ledger;
  db::Result<std::vector<ctacte::DocumentoAbierto>> abiertos =
      ledger.documentos_abiertos(rut, sucursal);
  if (!abiertos) return abiertos.error();
  std::map<std::int64_t, Decimal> saldos;
  for (const ctacte::DocumentoAbierto& d : *abiertos)
    if (d.tipo == "P") saldos[d.numero] = d.saldo;
  db::Result<db::RowSet> filas =
      db::query(Sql("select d.n_docum, d.f_emision, p.t_valor, p.d_banco, p.n_cheque, p.f_cheque "
                    "from ctacte_doc_cli d join ctacte_pag_cli p on p.n_docum=d.n_docum "
                    "where d.rut={} and d.sucursal={} and d.t_docum='P' and d.c_estado='2' and "
                    "p.c_estado_valor<>'4' and d.l_consaldo order by d.n_docum",
                    rut, sucursal));
  if (!filas) return filas.error();
  std::vector<Prepago> prepagos;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    const std::int64_t n = numero(*filas, i, "n_docum").to_int();
    prepagos.push_back({n, fecha(*filas, i, "f_emision"), texto_recortado(*filas, i, "t_valor"),
                        texto_recortado(*filas, i, "d_banco"),
                        texto_recortado(*filas, i, "n_cheque"), fecha(*filas, i, "f_cheque"),
                        saldos.count(n) ? saldos[n] : Decimal(0)});
  }
  return prepagos;
}

}  // namespace ventas::autorizaciones
