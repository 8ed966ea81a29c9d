// The document list's statement: what it finds, that it finds it in one
// statement, and that every search is served by indexes.
#include "documentos/lista.h"

#include <string>
#include <vector>

#include "comun/comun_fixture.h"
#include "db/query.h"

namespace ventas::documentos {
namespace {

// Builds a day of 2024, in May unless a month is given; the result of from_ymd is dereferenced
// without a check, so only valid days may be passed.
Date dia(int d, int m = 5) {
  return *Date::from_ymd(2024, m, d);
}

// Client 11111111 has branches 01 and 02 with different names, so a row's name depends on both rut
// and branch; record 3 is the pending one, record 4 is of April, and record 5 is a credit note.
class ListaTest : public comun::testing::ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl) values "
        "(' 7654321', 'K', '01', 'Ferretería O''Higgins'), "
        "('11111111', '1', '01', 'Comercial Andes'), ('11111111', '1', '02', 'Andes Sur')");
    run("insert into vendedor (c_vendedor, n_vendedor) values ('01', 'Pedro Soto'), "
        "('02', 'María Rojas')");
    run("insert into prodvtas (codi_prod, codi_form, desc_prod) values "
        "('100200300', '001', 'Tornillo roscado'), ('100200400', '001', 'Clavo de acero')");
    // Invoices of May (one pending, one of April), and a credit note.
    run("insert into ctacte_doc_cli (n_registro, t_docum, c_subtipo, n_docum, rut, sucursal, "
        "f_emision, c_hora, c_vendedor, c_estado) values "
        "(1, 'F', '1', 501, ' 7654321-K', '01', '2024-05-02', '09:15:00', '01', '2'), "
        "(2, 'F', '4', 502, '11111111-1', '02', '2024-05-10', '10:00:00', '02', '2'), "
        "(3, 'F', '1', -3, '11111111-1', '01', '2024-05-11', '11:30:00', '01', '1'), "
        "(4, 'F', '1', 490, '11111111-1', '01', '2024-04-30', '12:00:00', '01', '2'), "
        "(5, 'C', '1', 501, ' 7654321-K', '01', '2024-05-03', '08:00:00', '01', '2')");
    run("insert into ctacte_itm_cli (n_interno, codi_prod, codi_form) values "
        "(1, '100200300', '001'), (1, '100200400', '001'), (2, '100200400', '001')");
    // The xml mark belongs to invoice F 501, record 1; the credit note has the same number but
    // another type.
    run("insert into ctacte_xml_cli (t_docum, n_docum, copiado) values ('F', 501, 1)");
    // Two requests for record 2 check that the joins do not repeat the row.
    run("insert into autorizaciones_ventas_solicitadas (n_registro) values (2), (2)");
    run("insert into autorizaciones_ventas_ingresadas (n_registro) values (2)");
  }

  static std::vector<std::int64_t> ids(const std::vector<FilaDocumento>& filas) {
    std::vector<std::int64_t> r;
    for (const FilaDocumento& f : filas) r.push_back(f.n_registro);
    return r;
  }
  // Runs the search and reports its error text; on error it returns an empty list, so the
  // comparison fails instead of reading an error value.
  std::vector<std::int64_t> found(BusquedaDocumentos b, std::string_view letra = "F") {
    db::Result<std::vector<FilaDocumento>> filas = buscar_documentos(letra, b);
    EXPECT_TRUE(filas) << (filas ? "" : filas.error().text);
    return filas ? ids(*filas) : std::vector<std::int64_t>{};
  }
  // The whole of May with every other field left at its default.
  static BusquedaDocumentos mayo() {
    BusquedaDocumentos b;
    b.desde = dia(1);
    b.hasta = dia(31);
    return b;
  }
};

