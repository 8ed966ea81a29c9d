/*
 * Builds the electronic tax file of a sales document in two stages. leer_datos_dte first gathers
 * what the file needs from the database into a DatosDTE, using a fixed sequence of queries.
 * armar_dte then fills a DTE from the document and that data without querying again. generar_dte
 * chains the two, then validates and writes the file, turning a refusal into an error whose text
 * is the user's message. A separate path keeps the file's text in ctacte_xml_cli and has the
 * database server dump it into its own folder, marking the row as copied.
 */
#include "dte/gendte.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "base/settings.h"
#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "db/query.h"
#include "documentos/tipos.h"

namespace ventas::dte {

namespace {

using documentos::DocumentoVenta;
using documentos::LineaDocumento;

// Owning copy of the trimmed text, for fields, map keys and comparisons that need a std::string
// rather than a view.
std::string recortado(std::string_view texto) {
  return std::string(trim(texto));
}

using comun::texto_recortado;

// The text cut to `ancho` characters and trimmed after the cut, so a cut that
// lands on a blank leaves none behind.
std::string cortado(std::string_view texto, std::size_t ancho) {
  // Leading blanks are trimmed before the cut, so they never use up any of the width.
  return recortado(comun::ajustado(trim(texto), ancho));
}

// Code 0 lets a refusal of the file travel through the same Result path as a query error;
// GENDTE_XML shows only its text.
db::Error rechazo(std::string mensaje) {
  return db::Error{0, std::move(mensaje)};
}

// "a, b, c" of the values, for an "in (...)" list; never empty.
template <class T>
db::Sql lista(const std::set<T>& valores) {
  db::Sql sql;
  // The first value goes in without a separator; because the input is a set, no value repeats and
  // the list comes out sorted, e.g. {"A","B"} gives two placeholders joined by ", ".
  for (const T& valor : valores) sql += sql.empty() ? db::Sql("{}", valor) : db::Sql(", {}", valor);
  return sql;
}

// --- Reading ---

db::Result<bool> leer_parametros(DatosDTE& datos) {
  // Only the first row of paramet is read; i_v_a is taken by position (column 0) below, so it must
  // stay first in the select.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select i_v_a, carpeta_xml_dte, emisor_rut, emisor_nombre, emisor_giro, emisor_actividad, "
      "emisor_direccion, emisor_comuna, emisor_ciudad from paramet limit 1"));
  if (!filas) return filas.error();
  if (filas->rows.empty()) return true;  // no issuer: refused when the file is built
  // The VAT rate is kept to two decimals, e.g. 19.004 becomes 19.00.
  datos.tasa_iva = filas->rows[0][0].as_decimal().round(2);
  datos.carpeta = texto_recortado(*filas, 0, "carpeta_xml_dte");
  datos.emisor = {texto_recortado(*filas, 0, "emisor_rut"),
                  texto_recortado(*filas, 0, "emisor_nombre"),
                  texto_recortado(*filas, 0, "emisor_giro"),
                  texto_recortado(*filas, 0, "emisor_actividad"),
                  texto_recortado(*filas, 0, "emisor_direccion"),
                  texto_recortado(*filas, 0, "emisor_comuna"),
                  texto_recortado(*filas, 0, "emisor_ciudad")};
  return true;
}

