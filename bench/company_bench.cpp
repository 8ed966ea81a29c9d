// The program's lists and ledger work on the generated large company
// (scripts/gen_company.sh), each beside its limit: the same rows fetched raw
// by the client library into memory (same streaming, one string per value),
// or the one statement that gives the same figure. The table at the end shows
// both wall times, our CPU time, the ratio and our statements per call.
//
// Confirming a 20-line invoice is put beside the same statements sent raw by
// the client library in one transaction (captured from the server's general
// log during one save); every iteration's writes are undone before the next,
// so the company is left as it was found.
//
// VENTAS_BENCH_DB names the server (a client.cnf); VENTAS_BENCH_COMPANY the
// generated company database. Without it (the suite's smoke run) a company is
// generated at scale 0.01 into a scratch database and dropped at the end.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/decimal.h"
#include "base/memory.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "ctacte/ctacte.h"
#include "db/origen.h"
#include "db/query.h"
#include "db/session.h"
#include "documentos/lista.h"
#include "documentos/tipos.h"
#include "documentos/totales.h"
#include "emision/guardar.h"
#include "maestros/clientes_datos.h"
#include "maestros/productos.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;
using ventas::db::Sql;

const std::string kCuenta = "vbench_emp_" + std::to_string(getpid());
const std::string kSistemas = "vbench_sis_" + std::to_string(getpid());
constexpr int kAnio = 2024;

// The ledger with its set-based balance in reach, to state the limit in the same terms.
struct Libro : ventas::ctacte::CTACTE_CLI {
  using CTACTE::saldo_conjunto;
  using CTACTE::signo_conjunto;
};

// The company database, its own account for the session and a raw peer, and
// a data-origin map that sends the master tables to it.
struct Fixture {
  MYSQL* admin;
  std::string company;
  bool generated = false;
  std::string password = random_password();
  unsigned port = 0;
  MYSQL* raw = nullptr;

  explicit Fixture(const char* options_file) : admin(admin_connection(options_file)) {
    const char* given = std::getenv("VENTAS_BENCH_COMPANY");
    company = given && *given ? given : "vbench_empresa_" + std::to_string(getpid());
    if (!given || !*given) generate(options_file);
    mariadb_get_infov(admin, MARIADB_CONNECTION_PORT, &port);
    run(admin, "create user '" + kCuenta + "'@'127.0.0.1' identified by '" + password + "'");
    run(admin, "grant all on " + company + ".* to '" + kCuenta + "'@'127.0.0.1'");
    run(admin, "grant all on " + kSistemas + ".* to '" + kCuenta + "'@'127.0.0.1'");
    run(admin, "create database " + kSistemas + " character set latin1");
    run(admin, "use " + kSistemas);
    run(admin, read_schema("sistemas.sql"));
    run(admin, "insert into origen_datos values ('001'" + repeat(", '" + company + "'", 10) + ")");
    ventas::db::set_oServer(
        std::make_shared<ventas::db::Server>("127.0.0.1", kCuenta, password, port));
    ventas::db::oServer()->SelectDB(company);
    ventas::db::set_sistemas_database(kSistemas);
    ventas::comun::sesion().cod_empresa = "001";
    raw = mysql_init(nullptr);
    mysql_optionsv(raw, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    if (!mysql_real_connect(raw, "127.0.0.1", kCuenta.c_str(), password.c_str(), company.c_str(),
                            port, nullptr, 0))
      throw std::runtime_error(std::string("cannot connect: ") + mysql_error(raw));
  }
  ~Fixture() {
    mysql_close(raw);
    ventas::db::set_oServer(nullptr);
    mysql_query(admin, ("drop database if exists " + kSistemas).c_str());
    if (generated) mysql_query(admin, ("drop database if exists " + company).c_str());
    mysql_query(admin, ("drop user if exists '" + kCuenta + "'@'127.0.0.1'").c_str());
    mysql_close(admin);
  }

  static std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  }

  void generate(const char* options_file) {
    const std::string command = std::string(VENTAS_SOURCE_DIR) +
                                "/scripts/gen_company.sh --scale 0.01 --database " + company + " " +
                                options_file + " >/dev/null";
    generated = true;
    if (std::system(command.c_str()) != 0) throw std::runtime_error("gen_company.sh failed");
  }
};

