/*
 * Manages the electronic folio ranges of each document type. It reads the paramet counter and the
 * active ranges, warns when folios run low or expire, stamps new ranges, deactivates the last
 * range and annuls runs of folios. ALERTATIPOFOLIOS gets a type's state in one query, turns it
 * into messages, and mails at most once a day per type by claiming a date in ctacte_sii_doc.
 * control_folios runs that check for each configured type and reports whether the requested type
 * may be used. grabar_timbraje and anular_folios each do their writes in one transaction, checking
 * contiguity or the counter inside it so that two stations cannot overlap ranges or take the same
 * folio.
 */
#include "dte/folios.h"

#include <array>
#include <utility>

#include "base/text.h"
#include "comun/celdas.h"
#include "comun/consulta.h"
#include "comun/mail.h"
#include "comun/sesion_actual.h"
#include "db/query.h"
#include "db/session.h"
#include "db/sql.h"
#include "db/transaction.h"
#include "documentos/tipos.h"

namespace ventas::dte {

namespace {

constexpr char kFinLinea[] = "\r\n";

// Number 0 marks a refusal carrying a message for the user, as distinct from a failure reported by
// the database.
db::Error rechazo(std::string mensaje) {
  return db::Error{0, std::move(mensaje)};
}

std::string recortado(std::string_view texto) {
  return std::string(trim(texto));
}

// The paramet counter of the last folio used of a register type; empty for none.
std::string contador(std::string_view letra) {
  // A letter not listed in tipos_folio has no counter, even when documentos knows the type.
  if (nombre_tipo_folio(letra).empty()) return {};
  std::optional<documentos::TipoDocumento> tipo = documentos::tipo_documento(letra);
  return tipo ? std::string(tipo->contador) : std::string();
}

// The counter as an expression of paramet; 0 for a type without counter.
db::Sql columna_contador(std::string_view letra) {
  const std::string columna = contador(letra);
  // The column name comes from the type table and is quoted through db::Name. A type without a
  // counter reads as 0, so its next folio is 1.
  return columna.empty() ? db::Sql("0") : db::Sql("p.{}", db::Name(columna));
}

// The long name of the document type, as the alerts say it.
std::string nombre_largo(std::string_view letra) {
  std::optional<documentos::TipoDocumento> tipo = documentos::tipo_documento(letra);
  return tipo ? std::string(tipo->nombre) : std::string(letra);
}

using comun::bandera;
using comun::entero;
using comun::fecha;
using comun::texto_recortado;

std::string linea_alerta(std::string_view letra, std::string_view texto) {
  // Each alert line ends with two CR LF, so the lines of several types stay separated by a blank
  // line in the combined message.
  return "Documento tipo: " + nombre_largo(letra) + " ==> " + std::string(texto) + kFinLinea +
         kFinLinea;
}

// Claims today's alert mail of the type: true for the one station that moved
// the date, so two stations never both send it.
db::Result<bool> reclamar_correo_del_dia(std::string_view letra) {
  // The update matches only when the stored date is unset or before today, so within a day only
  // the first caller changes the row. An affected_rows of 1 means this station won the claim.
  db::Result<db::RowSet> hecho = db::query(
      db::Sql("update ctacte_sii_doc set mail_ultima_alerta=curdate() where t_docum={} and "
              "(mail_ultima_alerta is null or mail_ultima_alerta<curdate())",
              letra));
  if (!hecho) return hecho.error();
  return hecho->affected_rows == 1;
}

struct EstadoFolio {
  // siguiente is the counter plus one; limite is the highest end among active ranges, 0 when there
  // is none.
  std::int64_t siguiente = 0;
  std::int64_t limite = 0;
  // False when no active range contains siguiente, and then the range fields are null.
  bool en_rango = false;  // an active range holds the next folio
  bool vence = false;
  Date f_vencim;
  int alerta_folios = 0;
  int alerta_dias = 0;
  // hoy comes from the server, so every station compares against the same day.
  Date hoy;
  std::string destinatarios;
};

// Everything the alert of a type needs, in one statement on the folio index.
db::Result<EstadoFolio> estado_folio(std::string_view letra) {
  // The next folio is computed in SQL, so the range join and the returned value use the same
  // number.
  const db::Sql siguiente = db::Sql("{} + 1", columna_contador(letra));
  // The left join keeps the paramet row when no active range holds the next folio; p.id=1 selects
  // the one parameters row.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select {} as siguiente, (select ifnull(max(n_folio_fin), 0) from ctacte_sii_cli where "
      "t_docum={} and l_activo=1) as limite, r.n_folio_fin is not null as en_rango, "
      "r.l_vencimiento, r.f_vencim, "
      "r.alerta_folios, r.alerta_dias, curdate() as hoy, p.mail_alerta_folios from paramet p "
      "left join (select c.n_folio_ini, c.n_folio_fin, d.l_vencimiento, c.f_vencim, "
      "d.alerta_folios, d.alerta_dias from ctacte_sii_cli c inner join ctacte_sii_doc d on "
      "d.t_docum=c.t_docum where c.t_docum={} and c.l_activo=1) r on r.n_folio_ini<={} and "
      "r.n_folio_fin>={} where p.id=1 limit 1",
      siguiente, letra, letra, siguiente, siguiente));
  if (!filas) return filas.error();
  EstadoFolio estado;
  // With no paramet row the default state has en_rango false, so evaluar reports that no folios
  // are available.
  if (filas->rows.empty()) return estado;  // no parameters: nothing is usable
  estado.siguiente = entero(*filas, 0, "siguiente");
  estado.limite = entero(*filas, 0, "limite");
  estado.en_rango = bandera(*filas, 0, "en_rango");
  estado.vence = bandera(*filas, 0, "l_vencimiento");
  estado.f_vencim = fecha(*filas, 0, "f_vencim");
  estado.alerta_folios = static_cast<int>(entero(*filas, 0, "alerta_folios"));
  estado.alerta_dias = static_cast<int>(entero(*filas, 0, "alerta_dias"));
  estado.hoy = fecha(*filas, 0, "hoy");
  estado.destinatarios = texto_recortado(*filas, 0, "mail_alerta_folios");
  return estado;
}

