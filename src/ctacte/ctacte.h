// The current-account ledger: documents (debits and credits) of every
// counterpart, the applications that tie a credit to a debit, the payment
// values and the compensations between the client and provider ledgers.
// `CTACTE_CLI` is the sales side (clients), `CTACTE_PRO` the purchase side
// (providers); both work on the session connection in the company's database.
//
// Balances are always derived from the rows: `SaldoDocum` for one document,
// and `SaldoRUT`, `SaldoFullRUT` and `ReorganizaCtaCte` as one grouped
// statement each, which gives the same figure as summing `SaldoDocum` over the
// documents without one round trip per document.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/decimal.h"
#include "db/query.h"
#include "db/server.h"
#include "db/sql.h"
#include "db/transaction.h"

namespace ventas::ctacte {

using Numero = std::int64_t;

// One row of `movArrDocum`: a document or an application that moved its balance.
struct Movimiento {
  Date fecha;
  std::string tipo;  // DescripDocum of the document shown on the row
  Numero numero = 0;
  Decimal debe;
  Decimal haber;
  Decimal saldo;  // running balance after the row

  friend bool operator==(const Movimiento&, const Movimiento&) = default;
};

// One open document of a counterpart as the payment and application screens
// list it: its keys, dates, amount and unsigned balance.
struct DocumentoAbierto {
  std::string tipo;
  Numero numero = 0;
  Date emision;
  Date vencim;
  Decimal importe;
  Decimal saldo;
};

class CTACTE {
 public:
  static constexpr char cTablaCompensacion[] = "ctacte_compensacion";

  virtual ~CTACTE() = default;

  const std::string cTablaCtaCte;
  const std::string cTablaAplica;
  const std::string cTablaDpagos;
  const bool lEsVentas;
  // The counterpart master through the company's data-origin map, resolved at
  // each use so that a company switch is followed.
  std::string cTablaRUT() const;