// The client by its stored key: number and check character of the RUT and the
// branch, or its first branch when none is given.
db::Result<bool> leer_cliente(const DocumentoVenta& documento, DatosDTE& datos) {
  const std::string& rut = documento.cabecera.rut;
  // Offsets 0/8 and 9/1 split the stored RUT into number and check character, so the document's
  // RUT is expected in that fixed layout with one separator between them, e.g. "12345678-K".
  db::Sql clave("cliente.numero_cl={} and cliente.digito_cl={}", comun::tramo(rut, 0, 8),
                comun::tramo(rut, 9, 1));
  // The branch condition is appended after the key, so "order by ... limit 1" stays at the very
  // end of the where clause and picks the lowest sucur_cl.
  clave += trim(documento.cabecera.sucursal).empty()
               ? db::Sql(" order by cliente.sucur_cl limit 1")
               : db::Sql(" and cliente.sucur_cl={}", documento.cabecera.sucursal);
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select nombre_cl, giro_cl, direcc_cl, comuna_cl, ciudad_cl, fax_cl, c_tipo_codigo, "
              "l_cod_productos from {} cliente where {}",
              comun::tabla_maestra("cliente"), clave));
  if (!filas) return filas.error();
  // With no client row, datos.cliente keeps its defaults (empty texts, codigos_propios false), so
  // leer_codigos_cliente later skips its query.
  if (filas->rows.empty()) return true;
  // Positional: the order must match ClienteDTE's fields, which is how fax_cl lands in fantasia
  // and l_cod_productos in codigos_propios.
  datos.cliente = {
      texto_recortado(*filas, 0, "nombre_cl"),     texto_recortado(*filas, 0, "giro_cl"),
      texto_recortado(*filas, 0, "direcc_cl"),     texto_recortado(*filas, 0, "comuna_cl"),
      texto_recortado(*filas, 0, "ciudad_cl"),     texto_recortado(*filas, 0, "fax_cl"),
      texto_recortado(*filas, 0, "c_tipo_codigo"), comun::bandera(*filas, 0, "l_cod_productos")};
  return true;
}

db::Result<bool> leer_condicion(const DocumentoVenta& documento, DatosDTE& datos) {
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select c_descrip from condvtas where c_condvta={}", documento.cabecera.c_cond_venta));
  if (!filas) return filas.error();
  // An unknown condition leaves condicion_venta empty, and the first attachment of the file is
  // then blank.
  if (!filas->rows.empty()) datos.condicion_venta = texto_recortado(*filas, 0, "c_descrip");
  return true;
}

db::Result<bool> leer_impuestos(DatosDTE& datos) {
  // Ordered by codi_tabla so that index s of datos.impuestos lines up with slot s of the
  // document's special taxes in totales.
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select codi_tabla, codigo_tab, valor_tab from tablas where "
                        "tipo_tabla='Z' order by codi_tabla"));
  if (!filas) return filas.error();
  for (std::size_t i = 0; i < filas->rows.size(); ++i)
    datos.impuestos.push_back({texto_recortado(*filas, i, "codi_tabla"),
                               comun::texto(*filas, i, "codigo_tab"),
                               comun::numero(*filas, i, "valor_tab")});
  return true;
}

std::set<std::string> productos_del(const DocumentoVenta& documento) {
  std::set<std::string> codigos;
  for (const LineaDocumento& linea : documento.lineas)
    if (!trim(linea.codi_prod).empty()) codigos.insert(recortado(linea.codi_prod));
  return codigos;
}

// Every product of the lines in one query.
db::Result<bool> leer_productos(const std::set<std::string>& codigos, DatosDTE& datos) {
  // An empty set would produce "in ()", so the query is skipped altogether.
  if (codigos.empty()) return true;
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select codi_prod, codi_form, desc_prod, unid_med, cod_impuesto_esp from {} where "
              "codi_prod in ({}) order by codi_prod, codi_form",
              comun::tabla_maestra("prodvtas"), lista(codigos)));
  if (!filas) return filas.error();
  for (std::size_t i = 0; i < filas->rows.size(); ++i) {
    // A product code may have one row per formula; the key keeps them apart and each line looks up
    // its own formula, with a repeated key keeping the last row read.
    datos.productos[{texto_recortado(*filas, i, "codi_prod"),
                     texto_recortado(*filas, i, "codi_form")}] = {
        texto_recortado(*filas, i, "desc_prod"), texto_recortado(*filas, i, "unid_med"),
        static_cast<int>(comun::entero(*filas, i, "cod_impuesto_esp"))};
  }
  return true;
}

// The client's own codes of the lines' products in one query.
db::Result<bool> leer_codigos_cliente(const DocumentoVenta& documento,
                                      const std::set<std::string>& codigos, DatosDTE& datos) {
  // Skipped when the client was not found or does not use its own codes, since item() would ignore
  // the map anyway.
  if (codigos.empty() || !datos.cliente.codigos_propios) return true;
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select cod_produc_sis, cod_produc_cli from {} where cod_produc_sis in ({}) and "
      "trim(rut)={}",
      comun::tabla_maestra("cliente_codi_prd"), lista(codigos), recortado(documento.cabecera.rut)));
  if (!filas) return filas.error();
  for (std::size_t i = 0; i < filas->rows.size(); ++i)
    datos.codigos_cliente.emplace(texto_recortado(*filas, i, "cod_produc_sis"),
                                  texto_recortado(*filas, i, "cod_produc_cli"));
  return true;
}

