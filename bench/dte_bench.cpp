// The electronic file of a 60-line invoice: building and rendering it from the
// document and its data (processor time only), and reading that data from a
// company database, which must take the same few statements whatever the
// number of lines. Needs VENTAS_BENCH_DB: the client.cnf of a running server.
#include <benchmark/benchmark.h>
#include <mysql.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "comun/contexto.h"
#include "comun/sesion_actual.h"
#include "db/origen.h"
#include "db/session.h"
#include "dte/gendte.h"
#include "support/bench_server.h"

namespace {

using namespace ventas::bench;
using ventas::Decimal;
using ventas::dte::DatosDTE;

// The process id in the name keeps two runs at once on the same server in separate scratch
// databases.
const std::string kDatabase = "vbench_dte_" + std::to_string(getpid());
// Sets the invoice's lines, the products in the in-memory data, the prodvtas rows in fill_company
// and the count LeerDatos60Lineas checks.
constexpr int kLineas = 60;

// Gives "PRD-1000" for i=0 up to "PRD-1059" for i=59, the same codes fill_company builds with
// concat('PRD-', 1000 + seq) over seq 0 to 59, so every line has its product.
std::string codigo(int i) {
  return "PRD-" + std::to_string(1000 + i);
}

// The totals are set as fixed figures rather than summed from the lines.
ventas::documentos::DocumentoVenta factura() {
  ventas::documentos::DocumentoVenta doc;
  doc.cabecera.t_docum = "F";
  doc.cabecera.c_subtipo = "1";
  doc.cabecera.n_docum = 1523;
  doc.cabecera.f_emision = *ventas::Date::from_ymd(2024, 5, 14);
  doc.cabecera.rut = "96512340-7";
  doc.cabecera.sucursal = "00";
  doc.cabecera.c_cond_venta = "C30";
  doc.cabecera.c_orden_compra = "OC-4512";
  doc.lineas.clear();
  for (int i = 0; i < kLineas; ++i) {
    ventas::documentos::LineaDocumento linea;
    linea.codi_prod = codigo(i);
    // Quantities cycle through 1 to 7 and every third line has a discount: for i=9, quantity
    // 1+2=3, price 1000+333=1333, discount 5.
    linea.cantidad = Decimal(1 + i % 7);
    linea.precio = Decimal(1000 + 37 * i);
    linea.descuento = Decimal(i % 3 == 0 ? 5 : 0);
    doc.lineas.push_back(linea);
  }
  // 1,234,567 net plus 234,568 of tax (19% of the net, rounded) gives the 1,469,135 total.
  doc.totales.neto_afecto = Decimal(1'234'567);
  doc.totales.iva = Decimal(234'568);
  doc.totales.total = Decimal(1'469'135);
  return doc;
}

// Built without the server, so ArmarYRenderizar60Lineas times only the building and the rendering.
DatosDTE datos_en_memoria() {
  DatosDTE d;
  d.emisor = {"76543210-3", "Comercializadora Los Andes SpA", "Venta al por mayor",
              "469000",     "Av. Vicuña Mackenna 1234",       "Ñuñoa",
              "Santiago"};
  d.tasa_iva = Decimal(19);
  d.carpeta = "entradas";
  // The client's name carries an apostrophe, an ampersand and accented letters for the renderer to
  // handle.
  d.cliente = {"Ferretería O'Brien & Cía. Ltda.",
               "Ferretería",
               "Gran Avenida 5870",
               "San Miguel",
               "Santiago",
               "",
               "",
               false};
  d.condicion_venta = "CREDITO 30 DIAS";
  // Each key pairs the line's code with an empty second part, the same empty codi_form the rows in
  // fill_company have.
  for (int i = 0; i < kLineas; ++i)
    d.productos[{codigo(i), ""}] = {"Producto número " + std::to_string(i) + " & cía", "UN", 0};
  return d;
}

void ArmarYRenderizar60Lineas(benchmark::State& state) {
  const ventas::documentos::DocumentoVenta doc = factura();
  const DatosDTE datos = datos_en_memoria();
  for (auto _ : state) {
    ventas::db::Result<ventas::dte::DTE> dte = ventas::dte::armar_dte(doc, datos);
    if (!dte) state.SkipWithError(dte.error().text.c_str());
    std::string bytes = ventas::dte::bytes_archivo(*dte);
    benchmark::DoNotOptimize(bytes);
  }
}

// Company "001" gets its parameters, one client, its sale condition and the products, and its
// origin row maps every master table to the scratch database.
void fill_company(MYSQL* admin) {
  run(admin,
      "insert into paramet set id=1, i_v_a=19, emisor_rut='76543210-3', emisor_nombre='Los "
      "Andes', emisor_giro='Comercio', emisor_actividad='469000'");
  run(admin,
      "insert into cliente set numero_cl='96512340', digito_cl='7', sucur_cl='00', "
      "rut_cl='96512340-7', nombre_cl='Ferreteria', l_cod_productos=1");
  run(admin, "insert into condvtas set c_condvta='C30', c_descrip='CREDITO 30 DIAS'");
  run(admin,
      "insert into prodvtas (codi_prod, codi_form, desc_prod, unid_med) select "
      "concat('PRD-', 1000 + seq), '', concat('Producto ', seq), 'UN' from seq_0_to_" +
          std::to_string(kLineas - 1));
  run(admin, read_schema("sistemas.sql"));
  run(admin,
      "insert into origen_datos values ('001', database(), database(), database(), database(), "
      "database(), database(), database(), database(), database(), database())");
}

struct Fixture : ScratchCompany {
  explicit Fixture(const char* options_file)
      : ScratchCompany(options_file, kDatabase, fill_company) {
    // Points the systems tables at the scratch database and selects company "001", the key of the
    // origin row fill_company inserted.
    ventas::db::set_sistemas_database(kDatabase);
    ventas::comun::sesion().cod_empresa = "001";
  }
};

std::unique_ptr<Fixture> fixture;

// The look-ups of the 60 lines: one statement per kind, not per line.
void LeerDatos60Lineas(benchmark::State& state) {
  const ventas::documentos::DocumentoVenta doc = factura();
  // The master tables' databases are looked up once per session.
  if (!ventas::dte::leer_datos_dte(doc)) state.SkipWithError("look-up failed");
  // Counted after the warm-up call, so the once-per-session origin look-ups fall outside the
  // figure.
  const std::uint64_t before = ventas::db::oServer()->statement_count();
  for (auto _ : state) {
    ventas::db::Result<DatosDTE> datos = ventas::dte::leer_datos_dte(doc);
    if (!datos || datos->productos.size() != kLineas) state.SkipWithError("look-up failed");
  }
  // The average per iteration, for example 800 statements over 200 iterations gives 4.
  const double per_run =
      static_cast<double>(ventas::db::oServer()->statement_count() - before) / state.iterations();
  // The limit does not grow with kLineas, while a statement per line would pass 60 here.
  if (per_run > 6) state.SkipWithError("the look-ups are not batched");
  state.counters["statements"] = per_run;
}

// Building and rendering report in microseconds, the database read in milliseconds.
BENCHMARK(ArmarYRenderizar60Lineas)->Unit(benchmark::kMicrosecond);
BENCHMARK(LeerDatos60Lineas)->Unit(benchmark::kMillisecond);

}  // namespace

// The guard installs the context before run_benchmarks, so the fixture's company code and
// connection live in it.
int main(int argc, char** argv) {
  // The session's state (connection, company) lives in a context, as in the program.
  ventas::comun::Contexto contexto;
  ventas::comun::ContextoGuard guard(contexto);
  return run_benchmarks(argc, argv, fixture);
}