// The alert's message and the mail's notices, from the state of the type.
AlertaFolio evaluar(std::string_view letra, const EstadoFolio& e, std::string& avisos) {
  AlertaFolio alerta;
  auto avisar = [&](const std::string& texto) {
    alerta.mensaje += linea_alerta(letra, texto);
    avisos += texto + kFinLinea;
  };
  // Example: a counter of 500 and a limit of 500 give siguiente 501 > 500, so no folio is left.
  // Both refusals leave utilizable false.
  if (e.siguiente > e.limite || !e.en_rango) {
    avisar("No se encuentran folios disponibles");
    return alerta;
  }
  // A range that expires today still passes, because hoy > f_vencim is false on that day.
  if (e.vence && !e.f_vencim.empty() && e.hoy > e.f_vencim) {
    avisar("Siguiente folio esta vencido");
    return alerta;
  }
  alerta.utilizable = true;
  // Example: limite 1000 and siguiente 991 leave 10 folios; with alerta_folios 10 this warns, and
  // the type remains usable.
  const std::int64_t quedan = e.limite - e.siguiente + 1;
  if (quedan <= e.alerta_folios) avisar("Quedan " + std::to_string(quedan) + " folios disponibles");
  if (e.vence && !e.f_vencim.empty()) {
    // The difference is shown to the user as days left. On the expiry day itself it is 0, which is
    // warned whenever alerta_dias is not negative.
    const std::int64_t dias = e.f_vencim - e.hoy;
    if (dias <= e.alerta_dias)
      avisar("Quedan " + std::to_string(dias) + " días para que siguiente folio venza");
  }
  return alerta;
}