std::unique_ptr<Fixture> fixture;

std::uint64_t statements() {
  return ventas::db::oServer()->statement_count();
}

void report(benchmark::State& state, std::uint64_t before, std::size_t rows) {
  state.counters["statements"] = benchmark::Counter(static_cast<double>(statements() - before),
                                                    benchmark::Counter::kAvgIterations);
  state.counters["rows"] = static_cast<double>(rows);
}

// The limit of a list: the statement's rows streamed by the client library
// into memory, one string per value, as the program keeps them.
std::size_t raw_rows(benchmark::State& state, const std::string& sql) {
  std::vector<std::vector<std::string>> rows;
  for (auto _ : state) {
    rows.clear();
    if (mysql_real_query(fixture->raw, sql.data(), sql.size()) != 0) {
      state.SkipWithError(mysql_error(fixture->raw));
      break;
    }
    MYSQL_RES* result = mysql_use_result(fixture->raw);
    const unsigned columns = mysql_num_fields(result);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
      const unsigned long* lengths = mysql_fetch_lengths(result);
      std::vector<std::string>& values = rows.emplace_back();
      values.reserve(columns);
      for (unsigned i = 0; i < columns; ++i) values.emplace_back(row[i] ? row[i] : "", lengths[i]);
    }
    mysql_free_result(result);
    benchmark::DoNotOptimize(rows);
  }
  state.counters["statements"] = 1;
  state.counters["rows"] = static_cast<double>(rows.size());
  return rows.size();
}

// Whether the one value the statement gives is `cifra`: a limit must compute
// the same figure as the program, or it limits nothing.
bool misma_cifra(const std::string& sql, const ventas::Decimal& cifra) {
  if (mysql_real_query(fixture->raw, sql.data(), sql.size()) != 0) return false;
  MYSQL_RES* result = mysql_store_result(fixture->raw);
  if (!result) return false;
  MYSQL_ROW row = mysql_fetch_row(result);
  const auto valor = row && row[0] ? ventas::Decimal::parse(row[0]) : std::nullopt;
  mysql_free_result(result);
  return valor && *valor == cifra;
}

// The first value of a statement's first row, as text ("" for NULL); throws
// when the statement fails.
std::string valor(MYSQL* mysql, const std::string& sql) {
  if (mysql_real_query(mysql, sql.data(), sql.size()) != 0)
    throw std::runtime_error(sql + ": " + mysql_error(mysql));
  MYSQL_RES* result = mysql_store_result(mysql);
  if (!result) throw std::runtime_error(sql + ": no rows");
  MYSQL_ROW row = mysql_fetch_row(result);
  std::string texto = row && row[0] ? row[0] : "";
  mysql_free_result(result);
  return texto;
}

// ---- Client list ----------------------------------------------------------

void clientes(benchmark::State& state, ventas::maestros::BusquedaClientes busqueda,
              const char* texto) {
  const std::uint64_t before = statements();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto found = ventas::maestros::buscar_clientes(busqueda, texto);
    if (!found) state.SkipWithError("query failed");
    rows = found ? found->rows.size() : 0;
  }
  report(state, before, rows);
}

const std::string kColumnasClientes =
    "select nombre_cl as nombre, sucur_cl as sucursal, fax_cl as alias, "
    "concat(numero_cl,'-',digito_cl) as rut from cliente";

void ClientesPrefijo(benchmark::State& state) {
  clientes(state, ventas::maestros::BusquedaClientes::Prefijo, "C");
}
void ClientesPrefijo_limite(benchmark::State& state) {
  raw_rows(state, kColumnasClientes + " where nombre_cl like 'C%' order by nombre_cl limit 1000");
}
void ClientesPalabras(benchmark::State& state) {
  clientes(state, ventas::maestros::BusquedaClientes::Palabras, "COMERCIAL ÑUÑOA");
}
void ClientesPalabras_limite(benchmark::State& state) {
  std::string condicion;
  for (const char* palabra : {"COMERCIAL", "ÑUÑOA"}) {
    const std::string patron = std::string("'%") + palabra + "%'";
    condicion += std::string(condicion.empty() ? " where " : " and ") + "(nombre_cl like " +
                 patron + " or concat(numero_cl,'-',digito_cl) like " + patron +
                 " or fax_cl like " + patron + ")";
  }
  raw_rows(state, kColumnasClientes + condicion + " order by nombre_cl limit 1000");
}

