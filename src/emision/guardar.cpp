#include "emision/guardar.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "base/text.h"
#include "comun/sesion_actual.h"
#include "ctacte/ctacte.h"
#include "db/query.h"
#include "db/session.h"
#include "documentos/numeracion.h"
#include "documentos/tipos.h"
#include "documentos/totales.h"

namespace ventas::emision {

using db::Sql;
using documentos::CabeceraDocumento;
using documentos::LineaDocumento;

namespace {

std::string usuario() {
  return comun::sesion().cod_usuario;
}

// The lines that carry a product (a new document starts with a blank one).
std::vector<const LineaDocumento*> lineas_con_producto(const DocumentoVenta& documento) {
  std::vector<const LineaDocumento*> lineas;
  for (const LineaDocumento& l : documento.lineas)
    if (!trim(l.codi_prod).empty()) lineas.push_back(&l);
  return lineas;
}

// The fields every save of the document row writes.
Sql campos_comunes(const DocumentoVenta& documento) {
  const CabeceraDocumento& c = documento.cabecera;
  const documentos::TotalesDocumento t = documentos::calcular_totales(documento);
  const Sql orden_compra =
      c.f_orden_compra.empty() ? Sql("curdate()") : Sql("{}", c.f_orden_compra);
  return Sql("rut={}, sucursal={}, f_emision={}, f_vencim={}, c_hora=current_time, c_vendedor={}, "
             "c_moneda='1', n_cotiza=1, t_docum={}, c_subtipo={}, n_importe={}, n_neto_afecto={}, "
             "n_neto_exento={}, n_neto_impuesto_1=0, n_neto_impuesto_2=0, n_iva={}, p_iva={}, ",
             c.rut, c.sucursal, c.f_emision, c.f_vencim, c.c_vendedor, c.t_docum, c.c_subtipo,
             t.total, t.neto_afecto, t.neto_exento, t.iva, c.p_iva) +
         Sql("tot_impuesto_esp_1={}, tot_impuesto_esp_2={}, tot_impuesto_esp_3={}, "
             "tot_impuesto_esp_4={}, c_bodega={}, c_bodega_destino={}, c_cond_venta={}, "
             "c_orden_compra={}, f_orden_compra={}, c_usuario={}",
             t.impuestos_especiales[0], t.impuestos_especiales[1], t.impuestos_especiales[2],
             t.impuestos_especiales[3], c.c_bodega, c.c_bodega_destino, c.c_cond_venta,
             c.c_orden_compra, orden_compra, usuario());
}

// Rows changed by a statement of the transaction; none when it failed.
std::optional<std::uint64_t> filas_cambiadas(db::Transaction& tx, const Sql& sql) {
  db::Result<db::RowSet> r = db::query(tx, sql);
  if (!r) return std::nullopt;
  return r->affected_rows;
}

// The document's lines, all in one statement.
bool insertar_lineas(db::Transaction& tx, std::int64_t id, const DocumentoVenta& documento) {
  const std::vector<const LineaDocumento*> lineas = lineas_con_producto(documento);
  if (lineas.empty()) return true;
  Sql sql(
      "insert into ctacte_itm_cli (n_interno, codi_prod, codi_form, bodega, cantidad, precio, "
      "descuento, l_afecto, n_cuenta, n_registro_orden) values ");
  for (std::size_t i = 0; i < lineas.size(); ++i) {
    const LineaDocumento& l = *lineas[i];
    if (i > 0) sql += Sql(", ");
    sql += Sql("({}, {}, {}, {}, {}, {}, {}, {}, {}, {})", id, l.codi_prod, l.codi_form, l.bodega,
               l.cantidad, l.precio, l.descuento, l.afecto, l.n_cuenta, l.n_registro_orden);
  }
  return tx.execute(sql);
}

// One change of a warehouse's stock with its journal row.
struct Movimiento {
  int bodega = 0;
  std::string codi_prod;
  std::string codi_form;
  Decimal cantidad;  // signed: positive enters the warehouse
  int bodega_rel = 0;
};

// What a confirmation moves: each line with a warehouse out of it (into it for
// a credit note); a consignment guide also into its destination warehouse.
std::vector<Movimiento> movimientos_de(const DocumentoVenta& documento) {
  const CabeceraDocumento& c = documento.cabecera;
  const bool entra = c.t_docum == "C";
  const std::string destino(trim(c.c_bodega_destino));
  const bool consignacion = c.t_docum == "G" && c.c_subtipo == "2" && !destino.empty();
  std::vector<Movimiento> movimientos;
  for (const LineaDocumento* l : lineas_con_producto(documento)) {
    if (l->bodega == 0) continue;
    movimientos.push_back(
        {l->bodega, l->codi_prod, l->codi_form, entra ? l->cantidad : -l->cantidad, 0});
  }
  if (consignacion) {
    const int bodega_destino = static_cast<int>(VAL(destino).to_int());
    for (const LineaDocumento* l : lineas_con_producto(documento))
      if (l->bodega != 0)
        movimientos.push_back({bodega_destino, l->codi_prod, l->codi_form, l->cantidad, l->bodega});
  }
  return movimientos;
}

// The stock balances in one statement, each key once and in key order, so two
// confirmations of the same products always lock their rows in the same order.
bool sumar_stock(db::Transaction& tx, const std::vector<Movimiento>& movimientos) {
  std::map<std::tuple<int, std::string, std::string>, Decimal> sumas;
  for (const Movimiento& m : movimientos) sumas[{m.bodega, m.codi_prod, m.codi_form}] += m.cantidad;
  Sql sql("insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) values ");
  bool primero = true;
  for (const auto& [clave, cantidad] : sumas) {
    if (!primero) sql += Sql(", ");
    primero = false;
    sql += Sql("({}, 'P', {}, {}, {})", std::get<0>(clave), std::get<1>(clave), std::get<2>(clave),
               cantidad);
  }
  return tx.execute(sql + Sql(" on duplicate key update stock=stock+values(stock)"));
}

// The journal rows carry the document's id (n_interno): its stock code and
// number are shared by an invoice and an exempt invoice of the same number, the
// id is what its annulment finds them by.
bool registrar_movimientos(db::Transaction& tx, const DocumentoVenta& documento,
                           const Resultado& guardado, const std::vector<Movimiento>& movimientos) {
  const CabeceraDocumento& c = documento.cabecera;
  const std::string tipo = documentos::TRADUCETIPO(c.t_docum, c.c_subtipo);
  Sql sql(
      "insert into mov_stock (tipo_doc, nume_doc, fecha_doc, rut_doc, sucursal, tipo_prd, "
      "codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario, n_interno) "
      "values ");
  for (std::size_t i = 0; i < movimientos.size(); ++i) {
    const Movimiento& m = movimientos[i];
    if (i > 0) sql += Sql(", ");
    sql += Sql("({}, {}, {}, {}, {}, 'P', {}, {}, {}, {}, {}, false, {}, {})", tipo,
               guardado.n_docum, c.f_emision, c.rut, c.sucursal, m.codi_prod, m.codi_form,
               m.cantidad, m.bodega, m.bodega_rel, usuario(), guardado.n_registro);
  }
  return tx.execute(sql);
}

bool mover_stock(db::Transaction& tx, const DocumentoVenta& documento, const Resultado& guardado) {
  const std::vector<Movimiento> movimientos = movimientos_de(documento);
  if (movimientos.empty()) return true;
  return sumar_stock(tx, movimientos) &&
         registrar_movimientos(tx, documento, guardado, movimientos);
}

// A deferred-dispatch guide delivers its lines of the invoice: each source line
// by its own id, never beyond what the invoice line holds.
bool registrar_entregas(db::Transaction& tx, const DocumentoVenta& documento) {
  for (const LineaDocumento* l : lineas_con_producto(documento)) {
    if (l->n_registro_origen == 0) continue;
    std::optional<std::uint64_t> filas = filas_cambiadas(
        tx, Sql("update ctacte_itm_cli set entregado=entregado+{} where n_registro={} and "
                "n_interno={} and entregado+{}<=cantidad",
                l->cantidad, l->n_registro_origen, l->n_interno_origen, l->cantidad));
    if (filas != 1u) return false;
  }
  return true;
}

// The row of a payment, its cheque twin or a guide link in the ledger.
Sql fila_de_pago(const CabeceraDocumento& c, std::string_view tipo, std::int64_t numero,
                 Decimal importe, Date vencimiento, bool con_saldo) {
  return Sql(
      "insert into ctacte_doc_cli set rut={}, sucursal={}, f_emision={}, f_vencim={}, "
      "c_hora=current_time(), c_vendedor='', c_moneda='1', n_cotiza=1, t_docum={}, "
      "n_docum={}, n_importe={}, n_neto_afecto=0, n_neto_exento=0, n_neto_impuesto_1=0, "
      "n_neto_impuesto_2=0, n_iva=0, c_bodega='', c_cond_venta='', c_orden_compra='', "
      "c_usuario={}, c_estado='2', l_consaldo={}",
      c.rut, c.sucursal, c.f_emision, vencimiento, tipo, numero, importe, usuario(), con_saldo);
}

Sql aplicacion(const CabeceraDocumento& c, std::string_view tipo, std::int64_t numero,
               std::string_view tipo_rel, std::int64_t numero_rel, Decimal importe) {
  return Sql(
      "insert into ctacte_apl_cli set rut={}, sucursal={}, f_emision={}, t_docum={}, "
      "n_docum={}, t_docum_rel={}, n_docum_rel={}, n_importe={}, usuario={}",
      c.rut, c.sucursal, c.f_emision, tipo, numero, tipo_rel, numero_rel, importe, usuario());
}

// The values taken with the document: the new ones stored as payments, each
// applied to the document up to what is left of its total (nothing to a
// guide). The payments used are returned for their balance flags.
struct Pagos {
  std::vector<std::int64_t> usados;
  bool ok = true;
};
Pagos registrar_pagos(db::Transaction& tx, const DocumentoVenta& documento, std::int64_t numero,
                      Decimal total) {
  const CabeceraDocumento& c = documento.cabecera;
  const bool guia = c.t_docum == "G";
  Decimal resto = total;
  Pagos pagos;
  for (const documentos::ValorTomado& v : c.valores) {
    if (v.importe.is_zero()) continue;
    const bool nuevo = v.n_anticipo == 0;
    std::optional<std::int64_t> n_pago =
        nuevo ? documentos::numero_pago(tx) : std::optional<std::int64_t>(v.n_anticipo);
    if (!n_pago) return {pagos.usados, false};
    pagos.usados.push_back(*n_pago);
    const Decimal aplicado = guia ? Decimal() : std::min(resto, v.importe);
    resto -= aplicado;
    bool ok = true;
    if (nuevo)
      ok = tx.execute(fila_de_pago(c, "P", *n_pago, v.importe, v.fecha, aplicado < v.importe));
    if (ok && aplicado > Decimal())
      ok = tx.execute(aplicacion(c, "P", *n_pago, c.t_docum, numero, aplicado));
    if (ok && nuevo)
      ok =
          tx.execute(Sql("insert into ctacte_pag_cli set n_docum={}, t_valor={}, d_banco={}, "
                         "n_cheque={}, f_cheque={}, c_estado_valor='1'",
                         *n_pago, v.tipo_valor, v.banco, v.n_cheque, v.fecha));
    if (ok && nuevo && v.tipo_valor == "2")
      ok = tx.execute(fila_de_pago(c, "Q", *n_pago, v.importe, v.fecha, true));
    if (!ok) return {pagos.usados, false};
  }
  return pagos;
}

// The balance flag of the document and of every payment it used, from their
// rows as they now stand.
bool registrar_saldos(db::Transaction& tx, const CabeceraDocumento& c, std::int64_t numero,
                      const std::vector<std::int64_t>& pagos) {
  ctacte::CTACTE_CLI ledger;
  ctacte::CTACTE::EnTransaccion en(ledger, tx);
  ledger.RegistrarConSaldo(c.rut, c.sucursal, c.t_docum, numero);
  for (std::int64_t pago : pagos) ledger.RegistrarConSaldo(c.rut, c.sucursal, "P", pago);
  return tx.error_number() == 0;
}

// An invoice of guides: each chosen guide (confirmed and not yet invoiced)
// tied to the invoice by a T application of its amount, moved to subtype "4",
// and the T row of their sum. A guide another station invoiced meanwhile
// fails the whole save.
bool facturar_guias(db::Transaction& tx, const CabeceraDocumento& c, std::int64_t numero) {
  if (c.guias.empty()) return true;
  std::vector<std::int64_t> guias = c.guias;
  std::sort(guias.begin(), guias.end());
  guias.erase(std::unique(guias.begin(), guias.end()), guias.end());
  Sql lista("{}", guias.front());
  for (std::size_t i = 1; i < guias.size(); ++i) lista += Sql(", {}", guias[i]);
  db::Result<db::RowSet> importes = db::query(
      tx, Sql("select n_docum, n_importe from ctacte_doc_cli where rut={} and sucursal={} and "
              "t_docum='G' and c_subtipo='1' and c_estado='2' and n_docum in (",
              c.rut, c.sucursal) +
              lista + Sql(") order by n_docum for update"));
  if (!importes || importes->rows.size() != guias.size()) return false;
  Decimal suma;
  for (std::size_t i = 0; i < importes->rows.size(); ++i) {
    const Decimal importe = importes->value(i, "n_importe")->as_decimal();
    const std::int64_t guia = importes->value(i, "n_docum")->as_decimal().to_int();
    suma += importe;
    if (!tx.execute(aplicacion(c, "T", numero, "G", guia, importe))) return false;
  }
  std::optional<std::uint64_t> cambiadas = filas_cambiadas(
      tx, Sql("update ctacte_doc_cli set c_subtipo='4', l_consaldo=false where rut={} and "
              "sucursal={} and t_docum='G' and c_subtipo='1' and n_docum in (",
              c.rut, c.sucursal) +
              lista + Sql(")"));
  if (cambiadas != guias.size()) return false;
  return tx.execute(fila_de_pago(c, "T", numero, suma, c.f_emision, false));
}

// The steps of entries 1 and 2 inside the transaction. Each failing step
// leaves its message; the caller rolls everything back.
class Grabacion {
 public:
  Grabacion(db::Transaction& tx, const DocumentoVenta& documento, AccionDocumento accion,
            const Respuestas& respuestas)
      : tx_(tx),
        d_(documento),
        c_(documento.cabecera),
        respuestas_(respuestas),
        confirmar_(accion == AccionDocumento::ConfirmarImprimir),
        estado_(respuestas.estado.value_or("")),
        clase_(documentos::clase_documento(c_.t_docum, c_.c_subtipo)
                   .value_or(documentos::ClaseDocumento{})) {}

