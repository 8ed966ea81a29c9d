// The header form's reads: the document by its id, the invoice a credit note
// refers to, the purchase-order count and the memo.
#include "documentos/cabecera.h"

#include <string>

#include "base/text.h"
#include "comun/celdas.h"
#include "db/query.h"
#include "documentos/tipos.h"

namespace ventas::documentos {

namespace {

using comun::fecha;
using comun::texto_recortado;

// The fields a credit note takes from the invoice it refers to, as the
// document's header and the reference read them.
DatosReferencia referencia_leida(const db::RowSet& filas) {
  // Every field comes from row 0, so the caller must have checked that the set is not empty.
  DatosReferencia r;
  r.c_bodega = texto_recortado(filas, 0, "c_bodega");
  r.rut = texto_recortado(filas, 0, "rut");
  r.sucursal = texto_recortado(filas, 0, "sucursal");
  r.c_vendedor = texto_recortado(filas, 0, "c_vendedor");
  r.c_cond_venta = texto_recortado(filas, 0, "c_cond_venta");
  r.c_orden_compra = texto_recortado(filas, 0, "c_orden_compra");
  r.f_orden_compra = fecha(filas, 0, "f_orden_compra");
  r.c_estado = texto_recortado(filas, 0, "c_estado");
  return r;
}

}  // namespace

db::Result<std::optional<DocumentoAbierto>> leer_documento(std::int64_t n_registro,
                                                           Decimal iva_vigente) {
  // One statement gives the document's columns plus two flags, true when any authorisation request
  // or granted authorisation row carries the same n_registro.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select d.*, "
      "exists(select 1 from autorizaciones_ventas_solicitadas s where s.n_registro=d.n_registro) "
      "as solicitud, "
      "exists(select 1 from autorizaciones_ventas_ingresadas a where a.n_registro=d.n_registro) "
      "as autorizado from ctacte_doc_cli d where d.n_registro={}",
      n_registro));
  // A failed query passes its error up; a missing row is not an error but an empty optional.
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::optional<DocumentoAbierto>();
  DocumentoAbierto abierto;
  CabeceraDocumento& c = abierto.documento.cabecera;
  // The reference fields are read once and serve both the header copy and the state, which later
  // decides the VAT rate and whether the header is editable.
  const DatosReferencia leida = referencia_leida(*filas);
  abierto.c_estado = leida.c_estado;
  c.n_registro = n_registro;
  c.t_docum = texto_recortado(*filas, 0, "t_docum");
  c.c_subtipo = texto_recortado(*filas, 0, "c_subtipo");
  c.n_docum = comun::entero(*filas, 0, "n_docum");
  c.f_emision = fecha(*filas, 0, "f_emision");
  c.f_vencim = fecha(*filas, 0, "f_vencim");
  c.c_bodega_destino = texto_recortado(*filas, 0, "c_bodega_destino");
  copiar_referencia(c, leida);
  // A reserved document takes the rate in force passed by the caller instead of the stored p_iva,
  // so reopening it picks up a changed rate.
  c.p_iva =
      abierto.c_estado == estado::kReservado ? iva_vigente : comun::numero(*filas, 0, "p_iva");
  abierto.documento.solicitud = comun::bandera(*filas, 0, "solicitud");
  abierto.documento.autorizado = comun::bandera(*filas, 0, "autorizado");
  return std::optional<DocumentoAbierto>(std::move(abierto));
}

DocumentoAbierto documento_nuevo(std::string_view letra, Date hoy, Decimal iva_vigente) {
  DocumentoAbierto abierto;
  CabeceraDocumento& c = abierto.documento.cabecera;
  c.t_docum = std::string(letra);
  c.f_emision = hoy;
  // The purchase-order date starts at today as well, so the form's check that this date is not
  // empty passes until the user clears it.
  c.f_orden_compra = hoy;
  c.p_iva = iva_vigente;
  abierto.c_estado = std::string(estado::kPendiente);
  return abierto;
}

// Example: a pending document with a pending authorisation request is not editable; a reserved one
// with neither flag is.
bool cabecera_editable(const DocumentoAbierto& abierto) {
  return (abierto.c_estado == estado::kPendiente || abierto.c_estado == estado::kReservado) &&
         !abierto.documento.solicitud && !abierto.documento.autorizado;
}

db::Result<std::optional<DatosReferencia>> leer_referencia(std::string_view letra,
                                                           std::int64_t numero_doc) {
  // When several rows share the type and number, the one with the highest n_registro is taken, so
  // at most one row comes back.
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select c_bodega, rut, sucursal, c_vendedor, c_cond_venta, c_orden_compra, "
              "f_orden_compra, c_estado from ctacte_doc_cli where t_docum={} and n_docum={} "
              "order by n_registro desc limit 1",
              letra, numero_doc));
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::optional<DatosReferencia>();
  return std::optional<DatosReferencia>(referencia_leida(*filas));
}

std::string letra_referencia(int boton) {
  static constexpr const char* kLetras[] = {"F", "H", "J"};
  // Only buttons 1 to 3 map to a letter (2 gives "H"); 0 or any other value gives the empty string
  // that the caller treats as no choice.
  return boton >= 1 && boton <= 3 ? kLetras[boton - 1] : "";
}

void copiar_referencia(CabeceraDocumento& c, const DatosReferencia& r) {
  c.c_bodega = r.c_bodega;
  c.rut = r.rut;
  c.sucursal = r.sucursal;
  c.c_vendedor = r.c_vendedor;
  c.c_cond_venta = r.c_cond_venta;
  c.c_orden_compra = r.c_orden_compra;
  c.f_orden_compra = r.f_orden_compra;
}

db::Result<std::int64_t> documentos_de_orden(std::string_view rut, std::string_view orden) {
  db::Result<db::Value> cantidad = db::first_value(
      db::query(db::Sql("select count(*) as cantidad from ctacte_doc_cli where rut={} and "
                        "c_orden_compra={} and c_estado='2'",
                        rut, orden)),
      "cantidad");
  if (!cantidad) return cantidad.error();
  // count(*) arrives as a number value, so it is read as a decimal and converted to an integer.
  return cantidad->as_decimal().to_int();
}

// The flag is read from the first paramet row through first_value; a failed read comes back as the
// error, not as false.
db::Result<bool> control_de_folios() {
  db::Result<db::Value> valor = db::first_value(
      db::query(db::Sql("select l_control_folios from paramet")), "l_control_folios");
  if (!valor) return valor.error();
  return valor->as_bool();
}

db::Result<std::string> observacion_documento(std::string_view letra, std::int64_t numero_doc) {
  db::Result<db::Value> valor = db::first_value(
      db::query(db::Sql("select observ from observ_docum where t_docum={} and n_docum={}", letra,
                        numero_doc)),
      "observ");
  if (!valor) return valor.error();
  // A null memo becomes empty; otherwise the text is trimmed before it is returned.
  return valor->is_null() ? std::string() : std::string(trim(valor->as_text()));
}

std::string datos_cliente_faltantes(const std::vector<std::string>& datos) {
  static constexpr const char* kFaltas[] = {"Nombre cliente nulo;", "Giro nulo;", "Dirección nulo;",
                                            "Comuna nulo;", "Ciudad nulo;"};
  std::string faltan;
  // Entries past the end of a short vector count as missing: {"Ana", "", "Calle 1"} gives "Giro
  // nulo;Comuna nulo;Ciudad nulo;".
  for (std::size_t i = 0; i < 5; ++i)
    if (i >= datos.size() || trim(datos[i]).empty()) faltan += kFaltas[i];
  return faltan;
}

}  // namespace ventas::documentos
