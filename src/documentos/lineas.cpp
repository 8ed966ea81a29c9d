/*
 * Backs the sales-document screens: which action-menu entries a document's state allows, loading
 * its lines from the database, checking and filling the line form, warning of missing stock and
 * checking a credit note's referenced document. Every line loader goes through select_lineas or
 * the same column list, and linea_leida turns each row into a LineaDocumento carrying its
 * product's name, special-tax slot and rate and stock switch, so later screens need no further
 * product queries. clase_documento is built once from the type and subtype and then passed to the
 * checks that depend on it. Queries return db::Result, and each function hands a query error
 * straight back to its caller.
 */
#include "documentos/lineas.h"

#include <map>
#include <tuple>
#include <utility>

#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "db/query.h"
#include "documentos/tipos.h"

namespace ventas::documentos {

namespace {

// The order must follow AccionDocumento's numbering: texto_accion reads entry numero(accion)-1,
// and entradas_habilitadas fills its slots in this same order.
constexpr std::array<std::string_view, kEntradasAccion> kTextosAccion{
    "Grabar como pendiente",
    "Confirmar e imprimir",
    "Grabar lo cambios y salir",
    "Salir sin grabar los cambios",
    "Eliminar pendiente",
    "Anular Documento",
    "Reimprimir Documento",
    "Eliminar solicitud",
    "Eliminar autorización",
    "Solicitar autorización N.Crédito",
    "Autorizar impresión N.Crédito",
};

// The enum's underlying value, which texto_accion treats as counting from 1.
int numero(AccionDocumento accion) {
  return static_cast<int>(accion);
}

// The special-tax rate of the product's slot: the first 'Z' row of `tablas`
// whose code starts with the slot's digit.
constexpr char kTasaEspecial[] =
    "ifnull((select t.valor_tab from tablas t where t.tipo_tabla='Z' and p.cod_impuesto_esp<>0 "
    "and left(t.codi_tabla,1)=p.cod_impuesto_esp order by t.codi_tabla limit 1),0)";

// The lines with their products' name, tax slot and rate and stock switch; `desde`
// joins the document table when the lines are chosen by its columns.
db::Sql select_lineas(const db::Sql& desde, const db::Sql& donde) {
  // `desde` is pasted between the product join and " where ", so it must start with a space or be
  // empty. The product join is a left join, so a line whose product is gone still loads, with an
  // empty name and a zero slot and rate. Ordering by n_interno then n_registro keeps each
  // document's lines in entry order.
  return db::Sql(
             "select i.codi_prod, i.codi_form, i.bodega, i.cantidad as facturar, i.precio, "
             "i.descuento, i.l_afecto, i.n_cuenta, i.n_interno, i.n_registro_orden, "
             "ifnull(p.desc_prod,'') as nombre_producto, ifnull(p.cod_impuesto_esp,0) as "
             "cod_impuesto_esp, {} as tasa_especial, ifnull(p.l_ctrl_stk,0) as l_ctrl_stk "
             "from ctacte_itm_cli i left join {} p on p.codi_prod=i.codi_prod and "
             "p.codi_form=i.codi_form",
             db::Sql(kTasaEspecial), comun::tabla_maestra("prodvtas")) +
         desde + db::Sql(" where ") + donde + db::Sql(" order by i.n_interno, i.n_registro");
}

// cantidad_maxima starts at the quantity read, so when `facturar` is a pending amount the line
// cannot exceed it. The item number and n_registro_origen stay 0 for the caller to set.
LineaDocumento linea_leida(const db::RowSet& filas, std::size_t fila) {
  LineaDocumento linea;
  linea.codi_prod = comun::texto_recortado(filas, fila, "codi_prod");
  linea.codi_form = comun::texto_recortado(filas, fila, "codi_form");
  linea.bodega = static_cast<int>(comun::entero(filas, fila, "bodega"));
  linea.cantidad = comun::numero(filas, fila, "facturar");
  linea.cantidad_maxima = linea.cantidad;
  linea.precio = comun::numero(filas, fila, "precio");
  linea.descuento = comun::numero(filas, fila, "descuento");
  linea.afecto = comun::bandera(filas, fila, "l_afecto");
  linea.n_cuenta = comun::entero(filas, fila, "n_cuenta");
  linea.n_interno_origen = comun::entero(filas, fila, "n_interno");
  linea.n_registro_orden = comun::entero(filas, fila, "n_registro_orden");
  linea.nombre_producto = comun::texto_recortado(filas, fila, "nombre_producto");
  linea.impuesto_especial = static_cast<int>(comun::entero(filas, fila, "cod_impuesto_esp"));
  linea.tasa_impuesto_especial = comun::numero(filas, fila, "tasa_especial");
  linea.controla_stock = comun::bandera(filas, fila, "l_ctrl_stk");
  return linea;
}

// An empty result gives an empty vector, not the single blank line a new DocumentoVenta starts
// with.
db::Result<std::vector<LineaDocumento>> leer_lineas(const db::Sql& sql) {
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  std::vector<LineaDocumento> lineas;
  lineas.reserve(filas->rows.size());
  for (std::size_t i = 0; i < filas->rows.size(); ++i) lineas.push_back(linea_leida(*filas, i));
  return lineas;
}

// The invoice types; used to recognise an invoice of guides.
bool es_factura(std::string_view t_docum) {
  return t_docum == "F" || t_docum == "E" || t_docum == "H" || t_docum == "J";
}

}  // namespace

// ---- Action menu -----------------------------------------------------------

std::string_view texto_accion(AccionDocumento accion) {
  return kTextosAccion[static_cast<std::size_t>(numero(accion) - 1)];
}

// A missing estado means a new, unsaved document. Example: a pending document with a request but
// no authorisation enables confirm, delete pending and delete request, but neither saving changes
// nor leaving without saving, since both need no request or authorisation in progress. Confirmed
// guides of subtype 4 cannot be annulled.
std::array<bool, kEntradasAccion> entradas_habilitadas(const SituacionDocumento& s) {
  const std::string estado = s.estado.value_or("");
  const bool nuevo = !s.estado;
  const bool sin_tramite = !s.solicitud && !s.autorizado;
  const bool nota_credito = s.t_docum == "C";
  std::array<bool, kEntradasAccion> e{};
  e[0] = nuevo;
  e[1] = nuevo || estado == estado::kPendiente || estado == estado::kReservado;
  e[2] = estado == estado::kPendiente && sin_tramite;
  e[3] = (estado == estado::kPendiente && sin_tramite) || estado == estado::kReservado ||
         estado == estado::kConfirmado || estado == estado::kAnulado;
  e[4] = estado == estado::kPendiente;
  e[5] = estado == estado::kReservado ||
         (estado == estado::kConfirmado && !(s.t_docum == "G" && s.c_subtipo == "4"));
  e[6] = estado == estado::kConfirmado;
  e[7] = estado == estado::kPendiente && s.solicitud && !s.autorizado;
  e[8] = estado == estado::kPendiente && s.autorizado;
  e[9] = nota_credito && !s.solicitud && s.guardado;
  e[10] = nota_credito && s.solicitud && !s.autorizado && s.guardado;
  return e;
}

// An unsaved document keeps its in-memory request flags and gets no estado, so the menu treats it
// as new. Once saved, the flags come from the authorisation tables instead.
db::Result<SituacionDocumento> leer_situacion(const DocumentoVenta& documento) {
  SituacionDocumento situacion;
  situacion.t_docum = documento.cabecera.t_docum;
  situacion.c_subtipo = documento.cabecera.c_subtipo;
  situacion.solicitud = documento.solicitud;
  situacion.autorizado = documento.autorizado;
  const std::int64_t id = documento.cabecera.n_registro;
  situacion.guardado = id > 0;
  if (id <= 0) return situacion;
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select d.c_estado, "
      "exists(select 1 from autorizaciones_ventas_solicitadas s where s.n_registro=d.n_registro) "
      "as solicitud, "
      "exists(select 1 from autorizaciones_ventas_ingresadas a where a.n_registro=d.n_registro) "
      "as autorizado from ctacte_doc_cli d where d.n_registro={}",
      id));
  if (!filas) return filas.error();
  // No row with that id: the in-memory flags stand and estado stays empty.
  if (filas->rows.empty()) return situacion;
  db::Result<db::Value> estado = filas->value(0, "c_estado");
  if (!estado) return estado.error();
  // A null c_estado leaves estado empty, as for a new document.
  if (!estado->is_null()) situacion.estado = comun::texto(*estado);
  // exists() reads as a number or a logical; a missing column is the error.
  for (auto [columna, marca] : {std::pair{"solicitud", &situacion.solicitud},
                                std::pair{"autorizado", &situacion.autorizado}}) {
    // Each pass writes through the pointer into the matching flag of `situacion`.
    db::Result<db::Value> valor = filas->value(0, columna);
    if (!valor) return valor.error();
    *marca = comun::logico(*valor);
  }
  return situacion;
}

