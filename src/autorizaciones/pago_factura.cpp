// The checks of a sale and its report: plain functions of the document, its
// values and what leer_antecedentes() read.
#include "autorizaciones/pago_factura.h"

#include <algorithm>
#include <array>

#include "base/picture.h"
#include "base/text.h"
#include "base/utf8.h"
#include "comun/consulta.h"
#include "ctacte/ctacte.h"

namespace ventas::autorizaciones {

namespace {

// Every report line ends with CR LF, the line end the header promises for informe_venta.
constexpr char kFin[] = "\r\n";
// A picture with no decimals, used for the amounts of the report.
constexpr char kImporte[] = "@E 999,999,999";
// A picture with two decimals. It gives 14 characters, so with a 12-character label a value line
// is 26 wide.
constexpr char kImporteValor[] = "@E 999,999,999.99";

// Ties a failure code to its warning line and to its failed-authorisation text.
struct Falla {
  char codigo;
  const char* linea;
  const char* autorizacion;
};
// Codes '1' to '8' in ascending order, matching the order of the codes that controles_aplicables
// returns. Code 8 has an empty authorisation text, so ALERTAFALLAS never lists it.
constexpr std::array<Falla, 8> kFallas{{
    {'1', "- Esta condición de venta no se encuentra activa",
     "No permite Reactivar condición de venta"},
    {'2', "- Condición de venta no autorizada a cliente",
     "Extensión de nivel de venta insuficiente"},
    {'3', "- Cliente tiene saldo pendiente vencido", "Extensión de plazo vencido insuficiente"},
    {'4', "- Cliente no tiene crédito disponible", "Extensión de crédito insuficiente"},
    {'5', "- Condición de venta obliga a dejar un tipo de pago", "No Permitido obviar pagos"},
    {'6', "- Condición de venta no acepta cheques o vale vista",
     "No permitido Obviar tipo de valor"},
    {'7', "- Plazo en dias no cumple con condición de venta",
     "No permitido obviar plazo de valores a fecha"},
    {'8', "- Margen de precios fuera de rango", ""},
}};

// Linear search over the eight entries. An unknown code gives nullptr, which the public lookups
// turn into an empty string.
const Falla* falla(char codigo) {
  for (const Falla& f : kFallas)
    if (f.codigo == codigo) return &f;
  return nullptr;
}

// Sums all values whatever their kind. An empty list gives a default-constructed Decimal.
Decimal suma_valores(const std::vector<ValorTomado>& valores) {
  Decimal suma;
  for (const ValorTomado& v : valores) suma += v.importe;
  return suma;
}

// Values that are not cheques count as cash in hand (K).
Decimal suma_efectivo(const std::vector<ValorTomado>& valores) {
  // Only type "2" is left out, so a banker's cheque ("3") counts as cash here, although
  // hay_documentos treats it as a document.
  Decimal suma;
  for (const ValorTomado& v : valores)
    if (v.tipo_valor != "2") suma += v.importe;
  return suma;
}

// True when any value is a cheque ("2") or a banker's cheque ("3"). These are the documents that
// code 6 forbids when the condition does not accept them.
bool hay_documentos(const std::vector<ValorTomado>& valores) {
  return std::any_of(valores.begin(), valores.end(), [](const ValorTomado& v) {
    return v.tipo_valor == "2" || v.tipo_valor == "3";
  });
}

// A value fails only when it has a date and the document has an issue date. For example, issue day
// D with 30 days fails any value dated after D+30.
bool plazo_excedido(const std::vector<ValorTomado>& valores, Date emision, int dias) {
  const Date limite = emision + dias;
  return std::any_of(valores.begin(), valores.end(), [&](const ValorTomado& v) {
    return !v.fecha.empty() && !emision.empty() && v.fecha > limite;
  });
}

// True when at least one product line was marked out of range by margenes.
bool margen_fuera(const std::vector<MargenLinea>& lineas) {
  return std::any_of(lineas.begin(), lineas.end(),
                     [](const MargenLinea& l) { return l.fuera_de_rango; });
}

// The first `ancho` characters of a text.
std::string utf8_left(std::string_view texto, std::size_t ancho) {
  // Decodes to code points before cutting, so a multi-byte letter such as "ó" counts as one
  // character. A shorter text is returned whole.
  const std::u32string letras = decode_utf8(texto);
  return encode_utf8(std::u32string_view(letras).substr(0, ancho));
}

// Gives the yes/no words of the sales-condition section of the report.
std::string si_no(bool valor) {
  return valor ? "SI" : "NO";
}

// Writes the report: heads after an empty line, their lines indented.
class Informe {
 public:
  // Puts an empty line before each head, so the report itself begins with a blank line.
  void cabeza(std::string_view titulo) {
    texto_ += kFin;
    texto_ += std::string(titulo) + kFin;
  }
  // Indents each body line by two spaces.
  void linea(std::string_view linea) { texto_ += "  " + std::string(linea) + kFin; }
  const std::string& texto() const { return texto_; }