TEST_F(ListaTest, TheMonthOfATypeInIssueOrderWithItsNamesAndMarks) {
  db::Result<std::vector<FilaDocumento>> filas = buscar_documentos("F", mayo());
  ASSERT_TRUE(filas) << filas.error().text;
  // Issue order: 2, 10 and 11 May; April's record 4 and the credit note are left out.
  ASSERT_EQ(ids(*filas), (std::vector<std::int64_t>{1, 2, 3}));
  const FilaDocumento& primera = (*filas)[0];
  EXPECT_EQ(primera.nombre_cli, "Ferretería O'Higgins");
  EXPECT_EQ(primera.nombre_ven, "Pedro Soto");
  EXPECT_EQ(primera.hora, "09:15");
  EXPECT_EQ(primera.fecha, dia(2));
  EXPECT_TRUE(primera.xml_ok);
  EXPECT_FALSE(primera.solicitud || primera.autorizado);
  // Two requests still make one row.
  const FilaDocumento& segunda = (*filas)[1];
  // Record 2 is of branch 02, so its name is Andes Sur rather than Comercial Andes.
  EXPECT_EQ(segunda.nombre_cli, "Andes Sur");
  EXPECT_EQ(segunda.d_subtipo, "Desp.Difer");
  EXPECT_TRUE(segunda.solicitud && segunda.autorizado);
  EXPECT_FALSE(segunda.xml_ok);
}

TEST_F(ListaTest, TheRowShowsItsFieldsBetweenBarsAndNoNumberWhilePending) {
  db::Result<std::vector<FilaDocumento>> filas = buscar_documentos("F", mayo());
  ASSERT_TRUE(filas && filas->size() == 3);
  // The salesman's name is cut to eight characters, "Pedro So"; the last field is "OK." when the
  // xml is copied.
  EXPECT_EQ(linea_documento((*filas)[0]),
            "02/05/2024│09:15│Normal    │     501│Ferretería O'Higgins           │01 │"
            "Pedro So│Confirmado│ │  │OK.");
  // A pending document (state '1') shows no number and the word Pendiente.
  EXPECT_EQ(linea_documento((*filas)[2]),
            "11/05/2024│11:30│Normal    │        │Comercial Andes                │01 │"
            "Pedro So│Pendiente │ │  │   ");
  // Record 2 ends with the request mark "*" and "OK" for its authorization.
  EXPECT_TRUE(linea_documento((*filas)[1]).ends_with("│*│OK│   "));
}

TEST_F(ListaTest, SearchesNarrowTheList) {
  struct Caso {
    const char* nombre;
    BusquedaDocumentos busqueda;
    std::vector<std::int64_t> esperados;
  };
  BusquedaDocumentos apostrofo = mayo(), rut = mayo(), dos = mayo(), vendedor = mayo(),
                     producto = mayo(), codigo = mayo(), ninguno = mayo(), subtipo = mayo(),
                     abril = mayo();
  apostrofo.cliente = palabras("O'Higgins");
  // A word matches the client's rut as well as the name: records 2 and 3.
  rut.cliente = palabras("11111111");
  dos.cliente = palabras("andes sur");  // every word, in any case
  vendedor.vendedor = palabras("María");
  // Product words match item descriptions; records 1 and 2 both have "Clavo de acero".
  producto.producto = palabras("clavo acero");
  codigo.producto = palabras("100200300");
  ninguno.producto = palabras("tornillo clavo");  // both words on one line: none has them
  subtipo.subtipo = "4";
  // Only the start moves to 30 April, so record 4 comes first, then the May rows by date.
  abril.desde = dia(30, 4);
  const std::vector<Caso> casos = {
      {"apostrophe", apostrofo, {1}}, {"rut", rut, {2, 3}},          {"two words", dos, {2}},
      {"salesman", vendedor, {2}},    {"product", producto, {1, 2}}, {"code", codigo, {1}},
      {"same line", ninguno, {}},     {"subtype", subtipo, {2}},     {"dates", abril, {4, 1, 2, 3}},
  };
  for (const Caso& caso : casos) EXPECT_EQ(found(caso.busqueda), caso.esperados) << caso.nombre;
}

TEST_F(ListaTest, ANumberIgnoresTheDatesAndTheWords) {
  // A number replaces the period and the words entirely, so even "nadie" does not empty the
  // result.
  BusquedaDocumentos b;  // no dates at all
  b.numero = 490;
  b.cliente = palabras("nadie");
  EXPECT_EQ(found(b), (std::vector<std::int64_t>{4}));
  b.numero = 501;
  // The type letter still applies, so number 501 of type C finds record 5 and not invoice record
  // 1.
  EXPECT_EQ(found(b, "C"), (std::vector<std::int64_t>{5}));  // the credit note, not the invoice
}