  // Documents.
  bool AgregarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                    Numero numero, Date emision, Date vencim, std::string_view vendedor,
                    std::string_view moneda, Decimal cotiza, Decimal importe, Decimal netoAfecto,
                    Decimal netoExento, Decimal netoImpuesto1, Decimal netoImpuesto2, Decimal iva,
                    Decimal pIva, std::string_view estado, std::string_view usuario = {});
  bool existeDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                   Numero numero);
  // The annulment and its follow-ups commit together or not at all.
  bool AnularDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                   Numero numero);
  bool AnularDocumReservado(Numero registro);
  bool EliminarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                     Numero numero);
  bool CambiarVencim(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                     Numero numero, Date vencim);
  // Reserves the next number of a type after asking its date (a console box).
  bool ReservarDocum(std::string_view tipo);
  // The reservation without a console: `pedir_fecha` asks the date for the
  // title, the number and the last date used (nothing when the user gives up).
  using PideFechaReserva =
      std::function<std::optional<Date>(const std::string& titulo, Numero numero, Date ultima)>;
  bool reservar_documento(std::string_view tipo, const PideFechaReserva& pedir_fecha);

  // Balances of one document.
  Decimal SaldoDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                     Numero numero);
  Decimal ImporteDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                       Numero numero);
  void RegistrarConSaldo(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                         Numero numero);
  std::vector<Movimiento> movArrDocum(std::string_view rut, std::string_view sucursal,
                                      std::string_view tipo, Numero numero);

  // Applications. The credit document goes first.
  bool ExistenAplicaciones(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero);
  bool AplicarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipoCredito,
                    Numero numeroCredito, std::string_view tipoDebito, Numero numeroDebito,
                    Decimal importe = 0, Date fecha = {}, std::string_view usuario = {},
                    bool forzar = false);
  bool DesAplicarFullDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero);
  bool DesAplicarDocum(std::string_view rut, std::string_view sucursal, Numero registro);

  // Balances of counterparts (signed: positive is owed by the client, or to the provider).
  Decimal SaldoRUT(std::string_view rut, std::string_view sucursal, bool soloVencido = false,
                   Date limiteVencim = {});
  // SaldoRUT, or nothing when the read failed (shown): for a caller that must
  // not take a failure for a counterpart that owes nothing.
  std::optional<Decimal> saldo_rut_leido(std::string_view rut, std::string_view sucursal,
                                         bool soloVencido = false, Date limiteVencim = {});
  Decimal SaldoFullRUT(Date limiteVencim = {});
  // Signed sum of the confirmed documents at full amount; nothing when none matches.
  std::optional<Decimal> sumaTotalDocum(std::string_view rut, std::string_view sucursal,
                                        Date hasta = {});
  std::optional<Decimal> sumaTotalDocum_2(std::string_view rut, std::string_view sucursal,
                                          Date hasta = {});
  Date FechaPrimerVencim(std::string_view rut, std::string_view sucursal);
  std::int64_t DiasAtrasoPrimerVencim(std::string_view rut, std::string_view sucursal);

  // Rebuilds `l_consaldo` of the confirmed rows of a year (asked in a box when
  // neither rut nor year is given) or of one counterpart.
  void ReorganizaCtaCte(std::string_view rut = {}, std::string_view sucursal = {}, int anio = 0,
                        bool mensajeFinal = true);
  void RangoReorganizaCtaCte(int desde, int hasta);
  // The rebuild without a console: one counterpart (rut given) or a year month
  // by month, `avance` told after each month (months done, 12). False at the
  // first failure, already shown.
  bool reorganizar_cuentas(std::string_view rut, std::string_view sucursal, int anio,
                           const std::function<void(int hechos, int total)>& avance = {});

  // The counterpart's confirmed documents flagged open, each with its balance,
  // in due-date, type and number order: one statement however many there are.
  // `solo` narrows them (a condition on the row `d`, starting with " and ").
  db::Result<std::vector<DocumentoAbierto>> documentos_abiertos(std::string_view rut,
                                                                std::string_view sucursal,
                                                                const db::Sql& solo = db::Sql());

  // The payment entry (pagos_pantalla.cpp): one value spread over the open
  // debits, written on the final F8 (grabar_pago, ctacte/pagos.h).
  void IngresarPago(std::string_view rut, std::string_view sucursal, Date fecha = {});
  // The credit application (aplicar_pantalla.cpp): open credits paired with
  // open debits, written on F8 with applications dated `fecha`.
  void MenuAplicarDocum(std::string_view rut, std::string_view sucursal, Date fecha = {});
  // The application detail of one document (detalle_pantalla.cpp): Enter
  // removes an application or a compensation, and on the document's own line
  // (with `permitirDiferencia`) closes what is left of it. Always false.
  bool MenuDesAplicarDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                           Numero numero, bool permitirEliminar = true,
                           bool permitirDiferencia = false);

  // States and names.
  static bool EsDebito(std::string_view tipo);
  static std::vector<std::string> arrTipoDebito();
  static std::string DescripDocum(std::string_view tipo, bool corto = false);
  static std::string DescripEstado(std::string_view estado);
  static std::string DescripTipoValor(std::string_view tipoValor);
  static std::string DescripEstadoValor(std::string_view estadoValor);
  std::string DescripSubTipo(std::string_view tipo, std::string_view subtipo) const;
  std::string EstadoDocum(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                          Numero numero);
  std::string EstadoValor(Numero pago);
  std::string EstadoDocumReg(Numero registro);

  // Counterpart and company data.
  std::string NombreRut(std::string_view rut, std::string_view sucursal);
  bool RutActivo(std::string_view rut, std::string_view sucursal);
  std::int64_t cuentaContable(std::string_view rut, std::string_view sucursal,
                              std::string_view baseDatos);
  Decimal IvaActual();
  Date FechaActual();
  static std::string formatoRut(std::string_view rut);
  // The common check (`rut_valido`) with the ledger's messages: "Error en formato
  // de RUT" without a dash, "ERROR: RUT no valido" on a wrong check character.
  static bool validaRut(std::string_view rut);

  // Runs the ledger's statements inside a transaction the caller holds on the
  // session connection, so that they commit or roll back with the caller's
  // work (a ledger method never opens a second transaction inside it).
  class EnTransaccion {
   public:
    EnTransaccion(CTACTE& ledger, db::Transaction& transaction);
    ~EnTransaccion();
    EnTransaccion(const EnTransaccion&) = delete;
    EnTransaccion& operator=(const EnTransaccion&) = delete;

   private:
    CTACTE& ledger_;
    db::Transaction* previous_;
  };

 protected:
  CTACTE(std::string tablaCtaCte, std::string tablaAplica, std::string tablaDpagos, bool esVentas);

 protected:
  // What leer() read: the rows with their column names, and whether the
  // statement ran (a failure has been shown).
  struct Lectura {
    db::RowSet resultado;
    bool ok = false;
    bool vacia() const { return resultado.rows.empty(); }
    std::size_t filas() const { return resultado.rows.size(); }
    // The named column of row `fila`; the absent value past the last row. A
    // name the statement does not give is a fault of this code and throws
    // std::logic_error, as reading a value as another kind does.
    db::Value valor(std::string_view columna, std::size_t fila = 0) const;
  };
  // Every statement of the ledger goes through here: on its transaction when
  // it has one, otherwise on the session connection.
  db::Result<db::RowSet> consultar(const db::Sql& sql);
  Lectura leer(const db::Sql& sql, std::string_view mensajeError);
  bool ejecutar(const db::Sql& sql);
  std::optional<std::uint64_t> ejecutar_contando(const db::Sql& sql);

  db::Sql documento(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                    Numero numero) const;
  db::Sql lado_propio(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                      Numero numero) const;
  db::Sql compensaciones(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                         Numero numero) const;
  db::Sql saldo_conjunto() const;
  db::Sql signo_conjunto() const;
  // SaldoDocum, or nothing when a read failed (shown).
  std::optional<Decimal> saldo_leido(std::string_view rut, std::string_view sucursal,
                                     std::string_view tipo, Numero numero);
  std::optional<Decimal> suma(const db::Sql& sql, std::string_view mensajeError);
  std::optional<Decimal> suma_documentos(std::string_view rut, std::string_view sucursal,
                                         Date hasta, const db::Sql& filtro);
  std::optional<Decimal> saldo_signado(const db::Sql& filtro);

  // Runs `cuerpo` (the ledger's statements of one change) in one transaction
  // on the session connection, or in the caller's when there is one. A step
  // that failed has shown its message; a failure of the transaction itself
  // (no connection, commit, deadlocks past the last retry) is shown here.
  bool en_una_transaccion(const std::function<bool()>& cuerpo);
  bool aplicar(std::string_view rut, std::string_view sucursal, std::string_view tipoCredito,
               Numero numeroCredito, std::string_view tipoDebito, Numero numeroDebito,
               Decimal importe, Date fecha, std::string_view usuario, bool forzar);
  bool bloquear_par(std::string_view rut, std::string_view sucursal, std::string_view tipoCredito,
                    Numero numeroCredito, std::string_view tipoDebito, Numero numeroDebito);
  bool desaplicar_todo(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                       Numero numero);
  bool desaplicar(std::string_view rut, std::string_view sucursal, Numero registro);
  bool anular_en_transaccion(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                             Numero numero);
  bool marcar_anulado(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                      Numero numero);
  bool anular_seguimiento(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                          Numero numero, const std::string& subtipo);
  bool anular_pago(std::string_view rut, std::string_view sucursal, Numero numero);
  bool quitar_registro_enlace(std::string_view rut, std::string_view sucursal,
                              std::string_view tipo, Numero numero);
  bool liberar_guias(std::string_view rut, std::string_view sucursal, Numero numero);
  bool borrar_documento(std::string_view rut, std::string_view sucursal, std::string_view tipo,
                        Numero numero);
  void borrar_interno_sin_aplicaciones(std::string_view rut, std::string_view sucursal,
                                       std::string_view tipo, Numero numero);
  // The subtype, with the row locked until the annulment ends.
  std::optional<std::string> subtipo_de(std::string_view rut, std::string_view sucursal,
                                        std::string_view tipo, Numero numero);
  std::string texto_unico(const db::Sql& sql, std::string_view columna,
                          std::string_view mensajeError);
  bool reorganizar(const db::Sql& filtro);
  int pedir_anio();

  db::Transaction* transaccion_ = nullptr;
};

