// Folio ranges authorised by the tax service: the register of ranges per
// document type (stamping date, due date, first and last folio), the check
// before a new document (is the next folio inside an active, unexpired range?)
// with its alerts and the daily alert mail, and the annulment of unused folios.
//
//   if (!ALERTAFOLIOS("F")) return;   // the entry screens, before a new document
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "db/result.h"

namespace ventas::dte {

inline constexpr char kSoloUltimoRegistro[] =
    "Solo se puede anular el ultimo registro activo de timbraje";
inline constexpr char kSeleccioneActivo[] = "Debe seleccionar registro activo";
// A failed annulment of folios: nothing was written.
inline constexpr char kErrorAnulacion[] = "Un error ha ocurrido - Se han anulado 0 folios";

// A document type of the register: its name there and its letter.
struct TipoFolio {
  std::string nombre;
  std::string letra;  // empty for "TODOS"
};
// The register's types, "TODOS" first.
const std::vector<TipoFolio>& tipos_folio();
// The register's name of a letter; empty when it has none.
std::string nombre_tipo_folio(std::string_view letra);

// Last folio used of a type (its paramet counter); 0 for a type without one.
db::Result<std::int64_t> NUMACTUALFOLIO(std::string_view letra);
// Highest last folio of the type's active ranges; 0 when none.
db::Result<std::int64_t> NUMLIMITEFOLIO(std::string_view letra);

// --- The check before a new document ---

struct AlertaFolio {
  std::string mensaje;  // what the user reads; empty when nothing to say
  bool utilizable = false;
  bool correo_enviado = false;
};
// The alert of one type: its message, whether the next folio may be used, and
// the alert mail (at most once a day per type, to paramet.mail_alerta_folios).
db::Result<AlertaFolio> ALERTATIPOFOLIOS(std::string_view letra);

struct ControlFolios {
  bool permitido = true;  // the document of the asked type may be started
  std::string mensajes;   // the alerts of every checked type, joined
};
// The alerts of every type listed in paramet.alerta_tipo_folios (blanks around
// the letters ignored), when paramet.l_control_folios is on. A type not listed
// is always permitted.
db::Result<ControlFolios> control_folios(std::string_view letra);

// --- The register ---

struct RegistroFolios {
  std::int64_t n_registro = 0;
  std::string usuario;
  std::string momento;  // "dd/mm/yyyy  hh:mm"
  std::string t_docum;
  Date f_timbraje;
  bool l_vencimiento = false;
  Date f_vencim;
  std::int64_t n_folio_ini = 0;
  std::int64_t n_folio_fin = 0;
  int alerta_folios = 0;
  int alerta_dias = 0;
  std::string observ;
  bool l_activo = true;
};
// The newest 1000 registrations, of one type or (empty letter) of all.
db::Result<std::vector<RegistroFolios>> listar_registros(std::string_view letra);
// One registration by its id.
db::Result<RegistroFolios> leer_registro(std::int64_t n_registro);

// A range as the registration form gives it.
struct Timbraje {
  std::int64_t n_registro = 0;  // 0: a new range
  std::string t_docum;
  Date f_timbraje;
  bool con_vencimiento = true;
  Date f_vencim;
  std::int64_t n_folio_ini = 0;
  std::int64_t n_folio_fin = 0;
  int alerta_folios = 0;
  int alerta_dias = 0;
  std::string observ;
};
// What the form proposes for a type: the first folio (limit + 1), whether it may
// be changed (only for a type's first range), and the type's alert settings.
struct PropuestaTimbraje {
  std::int64_t n_folio_ini = 1;
  bool inicio_editable = true;
  bool con_vencimiento = true;
  int alerta_folios = 0;
  int alerta_dias = 0;
};
db::Result<PropuestaTimbraje> propuesta_timbraje(std::string_view letra);
// The form's checks in order; the first message that applies, or empty.
std::string validar_timbraje(const Timbraje& timbraje);
// Writes the range and the type's alert settings in one transaction.
db::Result<bool> grabar_timbraje(const Timbraje& timbraje, std::string_view usuario);
// Whether a registration may be annulled: only the active one of its type with
// the highest last folio. The error's text says why not.
db::Result<bool> puede_anular_registro(const RegistroFolios& registro);
// Deactivates the registration after the same check.
db::Result<bool> anular_registro(const RegistroFolios& registro);

// --- Annulling folios ---

struct AnulacionFolios {
  std::string t_docum;
  std::int64_t primero = 0;
  std::int64_t ultimo = 0;
  Date fecha;
  std::string observacion;
};
// The form's checks before the confirmation: "Rango incorrecto", "Excede
// máximo", "Ingrese motivo"; empty when it may go on.
db::Result<std::string> validar_anulacion(const AnulacionFolios& anulacion);
// Writes an annulled document for every folio, moves the counter to the last one
// and appends the entry to the folio log, all in one transaction; the counter
// must still be just before the first folio ("El folio <n> ya no está
// disponible - Verifique" otherwise); any other failure writes nothing and says
// so (kErrorAnulacion). Then mails the users who authorise sales.
db::Result<bool> anular_folios(const AnulacionFolios& anulacion, std::string_view usuario,
                               std::string_view empresa);
// The folio log; empty when none.
db::Result<std::string> log_folios();

// Who registers or annuls: the session's user and company name.
struct Operador {
  std::string usuario;
  std::string empresa;
};
Operador operador_actual();

// --- Screens (folios_pantalla.cpp) ---

// The check with its message box (20 seconds); whether the document may start.
bool ALERTAFOLIOS(std::string_view letra);
// The register window "Registro de Folios de Ventas".
void REGISTRARFOLIOS(std::string_view letra = {});
// The registration form; true when a range was written.
bool EDITTIMBRAJE(std::int64_t n_registro, const std::vector<TipoFolio>& tipos);
// The annulment form; true when folios were annulled.
bool ANULARFOLIOS(const std::vector<TipoFolio>& tipos);

}  // namespace ventas::dte