// ---- Product list -----------------------------------------------------------

void productos(benchmark::State& state, const char* prefijo, const char* buscar) {
  ventas::maestros::FiltroProductos filtro{prefijo, "A", buscar, false};
  std::vector<ventas::maestros::FilaProducto> filas;
  const std::uint64_t before = statements();
  for (auto _ : state) {
    if (!ventas::maestros::listar_productos(filtro, filas)) state.SkipWithError("query failed");
  }
  report(state, before, filas.size());
}

const std::string kColumnasProductos =
    "select codi_prod, desc_prod, unid_med, cuenta, costo_cst, prec_vta, l_ctrl_stk, l_activo "
    "from prodvtas where ";

void ProductosClasificacion(benchmark::State& state) {
  productos(state, "0101", "");
}
void ProductosClasificacion_limite(benchmark::State& state) {
  raw_rows(state, kColumnasProductos +
                      "codi_prod like '0101%' and tipo_articulo in ('V','C','A') "
                      "order by codi_prod limit 1000");
}
void ProductosPalabras(benchmark::State& state) {
  productos(state, "", "aceite azul");
}
void ProductosPalabras_limite(benchmark::State& state) {
  raw_rows(state, kColumnasProductos +
                      "instr(desc_prod,'aceite')>0 and instr(desc_prod,'azul')>0 and "
                      "tipo_articulo in ('V','C','A') order by codi_prod limit 1000");
}

// ---- Document list ----------------------------------------------------------

// The month with the most invoices (about 5,000 in the generated company).
ventas::documentos::BusquedaDocumentos mes_de_facturas() {
  ventas::documentos::BusquedaDocumentos busqueda;
  auto fila = ventas::db::query(
      Sql("select year(f_emision) as anio, month(f_emision) as mes from ctacte_doc_cli "
          "where t_docum='F' group by anio, mes order by count(*) desc, anio, mes limit 1"));
  if (!fila || fila->rows.empty()) return busqueda;
  const int anio = static_cast<int>(fila->value(0, "anio")->as_decimal().to_int());
  const int mes = static_cast<int>(fila->value(0, "mes")->as_decimal().to_int());
  busqueda.desde = *ventas::Date::from_ymd(anio, mes, 1);
  busqueda.hasta = *ventas::Date::from_ymd(anio + mes / 12, mes % 12 + 1, 1) - 1;
  return busqueda;
}

// The tables the plan reads in full (type ALL) or along a whole index, or why
// there is no plan; empty when every table is read by a range or a key look-up.
std::string recorridos_completos(const std::string& sql) {
  const std::string explain = "explain " + sql;
  MYSQL_RES* result = mysql_real_query(fixture->raw, explain.data(), explain.size()) == 0
                          ? mysql_store_result(fixture->raw)
                          : nullptr;
  if (!result) return std::string("no plan: ") + mysql_error(fixture->raw);
  std::string completos;
  const unsigned columns = mysql_num_fields(result);
  unsigned tabla = 0, tipo = 0;
  MYSQL_FIELD* fields = mysql_fetch_fields(result);
  for (unsigned i = 0; i < columns; ++i) {
    if (std::string(fields[i].name) == "table") tabla = i;
    if (std::string(fields[i].name) == "type") tipo = i;
  }
  while (MYSQL_ROW row = mysql_fetch_row(result)) {
    const std::string acceso = row[tipo] ? row[tipo] : "";
    if (acceso == "ALL" || acceso == "index")
      completos += std::string(row[tabla] ? row[tabla] : "?") + " (" + acceso + ") ";
  }
  mysql_free_result(result);
  return completos;
}