// Only confirming or reprinting needs item numbers, and only for clients that require them. A line
// still at 0, including the blank starting line, blocks the action.
bool faltan_numeros_item(const DocumentoVenta& documento, AccionDocumento accion) {
  if (accion != AccionDocumento::ConfirmarImprimir &&
      accion != AccionDocumento::ReimprimirDocumento) {
    return false;
  }
  if (!documento.cabecera.obliga_num_item) return false;
  for (const LineaDocumento& linea : documento.lineas) {
    if (!numero_item_valido(linea.n_item)) return true;
  }
  return false;
}

// Every action but reprinting closes the screen.
bool cierra_pantalla(AccionDocumento accion) {
  return accion != AccionDocumento::ReimprimirDocumento;
}

// ---- Loading the lines -----------------------------------------------------

db::Result<std::vector<LineaDocumento>> lineas_del_documento(std::int64_t n_interno) {
  // n_interno is the document's n_registro, the key its lines hang from.
  return leer_lineas(select_lineas(db::Sql(), db::Sql("i.n_interno={}", n_interno)));
}

// When no document has that type and number, max() is null, the comparison matches nothing and no
// lines come back.
db::Result<std::vector<LineaDocumento>> lineas_de_factura(std::string_view t_docum,
                                                          std::int64_t n_docum) {
  // Numbers may repeat: the lines are those of the one document the credit
  // note's header was taken from, the latest of that type and number.
  return leer_lineas(select_lineas(
      db::Sql(),
      db::Sql("i.n_interno=(select max(d.n_registro) from ctacte_doc_cli d where d.t_docum={} "
              "and d.n_docum={})",
              t_docum, n_docum)));
}