TEST_F(ListaTest, OneStatementHoweverManyDocuments) {
  // 300 more May invoices, spread over days 1 to 28, make 303 rows with the three of the fixture.
  run("insert into ctacte_doc_cli (t_docum, c_subtipo, n_docum, rut, sucursal, f_emision, "
      "c_vendedor, c_estado) select 'F', '1', 1000 + seq, '11111111-1', '01', "
      "'2024-05-01' + interval (seq mod 28) day, '01', '2' from seq_1_to_300");
  // The server's Questions counter grows by one for each statement, including the SHOW that reads
  // it.
  const auto preguntas = [] {
    return std::stoll(
        db::first_value(db::query(db::Sql("show session status like 'Questions'")), "Value")
            ->as_text());
  };
  // The first read of the session also looks up where the client table lives.
  ASSERT_TRUE(buscar_documentos("F", mayo()));
  // What reading the counter costs by itself, then with the list read between.
  const std::int64_t inicio = preguntas();
  // antes minus inicio is the cost of one counter read; subtracting it from despues minus antes
  // leaves the search's statements, e.g. 2 - 1 = 1.
  const std::int64_t antes = preguntas();
  db::Result<std::vector<FilaDocumento>> filas = buscar_documentos("F", mayo());
  const std::int64_t despues = preguntas();
  ASSERT_TRUE(filas);
  EXPECT_EQ(filas->size(), 303u);
  EXPECT_EQ((despues - antes) - (antes - inicio), 1);
}

// Every table of every search is reached through an index: no full scan.
TEST_F(ListaTest, EverySearchUsesAnIndex) {
  // Every fourth of 5000 rows is an 'F', ruts repeat over 500 numbers and dates over 600 days from
  // 2023.
  run("insert into ctacte_doc_cli (t_docum, c_subtipo, n_docum, rut, sucursal, f_emision, "
      "c_vendedor, c_estado) select if(seq mod 4 = 0, 'F', 'G'), '1', seq, "
      "concat(lpad(seq mod 500, 8, ' '), '-1'), '01', '2023-01-01' + interval (seq mod 600) day, "
      "'01', '2' from seq_1_to_5000");
  run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl) select "
      "lpad(seq, 8, ' '), '1', '01', concat('Cliente ', seq) from seq_1_to_499");
  run("insert into ctacte_itm_cli (n_interno, codi_prod, codi_form) select seq, '100200300', "
      "'001' from seq_1_to_5000");
  // Fresh statistics make the plans below reflect the data just inserted.
  run("analyze table ctacte_doc_cli, cliente, ctacte_itm_cli");
  BusquedaDocumentos numero, cliente = mayo(), producto = mayo(), vendedor = mayo();
  numero.numero = 20;
  cliente.cliente = palabras("Andes");
  producto.producto = palabras("tornillo");
  vendedor.vendedor = palabras("Pedro");
  for (const BusquedaDocumentos& b : {mayo(), numero, cliente, producto, vendedor}) {
    // Explain is run on the statement consulta_documentos builds for each search.
    db::Result<db::RowSet> plan = db::query(db::Sql("explain ") + consulta_documentos("F", b));
    ASSERT_TRUE(plan) << plan.error().text;
    for (std::size_t i = 0; i < plan->rows.size(); ++i) {
      const std::string tabla = plan->value(i, "table")->as_text();
      const std::string tipo = plan->value(i, "type")->as_text();
      EXPECT_NE(tipo, "ALL") << tabla << " in " << consulta_documentos("F", b).text();
      if (tabla == "d") {
        // The documents table, aliased d, is read by an equality lookup when a number is given and
        // by a range over the period otherwise.
        EXPECT_EQ(tipo, b.numero ? "ref" : "range") << consulta_documentos("F", b).text();
      }
    }
  }
}

}  // namespace
}  // namespace ventas::documentos