// CARGA_DOCUM: the month's invoices read into the list's rows.
void DocumentosMes(benchmark::State& state) {
  const auto busqueda = mes_de_facturas();
  const std::string plan =
      recorridos_completos(ventas::documentos::consulta_documentos("F", busqueda).text());
  if (!plan.empty()) state.SkipWithError(("read in full: " + plan).c_str());
  const std::uint64_t before = statements();
  std::size_t rows = 0;
  for (auto _ : state) {
    auto filas = ventas::documentos::buscar_documentos("F", busqueda);
    if (!filas) state.SkipWithError("query failed");
    rows = filas ? filas->size() : 0;
  }
  report(state, before, rows);
}
void DocumentosMes_limite(benchmark::State& state) {
  raw_rows(state, ventas::documentos::consulta_documentos("F", mes_de_facturas()).text());
}

// ---- Ledger -------------------------------------------------------------------

// The client with the most open documents (the generator gives the first one 2,000).
std::string cliente_mas_abierto() {
  auto fila = ventas::db::query(
      Sql("select rut from ctacte_doc_cli where l_consaldo group by rut, sucursal "
          "order by count(*) desc, rut limit 1"));
  if (!fila || fila->rows.empty()) return {};
  return fila->value(0, "rut")->as_text();
}

void SaldoRUT(benchmark::State& state) {
  Libro libro;
  const std::string rut = cliente_mas_abierto();
  const std::uint64_t before = statements();
  for (auto _ : state) benchmark::DoNotOptimize(libro.SaldoRUT(rut, "00"));
  report(state, before, 1);
}
// The least the server can do for the same figure: the client's open documents
// read by their index, each joined to the applications of its own side (by the
// index of that side) and to the client's compensations, summed once per
// document. A second confirmed row with the same keys drops the document, as
// the ledger's rule does.
void SaldoRUT_limite(benchmark::State& state) {
  Libro libro;
  const std::string rut = cliente_mas_abierto();
  const Sql signo = libro.signo_conjunto();
  const Sql una(
      "select sum(x.signo * (x.n_importe - x.aplicado - x.compensado)) as saldo from ("
      "select {} as signo, d.n_importe, "
      "coalesce(sum(a.n_importe),0) + coalesce(sum(b.n_importe),0) as aplicado, "
      "coalesce(max(c.monto),0) as compensado from ctacte_doc_cli d "
      "left join ctacte_apl_cli a on {}=1 and a.t_docum_rel=d.t_docum and "
      "a.n_docum_rel=d.n_docum and a.rut=d.rut and a.sucursal=d.sucursal "
      "left join ctacte_apl_cli b on {}=-1 and b.t_docum=d.t_docum and b.n_docum=d.n_docum and "
      "b.rut=d.rut and b.sucursal=d.sucursal "
      "left join (select t_docum_cli, n_docum_cli, sum(n_monto) as monto from "
      "ctacte_compensacion where rut={} and sucursal='00' group by t_docum_cli, n_docum_cli) c "
      "on c.t_docum_cli=d.t_docum and c.n_docum_cli=d.n_docum "
      "left join ctacte_doc_cli u on u.rut=d.rut and u.sucursal=d.sucursal and "
      "u.t_docum=d.t_docum and u.n_docum=d.n_docum and u.c_estado='2' and "
      "u.n_registro<>d.n_registro "
      "where d.rut={} and d.sucursal='00' and d.c_estado='2' and d.l_consaldo and "
      "not (d.t_docum='G' and d.c_subtipo in ('2','3')) and u.n_registro is null "
      "group by d.n_registro, d.t_docum, d.n_importe) x",
      signo, signo, signo, rut, rut);
  if (!misma_cifra(una.text(), libro.SaldoRUT(rut, "00"))) {
    state.SkipWithError("the limit statement gives another balance");
    return;
  }
  raw_rows(state, una.text());
}