// Example: guides {15, 22} give the condition "(false or d.n_docum=15 or d.n_docum=22)" under the
// same client, type, subtype and state filters that guias_por_facturar uses.
db::Result<std::vector<LineaDocumento>> lineas_de_guias(std::string_view rut,
                                                        std::string_view sucursal,
                                                        const std::vector<std::int64_t>& guias) {
  // Seeding with "false" lets each guide add " or ..." and makes an empty list select no lines.
  db::Sql elegidas("false");
  for (std::int64_t guia : guias) elegidas += db::Sql(" or d.n_docum={}", guia);
  // The same guides the picker offers: a number another client's guide (or an
  // annulled one) also has must not bring its lines in.
  return leer_lineas(select_lineas(
      db::Sql(" inner join ctacte_doc_cli d on i.n_interno=d.n_registro and d.t_docum='G'"),
      db::Sql("d.rut={} and d.sucursal={} and d.c_subtipo='1' and d.c_estado='2' and (", rut,
              sucursal) +
          elegidas + db::Sql(")")));
}

// Lines of confirmed subtype-4 invoices not yet fully delivered. `facturar` is quantity less
// delivered, so for 10 sold with 4 delivered the line loads with quantity and cap 6, while the
// full 10 goes in the last field. n_registro_origen names the source line whose delivery the guide
// adds to. Oldest invoice comes first.
db::Result<std::vector<PendienteDespacho>> pendientes_de_despacho(std::string_view rut,
                                                                  std::string_view sucursal) {
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select i.codi_prod, i.codi_form, i.bodega, i.cantidad-i.entregado as facturar, i.cantidad, "
      "i.precio, i.descuento, i.l_afecto, i.n_cuenta, i.n_interno, i.n_registro_orden, "
      "i.n_registro as n_registro_origen, ifnull(p.desc_prod,'') as nombre_producto, "
      "ifnull(p.cod_impuesto_esp,0) as "
      "cod_impuesto_esp, {} as tasa_especial, ifnull(p.l_ctrl_stk,0) as l_ctrl_stk, d.f_emision, "
      "d.n_docum from ctacte_itm_cli i inner join ctacte_doc_cli d on i.n_interno=d.n_registro "
      "and d.t_docum='F' and d.c_subtipo='4' left join {} p on p.codi_prod=i.codi_prod and "
      "p.codi_form=i.codi_form where d.rut={} and d.sucursal={} and d.c_estado='2' and "
      "i.entregado<i.cantidad order by d.f_emision, d.n_docum, i.n_registro",
      db::Sql(kTasaEspecial), comun::tabla_maestra("prodvtas"), rut, sucursal));
  if (!filas) return filas.error();
  std::vector<PendienteDespacho> pendientes;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    LineaDocumento linea = linea_leida(*filas, i);
    linea.n_registro_origen = comun::entero(*filas, i, "n_registro_origen");
    pendientes.push_back({std::move(linea), comun::fecha(*filas, i, "f_emision"),
                          comun::entero(*filas, i, "n_docum"),
                          comun::numero(*filas, i, "cantidad")});
  }
  return pendientes;
}