  bool correr() {
    return sigue_guardado() && prepagos_vigentes() && numerar() && escribir_fila() &&
           archivo_electronico() && pagos() && lineas() && notas_de_credito() && stock() &&
           entregas() && guias();
  }

  Resultado resultado;
  std::string mensaje;

 private:
  bool falla(std::string_view texto) {
    mensaje = texto;
    return false;
  }

  // A document that has an id is only ever written over its own row, and only
  // while it is pending or reserved: when another station confirmed, annulled
  // or deleted it meanwhile, inserting it again would issue it twice.
  bool sigue_guardado() {
    const bool sobrescribible =
        estado_ == documentos::estado::kPendiente || estado_ == documentos::estado::kReservado;
    return c_.n_registro <= 0 || sobrescribible || falla(kErrorEstado);
  }

  // The prepayments taken still have the balance they were chosen with. Their
  // rows are locked first, before anything else is read, so a station using
  // the same prepayment at once is waited for and its applications counted.
  bool prepagos_vigentes() {
    if (!confirmar_) return true;
    std::vector<const documentos::ValorTomado*> prepagos;
    Sql numeros;
    for (const documentos::ValorTomado& v : c_.valores) {
      if (v.importe.is_zero() || v.n_anticipo == 0) continue;
      if (!prepagos.empty()) numeros += Sql(", ");
      numeros += Sql("{}", v.n_anticipo);
      prepagos.push_back(&v);
    }
    if (prepagos.empty()) return true;
    if (!db::query(tx_, Sql("select n_registro from ctacte_doc_cli where rut={} and sucursal={} "
                            "and t_docum='P' and n_docum in (",
                            c_.rut, c_.sucursal) +
                            numeros + Sql(") order by n_registro for update")))
      return falla(kErrorPagos);
    ctacte::CTACTE_CLI ledger;
    ctacte::CTACTE::EnTransaccion en(ledger, tx_);
    for (const documentos::ValorTomado* v : prepagos) {
      const Decimal saldo = ledger.SaldoDocum(c_.rut, c_.sucursal, "P", v->n_anticipo);
      if (tx_.error_number() != 0) return falla(kErrorPagos);
      if (saldo != v->importe) return falla(kPrepagoCambiado);
    }
    return true;
  }