bool factura_de_guias(const DocumentoVenta& documento) {
  const std::string& tipo = documento.cabecera.t_docum;
  // Only types "F" and "H" with subtype "2" count as invoices of guides; they drive both the date
  // lookup and the guide references.
  return (tipo == "F" || tipo == "H") && documento.cabecera.c_subtipo == "2";
}

// The issue dates of the invoiced guides and of the document a note refers to,
// in one query.
db::Result<bool> leer_fechas(const DocumentoVenta& documento, const ReferenciaNota& referencia,
                             DatosDTE& datos) {
  db::Sql condicion;
  auto agregar = [&](const db::Sql& una) {
    // Each part is parenthesised by its caller, so joining them with " or " keeps every (type,
    // number) pair together.
    condicion += condicion.empty() ? una : db::Sql(" or ") + una;
  };
  if (factura_de_guias(documento) && !documento.cabecera.guias.empty()) {
    // The set drops repeated guide numbers before they go into the list.
    std::set<std::int64_t> guias(documento.cabecera.guias.begin(), documento.cabecera.guias.end());
    agregar(db::Sql("(t_docum='G' and n_docum in ({}))", lista(guias)));
  }
  // Only a reference without a date is looked up; a tax code that letra_de_codigo does not know
  // gives an empty letter, no condition, and the date stays empty.
  if (referencia && referencia->fecha.empty()) {
    const std::string letra = letra_de_codigo(referencia->tipo);
    const Decimal numero = VAL(referencia->folio);
    if (!letra.empty()) agregar(db::Sql("(t_docum={} and n_docum={})", letra, numero.round(0)));
  }
  // With neither guides nor a reference to date, no query is made.
  if (condicion.empty()) return true;
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select t_docum, n_docum, f_emision from ctacte_doc_cli where {}", condicion));
  if (!filas) return filas.error();
  for (const db::Row& fila : filas->rows)
    datos.fechas.emplace(std::pair{recortado(fila[0].as_text()), fila[1].as_decimal().to_int()},
                         fila[2].as_date());
  return true;
}

// --- Building ---

bool emisor_completo(const EmisorDTE& emisor) {
  // Address, comuna and city are not required; only these four fields refuse the file when empty.
  return !emisor.rut.empty() && !emisor.nombre.empty() && !emisor.giro.empty() &&
         !emisor.actividad.empty();
}