// The year's open flags are kept aside (a temporary table of the raw
// connection) to count what the first reorganisation changes: on a company
// the generator has just made, nothing, or the generator wrote a flag the
// ledger's balance disagrees with.
void ReorganizaCtaCte(benchmark::State& state) {
  Libro libro;
  const std::string anio = std::to_string(kAnio);
  run(fixture->raw,
      "create or replace temporary table bench_abiertos select n_registro, l_consaldo from "
      "ctacte_doc_cli where c_estado='2' and f_emision between '" +
          anio + "-01-01' and '" + anio + "-12-31'");
  const std::uint64_t before = statements();
  bool primera = true;
  for (auto _ : state) {
    if (!libro.reorganizar_cuentas("", "", kAnio, {})) state.SkipWithError("reorganisation failed");
    if (!primera) continue;
    state.PauseTiming();
    primera = false;
    const std::string cambiados =
        valor(fixture->raw,
              "select count(*) from bench_abiertos b join ctacte_doc_cli d using (n_registro) "
              "where d.l_consaldo <> b.l_consaldo");
    state.counters["changed"] = std::stod(cambiados);
    state.ResumeTiming();
    if (fixture->generated && cambiados != "0") {
      state.SkipWithError(
          ("reorganising the generated company changed " + cambiados + " open flags").c_str());
      break;
    }
  }
  run(fixture->raw, "drop temporary table bench_abiertos");
  report(state, before, 0);
}
// The same balances of the year's confirmed documents in one read.
void ReorganizaCtaCte_limite(benchmark::State& state) {
  Libro libro;
  const Sql una(
      "select sum(({})<>0) as abiertos from ctacte_doc_cli d where d.c_estado='2' and "
      "d.f_emision between {} and {}",
      libro.saldo_conjunto(), *ventas::Date::from_ymd(kAnio, 1, 1),
      *ventas::Date::from_ymd(kAnio, 12, 31));
  raw_rows(state, una.text());
}

// ---- Confirming an invoice -----------------------------------------------------

// Each statement in turn, their results read and dropped; false at the first
// that fails.
bool enviar(MYSQL* mysql, const std::vector<std::string>& sentencias) {
  for (const std::string& sql : sentencias) {
    if (mysql_real_query(mysql, sql.data(), sql.size()) != 0) return false;
    if (MYSQL_RES* result = mysql_store_result(mysql))
      mysql_free_result(result);
    else if (mysql_field_count(mysql) != 0)
      return false;
  }
  return true;
}

// A 20-line invoice of one client, from warehouse 1 (products it holds), paid
// in full with one cash value; and what confirming it changes in the company,
// so each confirmation can be undone: the rows added after the marks, the
// stock of its products, the invoice and payment counters.
class Confirmacion {
 public:
  static constexpr int kLineas = 20;