std::string texto_correo_alerta(std::string_view letra, std::int64_t siguiente,
                                const std::string& avisos) {
  // The mail names the session's company and the next folio, followed by the notices collected by
  // evaluar, one per line.
  return std::string("ADVERTENCIA:") + kFinLinea + kFinLinea +
         "Empresa: " + comun::sesion().empresa + kFinLinea +
         "Tipo Documento: " + nombre_largo(letra) + kFinLinea +
         "Sgte. Folio: " + std::to_string(siguiente) + kFinLinea + kFinLinea +
         "Aviso:" + kFinLinea + avisos;
}

// Keeps the non-blank addresses of the users flagged to authorize sales.
db::Result<std::vector<std::string>> correos_autorizadores() {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select mail from usuarios where acc_mail_autoriza_ventas=true"));
  if (!filas) return filas.error();
  std::vector<std::string> correos;
  for (const db::Row& fila : filas->rows) {
    std::string correo = recortado(comun::texto(fila[0]));
    if (!correo.empty()) correos.push_back(std::move(correo));
  }
  return correos;
}

void avisar_anulacion(const AnulacionFolios& a, std::string_view usuario,
                      std::string_view empresa) {
  db::Result<std::vector<std::string>> correos = correos_autorizadores();
  // With no authorizer, or when the query fails, no mail goes, and the annulment already committed
  // is unaffected.
  if (!correos || correos->empty()) return;
  std::vector<comun::Destinatario> destinatarios(correos->begin(), correos->end());
  const std::string cuerpo =
      std::string("Se han generado documentos anulados") + kFinLinea +
      "Empresa: " + std::string(empresa) + kFinLinea +
      "Documento: " + nombre_tipo_folio(a.t_docum) + kFinLinea +
      "Folio Inicial: " + std::to_string(a.primero) + kFinLinea +
      "Folio Final: " + std::to_string(a.ultimo) + kFinLinea + "Usuario: " + std::string(usuario) +
      kFinLinea + kFinLinea + "Observaciones: " + kFinLinea + a.observacion + kFinLinea +
      kFinLinea + kFinLinea + "* Notificación generada por sistema Ventas. (no contestar)" +
      kFinLinea;
  // The result of the mail is not checked.
  comun::ENVIARMAIL("", "", "", "", destinatarios, "Anulación Folios de Ventas", cuerpo);
}

// The annulled documents of the folios, in one statement.
db::Sql documentos_anulados(const AnulacionFolios& a) {
  // One multi-row insert makes each folio from primero to ultimo an annulled document: estado '3',
  // zero amounts, blank rut and branch, dated a.fecha. Example: folios 101 to 103 give three rows.
  db::Sql sql(
      "insert into ctacte_doc_cli (rut, sucursal, f_emision, f_vencim, t_docum, c_subtipo, "
      "n_docum, n_importe, n_neto_afecto, n_neto_exento, p_iva, n_iva, c_estado, l_consaldo) "
      "values ");
  for (std::int64_t folio = a.primero; folio <= a.ultimo; ++folio) {
    if (folio != a.primero) sql += db::Sql(", ");
    sql += db::Sql("('', '', {}, {}, {}, '1', {}, 0, 0, 0, 0, 0, '3', false)", a.fecha, a.fecha,
                   a.t_docum, folio);
  }
  return sql;
}

// The log entry: "==> dd/mm/yyyy hh:mmhs user", the annulment, the observation;
// two line breaks before it unless it is the first one. The server's clock
// stamps it, and concat() extends the text, so two stations lose nothing.
db::Sql entrada_log(const AnulacionFolios& a, std::string_view usuario) {
  const std::string detalle = nombre_tipo_folio(a.t_docum) + ": anular folios desde " +
                              std::to_string(a.primero) + " hasta " + std::to_string(a.ultimo);
  // if(log='', ...) adds the separator only between entries. The insert ignore that anular_folios
  // runs before this update makes sure row 1 exists.
  return db::Sql(
      "update ctacte_sii_log set log=concat(log, if(log='', '', {}), "
      "date_format(now(), '==> %d/%m/%Y %H:%ihs '), {}, {}, {}, {}, {}) where id=1",
      std::string(kFinLinea) + kFinLinea, usuario, kFinLinea, detalle, kFinLinea, a.observacion);
}

}  // namespace