// The same guide filter as lineas_de_guias, so each guide offered can bring its lines in.
db::Result<std::vector<GuiaPendiente>> guias_por_facturar(std::string_view rut,
                                                          std::string_view sucursal) {
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select f_emision, n_docum from ctacte_doc_cli where rut={} and sucursal={} and "
              "t_docum='G' and c_subtipo='1' and c_estado='2' order by f_emision, n_docum",
              rut, sucursal));
  if (!filas) return filas.error();
  std::vector<GuiaPendiente> guias;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    guias.push_back({comun::fecha(*filas, i, "f_emision"), comun::entero(*filas, i, "n_docum")});
  }
  return guias;
}

// Errors from the query or from first_value pass through; otherwise the column is read as a
// decimal.
db::Result<Decimal> descuento_cliente(std::string_view rut, std::string_view sucursal) {
  db::Result<db::Value> descuento =
      db::first_value(db::query(db::Sql("select descuento from {} where rut_cl={} and sucur_cl={}",
                                        comun::tabla_maestra("cliente"), rut, sucursal)),
                      "descuento");
  if (!descuento) return descuento.error();
  return descuento->as_decimal();
}

db::Result<DireccionDespacho> direccion_despacho_cliente(std::string_view rut,
                                                         std::string_view sucursal) {
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select direcc_despacho, comuna_despacho, ciudad_despacho from {} where rut_cl={} "
              "and sucur_cl={}",
              comun::tabla_maestra("cliente"), rut, sucursal));
  if (!filas) return filas.error();
  return DireccionDespacho{comun::texto_recortado(*filas, 0, "direcc_despacho"),
                           comun::texto_recortado(*filas, 0, "comuna_despacho"),
                           comun::texto_recortado(*filas, 0, "ciudad_despacho")};
}

// ---- The line form ---------------------------------------------------------