  Confirmacion() {
    MYSQL* raw = fixture->raw;
    run(raw, "set session group_concat_max_len = 1048576");
    ventas::comun::sesion().cod_usuario = "BENCH";
    preparar_contadores();
    armar_factura();
    marcas_ =
        partes(valor(raw,
                     "select concat_ws(',', (select coalesce(max(n_registro),0) from "
                     "ctacte_doc_cli), (select coalesce(max(n_registro),0) from ctacte_apl_cli), "
                     "(select coalesce(max(n_registro),0) from ctacte_itm_cli), (select "
                     "coalesce(max(id),0) from mov_stock))"));
    stock_ = valor(raw,
                   "select group_concat(concat('(', numero_bod, ',', quote(tipo_prd), ',', "
                   "quote(codi_prod), ',', quote(codi_form), ',', stock, ')')) from "
                   "stock_bodegas where numero_bod=1 and tipo_prd='P' and codi_prod in (" +
                       productos_ + ")");
    capturar_sentencias();
  }
  ~Confirmacion() {
    try {
      deshacer();
      run(fixture->raw, creado_paramet_ ? std::string("delete from paramet")
                                        : "update paramet set " + contadores_originales_);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "the company was not put back: %s\n", e.what());
    }
  }

  const ventas::documentos::DocumentoVenta& factura() const { return factura_; }
  const std::vector<std::string>& sentencias() const { return sentencias_; }
  // The statements the program counted for the captured save, and what it wrote.
  std::uint64_t contadas() const { return contadas_; }
  const std::string& escrito_capturado() const { return escrito_; }

  // What the last confirmation wrote: new rows per table and the stock left.
  std::string escrito() const {
    const std::vector<std::string>& m = marcas_;
    return valor(fixture->raw,
                 "select concat_ws(' ', (select count(*) from ctacte_doc_cli where n_registro>" +
                     m[0] + "), (select count(*) from ctacte_apl_cli where n_registro>" + m[1] +
                     "), (select count(*) from ctacte_itm_cli where n_registro>" + m[2] +
                     "), (select count(*) from mov_stock where id>" + m[3] +
                     "), (select count(*) from ctacte_pag_cli where n_docum>" + n_pago_ +
                     "), (select sum(stock) from stock_bodegas where numero_bod=1 and "
                     "tipo_prd='P' and codi_prod in (" +
                     productos_ + ")))");
  }

  // The company back as it was before the confirmation.
  void deshacer() const {
    MYSQL* raw = fixture->raw;
    const std::vector<std::string>& m = marcas_;
    run(raw, "delete from ctacte_doc_cli where n_registro>" + m[0]);
    run(raw, "delete from ctacte_apl_cli where n_registro>" + m[1]);
    run(raw, "delete from ctacte_itm_cli where n_registro>" + m[2]);
    run(raw, "delete from mov_stock where id>" + m[3]);
    run(raw, "delete from ctacte_pag_cli where n_docum>" + n_pago_);
    run(raw,
        "insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) "
        "values " +
            stock_ + " on duplicate key update stock=values(stock)");
    run(raw, "update paramet set " + contadores_);
  }

 private:
  static std::vector<std::string> partes(const std::string& lista) {
    std::vector<std::string> m;
    std::size_t desde = 0;
    for (std::size_t coma; (coma = lista.find(',', desde)) != std::string::npos; desde = coma + 1)
      m.push_back(lista.substr(desde, coma - desde));
    m.push_back(lista.substr(desde));
    return m;
  }

  // The counters as a SET clause, to put them back.
  std::string leer_contadores() const {
    return valor(fixture->raw, "select concat('" + contador_ + "=', " + contador_ + ", ', " +
                                   fecha_ + "=', quote(" + fecha_ +
                                   "), ', n_pago_cli=', n_pago_cli) from paramet");
  }

  // The company's parameter row, made when missing, with the counters at
  // least at the highest numbers used, so the invoice and its payment take
  // new numbers.
  void preparar_contadores() {
    MYSQL* raw = fixture->raw;
    const auto tipo = ventas::documentos::tipo_documento("F");
    contador_ = std::string(tipo->contador);
    fecha_ = std::string(tipo->fecha_ultimo);
    creado_paramet_ = valor(raw, "select count(*) from paramet") == "0";
    if (creado_paramet_)
      run(raw, "insert into paramet (id, i_v_a) values (1, 19)");
    else
      contadores_originales_ = leer_contadores();
    run(raw, "update paramet set " + contador_ + "=greatest(" + contador_ +
                 ", (select coalesce(max(n_docum),0) from ctacte_doc_cli where t_docum='F')), "
                 "n_pago_cli=greatest(n_pago_cli, (select coalesce(max(n_docum),0) from "
                 "ctacte_pag_cli), (select coalesce(max(n_docum),0) from ctacte_doc_cli where "
                 "t_docum in ('P','Q')))");
    contadores_ = leer_contadores();
    n_pago_ = valor(raw, "select n_pago_cli from paramet");
  }

  void armar_factura() {
    using namespace ventas;
    auto cliente =
        db::query(Sql("select rut_cl, c_vendedor, c_condvta from cliente where sucur_cl='00' and "
                      "l_activo order by rut_cl limit 1"));
    auto productos = db::query(
        Sql("select s.codi_prod, s.codi_form, p.prec_vta from stock_bodegas s join prodvtas p "
            "using (codi_prod, codi_form) where s.numero_bod=1 and s.tipo_prd='P' "
            "order by s.codi_prod limit {}",
            kLineas));
    if (!cliente || cliente->rows.empty() || !productos || productos->rows.size() != kLineas)
      throw std::runtime_error("no client or fewer than 20 products in warehouse 1");
    documentos::CabeceraDocumento& c = factura_.cabecera;
    const Date dia = *Date::from_ymd(2025, 12, 31);
    c.t_docum = "F";
    c.c_subtipo = "1";
    c.rut = std::string(trim(cliente->value(0, "rut_cl")->as_text()));
    c.sucursal = "00";
    c.f_emision = dia;
    c.f_vencim = dia + 30;
    c.c_bodega = "001";
    c.c_vendedor = std::string(trim(cliente->value(0, "c_vendedor")->as_text()));
    c.c_cond_venta = std::string(trim(cliente->value(0, "c_condvta")->as_text()));
    c.p_iva = Decimal(19);
    for (std::size_t i = 0; i < productos->rows.size(); ++i) {
      documentos::LineaDocumento l;
      l.codi_prod = std::string(trim(productos->value(i, "codi_prod")->as_text()));
      l.codi_form = std::string(trim(productos->value(i, "codi_form")->as_text()));
      l.cantidad = Decimal(static_cast<int>(1 + i % 3));
      l.precio = productos->value(i, "prec_vta")->as_decimal();
      l.afecto = true;
      l.bodega = 1;
      l.n_cuenta = 310;
      factura_.lineas.push_back(l);
      productos_ += (productos_.empty() ? "'" : ",'") + l.codi_prod + "'";
    }
    const Decimal total = documentos::calcular_totales(factura_).total;
    c.valores.push_back({total, "1", "", "", dia, 0});
  }

  // One save with the server's general log on, read back for this
  // connection; the log is then set as it was.
  void capturar_sentencias() {
    MYSQL* admin = fixture->admin;
    const std::string salida = valor(admin, "select @@global.log_output");
    const std::string activo = valor(admin, "select @@global.general_log");
    const std::string desde = valor(admin, "select now(6)");
    run(admin, "set global log_output='TABLE', global general_log=1");
    ventas::documentos::DocumentoVenta copia = factura_;
    const std::uint64_t antes = statements();
    auto hecho = ventas::emision::grabar_documento(
        copia, ventas::documentos::AccionDocumento::ConfirmarImprimir, {});
    contadas_ = statements() - antes;
    run(admin, "set global general_log=" + activo + ", global log_output='" + salida + "'");
    if (!hecho) throw std::runtime_error("the invoice was not confirmed: " + hecho.error().text);
    escrito_ = escrito();
    deshacer();
    // The CSV log table gives its rows in the order they were written.
    const std::string sql =
        "select argument from mysql.general_log where command_type='Query' and thread_id=" +
        std::to_string(ventas::db::oServer()->connection_id()) + " and event_time>='" + desde + "'";
    if (mysql_real_query(admin, sql.data(), sql.size()) != 0)
      throw std::runtime_error(std::string("general log: ") + mysql_error(admin));
    MYSQL_RES* result = mysql_store_result(admin);
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
      const unsigned long* lengths = mysql_fetch_lengths(result);
      sentencias_.emplace_back(row[0] ? row[0] : "", lengths[0]);
    }
    mysql_free_result(result);
  }

  ventas::documentos::DocumentoVenta factura_;
  std::string productos_;  // the lines' product codes, quoted, for SQL
  std::string contador_, fecha_, n_pago_;
  std::string contadores_, contadores_originales_;
  bool creado_paramet_ = false;
  std::vector<std::string> marcas_;  // the highest ids of the tables the save adds to
  std::string stock_;                // the products' stock rows, as SQL values
  std::vector<std::string> sentencias_;
  std::uint64_t contadas_ = 0;
  std::string escrito_;
};