  bool numerar() {
    std::optional<std::int64_t> numero;
    if (estado_ == documentos::estado::kReservado)
      numero = c_.n_docum;
    else if (confirmar_)
      numero =
          documentos::numero_confirmado(tx_, c_.t_docum, c_.f_emision, respuestas_.numero_manual);
    else
      numero = documentos::numero_pendiente(tx_);
    if (!numero) return falla(documentos::kSinNumeracion);
    resultado.n_docum = *numero;
    return true;
  }

  bool escribir_fila() {
    resultado.c_estado = confirmar_ ? "2" : "1";
    const bool con_saldo = confirmar_ && clase_.cuenta_corriente;
    const Sql campos = campos_comunes(d_) + Sql(", n_docum={}, c_estado={}, l_consaldo={}",
                                                resultado.n_docum, resultado.c_estado, con_saldo);
    if (estado_ == documentos::estado::kPendiente || estado_ == documentos::estado::kReservado) {
      std::optional<std::uint64_t> filas = filas_cambiadas(
          tx_, Sql("update ctacte_doc_cli set ") + campos +
                   Sql(" where n_registro={} and c_estado={}", c_.n_registro, estado_));
      if (!filas) return falla(kErrorGrabar);
      if (*filas != 1) return falla(kErrorEstado);
      resultado.n_registro = c_.n_registro;
      return true;
    }
    if (!tx_.execute(Sql("insert into ctacte_doc_cli set ") + campos)) return falla(kErrorGrabar);
    db::Result<db::Value> id =
        db::first_value(db::query(tx_, Sql("select last_insert_id() as num_docum")), "num_docum");
    if (!id) return falla(kErrorGrabar);
    resultado.n_registro = id->as_decimal().to_int();
    return true;
  }