std::string mayusculas(std::string texto) {
  // The cast to unsigned char keeps toupper defined for bytes above 127, such as accented letters.
  for (char& c : texto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return texto;
}

// The transfer indicator of a guide by its subtype.
int indicador_traslado(std::string_view subtipo) {
  if (subtipo == "2") return 3;
  if (subtipo == "3") return 6;
  return 1;
}

void cabecera(const DocumentoVenta& documento, DTE& dte) {
  const documentos::CabeceraDocumento& c = documento.cabecera;
  dte.tipoDTE = CONVERTTIPODTE(c.t_docum);
  dte.numFolio = c.n_docum;
  dte.fechaEmision = c.f_emision;
  dte.fechaVencim = c.f_vencim;
  dte.codVendedor = recortado(c.c_vendedor);
  // Only guides get a transfer indicator; other types keep the DTE's default.
  if (c.t_docum == "G") dte.tipoTraslado = indicador_traslado(c.c_subtipo);
}

void partes(const DocumentoVenta& documento, const DatosDTE& datos, DTE& dte) {
  const EmisorDTE& e = datos.emisor;
  // Upper-casing turns a lowercase check character such as "k" into "K".
  dte.rutEmisor = mayusculas(e.rut);
  dte.nombreEmisor = e.nombre;
  dte.giroEmisor = e.giro;
  dte.actEconomica = e.actividad;
  dte.direccionEmisor = e.direccion;
  dte.comunaEmisor = e.comuna;
  dte.ciudadEmisor = e.ciudad;
  const ClienteDTE& r = datos.cliente;
  // The receiver's RUT comes from the document header, not the client row, so it is filled even
  // when the client lookup found nothing.
  dte.rutReceptor = mayusculas(recortado(documento.cabecera.rut));
  // Each receiver and destination field is cut and retrimmed to the width the file takes for it.
  dte.nombreReceptor = cortado(r.nombre, 100);
  dte.giroReceptor = cortado(r.giro, 40);
  dte.direccionReceptor = cortado(r.direccion, 70);
  dte.comunaReceptor = cortado(r.comuna, 20);
  dte.ciudadReceptor = cortado(r.ciudad, 20);
  dte.direccionDestino = cortado(documento.despacho.direccion, 70);
  dte.comunaDestino = cortado(documento.despacho.comuna, 20);
  dte.ciudadDestino = cortado(documento.despacho.ciudad, 20);
}

// Totals, and each additional tax with the code and rate of its 'Z' row.
db::Result<bool> totales(const DocumentoVenta& documento, const DatosDTE& datos, DTE& dte) {
  const documentos::TotalesDocumento& t = documento.totales;
  dte.montoNeto = t.neto_afecto;
  dte.montoExento = t.neto_exento;
  dte.tasaIVA = datos.tasa_iva;
  dte.montoIVA = t.iva;
  dte.montoTotal = t.total;
  for (std::size_t s = 0; s < t.impuestos_especiales.size(); ++s) {
    // Zero slots are skipped, so a missing 'Z' row is refused only when its slot carries an
    // amount, e.g. amounts {0, 500} with one 'Z' row: slot 0 is skipped, slot 1 has no row and is
    // refused.
    if (t.impuestos_especiales[s].is_zero()) continue;
    if (s >= datos.impuestos.size()) return rechazo(kSinImpuestos);
    // The same index s is used for the DTE's slot and for the 'Z' row, relying on the codi_tabla
    // order of leer_impuestos.
    dte.montoIMP[s] = t.impuestos_especiales[s];
    dte.codImpAdic[s] = datos.impuestos[s].codigo;
    dte.porcentCodImp[s] = datos.impuestos[s].tasa;
  }
  return true;
}

std::string unidas(const std::array<std::string, 4>& observaciones, std::size_t desde) {
  std::string texto;
  for (std::size_t i = desde; i < observaciones.size(); ++i)
    texto += (i == desde ? "" : " ") + recortado(observaciones[i]);
  return recortado(texto);
}

void adjuntos(const DocumentoVenta& documento, const DatosDTE& datos, DTE& dte) {
  dte.datosAdjunto[0] = comun::ajustado(datos.condicion_venta, 30);
  // Only these two company codes put the client's trade name in the second attachment.
  const bool con_fantasia = datos.empresa == "333" || datos.empresa == "888";
  if (con_fantasia && !datos.cliente.fantasia.empty()) dte.datosAdjunto[1] = datos.cliente.fantasia;
  // A credit note leaves its first observation out.
  dte.observaciones =
      unidas(documento.cabecera.observaciones, documento.cabecera.t_docum == "C" ? 1 : 0);
}

// Lines of the same product, price, discount and item number make one detail
// line with their quantities added, in the order they first appear.
std::vector<LineaDocumento> lineas_unidas(const std::vector<LineaDocumento>& lineas) {
  std::vector<LineaDocumento> unidas;
  for (const LineaDocumento& linea : lineas) {
    // Lines without a product are never items of the file.
    if (trim(linea.codi_prod).empty()) continue;
    // Code and formula are compared trimmed, while price, discount and item number must be equal
    // exactly; e.g. two lines of P1 at the same price with quantities 2 and 3 become one line of 5
    // in the first one's place.
    auto igual = [&](const LineaDocumento& otra) {
      return trim(otra.codi_prod) == trim(linea.codi_prod) &&
             trim(otra.codi_form) == trim(linea.codi_form) && otra.precio == linea.precio &&
             otra.descuento == linea.descuento && otra.n_item == linea.n_item;
    };
    auto previa = std::find_if(unidas.begin(), unidas.end(), igual);
    if (previa == unidas.end())
      unidas.push_back(linea);
    else
      previa->cantidad += linea.cantidad;
  }
  return unidas;
}

// The tax service's code of the 'Z' row a product's tax slot points at (the
// first character of codi_tabla read as a number); empty when none or 0.
std::string codigo_impuesto(const DatosDTE& datos, int ranura) {
  for (const ImpuestoZ& fila : datos.impuestos) {
    const char primero = fila.codi_tabla.empty() ? '\0' : fila.codi_tabla[0];
    // A first character that is not a digit counts as 0, e.g. "2A" gives slot 2, while "X1"
    // matches a product whose slot is 0; the first matching row in codi_tabla order wins.
    const int numero = std::isdigit(static_cast<unsigned char>(primero)) ? primero - '0' : 0;
    // A code of "0" means no additional tax and gives an empty code.
    if (numero == ranura) return fila.codigo == "0" ? std::string() : fila.codigo;
  }
  return {};
}

const ProductoDTE* producto(const DatosDTE& datos, const LineaDocumento& linea) {
  // Looked up by trimmed code and formula; with no match, the item goes out with an empty
  // description and unit.
  auto hallado = datos.productos.find({recortado(linea.codi_prod), recortado(linea.codi_form)});
  return hallado == datos.productos.end() ? nullptr : &hallado->second;
}

ItemDTE item(const DocumentoVenta& documento, const DatosDTE& datos, const LineaDocumento& linea) {
  const documentos::CabeceraDocumento& c = documento.cabecera;
  const ProductoDTE* prod = producto(datos, linea);
  const std::string codigo = recortado(linea.codi_prod);
  ItemDTE item;
  // Lines of a "J" document, or of a credit note referring to one, get no additional tax code.
  const bool de_boleta =
      c.t_docum == "J" || (c.t_docum == "C" && documento.referencia.t_docum == "J");
  if (!de_boleta && prod) item.cod_imp_adic = codigo_impuesto(datos, prod->ranura_impuesto);
  item.tipo_codigo = datos.cliente.tipo_codigo;
  // When required, the item number replaces the product code; otherwise the client's own code is
  // used if the client has them and one was found, else our trimmed code.
  if (c.obliga_xml_num_item) {
    item.codigo = std::to_string(linea.n_item);
  } else {
    auto propio = datos.codigos_cliente.find(codigo);
    const bool usa_propio = datos.cliente.codigos_propios && propio != datos.codigos_cliente.end();
    item.codigo = usa_propio ? propio->second : codigo;
  }
  // E.g. item 3 with numbering required gives "ITEM 3: " before the product's name.
  const std::string numero =
      linea.n_item > 0 && c.obliga_num_item ? "ITEM " + std::to_string(linea.n_item) + ": " : "";
  item.descripcion = numero + (prod ? prod->nombre : std::string());
  item.cantidad = linea.cantidad;
  item.unidad = prod ? prod->unidad : std::string();
  item.precio = linea.precio;
  item.descuento = linea.descuento;
  return item;
}

db::Result<bool> detalle(const DocumentoVenta& documento, const DatosDTE& datos, DTE& dte) {
  const std::vector<LineaDocumento> unidas = lineas_unidas(documento.lineas);
  // The limit is checked on the merged lines, so repeated lines that merge do not count against
  // it.
  if (unidas.size() > static_cast<std::size_t>(DTE::kMaxItems)) return rechazo(kMaximoItems);
  for (const LineaDocumento& linea : unidas) {
    // addItem returns the new count of items, so the item just added is at n - 1.
    const int n = dte.addItem();
    dte.arrItems[n - 1] = item(documento, datos, linea);
  }
  return true;
}

Date fecha_de(const DatosDTE& datos, std::string_view letra, std::int64_t numero) {
  auto hallada = datos.fechas.find({std::string(letra), numero});
  // With no date found, the reference carries a default Date.
  return hallada == datos.fechas.end() ? Date() : hallada->second;
}

// The note's reference, the purchase order, then the invoiced guides.
db::Result<bool> referencias(const DocumentoVenta& documento, const DatosDTE& datos,
                             const ReferenciaNota& nota, DTE& dte) {
  std::vector<ReferenciaDTE> todas;
  if (nota) {
    // The reference is copied, so the caller's one keeps its empty date.
    ReferenciaDTE ref = *nota;
    if (ref.fecha.empty())
      ref.fecha = fecha_de(datos, letra_de_codigo(ref.tipo), VAL(ref.folio).round(0).to_int());
    todas.push_back(std::move(ref));
  }
  const documentos::CabeceraDocumento& c = documento.cabecera;
  // Credit and debit notes carry no purchase-order reference.
  const bool es_nota = c.t_docum == "C" || c.t_docum == "D";
  if (!es_nota && !trim(c.c_orden_compra).empty())
    todas.push_back({"801", recortado(c.c_orden_compra), c.f_orden_compra, 0, ""});
  if (factura_de_guias(documento)) {
    for (std::int64_t guia : c.guias)
      todas.push_back({"52", std::to_string(guia), fecha_de(datos, "G", guia), 0, ""});
  }
  // Every reference is collected first, so the limit is checked before any is added to the DTE.
  if (todas.size() > static_cast<std::size_t>(DTE::kMaxRefer)) return rechazo(kMaximoReferencias);
  for (const ReferenciaDTE& ref : todas)
    dte.addRefer(ref.tipo, ref.folio, ref.fecha, ref.codigo, ref.razon);
  return true;
}

}  // namespace