class CTACTE_CLI : public CTACTE {
 public:
  CTACTE_CLI();

  struct RutYFechas {
    std::optional<std::string> rut;  // nothing when the user left with Esc
    std::string sucursal;
    Date fecha1;
    Date fecha2;
  };
  struct RutYNombre {
    std::optional<std::string> rut;  // nothing when the user left with Esc
    std::string sucursal;
    std::string nombre;
  };
  // Asks a client (empty means every client) and up to two dates.
  RutYFechas Pantalla_GetRut(std::string_view etiqueta1 = {}, Date fecha1 = {},
                             std::string_view etiqueta2 = {}, Date fecha2 = {});
  RutYNombre Box_GetRut(bool restaurar = true, int fila = 10, int columna = 20,
                        std::string_view color = "n/bg,+w/r,,,+w/bg");
  std::string vendedorCli(std::string_view rut, std::string_view sucursal);
  // The main menu's "Reorganizar Cuentas", after its own confirmation.
  void REORGANIZACTACTE();
  // Asks a client and a date, and enters its payment, until Esc.
  void PantallaIngresarPagos();
  // Asks a client and a date, and pairs its credits with its debits, until Esc.
  void PantallaAplicarDocum();
};

class CTACTE_PRO : public CTACTE {
 public:
  CTACTE_PRO();

  using RutYFechas = CTACTE_CLI::RutYFechas;
  RutYFechas Pantalla_GetRut(std::string_view etiqueta1 = {}, Date fecha1 = {},
                             std::string_view etiqueta2 = {}, Date fecha2 = {});
  void PantallaIngresarPagos();
  void PantallaAplicarDocum();
};

// The main menu's entry: reorganises the client ledger for a year it asks.
void REORGANIZACTACTE();

}  // namespace ventas::ctacte