  // The file's text is kept with the document; the file is written after the commit.
  bool archivo_electronico() {
    if (!confirmar_ || !respuestas_.con_xml) return true;
    DocumentoVenta numerado = d_;
    numerado.cabecera.n_docum = resultado.n_docum;
    numerado.cabecera.n_registro = resultado.n_registro;
    numerado.totales = documentos::calcular_totales(numerado);
    db::Result<dte::DatosDTE> datos = dte::leer_datos_dte(numerado, respuestas_.referencia);
    if (!datos) return falla(std::string(kErrorXml) + ": " + datos.error().text);
    db::Result<dte::DTE> archivo = dte::armar_dte(numerado, *datos, respuestas_.referencia);
    if (!archivo) return falla(archivo.error().text);
    archivo->XML = dte::renderizar(*archivo);
    if (!tx_.execute(dte::sentencia_guardar_xml(c_.t_docum, resultado.n_docum, archivo->XML)))
      return falla(kErrorXml);
    resultado.dte = std::move(*archivo);
    return true;
  }

  bool pagos() {
    if (!confirmar_) return true;
    const Decimal total = documentos::calcular_totales(d_).total;
    const Pagos hechos = registrar_pagos(tx_, d_, resultado.n_docum, total);
    if (!hechos.ok) return falla(kErrorPagos);
    if (hechos.usados.empty()) return true;
    if (c_.t_docum == "G") {
      resultado.pago_en_guia = true;
      return true;
    }
    return registrar_saldos(tx_, c_, resultado.n_docum, hechos.usados) || falla(kErrorPagos);
  }