std::unique_ptr<Confirmacion> confirmacion;

// The invoice and its captured statements, made by the first benchmark that
// needs them; null (and the run skipped) when they cannot be made.
Confirmacion* preparar_confirmacion(benchmark::State& state) {
  try {
    if (!confirmacion) confirmacion = std::make_unique<Confirmacion>();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
  }
  return confirmacion.get();
}

// Runs `confirmar` once per iteration, undoing its writes outside the timing;
// the first iteration's writes must be those of the captured save.
void confirmaciones(benchmark::State& state, Confirmacion& c,
                    const std::function<bool()>& confirmar) {
  bool primera = true;
  for (auto _ : state) {
    const bool ok = confirmar();
    state.PauseTiming();
    std::string falla = ok ? "" : "the confirmation failed";
    if (ok && primera && c.escrito() != c.escrito_capturado())
      falla = "other writes: " + c.escrito() + " against " + c.escrito_capturado();
    primera = false;
    c.deshacer();
    state.ResumeTiming();
    if (!falla.empty()) {
      state.SkipWithError(falla.c_str());
      break;
    }
  }
}

// grabar_documento confirming the invoice: counter, document row, payment,
// its application and value, balance flags, lines, stock and its journal.
void ConfirmarFactura(benchmark::State& state) {
  Confirmacion* c = preparar_confirmacion(state);
  if (!c) return;
  if (c->contadas() != c->sentencias().size()) {
    state.SkipWithError("the general log did not hold every statement of the save");
    return;
  }
  const std::uint64_t before = statements();
  confirmaciones(state, *c, [c] {
    ventas::documentos::DocumentoVenta factura = c->factura();
    return static_cast<bool>(ventas::emision::grabar_documento(
        factura, ventas::documentos::AccionDocumento::ConfirmarImprimir, {}));
  });
  report(state, before, Confirmacion::kLineas);
}
// The same statements, as the save sent them, raw in one transaction.
void ConfirmarFactura_limite(benchmark::State& state) {
  Confirmacion* c = preparar_confirmacion(state);
  if (!c) return;
  confirmaciones(state, *c, [c] { return enviar(fixture->raw, c->sentencias()); });
  state.counters["statements"] = static_cast<double>(c->sentencias().size());
  state.counters["rows"] = Confirmacion::kLineas;
}