const std::vector<TipoFolio>& tipos_folio() {
  // The order is the one shown to the user. The first entry has an empty letter and lists every
  // type when passed to listar_registros.
  static const std::vector<TipoFolio> tipos{
      {"TODOS", ""},
      {"Guía de Despacho Elect.", "G"},
      {"Factura Electrónica", "F"},
      {"Factura Exenta Electrónica", "H"},
      {"N.Crédito Electrónica", "C"},
      {"N.Débito Electrónica", "D"},
      {"Factura Export. Elect", "E"},
      {"N.Crédito Export. Elect", "R"},
      {"N.Débito Export. Elect", "S"},
      {"Boleta", "B"},
      {"Boleta Electrónica", "J"},
  };
  return tipos;
}

std::string nombre_tipo_folio(std::string_view letra) {
  if (letra.empty()) return {};
  for (const TipoFolio& tipo : tipos_folio())
    if (tipo.letra == letra) return tipo.nombre;
  return {};
}

db::Result<std::int64_t> NUMACTUALFOLIO(std::string_view letra) {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select {} as ultimo from paramet p limit 1", columna_contador(letra)));
  if (!filas) return filas.error();
  return filas->rows.empty() ? 0 : entero(*filas, 0, "ultimo");
}

db::Result<std::int64_t> NUMLIMITEFOLIO(std::string_view letra) {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select ifnull(max(n_folio_fin), 0) as limite from ctacte_sii_cli where "
                        "t_docum={} and l_activo=1",
                        letra));
  if (!filas) return filas.error();
  return entero(*filas, 0, "limite");
}

db::Result<AlertaFolio> ALERTATIPOFOLIOS(std::string_view letra) {
  db::Result<EstadoFolio> estado = estado_folio(letra);
  if (!estado) return estado.error();
  std::string avisos;
  AlertaFolio alerta = evaluar(letra, *estado, avisos);
  // No mail is sent without a message or without recipients in paramet.
  if (alerta.mensaje.empty() || estado->destinatarios.empty()) return alerta;
  db::Result<bool> reclamado = reclamar_correo_del_dia(letra);
  if (!reclamado) return reclamado.error();
  // Another station already claimed today's mail; the alert is still returned for display.
  if (!*reclamado) return alerta;
  alerta.correo_enviado =
      comun::ENVIARMAIL("", "", "", "", estado->destinatarios, "CONTROL DE FOLIOS DE VENTAS",
                        texto_correo_alerta(letra, estado->siguiente, avisos));
  // A mail that did not go leaves today unclaimed, so the next check tries again.
  if (!alerta.correo_enviado) {
    // Setting yesterday's date undoes the claim, so reclamar_correo_del_dia succeeds on the next
    // check.
    db::Result<db::RowSet> liberado = db::query(db::Sql(
        "update ctacte_sii_doc set mail_ultima_alerta=date_sub(curdate(), interval 1 day) where "
        "t_docum={}",
        letra));
    if (!liberado) return liberado.error();
  }
  return alerta;
}

db::Result<ControlFolios> control_folios(std::string_view letra) {
  db::Result<db::RowSet> filas =
      db::query(db::Sql("select l_control_folios, alerta_tipo_folios from paramet limit 1"));
  if (!filas) return filas.error();
  ControlFolios control;
  // With folio control off, or no paramet row, nothing is checked or mailed.
  if (filas->rows.empty() || !bandera(*filas, 0, "l_control_folios")) return control;
  const std::string tipos = comun::texto(*filas, 0, "alerta_tipo_folios");
  // alerta_tipo_folios is a comma-separated list; for example, "F, G" checks F and then G, and
  // blank parts are skipped. Only the entry equal to letra sets permitido, so a letra not in the
  // list keeps the default.
  for (const std::string& parte : CTOARR(tipos, ",")) {
    const std::string tipo = recortado(parte);
    if (tipo.empty()) continue;
    db::Result<AlertaFolio> alerta = ALERTATIPOFOLIOS(tipo);
    if (!alerta) return alerta.error();
    // The messages of every listed type accumulate, not just those of letra. The first failing
    // query stops the loop and discards what was gathered.
    control.mensajes += alerta->mensaje;
    if (tipo == letra) control.permitido = alerta->utilizable;
  }
  return control;
}