  bool lineas() {
    if (estado_ == documentos::estado::kPendiente &&
        !tx_.execute(Sql("delete from ctacte_itm_cli where n_interno={}", resultado.n_registro)))
      return falla(kErrorLineas);
    if (clase_.factura_guias && !confirmar_) return true;
    return insertar_lineas(tx_, resultado.n_registro, d_) || falla(kErrorLineas);
  }

  // A credit note authorised to release guides releases them when confirmed.
  bool notas_de_credito() {
    if (!confirmar_ || c_.t_docum != "C") return true;
    db::Result<db::Value> texto = db::first_value(
        db::query(tx_, Sql("select n_guias_asociadas from ctacte_doc_cli where n_registro={}",
                           resultado.n_registro)),
        "n_guias_asociadas");
    if (!texto) return falla(kErrorLiberar);
    for (std::int64_t guia : guias_asociadas(texto->as_text()))
      if (!LIBERARGUIA(tx_, guia)) return falla(kErrorLiberar);
    return true;
  }

  bool stock() {
    const bool mueve = clase_.mueve_stock || c_.t_docum == "C";
    if (!confirmar_ || !mueve) return true;
    return mover_stock(tx_, d_, resultado) || falla(kErrorStock);
  }

  bool entregas() {
    if (!confirmar_ || !clase_.guia_diferida) return true;
    return registrar_entregas(tx_, d_) || falla(kErrorEntregas);
  }

