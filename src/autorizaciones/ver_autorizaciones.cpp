// The authorisations' search and their lines.
#include "autorizaciones/ver_autorizaciones.h"

#include "autorizaciones/autorizar.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "ctacte/ctacte.h"
#include "db/query.h"
#include "db/sql.h"

namespace ventas::autorizaciones {

namespace {

using comun::texto;
using db::Sql;

using comun::texto_recortado;

// Builds the tail appended after "where true". A nonzero document number returns at once, so dates
// and client words are ignored. Otherwise the date range is inclusive at both ends, and each piece
// of the client text that is not empty after trimming adds its own instr condition, so every word
// must appear somewhere in the client's name, in any order.
Sql filtro(const BusquedaAutorizaciones& b) {
  if (b.n_docum != 0) return Sql(" and a.n_docum={}", b.n_docum);
  Sql sql(" and a.fecha>={} and a.fecha<={}", b.desde, b.hasta);
  for (const std::string& palabra : CTOARR(b.cliente, " ")) {
    if (trim(palabra).empty()) continue;
    sql += Sql(" and instr(cliente.nombre_cl, {})>0", std::string(trim(palabra)));
  }
  return sql;
}

}  // namespace

db::Result<std::vector<Autorizacion>> buscar_autorizaciones(const BusquedaAutorizaciones& b) {
  // The left join keeps authorisations whose rut and branch match no client, leaving nombre_cli
  // null. The rut is compared with the client's number, a dash and the check digit joined
  // together. Rows come back in ascending authorisation number.
  db::Result<db::RowSet> filas = db::query(
      Sql("select a.n_autorizacion, a.fecha, a.hora, a.t_docum, a.n_docum, a.rut, a.sucursal, "
          "a.usuario, a.c_estado, cliente.nombre_cl as nombre_cli from "
          "autorizaciones_ventas_ingresadas a left join {} cliente on "
          "a.rut=concat(cliente.numero_cl,'-',cliente.digito_cl) and "
          "a.sucursal=cliente.sucur_cl where true",
          comun::tabla_maestra("cliente")) +
      filtro(b) + Sql(" order by a.n_autorizacion"));
  // A failed query returns its error and no partial list.
  if (!filas) return filas.error();
  std::vector<Autorizacion> lista;
  // Each row becomes one Autorizacion, kept in query order and read by column name.
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    Autorizacion a;
    a.n_autorizacion = comun::entero(*filas, i, "n_autorizacion");
    a.fecha = comun::fecha(*filas, i, "fecha");
    a.hora = texto_recortado(*filas, i, "hora");
    a.usuario = texto_recortado(*filas, i, "usuario");
    a.t_docum = texto_recortado(*filas, i, "t_docum");
    a.n_docum = comun::entero(*filas, i, "n_docum");
    a.rut = texto_recortado(*filas, i, "rut");
    a.sucursal = texto_recortado(*filas, i, "sucursal");
    a.nombre_cli = texto_recortado(*filas, i, "nombre_cli");
    a.c_estado = texto_recortado(*filas, i, "c_estado");
    lista.push_back(std::move(a));
  }
  return lista;
}

// The detail text is left out of the list query and is read by authorisation number only when a
// line is opened.
db::Result<std::string> detalle_autorizacion(std::int64_t n_autorizacion) {
  db::Result<db::Value> detalle =
      db::first_value(db::query(Sql("select detalle from autorizaciones_ventas_ingresadas where "
                                    "n_autorizacion={}",
                                    n_autorizacion)),
                      "detalle");
  if (!detalle) return detalle.error();
  return texto(*detalle);
}

// The trailing blanks keep all three names 12 characters wide, the width of the last column of the
// browser line.
std::string NOMBREESTADOAUTORIZACION(std::string_view estado) {
  if (estado == "0") return "NO UTILIZADO";
  if (estado == "1") return "UTILIZADO   ";
  return "Desconocido ";
}

// Only a used authorisation (state "1") shows its document type and number. Other states get
// blanks of the same widths, 10 and 8, so the │ separators still line up under the header.
std::string linea_autorizacion(const Autorizacion& a) {
  const bool usada = a.c_estado == "1";
  const std::string documento =
      usada ? comun::ajustado(ctacte::CTACTE::DescripDocum(a.t_docum), 10) : std::string(10, ' ');
  const std::string numero =
      usada ? format_picture(Decimal(a.n_docum), "99999999") : std::string(8, ' ');
  return format_picture(Decimal(a.n_autorizacion), "99999") + "│" + a.fecha.dmy() + "│" +
         comun::ajustado(a.hora, 5) + "│" + comun::ajustado(a.usuario, 12) + "│" + documento + "│" +
         numero + "│" + comun::ajustado(a.nombre_cli, 29) + "│" +
         NOMBREESTADOAUTORIZACION(a.c_estado);
}

// An n_registro of 0 means there is no pending document, and the line shows "ON-LINE". Otherwise
// type and number are joined, so "FA" and 123 give "FA 123" padded to 14. A zero importe shows the
// credit from the exigencias instead.
std::string linea_solicitud(const SolicitudPendiente& s) {
  const std::string documento =
      s.n_registro == 0 ? std::string("ON-LINE       ")
                        : comun::ajustado(s.t_docum + " " + std::to_string(s.n_docum), 14);
  return format_picture(Decimal(s.n_solicitud), "99999") + " " + s.fecha.dmy() + " " +
         comun::ajustado(s.hora, 5) + " " + comun::ajustado(s.usuario, 12) + " " +
         comun::ajustado(s.asunto, 25) + " " + documento + " " +
         comun::ajustado(s.exigencias.fallas, 8) + " " +
         format_picture(s.importe.is_zero() ? s.exigencias.credito : s.importe, "@E 999,999,999");
}

}  // namespace ventas::autorizaciones