BENCHMARK(ClientesPrefijo)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientesPrefijo_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientesPalabras)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientesPalabras_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductosClasificacion)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductosClasificacion_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductosPalabras)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductosPalabras_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentosMes)->Unit(benchmark::kMillisecond);
BENCHMARK(DocumentosMes_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(SaldoRUT)->Unit(benchmark::kMillisecond);
BENCHMARK(SaldoRUT_limite)->Unit(benchmark::kMillisecond);
BENCHMARK(ReorganizaCtaCte)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ReorganizaCtaCte_limite)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ConfirmarFactura)->Unit(benchmark::kMillisecond);
BENCHMARK(ConfirmarFactura_limite)->Unit(benchmark::kMillisecond);

// Keeps every run to print each benchmark beside its limit at the end.
class TablaReporter : public benchmark::ConsoleReporter {
 public:
  TablaReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the run is kept in a file
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // With --benchmark_repetitions the table shows the mean of the repetitions.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      Fila& fila = filas[run.run_name.function_name];
      fila.wall = run.GetAdjustedRealTime();
      fila.cpu = run.GetAdjustedCPUTime();
      auto counter = run.counters.find("statements");
      fila.statements = counter == run.counters.end() ? 0 : double(counter->second);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void print_table() const {
    std::printf(
        "\n| Benchmark | Ours (ms, wall) | Ours (ms, CPU) | Limit (ms, wall) | Ratio | "
        "Statements |\n|---|---:|---:|---:|---:|---:|\n");
    for (const auto& [name, fila] : filas) {
      if (name.ends_with("_limite")) continue;
      auto limite = filas.find(name + "_limite");
      if (limite == filas.end()) continue;
      std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.0f |\n", name.c_str(), fila.wall, fila.cpu,
                  limite->second.wall,
                  limite->second.wall > 0 ? fila.wall / limite->second.wall : 0.0, fila.statements);
    }
  }

 private:
  struct Fila {
    double wall = 0, cpu = 0, statements = 0;
  };
  std::map<std::string, Fila> filas;
};

}  // namespace

int main(int argc, char** argv) {
  // The program's own memory policy, so the lists cost what they cost users.
  ventas::keep_freed_memory();
  // The session's state (connection, company) lives in a context, as in the program.
  ventas::comun::Contexto contexto;
  ventas::comun::ContextoGuard guard(contexto);
  const int failed = start_benchmarks(
      argc, argv, [](const char* options) { fixture = std::make_unique<Fixture>(options); });
  if (failed) return failed;
  TablaReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.print_table();
  confirmacion.reset();
  fixture.reset();
  return 0;
}