  bool guias() {
    if (!confirmar_ || !clase_.factura_guias) return true;
    return facturar_guias(tx_, c_, resultado.n_docum) || falla(kErrorGuias);
  }

  db::Transaction& tx_;
  const DocumentoVenta& d_;
  const CabeceraDocumento& c_;
  const Respuestas& respuestas_;
  const bool confirmar_;
  const std::string estado_;
  const documentos::ClaseDocumento clase_;
};

db::Server* servidor() {
  return db::oServer().get();
}

db::Error sin_conexion() {
  return db::Error{0, kErrorGrabar};
}

// What a rolled-back save reports: the step that failed (the document's save
// when none was named) and the server's own text beside it.
db::Error error_de(const db::TransactionFailure& falla, const std::string& mensaje) {
  return db::Error{falla.error_number, mensaje.empty() ? std::string(kErrorGrabar) : mensaje,
                   falla.error};
}

// Runs `pasos` as one transaction: false rolls it back. The steps name in
// `mensaje` what they are doing, so that a rollback reports the step that failed.
db::Result<bool> en_una_transaccion(
    const std::function<bool(db::Transaction&, std::string& mensaje)>& pasos) {
  db::Server* server = servidor();
  if (!server) return sin_conexion();
  std::string mensaje;
  db::TransactionFailure falla_tx;
  const bool ok = db::run_transaction(
      *server,
      [&](db::Transaction& tx) {
        if (!pasos(tx, mensaje)) return db::Outcome::Rollback;
        mensaje.clear();
        return db::Outcome::Commit;
      },
      &falla_tx);
  if (!ok) return error_de(falla_tx, mensaje);
  return true;
}

}  // namespace

db::Result<Resultado> grabar_documento(DocumentoVenta& documento, AccionDocumento accion,
                                       const Respuestas& respuestas) {
  std::optional<Resultado> hecho;
  const db::Result<bool> grabado =
      en_una_transaccion([&](db::Transaction& tx, std::string& mensaje) {
        Grabacion g(tx, documento, accion, respuestas);
        if (!g.correr()) {
          mensaje = g.mensaje;
          return false;
        }
        hecho = std::move(g.resultado);
        return true;
      });
  if (!grabado) return grabado.error();
  if (!hecho) return error_de({}, {});
  documento.cabecera.n_registro = hecho->n_registro;
  documento.cabecera.n_docum = hecho->n_docum;
  documento.totales = documentos::calcular_totales(documento);
  return std::move(*hecho);
}

db::Result<bool> grabar_cambios(const DocumentoVenta& documento) {
  const CabeceraDocumento& c = documento.cabecera;
  const bool sin_lineas = documentos::clase_documento(c.t_docum, c.c_subtipo)
                              .value_or(documentos::ClaseDocumento{})
                              .factura_guias;
  return en_una_transaccion([&](db::Transaction& tx, std::string& mensaje) {
    // Nothing may differ from the stored row, so the check counts the row itself.
    db::Result<db::RowSet> fila = db::query(
        tx, Sql("select n_registro from ctacte_doc_cli where n_registro={} and c_estado='1' "
                "for update",
                c.n_registro));
    mensaje = kErrorEstado;
    if (!fila || fila->rows.size() != 1) return false;
    mensaje = kErrorGrabar;
    if (!tx.execute(Sql("update ctacte_doc_cli set ") + campos_comunes(documento) +
                    Sql(", c_estado=c_estado where n_registro={} and c_estado='1'", c.n_registro)))
      return false;
    mensaje = kErrorLineas;
    if (!tx.execute(Sql("delete from ctacte_itm_cli where n_interno={}", c.n_registro)))
      return false;
    return sin_lineas || insertar_lineas(tx, c.n_registro, documento);
  });
}

db::Result<bool> eliminar_pendiente(const DocumentoVenta& documento) {
  const std::int64_t id = documento.cabecera.n_registro;
  return en_una_transaccion([&](db::Transaction& tx, std::string& mensaje) {
    std::optional<std::uint64_t> filas = filas_cambiadas(
        tx, Sql("delete from ctacte_doc_cli where n_registro={} and c_estado='1'", id));
    mensaje = filas ? kErrorEstado : kErrorGrabar;
    if (filas != 1u) return false;
    mensaje = kErrorGrabar;
    return tx.execute(Sql("delete from ctacte_itm_cli where n_interno={}", id)) &&
           tx.execute(Sql("delete from ctacte_pag_cli_temp where n_registro={}", id));
  });
}

db::Result<bool> CONTROLAPREPAGOS(const DocumentoVenta& documento) {
  const CabeceraDocumento& c = documento.cabecera;
  ctacte::CTACTE_CLI ledger;
  for (const documentos::ValorTomado& v : c.valores) {
    if (v.importe.is_zero() || v.n_anticipo == 0) continue;
    if (ledger.SaldoDocum(c.rut, c.sucursal, "P", v.n_anticipo) != v.importe) return false;
  }
  return true;
}

bool LIBERARGUIA(db::Transaction& tx, std::int64_t guia) {
  if (!tx.execute(Sql("update ctacte_doc_cli set c_subtipo='1', l_consaldo=true where "
                      "t_docum='G' and n_docum={}",
                      guia)))
    return false;
  db::Result<db::RowSet> factura =
      db::query(tx, Sql("select n_docum, rut, sucursal from ctacte_apl_cli where t_docum='T' and "
                        "t_docum_rel='G' and n_docum_rel={}",
                        guia));
  if (!factura) return false;
  if (!tx.execute(Sql("delete from ctacte_apl_cli where t_docum='T' and t_docum_rel='G' and "
                      "n_docum_rel={}",
                      guia)))
    return false;
  if (factura->rows.empty()) return true;
  // Invoices of each type count on their own, so the link row's number is
  // only the invoice's within its client.
  const std::int64_t n_factura = factura->value(0, "n_docum")->as_decimal().to_int();
  const std::string rut = factura->value(0, "rut")->as_text();
  const std::string sucursal = factura->value(0, "sucursal")->as_text();
  return tx.execute(
      Sql("delete from ctacte_doc_cli where rut={} and sucursal={} and "
          "t_docum='T' and n_docum={}",
          rut, sucursal, n_factura));
}

std::vector<std::int64_t> guias_asociadas(std::string_view texto) {
  std::vector<std::int64_t> guias;
  for (const std::string& parte : CTOARR(texto, ",")) {
    const std::int64_t n = VAL(parte).to_int();
    if (n > 0) guias.push_back(n);
  }
  return guias;
}

dte::ReferenciaNota referencia_nota_credito(const DocumentoVenta& documento) {
  const std::string& obs = documento.cabecera.observaciones[0];
  const std::string& letra = documento.referencia.t_docum;
  const int codigo_doc = letra == "F" ? 33 : letra == "H" ? 34 : letra == "J" ? 39 : 0;
  if (codigo_doc == 0 || obs.size() < 18) return std::nullopt;
  const std::string palabra = obs.substr(0, 5);
  const int codigo = palabra == "ANULA" ? 1 : palabra == "TEXTO" ? 2 : palabra == "MONTO" ? 3 : 0;
  dte::ReferenciaDTE ref;
  ref.tipo = std::to_string(codigo_doc);
  ref.folio = std::string(trim(obs.substr(17, 8)));
  ref.fecha = Date::parse_dmy(obs.substr(6, 10)).value_or(Date());
  ref.codigo = codigo;
  return ref;
}

db::Result<std::string> carpeta_documentos_electronicos() {
  db::Result<db::Value> carpeta =
      db::first_value(db::query(Sql("select carpeta_doc_elect from paramet")), "carpeta_doc_elect");
  if (!carpeta) return carpeta.error();
  return std::string(trim(carpeta->as_text()));
}

bool es_electronico(std::string_view letra) {
  return letra == "G" || letra == "F" || letra == "H" || letra == "J" || letra == "C" ||
         letra == "D";
}

}  // namespace ventas::emision