namespace {

// The registrations the condition selects (" where ..."), newest first.
db::Result<std::vector<RegistroFolios>> registros_donde(const db::Sql& condicion) {
  // condicion is appended right after the join, so it must start with a space and "where", or be
  // empty. At most 1000 registrations come back, newest n_registro first.
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select c.n_registro, c.usuario, DATE_FORMAT(c.momento,'%d/%m/%Y  %H:%i') as momento, "
      "c.t_docum, c.f_timbraje, d.l_vencimiento, c.f_vencim, c.n_folio_ini, c.n_folio_fin, "
      "d.alerta_folios, d.alerta_dias, c.observ, c.l_activo from ctacte_sii_cli c inner join "
      "ctacte_sii_doc d on d.t_docum=c.t_docum{} order by c.n_registro desc limit 1000",
      condicion));
  if (!filas) return filas.error();
  std::vector<RegistroFolios> registros;
  registros.reserve(filas->rows.size());
  const db::RowSet& f = *filas;
  for (std::size_t i = 0; i < f.rows.size(); ++i) {
    // The values follow the declared field order of RegistroFolios, as aggregate initialization
    // requires.
    registros.push_back(
        {entero(f, i, "n_registro"), texto_recortado(f, i, "usuario"),
         comun::texto(f, i, "momento"), texto_recortado(f, i, "t_docum"), fecha(f, i, "f_timbraje"),
         bandera(f, i, "l_vencimiento"), fecha(f, i, "f_vencim"), entero(f, i, "n_folio_ini"),
         entero(f, i, "n_folio_fin"), static_cast<int>(entero(f, i, "alerta_folios")),
         static_cast<int>(entero(f, i, "alerta_dias")), texto_recortado(f, i, "observ"),
         bandera(f, i, "l_activo")});
  }
  return registros;
}

}  // namespace

db::Result<std::vector<RegistroFolios>> listar_registros(std::string_view letra) {
  // An empty letter lists every type.
  return registros_donde(letra.empty() ? db::Sql() : db::Sql(" where c.t_docum={}", letra));
}

db::Result<RegistroFolios> leer_registro(std::int64_t n_registro) {
  db::Result<std::vector<RegistroFolios>> registros =
      registros_donde(db::Sql(" where c.n_registro={}", n_registro));
  if (!registros) return registros.error();
  if (registros->empty()) return rechazo("Registro no existe");
  return registros->front();
}

db::Result<PropuestaTimbraje> propuesta_timbraje(std::string_view letra) {
  db::Result<std::int64_t> limite = NUMLIMITEFOLIO(letra);
  if (!limite) return limite.error();
  PropuestaTimbraje propuesta;
  // A new range starts right after the last active one; for example, a limit of 5000 proposes
  // 5001. Only a type with no active range, whose start is 1, lets the user change the start.
  propuesta.n_folio_ini = *limite + 1;
  propuesta.inicio_editable = propuesta.n_folio_ini <= 1;
  db::Result<db::RowSet> filas = db::query(db::Sql(
      "select l_vencimiento, alerta_folios, alerta_dias from ctacte_sii_doc where t_docum={}",
      letra));
  if (!filas) return filas.error();
  // An unknown type keeps the proposal's defaults for expiry and alert thresholds.
  if (!filas->rows.empty()) {
    propuesta.con_vencimiento = bandera(*filas, 0, "l_vencimiento");
    propuesta.alerta_folios = static_cast<int>(entero(*filas, 0, "alerta_folios"));
    propuesta.alerta_dias = static_cast<int>(entero(*filas, 0, "alerta_dias"));
  }
  return propuesta;
}