 private:
  std::string texto_;
};

}  // namespace

// Example: G/1 and F/1 get every check, G/2 gets only 3 and 4, and F/2 gets everything except the
// balance checks 3 and 4. Any other type, or an unlisted subtype, gets none, and then the screen
// approves without reading anything.
std::string controles_aplicables(std::string_view tipo, std::string_view subtipo) {
  if (tipo == "G") {
    if (subtipo == "1") return "12345678";
    if (subtipo == "2") return "34";
    return "";
  }
  if (tipo == "F" || tipo == "E" || tipo == "H") {
    if (subtipo == "1" || subtipo == "4") return "12345678";
    if (subtipo == "2" || subtipo == "3") return "125678";
  }
  return "";
}

std::string linea_falla(char codigo) {
  const Falla* f = falla(codigo);
  return f ? f->linea : "";
}

std::string texto_falla_autorizacion(char codigo) {
  const Falla* f = falla(codigo);
  return f ? f->autorizacion : "";
}

// Pairs each document line with the cost at the same position. It stops at the shorter of the two
// lists and skips lines without a cost, so the result can be shorter than the document.
std::vector<MargenLinea> margenes(const DocumentoVenta& documento, const Antecedentes& a) {
  std::vector<MargenLinea> lineas;
  for (std::size_t i = 0; i < documento.lineas.size() && i < a.costos.size(); ++i) {
    if (!a.costos[i]) continue;
    const documentos::LineaDocumento& linea = documento.lineas[i];
    // Copies name, quantity, price and discount. Net, cost and margin are filled just below.
    MargenLinea m{a.costos[i]->nombre, linea.cantidad, linea.precio, linea.descuento, {}, {}, {}};
    m.costo = a.costos[i]->costo;
    // The discount is a percentage. Price 1000 with 10 gives a net of 900.
    m.neto = linea.precio * (Decimal(1) - linea.descuento / Decimal(100));
    // The margin is on the net price. Net 900 with cost 720 gives (900-720)/900*100 = 20. A zero
    // net gives margin 0 instead of dividing by zero.
    m.margen = m.neto.is_zero() ? Decimal(0) : (m.neto - m.costo) / m.neto * Decimal(100);
    // The bounds themselves are inside the range. A margin of 20 against a minimum of 25 is out of
    // range.
    m.fuera_de_rango = m.margen < a.margen_minimo || m.margen > a.margen_maximo;
    lineas.push_back(std::move(m));
  }
  return lineas;
}

// Each check only counts when its code applies to the document. The codes are appended in call
// order, so fallas stays ascending.
Evaluacion evaluar_venta(const DocumentoVenta& documento, const std::vector<ValorTomado>& valores,
                         const Antecedentes& a) {
  const documentos::CabeceraDocumento& cab = documento.cabecera;
  const std::string aplicables = controles_aplicables(cab.t_docum, cab.c_subtipo);
  // Tests whether a code appears in the list of codes that apply to this document.
  const auto aplica = [&](char codigo) { return aplicables.find(codigo) != std::string::npos; };
  const Decimal total = documento.totales.total;
  const Decimal pagado = suma_valores(valores);
  const Decimal efectivo = suma_efectivo(valores);
  const CondicionVenta& cond = a.condicion;

  Evaluacion e;
  const auto marcar = [&](char codigo, bool falla) {
    // A failing condition of a code that does not apply is ignored.
    if (aplica(codigo) && falla) e.fallas += codigo;
  };
  marcar('1', !cond.activo);
  // A client level of -1 means no limit, so code 2 cannot fail for that client.
  marcar('2', a.nivel_cliente != Decimal(-1) && Decimal(cond.nivel) > a.nivel_cliente);
  // Overpayment reduces the overdue balance. Total 100000 paid with 120000 leaves a surplus of
  // 20000, so an overdue 15000 does not fail code 3.
  const Decimal excedente = std::max(Decimal(0), pagado - total);
  marcar('3', a.saldo_vencido - excedente > Decimal(0));
  // A limit of -1 means no limit: code 4 is not checked and credito_necesario stays 0.
  if (a.limite_credito != Decimal(-1)) {
    // Only cash covers the sale here; cheques are credit. Total 100000 with 30000 cash leaves
    // 70000. With a balance of 50000 that is 120000, over a limit of 100000, so code 4 fails and
    // 120000 is recorded as the credit needed.
    const Decimal sin_cubrir = total - efectivo;
    const bool sin_credito = sin_cubrir > Decimal(0) && sin_cubrir + a.saldo > a.limite_credito;
    marcar('4', sin_credito);
    if (aplica('4') && sin_credito) e.credito_necesario = sin_cubrir + a.saldo;
  }
  // A shortfall of up to 1000 is tolerated. Total 100000 with 99500 paid does not fail.
  marcar('5', cond.pago && total - pagado > Decimal(kToleranciaPago));
  marcar('6', !cond.docum && hay_documentos(valores));
  marcar('7', plazo_excedido(valores, cab.f_emision, cond.dias));
  // Code 8 only counts when it applies, so margen_ok below is true for documents without that
  // code.
  marcar('8', margen_fuera(margenes(documento, a)));

  // Nothing owed beyond the cash in hand approves the sale whatever else
  // failed, except the margins.
  const bool margen_ok = e.fallas.find('8') == std::string::npos;
  // Example: balance -20000, total 10000 and no cash gives -10000 ≤ 0, so the sale is approved
  // with failures 1 to 7 present. A code 8 failure always blocks approval.
  e.aprobada = margen_ok && (e.fallas.empty() || a.saldo + total - efectivo <= Decimal(0));
  return e;
}

// The report is stored with an authorisation and mailed. It is built fresh from the same inputs
// the evaluation used.
std::string informe_venta(const DocumentoVenta& documento, const std::vector<ValorTomado>& valores,
                          const Antecedentes& a, const Evaluacion& e) {
  const documentos::CabeceraDocumento& cab = documento.cabecera;
  Informe r;
  r.cabeza("[ANOMALIAS]");
  // Lists one warning line per failed code, in the order of fallas.
  for (char codigo : e.fallas) r.linea(linea_falla(codigo));
  r.cabeza("[CLIENTE]");
  r.linea("R.U.T   : " + cab.rut);
  r.linea("Sucursal: " + cab.sucursal);
  r.linea("Nombre  : " + a.nombre_cliente);
  r.cabeza("[CTACTE:SALDOS]");
  r.linea("Saldo Vencido : " + format_picture(a.saldo_vencido, kImporte));
  // The balance not yet due is the total balance less the overdue part.
  r.linea("Saldo x Vencer: " + format_picture(a.saldo - a.saldo_vencido, kImporte));
  r.linea("Saldo Total   : " + format_picture(a.saldo, kImporte));
  // The due-date section appears only when something is overdue.
  if (!a.saldo_vencido.is_zero()) {
    r.cabeza("[CTACTE:VENCIMIENTOS]");
    r.linea("Primer Vencimiento : " + a.primer_vencimiento.dmy());
    r.linea("Dias de atraso     : " + std::to_string(a.dias_atraso));
  }
  r.cabeza("[CTACTE:CREDITOS]");
  // With no credit limit, the -1 stored in limite_credito is printed as the assigned credit.
  r.linea("Crédito asignado  : " + format_picture(a.limite_credito, kImporte));
  r.linea("Crédito Disponible: " +
          format_picture(std::max(Decimal(0), a.limite_credito - a.saldo), kImporte));
  r.linea("Nivel Cond. Vtas. : " + a.nivel_cliente.str());
  const CondicionVenta& cond = a.condicion;
  r.cabeza("[COND.VENTA UTILIZADO]");
  r.linea("Código        : " + cond.codigo);
  r.linea("Descripción   : " + cond.descripcion);
  r.linea("Plazo (dias)  : " + std::to_string(cond.dias));
  r.linea("Nivel Cond.Vta: " + std::to_string(cond.nivel));
  r.linea("Pago obligado : " + si_no(cond.pago));
  r.linea("Acepta Docum. : " + si_no(cond.docum));
  r.linea("Cond. Activa  : " + si_no(cond.activo));
  r.cabeza("[VENTA]");
  r.linea("Documento  : " + ctacte::CTACTE::DescripDocum(cab.t_docum));
  r.linea("Nº Docum.  : " + std::to_string(cab.n_docum));
  r.linea("Monto Total: " + format_picture(documento.totales.total, kImporte));
  r.cabeza("[PAGOS]");
  for (const ValorTomado& v : valores) {
    r.linea("Tipo valor: " + ctacte::CTACTE::DescripTipoValor(v.tipo_valor));
    r.linea("Banco     : " + v.banco);
    r.linea("Nº Cheque : " + v.n_cheque);
    r.linea("Vencim.   : " + v.fecha.dmy());
    r.linea("Monto     : " + format_picture(v.importe, kImporte));
  }
  // Keeps the payments section from being empty.
  if (valores.empty()) r.linea("No se ingresaron pagos");
  r.cabeza("[MARGENES]");
  // Puts a dashed separator between line blocks, but not before the first one.
  bool primera = true;
  // Recomputes the margins instead of reusing the evaluation's, so lines without a product are
  // absent here as well.
  for (const MargenLinea& m : margenes(documento, a)) {
    if (!primera) r.linea(std::string(50, '-'));
    primera = false;
    // Cuts names to 40 characters, not bytes.
    r.linea(utf8_left(m.nombre, 40));
    r.linea("Cantidad: " + m.cantidad.str() + "  Precio: " + m.precio.str() + "  Descuento:% " +
            m.descuento.str() + "  Margen: " + (m.fuera_de_rango ? "<< FUERA DE RANGO >>" : "OK"));
  }
  return r.texto();
}

// The text sent with an on-line request. It shows the allowed range, then net, cost and margin for
// each product line with two decimals.
std::string detalle_margenes(const DocumentoVenta& documento, const Antecedentes& a) {
  std::string texto = "RANGO DE MARGENES (" + a.margen_minimo.str() + "%  -  " +
                      a.margen_maximo.str() + "%)" + kFin;
  bool primera = true;
  for (const MargenLinea& m : margenes(documento, a)) {
    if (!primera) texto += std::string(50, '-') + kFin;
    primera = false;
    texto += utf8_left(m.nombre, 40) + kFin;
    texto += "Venta: " + m.neto.to_string(2) + "  Costo: " + m.costo.to_string(2) + "  Margen: % " +
             m.margen.to_string(2) + kFin;
  }
  return texto;
}

// Every label is padded to 12 characters so the amounts line up. Type "5" and any unknown type
// give an empty label.
std::string etiqueta_valor(std::string_view tipo_valor) {
  if (tipo_valor == "1") return "Efectivo    ";
  if (tipo_valor == "2") return "Cheque      ";
  if (tipo_valor == "3") return "Vale Vista  ";
  if (tipo_valor == "4") return "Deposito    ";
  if (tipo_valor == "6") return "Compensación";
  if (tipo_valor == "7") return "Red Compra  ";
  return "";
}

std::string linea_valor(const ValorTomado& valor) {
  const std::string etiqueta = etiqueta_valor(valor.tipo_valor);
  // An unknown type gives 26 blanks, so the line still has the width of the list.
  if (etiqueta.empty()) return std::string(26, ' ');
  return etiqueta + format_picture(valor.importe, kImporteValor);
}

std::string linea_prepago(const Prepago& p) {
  // Fixed columns matching the pick-list heading: an 8-digit number, the dates, and the texts cut
  // or padded to 15 and 12 characters.
  return format_picture(Decimal(p.numero), "99999999") + " " + p.emision.dmy() + " " +
         comun::ajustado(ctacte::CTACTE::DescripTipoValor(p.tipo_valor), 15) + " " +
         comun::ajustado(p.banco, 12) + " " + comun::ajustado(p.n_cheque, 12) + " " +
         p.fecha.dmy() + " " + format_picture(p.disponible, "@E 999,999,999");
}

std::optional<std::string> agregar_prepago(std::vector<ValorTomado>& valores,
                                           const Prepago& prepago) {
  // A prepayment counts as already used when some value carries its number as n_anticipo.
  const bool usado = std::any_of(valores.begin(), valores.end(), [&](const ValorTomado& v) {
    return v.n_anticipo == prepago.numero;
  });
  if (usado) return std::string("Ya utilizado");
  // The value takes the amount still available and keeps the prepayment number. That number is
  // what blocks a second use and marks the value as not editable on the screen.
  valores.push_back({prepago.disponible, prepago.tipo_valor, prepago.banco, prepago.n_cheque,
                     prepago.fecha, prepago.numero});
  return std::nullopt;
}

}  // namespace ventas::autorizaciones
