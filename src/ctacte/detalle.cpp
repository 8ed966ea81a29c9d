// The application detail's reads and changes (the screen is detalle_pantalla.cpp).
#include "ctacte/detalle.h"

#include <utility>

#include "base/notify.h"
#include "base/picture.h"
#include "base/text.h"
#include "comun/mail.h"
#include "comun/permisos.h"
#include "comun/sesion_actual.h"
#include "ctacte/internal/transaccion.h"
#include "db/query.h"
#include "db/record.h"
#include "documentos/numeracion.h"

namespace ventas::ctacte {

using db::Sql;

namespace {

// Money picture shared by the detail lines and the notice; its digit part "999,999,999" is eleven
// characters wide.
constexpr char kMonto[] = "@E 999,999,999";
// Eleven blanks, the width of a formatted amount, fill the unused debit or credit column so every
// line keeps its 72-character layout.
const std::string kSinMonto(11, ' ');

// The document's own confirmed row: the date and full amount the running balance starts from.
struct FilaDocumento {
  Date emision;
  Decimal importe;
};
const db::Table<FilaDocumento> kFilaDocumento{
    "ctacte_doc_cli",
    {db::column("f_emision", &FilaDocumento::emision),
     db::column("n_importe", &FilaDocumento::importe, 15)}};

// One application of the document. The statement aliases the other document's type and number to
// otro_tipo and otro_numero, so one descriptor fits both the debit and the credit query. Register
// and number come back as Decimal and are turned to integers when the line is built.
struct FilaAplicacion {
  Decimal registro;
  Date emision;
  std::string tipo;
  Decimal numero;
  Decimal importe;
};
const db::Table<FilaAplicacion> kFilaAplicacion{
    "ctacte_apl_cli",
    {db::column("n_registro", &FilaAplicacion::registro, 11),
     db::column("f_emision", &FilaAplicacion::emision),
     db::column("otro_tipo", &FilaAplicacion::tipo, 1),
     db::column("otro_numero", &FilaAplicacion::numero, 11),
     db::column("n_importe", &FilaAplicacion::importe, 15)}};

// One compensation against the other ledger. The statement already formats its date as dd/mm/yyyy
// text, so it is kept as a string rather than a Date.
struct FilaCompensacion {
  Decimal registro;
  std::string tipo;
  Decimal numero;
  Decimal monto;
  bool contabilizada = false;
  std::string fecha;
};
const db::Table<FilaCompensacion> kFilaCompensacion{
    "ctacte_compensacion",
    {db::column("n_registro", &FilaCompensacion::registro, 11),
     db::column("otro_tipo", &FilaCompensacion::tipo, 1),
     db::column("otro_numero", &FilaCompensacion::numero, 11),
     db::column("n_monto", &FilaCompensacion::monto, 15),
     db::column("l_contabilizado", &FilaCompensacion::contabilizada),
     db::column("fecha_aplica", &FilaCompensacion::fecha, 10)}};

// date│type│number│debit│credit│balance, 72 characters.
std::string texto_linea(const std::string& fecha, const std::string& descripcion, Numero numero,
                        bool al_debe, Decimal monto, Decimal saldo) {
  // The amount is formatted once and placed in the debit column when `al_debe` holds, in the
  // credit column otherwise, with kSinMonto in the other. The number uses a fourteen-digit
  // picture.
  const std::string columna = format_picture(monto, kMonto);
  return fecha + "│" + descripcion + "│" + format_picture(Decimal(numero), "99999999999999") + "│" +
         (al_debe ? columna : kSinMonto) + "│" + (al_debe ? kSinMonto : columna) + "│" +
         format_picture(saldo, kMonto);
}

// Runs the statement through db::query with no transaction argument. A failed read is passed up
// unchanged; otherwise the rows are mapped by column name into `Fila` values.
template <class Fila>
db::Result<std::vector<Fila>> leer(const db::Table<Fila>& tabla, const Sql& sql) {
  db::Result<db::RowSet> filas = db::query(sql);
  if (!filas) return filas.error();
  return tabla.read(*filas);
}

// Applications in which the document stands on its own side, with the other document.
Sql aplicaciones_propias(const CTACTE& libro, std::string_view rut, std::string_view sucursal,
                         std::string_view tipo, Numero numero) {
  // Applications store the credit in t_docum and the debit in t_docum_rel. A debit is therefore
  // found on the _rel side, with the credit as the other document; a credit is found the other way
  // round. Ordering by date, then register, fixes the order of the running balance.
  const db::QualifiedName tabla(libro.cTablaAplica);
  return CTACTE::EsDebito(tipo)
             ? Sql("select n_registro, f_emision, t_docum as otro_tipo, n_docum as otro_numero, "
                   "n_importe from {} where rut={} and sucursal={} and t_docum_rel={} and "
                   "n_docum_rel={} order by f_emision, n_registro",
                   tabla, rut, sucursal, tipo, numero)
             : Sql("select n_registro, f_emision, t_docum_rel as otro_tipo, n_docum_rel as "
                   "otro_numero, n_importe from {} where rut={} and sucursal={} and t_docum={} "
                   "and n_docum={} order by f_emision, n_registro",
                   tabla, rut, sucursal, tipo, numero);
}

// The compensations of the document, with the other ledger's document.
Sql compensaciones_de(const CTACTE& libro, std::string_view rut, std::string_view sucursal,
                      std::string_view tipo, Numero numero) {
  // The compensation row carries both ledgers' keys. The client side is filtered by its branch;
  // the provider side only by rut, type and number, because the row's branch is the client
  // document's.
  const db::QualifiedName tabla(CTACTE::cTablaCompensacion);
  return libro.lEsVentas
             ? Sql("select n_registro, t_docum_pro as otro_tipo, n_docum_pro as otro_numero, "
                   "n_monto, l_contabilizado, DATE_FORMAT(momento,'%d/%m/%Y') as fecha_aplica "
                   "from {} where rut={} and sucursal={} and t_docum_cli={} and n_docum_cli={} "
                   "order by n_registro",
                   tabla, rut, sucursal, tipo, numero)
             : Sql("select n_registro, t_docum_cli as otro_tipo, n_docum_cli as otro_numero, "
                   "n_monto, l_contabilizado, DATE_FORMAT(momento,'%d/%m/%Y') as fecha_aplica "
                   "from {} where rut={} and t_docum_pro={} and n_docum_pro={} order by "
                   "n_registro",
                   tabla, rut, tipo, numero);
}

// "+" and "-" are the letters crear_diferencia gives its difference records.
bool es_diferencia(std::string_view tipo) {
  return tipo == "+" || tipo == "-";
}

}  // namespace

// Builds the lines of one document: its own line first, then its applications, then its
// compensations. Each line carries the balance after it.
db::Result<std::vector<LineaDetalle>> detalle_documento(CTACTE& libro, std::string_view rut,
                                                        std::string_view sucursal,
                                                        std::string_view tipo, Numero numero) {
  db::Result<std::vector<FilaDocumento>> propia =
      leer(kFilaDocumento, Sql("select f_emision, n_importe from {} where rut={} and sucursal={} "
                               "and t_docum={} and n_docum={} and c_estado='2'",
                               db::QualifiedName(libro.cTablaCtaCte), rut, sucursal, tipo, numero));
  if (!propia) return propia.error();
  // Both no confirmed row and more than one end here, as the same detail error.
  if (propia->size() != 1) return db::Error{0, kErrorDetalle};
  const bool debito = CTACTE::EsDebito(tipo);
  // Applications and compensations both take the balance towards zero.
  const auto mover = [debito](Decimal saldo, Decimal monto) {
    // A debit starts positive and a credit negative, so subtracting from one and adding to the
    // other both move towards zero. Example: debit 1,000, application 300, gives 700; a credit of
    // 1,000 with the same application goes from -1,000 to -700.
    return debito ? saldo - monto : saldo + monto;
  };
  const FilaDocumento& documento = propia->front();
  Decimal saldo = debito ? documento.importe : -documento.importe;
  std::vector<LineaDetalle> lineas;
  // The own line has no register (0) and is never posted. It keeps the document's own type and
  // number, so the screen can tell it apart.
  lineas.push_back({LineaDetalle::Clase::Propia,
                    texto_linea(documento.emision.dmy(), CTACTE::DescripDocum(tipo), numero, debito,
                                documento.importe, saldo),
                    0, std::string(tipo), numero, false, saldo});

  db::Result<std::vector<FilaAplicacion>> aplicaciones =
      leer(kFilaAplicacion, aplicaciones_propias(libro, rut, sucursal, tipo, numero));
  if (!aplicaciones) return aplicaciones.error();
  for (const FilaAplicacion& fila : *aplicaciones) {
    saldo = mover(saldo, fila.importe);
    const Numero otro = fila.numero.to_int();
    lineas.push_back({LineaDetalle::Clase::Aplicacion,
                      texto_linea(fila.emision.dmy(), CTACTE::DescripDocum(fila.tipo), otro,
                                  CTACTE::EsDebito(fila.tipo), fila.importe, saldo),
                      fila.registro.to_int(), fila.tipo, otro, false, saldo});
  }

  db::Result<std::vector<FilaCompensacion>> compensaciones =
      leer(kFilaCompensacion, compensaciones_de(libro, rut, sucursal, tipo, numero));
  if (!compensaciones) return compensaciones.error();
  for (const FilaCompensacion& fila : *compensaciones) {
    saldo = mover(saldo, fila.monto);
    const Numero otro = fila.numero.to_int();
    // Compensations are always written in the credit column. The two labels have the same length,
    // so the column stays aligned.
    lineas.push_back({LineaDetalle::Clase::Compensacion,
                      texto_linea(fila.fecha, libro.lEsVentas ? "FC Compras" : "FC Ventas ", otro,
                                  false, fila.monto, saldo),
                      fila.registro.to_int(), fila.tipo, otro, fila.contabilizada, saldo});
  }
  return lineas;
}

// True as soon as one application line pairs the document with a difference record; compensations
// and the own line never count.
bool hay_diferencia(const std::vector<LineaDetalle>& lineas) {
  for (const LineaDetalle& linea : lineas)
    if (linea.clase == LineaDetalle::Clase::Aplicacion && es_diferencia(linea.tipo_otro))
      return true;
  return false;
}

// Chooses how the rest of a document is closed, from the signed balance of the detail.
Cierre cierre_para(std::string_view tipo, Decimal saldo) {
  if (saldo.is_zero()) return Cierre::Nada;
  // A record of the document's own side only: the other one would reopen it further.
  if ((saldo > 0) != CTACTE::EsDebito(tipo)) return Cierre::SignoContrario;
  // A balance within kTopeDiferencia either way is closed with a difference record; a larger one
  // needs an internal document.
  return saldo.abs() <= Decimal(kTopeDiferencia) ? Cierre::Diferencia : Cierre::Interno;
}

namespace {

// A ledger record of `importe` dated today, confirmed; with the columns a
// difference record carries, or only the internal record's ones.
Sql registro_nuevo(const CTACTE& libro, std::string_view rut, std::string_view sucursal,
                   std::string_view tipo, Numero numero, Decimal importe, bool diferencia) {
  const db::QualifiedName tabla(libro.cTablaCtaCte);
  if (!diferencia) {
    return Sql(
        "insert into {} (rut, sucursal, f_emision, f_vencim, c_moneda, n_cotiza, t_docum, "
        "n_docum, n_importe, c_estado, l_consaldo) values ({},{},curdate(),curdate(),'1',"
        "1,{},{},{},'2',true)",
        tabla, rut, sucursal, tipo, numero, importe);
  }
  return Sql(
      "insert into {} (rut, sucursal, f_emision, f_vencim, c_hora, c_vendedor, c_moneda, "
      "n_cotiza, t_docum, n_docum, n_importe, n_neto_afecto, n_neto_exento, n_neto_impuesto_1, "
      "n_neto_impuesto_2, n_iva, p_iva, c_bodega, c_cond_venta, c_orden_compra, c_usuario, "
      "c_estado, l_consaldo) values ({},{},curdate(),curdate(),current_time(),'','1',1,{},{},{},"
      "0,0,0,0,0,0,'','','',{},'2',false)",
      tabla, rut, sucursal, tipo, numero, importe, comun::sesion().cod_usuario);
}

// Applies the new record and the document the right way round: the credit goes first.
bool aplicar_registro(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                      std::string_view tipo, Numero numero, std::string_view tipo_registro,
                      Numero registro, Decimal importe) {
  // AplicarDocum takes the credit first. For a debit document the new record is the credit; for a
  // credit document it is the debit.
  return CTACTE::EsDebito(tipo)
             ? libro.AplicarDocum(rut, sucursal, tipo_registro, registro, tipo, numero, importe)
             : libro.AplicarDocum(rut, sucursal, tipo, numero, tipo_registro, registro, importe);
}

}  // namespace

std::optional<Numero> crear_diferencia(CTACTE& libro, std::string_view rut,
                                       std::string_view sucursal, std::string_view tipo,
                                       Numero numero, Decimal saldo) {
  // The record's letter is the opposite side of the document: "-" closes a debit, "+" closes a
  // credit.
  const std::string letra = CTACTE::EsDebito(tipo) ? "-" : "+";
  Numero nuevo = 0;
  const bool hecho = detail::en_transaccion(libro, [&](db::Transaction& tx, bool& mostrado) {
    // Both letters take their number under the same "+-" key, read inside the transaction.
    std::optional<std::int64_t> tomado =
        documentos::numero_siguiente_de(tx, "+-", libro.cTablaCtaCte);
    if (!tomado) return false;
    nuevo = *tomado;
    // The record holds the absolute balance; its letter carries the side. Example: a credit at -80
    // gets a "+" record of 80 applied against it.
    if (!db::query(tx, registro_nuevo(libro, rut, sucursal, letra, nuevo, saldo.abs(), true)))
      return false;
    // Failures before this point return with `mostrado` still false.
    mostrado = true;  // AplicarDocum tells its own refusals
    return aplicar_registro(libro, rut, sucursal, tipo, numero, letra, nuevo, saldo.abs());
  });
  // Nothing is returned unless the number, the insert and the application all succeeded in one
  // transaction.
  if (!hecho) return std::nullopt;
  return nuevo;
}

std::optional<Interno> crear_interno(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                                     std::string_view tipo, Numero numero) {
  // "Y" is the credit that closes a debit and "Z" the debit that closes a credit. Number and
  // amount are filled inside the transaction.
  Interno interno{CTACTE::EsDebito(tipo) ? "Y" : "Z", 0, 0};
  const bool hecho = detail::en_transaccion(libro, [&](db::Transaction& tx, bool& mostrado) {
    std::optional<std::int64_t> tomado =
        documentos::numero_siguiente_de(tx, interno.tipo, libro.cTablaCtaCte);
    if (!tomado) return false;
    interno.numero = *tomado;
    // Unlike crear_diferencia, the amount is not passed in. It is the ledger's balance read by
    // SaldoDocum at this moment, and it is stored without taking its absolute value.
    interno.importe = libro.SaldoDocum(rut, sucursal, tipo, numero);
    if (!db::query(tx, registro_nuevo(libro, rut, sucursal, interno.tipo, interno.numero,
                                      interno.importe, false)))
      return false;
    mostrado = true;
    return aplicar_registro(libro, rut, sucursal, tipo, numero, interno.tipo, interno.numero,
                            interno.importe);
  });
  if (!hecho) return std::nullopt;
  return interno;
}

// ---- The notice ---------------------------------------------------------

namespace {

// Escapes only &, < and >. That is enough here, because the escaped text only goes into element
// content, never into an attribute.
std::string html(std::string_view texto) {
  std::string escapado;
  for (char c : texto) {
    if (c == '&') {
      escapado += "&amp;";
    } else if (c == '<') {
      escapado += "&lt;";
    } else if (c == '>') {
      escapado += "&gt;";
    } else {
      escapado += c;
    }
  }
  return escapado;
}

// "\r\n" is replaced first, so a Windows line end becomes one <br> and not a stray "\r" before
// one. The search resumes four characters on, just past the inserted "<br>". Example: "a\r\nb\nc"
// becomes "a<br>b<br>c".
std::string con_saltos(std::string texto) {
  for (const char* salto : {"\r\n", "\n"}) {
    const std::string buscado(salto);
    for (std::size_t at = texto.find(buscado); at != std::string::npos;
         at = texto.find(buscado, at + 4)) {
      texto.replace(at, buscado.size(), "<br>");
    }
  }
  return texto;
}

std::string celda(std::string_view texto, bool derecha = false) {
  return std::string(derecha ? "<td align='right'>" : "<td>") + html(texto) + "</td>";
}

}  // namespace

// Builds the subject and HTML body announcing an internal document. Every outside text (company,
// counterpart name, motive, user, types) is escaped first, and the motive's line breaks are kept
// as <br>.
Aviso aviso_interno(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                    std::string_view tipo, Numero numero, const Interno& interno,
                    std::string_view motivo) {
  // Only "Y" is announced as a credit; any other type is announced as a debit.
  const bool credito = interno.tipo == "Y";
  const std::string monto(trim(format_picture(interno.importe, kMonto)));
  const std::string n = std::to_string(interno.numero);
  Aviso aviso;
  aviso.asunto = std::string("Emisión ") + (credito ? "Crédito" : "Débito") + " Interno Nº " + n +
                 " Monto $" + monto;
  std::string& cuerpo = aviso.cuerpo;
  cuerpo = "<html>Empresa: " + html(comun::sesion().empresa) + "<br>Emisión ";
  cuerpo += (credito ? "Crédito Interno Nº " : "Débito interno Nº ") + n + "<br>";
  cuerpo += "Monto $ " + monto + "<br><br>";
  cuerpo += "Contra " + html(CTACTE::DescripDocum(tipo)) + " Nº " + std::to_string(numero) + "<br>";
  cuerpo += std::string(libro.lEsVentas ? "Cliente" : "Proveedor") + ": " +
            html(libro.NombreRut(rut, sucursal)) + "<br><br>";
  cuerpo += "Motivo: " + con_saltos(html(motivo)) + "<br><br>";
  cuerpo += "Emitada por: " + html(comun::sesion().cod_usuario) + "<br><br>";
  cuerpo +=
      "Detalle<br><table border='1'><tr bgcolor='#ebdfdd'><td>Aplicado</td><td>Docum</td>"
      "<td align='right'>Nº</td><td align='right'>DEBE</td><td align='right'>HABER</td>"
      "<td align='right'>SALDO</td></tr>";
  // One table row per movement of the document, as movArrDocum lists them when the notice is
  // built.
  for (const Movimiento& fila : libro.movArrDocum(rut, sucursal, tipo, numero)) {
    cuerpo += "<tr bgcolor='#ffe6b3'>" + celda(fila.fecha.dmy()) + celda(trim(fila.tipo)) +
              celda(std::to_string(fila.numero), true) +
              celda(format_picture(fila.debe, "@EZ 999,999,999"), true) +
              celda(format_picture(fila.haber, "@EZ 999,999,999"), true) +
              celda(format_picture(fila.saldo, kMonto), true) + "</tr>";
  }
  cuerpo += "</table></html>";
  return aviso;
}

bool enviar_aviso(const Aviso& aviso) {
  // The recipient is the first row of paramet. A failed read, no row or a blank address all return
  // false without sending anything.
  db::Result<db::RowSet> filas = db::query(Sql("select mail_alteracion_cuentas from paramet"));
  if (!filas || filas->rows.empty()) return false;
  const std::string destino(trim(filas->rows[0][0].as_text()));
  if (destino.empty()) return false;
  // The same address is passed in two places, and the result of ENVIARMAIL is the result here.
  return comun::ENVIARMAIL("", "", "", destino, destino, aviso.asunto, aviso.cuerpo, false, true);
}

// ---- Removals -----------------------------------------------------------

bool quitar_aplicacion(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                       Numero registro) {
  // DesAplicarDocum shows its own messages, so `mostrado` is set before it runs.
  return detail::en_transaccion(libro, [&](db::Transaction&, bool& mostrado) {
    mostrado = true;
    return libro.DesAplicarDocum(rut, sucursal, registro);
  });
}

// A difference line stands for a record of its own. Removing that record through EliminarDocum
// takes its application with it.
bool quitar_diferencia(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                       const LineaDetalle& linea) {
  return detail::en_transaccion(libro, [&](db::Transaction&, bool& mostrado) {
    mostrado = true;
    return libro.EliminarDocum(rut, sucursal, linea.tipo_otro, linea.numero_otro);
  });
}

namespace {

// The branches of the other ledger's document of a compensation: the client's
// is the one the compensation row names; the provider's documents keep their own.
std::optional<std::vector<std::string>> sucursales_del_otro(db::Transaction& tx, const CTACTE& otro,
                                                            std::string_view rut,
                                                            const LineaDetalle& linea) {
  // For the client ledger, the branch is read from the compensation row itself, so this must run
  // while the row still exists. For the provider ledger it is every distinct branch holding the
  // confirmed document.
  const db::QualifiedName compensacion(CTACTE::cTablaCompensacion);
  db::Result<db::RowSet> filas =
      otro.lEsVentas
          ? db::query(tx, Sql("select sucursal from {} where n_registro={}", compensacion,
                              linea.registro))
          : db::query(tx, Sql("select distinct sucursal from {} where rut={} and t_docum={} and "
                              "n_docum={} and c_estado='2'",
                              db::QualifiedName(otro.cTablaCtaCte), rut, linea.tipo_otro,
                              linea.numero_otro));
  if (!filas) return std::nullopt;
  std::vector<std::string> sucursales;
  for (const db::Row& fila : filas->rows) sucursales.push_back(fila[0].as_text());
  return sucursales;
}

}  // namespace

// Deletes one compensation and then refreshes the balance state of both documents it joined, all
// in one transaction.
bool quitar_compensacion(CTACTE& libro, std::string_view rut, std::string_view sucursal,
                         std::string_view tipo, Numero numero, const LineaDetalle& linea) {
  CTACTE_CLI clientes;
  CTACTE_PRO proveedores;
  // The cast gives both branches of the conditional the common type CTACTE&. Both ledgers are
  // built so that either can be the other side.
  CTACTE& otro = libro.lEsVentas ? static_cast<CTACTE&>(proveedores) : clientes;
  const db::QualifiedName tabla(CTACTE::cTablaCompensacion);
  return detail::en_transaccion(libro, [&](db::Transaction& tx, bool& mostrado) {
    // Posted meanwhile at another station: it stays. Gone meanwhile: the
    // list read again shows it.
    db::Result<db::RowSet> fila =
        db::query(tx, Sql("select l_contabilizado from {} where n_registro={} for update", tabla,
                          linea.registro));
    // A row already gone returns false without a message of its own.
    if (!fila || fila->rows.empty()) return false;
    if (fila->rows[0][0].as_bool()) {
      notify::error(kCentralizada);
      mostrado = true;
      return false;
    }
    // Read before the row goes: it names the client document's branch.
    const std::optional<std::vector<std::string>> sucursales =
        sucursales_del_otro(tx, otro, rut, linea);
    if (!sucursales) return false;
    if (!db::query(tx, Sql("delete from {} where n_registro={}", tabla, linea.registro)))
      return false;
    // Ties the other ledger to `tx` for the rest of the body, so its RegistrarConSaldo calls
    // commit or roll back with the delete.
    CTACTE::EnTransaccion tambien(otro, tx);
    libro.RegistrarConSaldo(rut, sucursal, tipo, numero);
    // The other document is refreshed once per branch found, because its balance changed when the
    // row went.
    for (const std::string& suya : *sucursales)
      otro.RegistrarConSaldo(rut, suya, linea.tipo_otro, linea.numero_otro);
    return true;
  });
}

bool puede_crear_interno(const CTACTE& libro) {
  // Internal documents need a separate permission on each side of the ledger, checked for the
  // session user.
  return comun::SISTEMA_PERMITE(
      libro.lEsVentas ? "acc_deb_cre_interno_ventas" : "acc_deb_cre_interno_compras",
      comun::sesion().cod_usuario, false);
}

}  // namespace ventas::ctacte