std::string validar_timbraje(const Timbraje& t) {
  if (trim(t.t_docum).empty()) return "Elija Documento";
  // Example: 100 to 99, or a start of 0, is refused; 100 to 100 is a valid one-folio range.
  if (t.n_folio_fin < t.n_folio_ini || t.n_folio_ini <= 0) return "Rango de Folios incorrecto";
  // A range that expires must expire after its stamping.
  if (t.con_vencimiento && (t.f_vencim.empty() || t.f_vencim <= t.f_timbraje))
    return "Vencimiento incorrecto";
  if (t.alerta_folios <= 0) return "Cantidad de Alerta Folios incorrecto";
  // The days threshold is checked only for a range that expires; the folio threshold is always
  // checked.
  if (t.con_vencimiento && t.alerta_dias <= 0) return "Cantidad de Alerta Días incorrecto";
  return {};
}

db::Result<bool> grabar_timbraje(const Timbraje& t, std::string_view usuario) {
  if (std::string mensaje = validar_timbraje(t); !mensaje.empty()) return rechazo(mensaje);
  std::string problema;
  db::TransactionFailure falla;
  const bool hecho = db::run_transaction(
      *db::oServer(),
      [&](db::Transaction& tx) {
        // A new range continues the type's last one (read under lock): ranges never overlap.
        if (t.n_registro == 0) {
          db::Result<db::RowSet> limite =
              db::query(tx, db::Sql("select ifnull(max(n_folio_fin), 0) from ctacte_sii_cli where "
                                    "t_docum={} and l_activo=1 for update",
                                    t.t_docum));
          if (!limite) return db::Outcome::Rollback;
          // The aggregate always returns one row, so rows[0] exists. A value of 0 means no active
          // range, and then any start is accepted.
          const std::int64_t ultimo = limite->rows[0][0].as_decimal().to_int();
          // Example: with the last active range ending at 2000, only a start of 2001 passes.
          if (ultimo > 0 && t.n_folio_ini != ultimo + 1) {
            problema = "Rango de Folios incorrecto";
            return db::Outcome::Rollback;
          }
        }
        const db::Sql valores(
            "usuario={}, t_docum={}, f_timbraje={}, f_vencim={}, n_folio_ini={}, n_folio_fin={}, "
            "observ={}",
            usuario, t.t_docum, t.f_timbraje, t.f_vencim, t.n_folio_ini, t.n_folio_fin,
            recortado(t.observ));
        // n_registro 0 inserts a new active range. Any other value updates that registration in
        // place, without the contiguity check.
        const db::Sql rango =
            t.n_registro == 0 ? db::Sql("insert into ctacte_sii_cli set {}, l_activo=true", valores)
                              : db::Sql("update ctacte_sii_cli set {} where n_registro={}", valores,
                                        t.n_registro);
        if (!tx.execute(rango)) return db::Outcome::Rollback;
        // The type's expiry flag and alert thresholds are upserted together with the range, so the
        // latest stamping sets them for the whole type.
        if (!tx.execute(db::Sql(
                "insert into ctacte_sii_doc set t_docum={}, l_vencimiento={}, alerta_folios={}, "
                "alerta_dias={} ON DUPLICATE KEY UPDATE l_vencimiento={}, alerta_folios={}, "
                "alerta_dias={}",
                t.t_docum, t.con_vencimiento, t.alerta_folios, t.alerta_dias, t.con_vencimiento,
                t.alerta_folios, t.alerta_dias)))
          return db::Outcome::Rollback;
        return db::Outcome::Commit;
      },
      &falla);
  // A refusal set inside the transaction is reported with its own message, ahead of the rollback's
  // failure.
  if (!problema.empty()) return rechazo(problema);
  if (!hecho) return db::Error{falla.error_number, falla.error};
  return true;
}