std::string letra_de_codigo(std::string_view codigo) {
  // The code is read as a number and compared with each letter's type; the first letter that
  // matches wins, e.g. 33 gives "F", and an unknown code gives "".
  const int numero = static_cast<int>(VAL(codigo).to_int());
  for (std::string_view letra : {"F", "H", "J", "C", "D", "G", "R", "S"})
    if (CONVERTTIPODTE(letra) == numero) return std::string(letra);
  return {};
}

db::Result<DatosDTE> leer_datos_dte(const DocumentoVenta& documento,
                                    const ReferenciaNota& referencia) {
  DatosDTE datos;
  // The session's company code decides later, in adjuntos, whether the trade name goes out.
  datos.empresa = comun::sesion().cod_empresa;
  datos.carpeta_log = carpeta_log_dte();
  // The product codes are computed once and shared by the product and client-code queries.
  const std::set<std::string> codigos = productos_del(documento);
  // Steps run in this order: leer_codigos_cliente needs codigos_propios from leer_cliente. The
  // first failing step's error is returned and the later steps are not run.
  const std::array<std::function<db::Result<bool>()>, 7> pasos{
      [&] { return leer_parametros(datos); },
      [&] { return leer_cliente(documento, datos); },
      [&] { return leer_condicion(documento, datos); },
      [&] { return leer_impuestos(datos); },
      [&] { return leer_productos(codigos, datos); },
      [&] { return leer_codigos_cliente(documento, codigos, datos); },
      [&] { return leer_fechas(documento, referencia, datos); },
  };
  for (const auto& paso : pasos)
    if (db::Result<bool> leido = paso(); !leido) return leido.error();
  return datos;
}