db::Result<std::optional<DatosProducto>> datos_producto(std::string_view codi_prod,
                                                        std::string_view codi_form) {
  // A missing product gives an empty optional rather than an error, which is how the form tells an
  // unknown code from a failed query.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select p.desc_prod, p.prec_vta, p.cod_impuesto_esp, {} as tasa_especial, p.l_ctrl_stk "
      "from {} p where p.codi_prod={} and p.codi_form={}",
      db::Sql(kTasaEspecial), comun::tabla_maestra("prodvtas"), codi_prod, codi_form));
  if (!filas) return filas.error();
  if (filas->rows.empty()) return std::optional<DatosProducto>();
  DatosProducto producto;
  producto.nombre = comun::texto_recortado(*filas, 0, "desc_prod");
  producto.precio_lista = comun::numero(*filas, 0, "prec_vta");
  producto.impuesto_especial = static_cast<int>(comun::entero(*filas, 0, "cod_impuesto_esp"));
  producto.tasa_impuesto_especial = comun::numero(*filas, 0, "tasa_especial");
  producto.controla_stock = comun::bandera(*filas, 0, "l_ctrl_stk");
  return std::optional<DatosProducto>(producto);
}

// An unknown type and subtype pair gives nullopt. An invoice of guides is an invoice type with
// subtype 2; a deferred-dispatch guide is G with subtype 3.
std::optional<ClaseDocumento> clase_documento(std::string_view t_docum,
                                              std::string_view c_subtipo) {
  const std::optional<Subtipo> subtipo = subtipo_documento(t_docum, c_subtipo);
  if (!subtipo) return std::nullopt;
  ClaseDocumento clase;
  clase.factura_guias = es_factura(t_docum) && c_subtipo == "2";
  clase.guia_diferida = t_docum == "G" && c_subtipo == "3";
  clase.mueve_stock = subtipo->mueve_stock;
  clase.cuenta_corriente = subtipo->cuenta_corriente;
  return clase;
}

// A new line starts with quantity 1 and the client's discount, and is taxable unless the document
// is of type H.
LineaDocumento linea_nueva(std::string_view t_docum, Decimal descuento) {
  LineaDocumento linea;
  linea.cantidad = Decimal(1);
  linea.descuento = descuento;
  linea.afecto = t_docum != "H";
  return linea;
}

// Once the formula is typed, the list price replaces any price already typed, and the product's
// fields are copied so the totals need no query.
void al_salir_formula(LineaDocumento& linea, const DatosProducto& producto) {
  linea.precio = producto.precio_lista;
  linea.nombre_producto = producto.nombre;
  linea.impuesto_especial = producto.impuesto_especial;
  linea.tasa_impuesto_especial = producto.tasa_impuesto_especial;
  linea.controla_stock = producto.controla_stock;
}

// Quantity must be positive; on a deferred guide it is also capped at the pending quantity. With 6
// pending, 6 passes while 0 and 7 fail.
bool cantidad_valida(const LineaDocumento& linea, bool guia_diferida) {
  if (linea.cantidad <= Decimal(0)) return false;
  return !guia_diferida || linea.cantidad <= linea.cantidad_maxima;
}

// Warns only when every condition holds: the document moves stock, the line has a warehouse, the
// document is not a credit note, the product's stock is checked, and the stock is short. For
// example, stock 5 against quantity 8 warns.
bool advertir_stock(const LineaDocumento& linea, const ClaseDocumento& clase,
                    std::string_view t_docum, Decimal stock) {
  return clase.mueve_stock && linea.bodega != 0 && t_docum != "C" && linea.controla_stock &&
         stock < linea.cantidad;
}

// Guides always ask for a warehouse; other types ask unless their subtype is 2 or 4. So F/4 does
// not ask and G/4 does.
bool pide_bodega(std::string_view t_docum, std::string_view c_subtipo) {
  return t_docum == "G" || (c_subtipo != "2" && c_subtipo != "4");
}

// 0 means not yet given; -1 is a deliberate "no number".
bool numero_item_valido(std::int64_t n_item) {
  return n_item == -1 || n_item > 0;
}