db::Result<bool> puede_anular_registro(const RegistroFolios& registro) {
  // Only a saved, active registration qualifies.
  if (registro.n_registro == 0 || !registro.l_activo) return rechazo(kSeleccioneActivo);
  db::Result<db::RowSet> ultimo = db::query(
      db::Sql("select n_registro from ctacte_sii_cli where t_docum={} and l_activo=1 order by "
              "n_folio_fin desc limit 1",
              registro.t_docum));
  if (!ultimo) return ultimo.error();
  // Only the active range with the highest end may be deactivated, so ranges come off from the top
  // and the next proposed start stays contiguous.
  if (ultimo->rows.empty() || entero(*ultimo, 0, "n_registro") != registro.n_registro)
    return rechazo(kSoloUltimoRegistro);
  return true;
}

db::Result<bool> anular_registro(const RegistroFolios& registro) {
  if (db::Result<bool> puede = puede_anular_registro(registro); !puede) return puede;
  db::Result<db::RowSet> hecho = db::query(
      db::Sql("update ctacte_sii_cli set l_activo=false where n_registro={}", registro.n_registro));
  if (!hecho) return hecho.error();
  return true;
}

db::Result<std::string> validar_anulacion(const AnulacionFolios& a) {
  // Example: when the highest active end is 11, annulling 10 to 12 gives "Excede máximo". The
  // motive is checked last.
  if (a.ultimo < a.primero || a.primero <= 0) return std::string("Rango incorrecto");
  db::Result<std::int64_t> limite = NUMLIMITEFOLIO(a.t_docum);
  if (!limite) return limite.error();
  if (a.ultimo > *limite) return std::string("Excede máximo");
  if (trim(a.observacion).empty()) return std::string("Ingrese motivo");
  return std::string();
}

db::Result<bool> anular_folios(const AnulacionFolios& a, std::string_view usuario,
                               std::string_view empresa) {
  // Only types listed in tipos_folio that have a counter can annul folios.
  const std::string columna = contador(a.t_docum);
  if (columna.empty() || a.ultimo < a.primero) return rechazo("Rango incorrecto");
  const std::string no_disponible =
      "El folio " + std::to_string(a.primero) + " ya no está disponible - Verifique";
  std::string problema;
  db::TransactionFailure falla;
  const bool hecho = db::run_transaction(
      *db::oServer(),
      [&](db::Transaction& tx) {
        // The counter moves only from just before the first folio: a station that
        // took a folio meanwhile makes this one stop with nothing written.
        db::Result<db::RowSet> movido =
            db::query(tx, db::Sql("update paramet set {}={} where {}={}", db::Name(columna),
                                  a.ultimo, db::Name(columna), a.primero - 1));
        if (!movido) return db::Outcome::Rollback;
        // Example: with the counter at 99, annulling 100 to 105 sets it to 105. Had another
        // station moved it to 100, no row matches and the rollback writes nothing.
        if (movido->affected_rows != 1) {
          problema = no_disponible;
          return db::Outcome::Rollback;
        }
        // The documents, the log row and its entry commit together with the counter move, or none
        // of them do.
        if (!tx.execute(documentos_anulados(a))) return db::Outcome::Rollback;
        // Creates the log row the first time, so the following update finds id 1.
        if (!tx.execute(db::Sql("insert ignore into ctacte_sii_log (id, log) values (1, '')")))
          return db::Outcome::Rollback;
        if (!tx.execute(entrada_log(a, usuario))) return db::Outcome::Rollback;
        return db::Outcome::Commit;
      },
      &falla);
  if (!problema.empty()) return rechazo(problema);
  // The transaction leaves nothing behind, so the user learns that no folio went.
  if (!hecho) return db::Error{falla.error_number, kErrorAnulacion};
  // The mail goes only after the commit, and its outcome does not change the result.
  avisar_anulacion(a, usuario, empresa);
  return true;
}

Operador operador_actual() {
  // The current session's user code and company, as the annulment and its mail record them.
  return {comun::sesion().cod_usuario, comun::sesion().empresa};
}

db::Result<std::string> log_folios() {
  db::Result<db::RowSet> filas = db::query(db::Sql("select log from ctacte_sii_log limit 1"));
  if (!filas) return filas.error();
  // The whole accumulated log text; empty when the log row does not exist yet.
  return filas->rows.empty() ? std::string() : comun::texto(filas->rows[0][0]);
}

}  // namespace ventas::dte