db::Result<DTE> armar_dte(const DocumentoVenta& documento, const DatosDTE& datos,
                          const ReferenciaNota& referencia, std::string_view carpeta) {
  // An incomplete issuer is refused before anything is built, including when paramet had no row at
  // all.
  if (!emisor_completo(datos.emisor)) return rechazo(kSinEmisor);
  DTE dte;
  // A non-blank folder argument, trimmed, overrides the parameters' folder; a blank one falls back
  // to it.
  const std::string folder = trim(carpeta).empty() ? datos.carpeta : recortado(carpeta);
  dte.carpetaInput = folder;
  dte.carpetaLog = datos.carpeta_log;
  dte.nombreArchXML = (std::filesystem::path(folder) /
                       nombre_archivo(documento.cabecera.t_docum, documento.cabecera.n_docum))
                          .string();
  cabecera(documento, dte);
  partes(documento, datos, dte);
  // Any refusal of the following steps returns its error and the partly filled DTE is dropped.
  if (db::Result<bool> hecho = totales(documento, datos, dte); !hecho) return hecho.error();
  if (db::Result<bool> hecho = detalle(documento, datos, dte); !hecho) return hecho.error();
  if (db::Result<bool> hecho = referencias(documento, datos, referencia, dte); !hecho)
    return hecho.error();
  adjuntos(documento, datos, dte);
  return dte;
}