// J documents carry the special tax, and so do credit notes issued against one.
bool incluye_impuesto_especial(const DocumentoVenta& documento) {
  return documento.cabecera.t_docum == "J" ||
         (documento.cabecera.t_docum == "C" && documento.referencia.t_docum == "J");
}

// Folds the special tax into the net price so that price plus IVA equals the gross with both
// taxes. Example: price 1000, IVA 19, rate 10 gives (1000+190+100)/1.19 = 1084.03, rounded to
// 1084. The price is changed in place, so a second call compounds.
void aplicar_impuesto_especial(LineaDocumento& linea, Decimal p_iva) {
  if (linea.impuesto_especial == 0 || linea.tasa_impuesto_especial.is_zero()) return;
  const Decimal p = linea.precio;
  const Decimal cien(100);
  linea.precio = ((p + p * p_iva / cien + p * linea.tasa_impuesto_especial / cien) /
                  (Decimal(1) + p_iva / cien))
                     .round(0);
}

// An index out of range is ignored, and deleting the only line leaves one blank line, so `lineas`
// is never empty.
void eliminar_linea(DocumentoVenta& documento, std::size_t indice) {
  if (indice >= documento.lineas.size()) return;
  if (documento.lineas.size() == 1) {
    documento.lineas[0] = LineaDocumento{};
    return;
  }
  documento.lineas.erase(documento.lineas.begin() + static_cast<std::ptrdiff_t>(indice));
}

// A valid index replaces that line. Otherwise the lone blank line (empty product code) is reused,
// and failing that the line is appended. Returns the position the line ended up in; a new
// document's first save returns 0.
std::size_t guardar_linea(DocumentoVenta& documento, const LineaDocumento& linea,
                          std::optional<std::size_t> indice) {
  if (indice && *indice < documento.lineas.size()) {
    documento.lineas[*indice] = linea;
    return *indice;
  }
  if (documento.lineas.size() == 1 && documento.lineas[0].codi_prod.empty()) {
    documento.lineas[0] = linea;
    return 0;
  }
  documento.lineas.push_back(linea);
  return documento.lineas.size() - 1;
}

std::string descripcion_con_item(const LineaDocumento& linea) {
  // Cuts out the 37-character description field, which starts after code (9), space, formula (3)
  // and space, so 14. It includes any "ITEM n: " prefix and breaks if linea_mostrada's widths
  // change.
  return linea_mostrada(linea, linea.nombre_producto).substr(14, 37);
}

// Warehouses in number order.
db::Result<std::vector<Bodega>> bodegas() {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select numero_bod, nombre_bod from bodegas order by numero_bod"));
  if (!filas) return filas.error();
  std::vector<Bodega> lista;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    lista.push_back({static_cast<int>(comun::entero(*filas, i, "numero_bod")),
                     comun::texto_recortado(*filas, i, "nombre_bod")});
  }
  return lista;
}

// ---- Stock check -----------------------------------------------------------

