// The document list's statement and rows. The client is joined on its primary
// key (number and check character taken from the RUT), the authorisations and
// the lines are tested with `exists`, so a document is one row whatever it has
// and every join is an index look-up from the range of the type's dates.
#include "documentos/lista.h"

#include <string>
#include <vector>

#include "base/text.h"
#include "base/utf8.h"
#include "comun/celdas.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/query.h"
#include "documentos/tipos.h"

namespace ventas::documentos {

namespace {

// Wraps the name that DB_ORIGEN gives for the session's company code and the given table as a
// qualified name, so the client and product joins read that company's copy of the table.
db::QualifiedName tabla_de_origen(const std::string& nombre) {
  return db::QualifiedName(db::DB_ORIGEN(comun::sesion().cod_empresa, nombre));
}

// Builds the select shared by every list search. The client name and the salesman name fall back
// to '' when their join finds nothing, and the XML flag falls back to 0 when there is no
// ctacte_xml_cli row. The RUT is split for the client key: its first eight characters give the
// number and its tenth gives the check character. For example, "12345678-9" gives "12345678" and
// "9". left(c_hora,5) keeps only hh:mm.
db::Sql columnas() {
  return db::Sql(
      "select d.n_registro, d.c_subtipo, d.f_emision, left(d.c_hora,5) as c_hora, d.n_docum, "
      "d.rut, d.sucursal, d.c_vendedor, d.c_estado, ifnull(c.nombre_cl,'') as nombre_cli, "
      "ifnull(v.n_vendedor,'') as nombre_ven, "
      "exists(select 1 from autorizaciones_ventas_solicitadas s where s.n_registro=d.n_registro) "
      "as solicitud, "
      "exists(select 1 from autorizaciones_ventas_ingresadas a where a.n_registro=d.n_registro) "
      "as autorizado, ifnull(x.copiado,0) as xml_ok from ctacte_doc_cli d "
      "left join {} c on c.numero_cl=left(d.rut,8) and c.digito_cl=substr(d.rut,10,1) "
      "and c.sucur_cl=d.sucursal "
      "left join vendedor v on v.c_vendedor=d.c_vendedor "
      "left join ctacte_xml_cli x on x.t_docum=d.t_docum and x.n_docum=d.n_docum",
      tabla_de_origen("cliente"));
}

// Every word inside the document's client, salesman and one of its lines.
db::Sql condiciones_de_palabras(const BusquedaDocumentos& busqueda) {
  // Each word adds its own `and` clause, so every word must match, and an empty list adds nothing.
  // A client word may match either the name or the RUT. For example, {"PEREZ","ROJAS"} gives two
  // clauses, and each of them tests both columns.
  db::Sql sql;
  for (const std::string& w : busqueda.cliente)
    sql += db::Sql(" and (instr(c.nombre_cl,{}) > 0 or instr(d.rut,{}) > 0)", w, w);
  for (const std::string& w : busqueda.vendedor)
    sql += db::Sql(" and instr(v.n_vendedor,{}) > 0", w);
  // When no product word is given, the exists subquery is left out. Documents with no lines then
  // still appear.
  if (busqueda.producto.empty()) return sql;
  // Opens an exists subquery over the document's lines joined to the products. The product
  // conditions appended below land inside it, so all the words must match one and the same line.
  // The ")" returned at the end closes the subquery.
  sql += db::Sql(
      " and exists(select 1 from ctacte_itm_cli i join {} p on p.codi_prod=i.codi_prod "
      "and p.codi_form=i.codi_form where i.n_interno=d.n_registro",
      tabla_de_origen("prodvtas"));
  for (const std::string& w : busqueda.producto)
    sql += db::Sql(" and (instr(p.desc_prod,{}) > 0 or instr(p.codi_prod,{}) > 0)", w, w);
  return sql + db::Sql(")");
}

// Copies one result row into a FilaDocumento by column name. The type letter is needed only so
// that DescripSubTipo can turn the subtype code into its description.
FilaDocumento leer_fila(std::string_view letra, const db::RowSet& filas, std::size_t i) {
  FilaDocumento f;
  f.n_registro = comun::entero(filas, i, "n_registro");
  f.c_subtipo = comun::texto_recortado(filas, i, "c_subtipo");
  f.d_subtipo = DescripSubTipo(letra, f.c_subtipo);
  f.fecha = comun::fecha(filas, i, "f_emision");
  f.hora = comun::texto_recortado(filas, i, "c_hora");
  f.n_docum = comun::entero(filas, i, "n_docum");
  f.rut = comun::texto_recortado(filas, i, "rut");
  f.sucursal = comun::texto_recortado(filas, i, "sucursal");
  f.nombre_cli = comun::texto_recortado(filas, i, "nombre_cli");
  f.vendedor = comun::texto_recortado(filas, i, "c_vendedor");
  f.nombre_ven = comun::texto_recortado(filas, i, "nombre_ven");
  f.c_estado = comun::texto_recortado(filas, i, "c_estado");
  f.solicitud = comun::bandera(filas, i, "solicitud");
  f.autorizado = comun::bandera(filas, i, "autorizado");
  f.xml_ok = comun::bandera(filas, i, "xml_ok");
  return f;
}

}  // namespace

// Leaves the split to CTOARR, with a single blank as the separator.
std::vector<std::string> palabras(std::string_view texto) {
  return CTOARR(texto, " ");
}

// A non-zero number narrows the search to that document of the type and skips both the date range
// and the word conditions. The subtype filter applies in either case. Ordering by issue date and
// then by register id keeps documents of the same day in a stable order.
db::Sql consulta_documentos(std::string_view letra, const BusquedaDocumentos& busqueda) {
  db::Sql sql = columnas() + db::Sql(" where d.t_docum={}", letra);
  if (busqueda.numero != 0) {
    sql += db::Sql(" and d.n_docum={}", busqueda.numero);
  } else {
    sql += db::Sql(" and d.f_emision>={} and d.f_emision<={}", busqueda.desde, busqueda.hasta);
    sql += condiciones_de_palabras(busqueda);
  }
  if (!busqueda.subtipo.empty()) sql += db::Sql(" and d.c_subtipo={}", busqueda.subtipo);
  return sql + db::Sql(" order by d.f_emision, d.n_registro");
}

db::Result<std::vector<FilaDocumento>> buscar_documentos(std::string_view letra,
                                                         const BusquedaDocumentos& busqueda) {
  db::Result<db::RowSet> filas = db::query(consulta_documentos(letra, busqueda));
  // A failed query passes the server's error back as it is, and no rows are built.
  if (!filas) return filas.error();
  std::vector<FilaDocumento> documentos;
  documentos.reserve(filas->rows.size());
  for (std::size_t i = 0; i < filas->rows.size(); ++i)
    documentos.push_back(leer_fila(letra, *filas, i));
  return documentos;
}

// Every text field is fitted to a fixed width, so that the columns line up under kEncabezadoLista.
std::string linea_documento(const FilaDocumento& f) {
  const std::string bar = "│";
  const bool pendiente = f.c_estado == estado::kPendiente;
  std::string numero = std::to_string(f.n_docum);
  // Right-aligns the number in eight columns. For example, 1234 becomes "    1234", and a number
  // of more than eight digits is kept whole with no padding. A pending document shows eight blanks
  // instead.
  numero = pendiente ? std::string(8, ' ')
                     : std::string(numero.size() < 8 ? 8 - numero.size() : 0, ' ') + numero;
  return f.fecha.dmy() + bar + utf8_fit(f.hora, 5) + bar + utf8_fit(f.d_subtipo, 10) + bar +
         numero + bar + utf8_fit(f.nombre_cli, 31) + bar + utf8_fit(f.sucursal, 3) + bar +
         utf8_fit(f.nombre_ven, 8) + bar + DescripEstado(f.c_estado) + bar +
         (f.solicitud ? "*" : " ") + bar + (f.autorizado ? "OK" : "  ") + bar +
         (f.xml_ok ? "OK." : "   ");
}

// The codes are the c_subtipo values that consulta_documentos filters on. The same code names
// different subtypes per type: "4" is "Normal Fac" for G but "Desp.Difer" for F, E and H. Any
// other letter gets an empty list.
std::vector<std::pair<std::string, std::string>> subtipos_filtro(std::string_view letra) {
  if (letra == "G")
    return {{"Normal N/F", "1"}, {"Normal Fac", "4"}, {"Consignac.", "2"}, {"D.Diferido", "3"}};
  if (letra == "F" || letra == "E" || letra == "H")
    return {{"Normal", "1"}, {"De Guias", "2"}, {"FactConsig", "3"}, {"Desp.Difer", "4"}};
  return {};
}

db::Result<std::vector<DespachoPendiente>> despachos_pendientes(std::string_view rut,
                                                                std::string_view sucursal) {
  // Keeps only lines of type F, subtype 4 and state '2' whose delivered quantity is below the
  // ordered one. The product is left-joined, so a line with no product row still shows with an
  // empty name. facturar is the quantity less what was delivered; for example, 10 ordered and 4
  // delivered gives 6.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select d.f_emision, d.n_docum, ifnull(p.desc_prod,'') as nombre_producto, i.cantidad, "
      "i.cantidad-i.entregado as facturar from ctacte_doc_cli d "
      "join ctacte_itm_cli i on i.n_interno=d.n_registro "
      "left join {} p on p.codi_prod=i.codi_prod and p.codi_form=i.codi_form "
      "where d.rut={} and d.sucursal={} and d.t_docum='F' and d.c_subtipo='4' "
      "and d.c_estado='2' and i.entregado<i.cantidad order by d.f_emision, d.n_docum",
      tabla_de_origen("prodvtas"), rut, sucursal));
  // On a query error no list is built, and the caller receives the server's text.
  if (!filas) return filas.error();
  std::vector<DespachoPendiente> pendientes;
  pendientes.reserve(filas->rows.size());
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    DespachoPendiente p;
    p.fecha = comun::fecha(*filas, i, "f_emision");
    p.n_docum = comun::entero(*filas, i, "n_docum");
    p.producto = comun::texto_recortado(*filas, i, "nombre_producto");
    p.cantidad = comun::numero(*filas, i, "cantidad");
    p.saldo = comun::numero(*filas, i, "facturar");
    pendientes.push_back(p);
  }
  return pendientes;
}

}  // namespace ventas::documentos