db::Result<DTE> generar_dte(const DocumentoVenta& documento, const ReferenciaNota& referencia,
                            std::string_view carpeta) {
  db::Result<DatosDTE> datos = leer_datos_dte(documento, referencia);
  if (!datos) return datos.error();
  db::Result<DTE> dte = armar_dte(documento, *datos, referencia, carpeta);
  // A refusal from armar_dte is passed on unchanged.
  if (!dte) return dte;
  // The || short-circuits, so an invalid DTE is never written; both failures give the same
  // message.
  if (!dte->validarDTE() || !dte->generarDTE()) return rechazo(kErrorArchivo);
  return dte;
}

std::string nombre_archivo(std::string_view letra, std::int64_t folio) {
  // Eight digits at least; a longer folio goes whole, never as a mask that two
  // documents would share.
  std::string numero = std::to_string(folio);
  // E.g. 1523 becomes "00001523", while 123456789 keeps all nine digits.
  if (numero.size() < 8) numero.insert(0, 8 - numero.size(), '0');
  return "DTE_" + documentos::DescripDocum(letra, true) + "_" + numero + ".xml";
}

std::string carpeta_log_dte() {
  // The setting wins when set; otherwise the folder goes under $HOME/Documentos, or under the
  // working directory when HOME is unset or empty.
  std::string configurada = comun::ajustes().get("carpetas", "log_dte");
  if (!configurada.empty()) return configurada;
  const char* casa = std::getenv("HOME");
  const std::filesystem::path documentos =
      casa && *casa ? std::filesystem::path(casa) / "Documentos" : std::filesystem::path(".");
  return (documentos / "LOG_DTE").string();
}

db::Sql sentencia_guardar_xml(std::string_view letra, std::int64_t numero, std::string_view xml) {
  // On a repeated key the text is replaced and copiado reset, so the server copy is made again;
  // xml fills both placeholders.
  return db::Sql(
      "insert into ctacte_xml_cli set t_docum={}, n_docum={}, xml={}, copiado=false ON DUPLICATE "
      "KEY UPDATE xml={}, copiado=false",
      letra, numero, xml, xml);
}

db::Sql sentencia_copia_servidor(std::string_view letra, std::int64_t numero,
                                 std::string_view carpeta) {
  // The folder is trimmed and joined with "/" as a plain string, because the server is what reads
  // this path.
  const std::string destino = std::string(trim(carpeta)) + "/" + nombre_archivo(letra, numero);
  // DUMPFILE writes the one value as it is stored: no escapes, separators or
  // padding (OUTFILE with empty separators pads every value to the column's width).
  return db::Sql("SELECT xml FROM ctacte_xml_cli WHERE t_docum={} and n_docum={} INTO DUMPFILE {}",
                 letra, numero, destino);
}

db::Result<bool> copiar_xml_servidor(std::string_view letra, std::int64_t numero) {
  // With no stored text the server would write an empty file, and that file
  // would then block the real copy.
  db::Result<db::RowSet> carpeta =
      db::query(db::Sql("select p.carpeta_servidor_xml, exists(select 1 from ctacte_xml_cli where "
                        "t_docum={} and n_docum={}) as guardado from paramet p limit 1",
                        letra, numero));
  if (!carpeta) return carpeta.error();
  // No stored text gives false rather than an error, which makes GENERARXML stop instead of
  // retrying.
  if (!comun::bandera(*carpeta, 0, "guardado")) return false;
  const std::string folder = texto_recortado(*carpeta, 0, "carpeta_servidor_xml");
  // A failure to write the file is returned as an error, and GENERARXML tries again a second
  // later.
  db::Result<db::RowSet> escrito = db::query(sentencia_copia_servidor(letra, numero, folder));
  if (!escrito) return escrito.error();
  // The row is marked as copied only after the server has written the file.
  db::Result<db::RowSet> marcado = db::query(db::Sql(
      "update ctacte_xml_cli set copiado=true where t_docum={} and n_docum={}", letra, numero));
  if (!marcado) return marcado.error();
  return true;
}

}  // namespace ventas::dte