db::Result<std::vector<FaltaStock>> faltas_de_stock(const std::vector<LineaDocumento>& lineas) {
  using Clave = std::tuple<int, std::string, std::string>;
  // Quantities are summed per warehouse, product and formula, so two lines of 3 and 4 in one
  // warehouse are checked together as 7. Keys are trimmed to match the trimmed values read back.
  std::map<Clave, Decimal> pedido;
  // Seeded with "false" so each product adds " or (...)".
  db::Sql productos("false");
  // Seeded with "0" so the in-list is never empty; lines with warehouse 0 are skipped, so it
  // matches none of them.
  db::Sql bodegas("0");
  for (const LineaDocumento& linea : lineas) {
    if (linea.bodega == 0 || linea.codi_prod.empty()) continue;
    pedido[{linea.bodega, std::string(trim(linea.codi_prod)),
            std::string(trim(linea.codi_form))}] += linea.cantidad;
    productos +=
        db::Sql(" or (p.codi_prod={} and p.codi_form={})", linea.codi_prod, linea.codi_form);
    bodegas += db::Sql(",{}", linea.bodega);
  }
  // With no line that has both a warehouse and a product, nothing is queried and nothing is short.
  if (pedido.empty()) return std::vector<FaltaStock>();
  // The products whose stock is checked, each with its stock rows in the lines'
  // warehouses; a warehouse without a row holds nothing.
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select p.codi_prod, p.codi_form, p.desc_prod, s.numero_bod, s.stock from {} p "
              "left join stock_bodegas s on s.tipo_prd='P' and s.codi_prod=p.codi_prod and "
              "s.codi_form=p.codi_form and s.numero_bod in (",
              comun::tabla_maestra("prodvtas")) +
      bodegas + db::Sql(") where p.l_ctrl_stk and (") + productos + db::Sql(")"));
  if (!filas) return filas.error();
  std::map<std::pair<std::string, std::string>, std::string> controlados;  // name by product
  std::map<Clave, Decimal> stock;
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    const std::string prod = comun::texto_recortado(*filas, i, "codi_prod");
    const std::string form = comun::texto_recortado(*filas, i, "codi_form");
    // Any row, even one without stock, marks its product as checked; only checked products come
    // back, because of l_ctrl_stk.
    controlados[{prod, form}] = comun::texto_recortado(*filas, i, "desc_prod");
    const int bodega = static_cast<int>(comun::entero(*filas, i, "numero_bod"));
    // Rows whose warehouse reads 0, as the left join's empty match does, only mark the product and
    // add no stock.
    if (bodega != 0) stock[{bodega, prod, form}] = comun::numero(*filas, i, "stock");
  }
  std::vector<FaltaStock> faltas;
  for (const auto& [clave, cantidad] : pedido) {
    const auto& [bodega, prod, form] = clave;
    auto controlado = controlados.find({prod, form});
    // Products without stock control never report a shortage.
    if (controlado == controlados.end()) continue;
    // A warehouse with no stock row counts as holding 0. Example: 7 wanted with no row gives a
    // shortage of 7 against 0.
    const Decimal hay = stock.contains(clave) ? stock[clave] : Decimal();
    if (hay < cantidad) faltas.push_back({bodega, prod, form, controlado->second, cantidad, hay});
  }
  return faltas;
}

// ---- Credit note against a document ----------------------------------------

db::Result<DocumentoReferido> controlar_referencia(std::string_view t_docum, std::int64_t n_docum,
                                                   std::string_view rut) {
  // With no match the default `referido` is returned as it is. More than one document with that
  // type and number is Duplicado. A document not confirmed is NoActivo, though its emission date
  // is still filled in.
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select f_emision, rut, c_estado from ctacte_doc_cli where t_docum={} and n_docum={}",
              t_docum, n_docum));
  if (!filas) return filas.error();
  DocumentoReferido referido;
  if (filas->rows.empty()) return referido;
  if (filas->rows.size() > 1) {
    referido.control = ControlReferencia::Duplicado;
    return referido;
  }
  referido.f_emision = comun::fecha(*filas, 0, "f_emision");
  if (comun::texto_recortado(*filas, 0, "c_estado") != estado::kConfirmado) {
    referido.control = ControlReferencia::NoActivo;
    return referido;
  }
  referido.control = ControlReferencia::Valido;
  // A valid document of another client is still Valido; rut_distinto flags it, comparing both RUTs
  // trimmed.
  referido.rut_distinto = trim(comun::texto_recortado(*filas, 0, "rut")) != trim(rut);
  return referido;
}

std::string observacion_referencia(std::string_view eleccion, Date f_emision,
                                   std::int64_t n_docum) {
  // Choice, emission date as day-month-year, and number, separated by spaces and fitted to 38
  // characters for an observation line.
  return comun::ajustado(
      std::string(eleccion) + " " + f_emision.dmy() + " " + std::to_string(n_docum), 38);
}

}  // namespace ventas::documentos
