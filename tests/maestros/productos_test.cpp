// Numbering and saving of products, and the stock adjustment, against the
// scratch company.
#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "db/origen.h"
#include "db/query.h"
#include "kit/headless/script.h"
#include "maestros/internal/productos.h"
#include "maestros/maestros_fixture.h"
#include "maestros/productos.h"

namespace ventas::maestros {
namespace {

using testing::MaestrosTest;

// Window blocks and answers as the script runner queues them.
void queue_script(kit::HeadlessWindows& windows, std::string_view text) {
  for (kit::ScriptAction& action : kit::parse_script(text)) {
    if (action.verb == kit::ScriptAction::Verb::Window) windows.add_block(action.window);
    if (action.verb == kit::ScriptAction::Verb::Answer) windows.add_answer(action.text);
  }
}

// Fixture for saving products: its helpers build one fixed form record, save it as a new product
// under a classification, and seed rows straight into prodvtas.
class ProductosTest : public MaestrosTest {
 protected:
  // Only the description varies between records; the unit, account, cost and price are fixed. The
  // cost is parsed from text, and the dereference relies on "1234.56" parsing.
  FichaProducto ficha(const std::string& descripcion) {
    FichaProducto f;
    f.descripcion = descripcion;
    f.unidad = "KG";
    f.cuenta = 3101;
    f.costo = *Decimal::parse("1234.56");
    f.precio = 2000;
    return f;
  }
  // The first argument true saves a new product. The code comes back through the reference, and
  // the classification defaults to 1.2.3. A failed save is only recorded as a test failure, so the
  // returned code may be empty.
  std::string agregar(const std::string& descripcion, int fam = 1, int sub = 2, int subsub = 3) {
    std::string code;
    EXPECT_TRUE(GRABARPRODUCTO(true, code, fam, sub, subsub, ficha(descripcion)));
    return code;
  }
  // Writes the row directly, so it never touches the sequence counter that saves use. This lets a
  // test seed codes the counter has not seen. The formula code keeps its column default.
  void producto(const std::string& code) {
    run("insert into prodvtas set codi_prod='" + code + "', desc_prod='EXISTENTE'");
  }
};

// As the expectations show, a code is the family, sub and subsub as two digits each, then a
// three-digit sequence. For example, 1, 2, 3 gives "010203" plus "001", and family 12 gives "12".
// Each prefix counts on its own.
TEST_F(ProductosTest, NewProductsTakeTheNextSequenceUnderTheirPrefix) {
  EXPECT_EQ(agregar("PRIMERO"), "010203001");
  EXPECT_EQ(agregar("SEGUNDO"), "010203002");
  EXPECT_EQ(agregar("OTRA RAMA", 1, 2, 4), "010204001");
  EXPECT_EQ(agregar("OTRA FAMILIA", 12, 2, 3), "120203001");
}

// With 001 and 003 seeded and 002 missing, the next code is one past the highest (004), so the gap
// is never filled.
TEST_F(ProductosTest, NumbersBelowTheHighestAreNotReused) {
  producto("010203001");
  producto("010203003");
  EXPECT_EQ(agregar("NUEVO"), "010203004");
}

TEST_F(ProductosTest, BothRowsKeepTheFormAsTyped) {
  // The apostrophe and the ñ check that the text survives quoting and the column encoding
  // unchanged.
  const std::string code = agregar("PAN O'HIGGINS PEÑA");
  // The product row has an empty formula code, four-decimal money columns, and type A with active
  // and stock-control flags of 1, which concat into "A11". The mirror in prodcmp takes the cost as
  // its purchase price.
  EXPECT_EQ(scalar("select concat(codi_form, '|', desc_prod, '|', unid_med, '|', cuenta, '|', "
                   "costo_cst, '|', prec_vta, '|', tipo_articulo, l_activo, l_ctrl_stk) "
                   "from prodvtas where codi_prod='" +
                   code + "'"),
            "|PAN O'HIGGINS PEÑA|KG|3101|1234.5600|2000.0000|A11");
  EXPECT_EQ(scalar("select concat(desc_prod, '|', prec_comp, '|', tipo_articulo) from prodcmp "
                   "where codi_prod='" +
                   code + "'"),
            "PAN O'HIGGINS PEÑA|1234.56|A");
}

TEST_F(ProductosTest, ModifyingChangesEveryFormulaRowAndTheMirror) {
  std::string code = agregar("ANTES");
  // A second formula row, F01, under the same code, so the update must reach more than one
  // prodvtas row.
  run("insert into prodvtas set codi_prod='" + code + "', codi_form='F01', desc_prod='ANTES'");
  FichaProducto cambio = ficha("DESPUES");
  cambio.tipo = "V";
  // With false the code is kept as given, and the zero classification plays no part.
  ASSERT_TRUE(GRABARPRODUCTO(false, code, 0, 0, 0, cambio));
  EXPECT_EQ(scalar("select count(*) from prodvtas where desc_prod='DESPUES' and tipo_articulo='V'"),
            "2");
  EXPECT_EQ(scalar("select desc_prod from prodcmp where codi_prod='" + code + "'"), "DESPUES");
}

// A purchase item left under the code the new product takes: the mirror's
// insert fails, the error shows and no product is left without its mirror.
TEST_F(ProductosTest, AFailedMirrorLeavesNoProduct) {
  // The mirror table already holds the exact code the sequence hands out next for 1.2.3.
  run("insert into prodcmp set codi_prod='010203001', desc_prod='INSUMO PREVIO'");
  std::string code;
  EXPECT_FALSE(GRABARPRODUCTO(true, code, 1, 2, 3, ficha("NUEVO")));
  EXPECT_TRUE(was_shown("Error: Duplicate entry '010203001'"));
  // The product insert went back with the failed mirror insert, and the old purchase item is
  // untouched.
  EXPECT_EQ(scalar("select count(*) from prodvtas"), "0");
  EXPECT_EQ(scalar("select desc_prod from prodcmp where codi_prod='010203001'"), "INSUMO PREVIO");
  // The number went back with the rest: once the conflict is gone it is given.
  run("delete from prodcmp");
  EXPECT_EQ(agregar("NUEVO"), "010203001");
}

TEST_F(ProductosTest, AFailedMirrorUpdateLeavesTheProductAsItWas) {
  const std::string code = agregar("ANTES");
  // Any update of prodcmp now fails, and its message text is what the error display is expected to
  // show.
  run("create trigger prodcmp_bloqueado before update on prodcmp for each row "
      "signal sqlstate '45000' set message_text='insumo bloqueado'");
  std::string same = code;
  EXPECT_FALSE(GRABARPRODUCTO(false, same, 0, 0, 0, ficha("DESPUES")));
  EXPECT_TRUE(was_shown("Error: insumo bloqueado"));
  // Both tables still hold the old description, so the prodvtas update was rolled back together
  // with the mirror's.
  EXPECT_EQ(scalar("select desc_prod from prodvtas where codi_prod='" + code + "'"), "ANTES");
  EXPECT_EQ(scalar("select desc_prod from prodcmp where codi_prod='" + code + "'"), "ANTES");
}

TEST_F(ProductosTest, AFullSequenceOrAnOutOfRangeNodeIsRefused) {
  // With 999 taken, prefix 010203 has no sequence left. Family 100 does not fit two digits, and
  // sub 0 is refused under a family.
  producto("010203999");
  struct Caso {
    int fam, sub, subsub;
    const char* message;
  };
  for (const Caso& caso :
       {Caso{1, 2, 3, "No quedan códigos libres"}, Caso{100, 2, 3, "Clasificación no válida"},
        Caso{1, 0, 3, "Clasificación no válida"}}) {
    std::string code;
    EXPECT_FALSE(GRABARPRODUCTO(true, code, caso.fam, caso.sub, caso.subsub, ficha("X")));
    EXPECT_TRUE(was_shown(caso.message)) << caso.message;
  }
  // Only the seeded row remains, so no refused case wrote anything.
  EXPECT_EQ(scalar("select count(*) from prodvtas"), "1");
}

// A description the tables cannot hold is refused before anything is written.
TEST_F(ProductosTest, TextOutsideTheTablesCodePageIsRefused) {
  // These characters lie outside Windows-1252. Each save fails and leaves the code empty, and the
  // message is checked once after both.
  for (const char* descripcion : {"TORNILLO 螺丝", "CAJA 📦"}) {
    std::string code;
    EXPECT_FALSE(GRABARPRODUCTO(true, code, 1, 2, 3, ficha(descripcion)));
    EXPECT_TRUE(code.empty());
  }
  EXPECT_TRUE(was_shown("Texto contiene caracteres no permitidos"));
  EXPECT_EQ(scalar("select count(*) from prodvtas"), "0");
  EXPECT_FALSE(agregar("CAÑERÍA ½\" €").empty());  // Windows-1252 text is saved
}

// A writer that bypasses the counter: its insert is still uncommitted when ours
// reads the highest sequence, so ours picks the same number, waits on the key
// and is refused when the other commits; it must come back with the next free
// number.
TEST_F(ProductosTest, TwoStationsAddingAtOnceGetDifferentCodes) {
  // A second connection to the same scratch company. Its open transaction holds an uncommitted
  // insert of 001 that our save cannot see.
  auto otra = comun::testing::connect(empresa.name());
  ASSERT_FALSE(otra->Query(db::Sql("start transaction")).NetErr());
  ASSERT_FALSE(otra->Query(db::Sql("insert into prodvtas set codi_prod='010203001', "
                                   "desc_prod='OTRA ESTACION'"))
                   .NetErr());
  // Ours is waiting on the other's key once its connection runs the insert.
  const std::string esperando = "select count(*) from information_schema.processlist where id=" +
                                std::to_string(server->connection_id()) +
                                " and info like 'insert into %prodvtas set%'";
  // The helper thread polls every 25 ms, at most 400 times (about 10 s), until our connection's
  // insert shows in the process list, which means it is blocked on the other key. It then commits,
  // so our insert fails on the duplicate. After the cap it commits anyway.
  std::thread confirma([&] {
    for (int i = 0; i < 400 && scalar(esperando) == "0"; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    otra->Query(db::Sql("commit"));
  });
  // The call blocks inside its insert until the commit, and must then retry with 002.
  const std::string code = agregar("ESTA ESTACION");
  confirma.join();
  EXPECT_EQ(code, "010203002");
  EXPECT_EQ(scalar("select group_concat(codi_prod, ' ', desc_prod order by codi_prod) from "
                   "prodvtas"),
            "010203001 OTRA ESTACION,010203002 ESTA ESTACION");
}

// Eight stations, each on its own connection, add to one classification at
// the same moment: every save succeeds at once with the next number after the
// highest existing code, and each product has its mirror.
TEST_F(ProductosTest, EightStationsAddingAtOnceAllGetConsecutiveCodes) {
  constexpr int kEstaciones = 8;
  // With 005 seeded, eight saves should give 006 through 013.
  producto("010203005");
  // Clears pending messages so the final emptiness check sees only what the stations produced.
  take_messages();
  db::DB_ORIGEN("001", "prodvtas");  // the origin map is read once, before the stations start
  db::DB_ORIGEN("001", "prodcmp");
  // One connection per station, so each save runs in its own transaction.
  std::vector<std::shared_ptr<db::Server>> conexiones;
  for (int i = 0; i < kEstaciones; ++i)
    conexiones.push_back(comun::testing::connect(empresa.name()));
  const FichaProducto nuevo = ficha("ESTACION");
  std::vector<std::string> codigos(kEstaciones);
  // Uses vector<char> and not vector<bool>, because vector<bool> packs elements into shared bits
  // and concurrent writes to different elements would race.
  std::vector<char> grabado(kEstaciones, 0);
  // The latch opens only when all eight threads have arrived, so the saves start together and
  // contend for the same prefix.
  std::latch partida(kEstaciones);
  std::vector<std::thread> estaciones;
  for (int i = 0; i < kEstaciones; ++i) {
    estaciones.emplace_back([&, i] {
      partida.arrive_and_wait();
      // The overload that takes an explicit connection runs this station's save on its own server
      // link.
      grabado[i] = GRABARPRODUCTO(*conexiones[i], true, codigos[i], 1, 2, 3, nuevo);
    });
  }
  for (std::thread& estacion : estaciones) estacion.join();
  std::set<std::string> distintos;
  for (int i = 0; i < kEstaciones; ++i) {
    EXPECT_TRUE(grabado[i]) << i;
    distintos.insert(codigos[i]);
  }
  std::set<std::string> esperados;
  // con_ceros pads to three digits, so 6 becomes "006".
  for (int n = 6; n < 6 + kEstaciones; ++n) esperados.insert("010203" + detail::con_ceros(n, 3));
  EXPECT_EQ(distintos, esperados);
  // No station showed any message, so none of them hit an error.
  EXPECT_TRUE(take_messages().empty());
  EXPECT_EQ(scalar("select count(*) from prodcmp where desc_prod='ESTACION'"), "8");
  // The counter ends at 13 (the seeded 5 plus 8). It caught up with the code seeded around it.
  EXPECT_EQ(scalar("select ultimo from prodvtas_secuencia where prefijo='010203'"), "13");
}

TEST_F(ProductosTest, TheFormAddsAProductWithWhatWasTyped) {
  // Two tax entries of table type Z. Choosing "ILA 18%" in the form must store its code, 2.
  run("insert into tablas (tipo_tabla, codi_tabla, nombre_tab) values ('Z', '1', 'ILA 10%'), "
      "('Z', '2', 'ILA 18%')");
  producto("010203001");
  // The amounts are typed with dot thousands and comma decimals: "1.234,50" is stored as 1234.5000
  // and "2.000" as 2000. "Producto (Ventas)" is stored as type V, and after the click the
  // stock-control flag is 0.
  queue_script(windows_,
               "window Archivo de productos\n"
               "expect-control cmb_tipo Ambos\n"
               "set txt_descripcion GALLETA SODA\n"
               "set txt_unidad UN\n"
               "set txt_costo 1.234,50\n"
               "set txt_precio 2.000\n"
               "set cmb_impuesto ILA 18%\n"
               "set cmb_tipo Producto (Ventas)\n"
               "click chk_ctrl_stk\n"
               "click btn_grabar\n"
               "end-window\n");
  // New mode with an empty code and classification 1.2.3. The seeded 001 makes the form's product
  // 010203002.
  EXPECT_TRUE(ABMPRODUCTO(true, "", 1, 2, 3));
  EXPECT_EQ(scalar("select concat_ws('|', desc_prod, unid_med, cod_impuesto_esp, costo_cst, "
                   "prec_vta, tipo_articulo, l_activo, l_ctrl_stk) from prodvtas where "
                   "codi_prod='010203002'"),
            "GALLETA SODA|UN|2|1234.5000|2000.0000|V|1|0");
}

TEST_F(ProductosTest, TheFormShowsAndChangesAStoredProduct) {
  run("insert into tablas (tipo_tabla, codi_tabla, nombre_tab) values ('Z', '1', 'ILA 10%')");
  // The form must show stored values by their display text: price 1990 as "1.990", tax code 1 by
  // its name, and type C as "Insumos (Compras)".
  run("insert into prodvtas set codi_prod='010203001', desc_prod='ANTES', prec_vta=1990, "
      "cod_impuesto_esp=1, tipo_articulo='C', l_activo=1");
  queue_script(windows_,
               "window Archivo de productos\n"
               "expect-control txt_codigo 010203001\n"
               "expect-control txt_descripcion ANTES\n"
               "expect-control txt_precio 1.990\n"
               "expect-control cmb_impuesto ILA 10%\n"
               "expect-control cmb_tipo Insumos (Compras)\n"
               "set txt_descripcion DESPUES\n"
               "click btn_grabar\n"
               "end-window\n");
  EXPECT_TRUE(ABMPRODUCTO(false, "010203001"));
  // Only the description was edited; the tax code and type are saved back as they were loaded.
  EXPECT_EQ(scalar("select concat_ws('|', desc_prod, cod_impuesto_esp, tipo_articulo) from "
                   "prodvtas"),
            "DESPUES|1|C");
}

class ListaProductosTest : public MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    // Six products spread over three prefixes, types V, A, C and N, and one inactive row
    // (020101001).
    run("insert into prodvtas (codi_prod, desc_prod, unid_med, cuenta, costo_cst, prec_vta, "
        "tipo_articulo, l_activo, l_ctrl_stk) values "
        "('010203001', 'PAN DE MOLDE', 'UN', 3101, 450.5, 990, 'V', 1, 1),"
        "('010203002', 'PANQUEQUE', 'UN', 0, 0, 0, 'A', 1, 0),"
        "('010204001', 'HARINA PEÑA', 'KG', 0, 0, 0, 'C', 1, 1),"
        "('010204002', 'PAN O''HIGGINS', 'UN', 0, 0, 0, 'A', 1, 1),"
        "('020101001', 'MOLDE DE PAN', 'UN', 0, 0, 0, 'A', 0, 1),"
        "('020101002', 'INTERNO', 'UN', 0, 0, 0, 'N', 1, 1)");
  }
  // Joins the listed codes with single spaces in the order returned, so the expectations also fix
  // the ordering.
  std::string codigos(const FiltroProductos& filtro) {
    std::vector<FilaProducto> filas;
    EXPECT_TRUE(listar_productos(filtro, filas));
    std::string text;
    for (const FilaProducto& fila : filas) text += (text.empty() ? "" : " ") + fila.codigo;
    return text;
  }
};

TEST_F(ListaProductosTest, FiltersByPrefixTypeSearchAndActive) {
  struct Caso {
    FiltroProductos filtro;
    const char* codigos;
  };
  // Type A lists every type but N. V and C each also take type-A rows, and N lists only N.
  // Inactive rows are listed unless the fourth field is true.
  const Caso casos[] = {
      {{"", "A", "", false}, "010203001 010203002 010204001 010204002 020101001"},
      {{"0102", "A", "", false}, "010203001 010203002 010204001 010204002"},
      {{"010203", "A", "", false}, "010203001 010203002"},
      {{"", "V", "", false}, "010203001 010203002 010204002 020101001"},
      {{"", "C", "", false}, "010203002 010204001 010204002 020101001"},
      {{"", "N", "", false}, "020101002"},
      {{"", "A", "PA", false}, "010203001 010203002 010204002"},  // start only
      {{"", "A", "pan molde", false}, "010203001 020101001"},     // every word, anywhere
      {{"", "A", "pan molde", true}, "010203001"},
      {{"", "A", "PEÑA", false}, "010204001"},
      {{"", "A", "O'HIGGINS", false}, "010204002"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(codigos(caso.filtro), caso.codigos)
        << caso.filtro.prefijo << "/" << caso.filtro.tipo << "/" << caso.filtro.buscar;
  }
}

TEST_F(ListaProductosTest, RowsCarryTrimmedTextsAndNumbers) {
  std::vector<FilaProducto> filas;
  // Prefix, type A, the word MOLDE, all rows. Only PAN DE MOLDE matches under 010203.
  ASSERT_TRUE(listar_productos({"010203", "A", "MOLDE", false}, filas));
  ASSERT_EQ(filas.size(), 1u);
  const FilaProducto& fila = filas[0];
  EXPECT_EQ(fila.descripcion + "|" + fila.unidad, "PAN DE MOLDE|UN");
  EXPECT_EQ(fila.cuenta, 3101);
  EXPECT_EQ(fila.costo, *Decimal::parse("450.5"));
  EXPECT_EQ(fila.precio, 990);
  EXPECT_TRUE(fila.ctrl_stk && fila.activo);
}

// Rows the session's statements stepped over, whether in an index or in the table.
long long filas_recorridas() {
  // Handler_read_next counts rows read in index order and Handler_read_rnd_next counts rows read
  // by table scans. Both are session counters, so the difference between two calls measures the
  // statements run in between. A failed status query yields 0.
  db::Result<db::RowSet> estado =
      db::query(db::Sql("show session status where variable_name in "
                        "('Handler_read_next', 'Handler_read_rnd_next')"));
  long long total = 0;
  for (std::size_t i = 0; estado && i < estado->rows.size(); ++i)
    total += std::stoll(estado->value(i, "Value")->as_text());
  return total;
}

// A classification reads its own range of codes, not every product's code.
TEST_F(ListaProductosTest, AClassificationReadsOnlyItsRangeOfCodes) {
  // Adds 5000 codes "99" plus seven padded digits, taken from the MariaDB sequence table
  // seq_1_to_5000. A scan over every code would step over more than 5000 rows, so the bound of
  // 1000 holds only if the prefix narrows the read to its key range.
  run("insert into prodvtas (codi_prod, desc_prod, tipo_articulo, l_activo) select "
      "concat('99', lpad(seq, 7, '0')), 'OTRO', 'V', 1 from seq_1_to_5000");
  const long long antes = filas_recorridas();
  EXPECT_EQ(codigos({"010203", "A", "", false}), "010203001 010203002");
  EXPECT_LT(filas_recorridas() - antes, 1000);
}

class ArbolTest : public MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    // Each row is family, sub and subsub, with 0 where a level is absent. Family 1 has sub 1 with
    // leaves 1 and 2, family 2 stands alone, and family 3 has sub 4 with leaf 7.
    run("insert into centro_costos values (1, 0, 0, 'PANADERIA'), (1, 1, 0, 'PANES'), "
        "(1, 1, 1, 'MOLDE'), (1, 1, 2, 'VACIA'), (2, 0, 0, 'SOLA'), (3, 0, 0, 'CON HOJA'), "
        "(3, 4, 0, 'RAMA'), (3, 4, 7, 'HOJA')");
    // An inactive product under 1.1.1, which still has to block deleting that leaf.
    run("insert into prodvtas set codi_prod='010101001', desc_prod='INACTIVO', l_activo=0");
  }
  bool existe(NodoArbol n) {
    return scalar("select count(*) from centro_costos where nfamilia=" + std::to_string(n.fam) +
                  " and nsubfamilia=" + std::to_string(n.sub) +
                  " and nsubsubfamilia=" + std::to_string(n.subsub)) == "1";
  }
  // Formats the new node as "f.s.ss", or "ninguno" when the addition is refused.
  std::string nuevo(NodoArbol padre) {
    const std::optional<NodoArbol> n = agregar_clasificacion(padre, "NUEVA D'ARCY");
    if (!n) return "ninguno";
    return std::to_string(n->fam) + "." + std::to_string(n->sub) + "." + std::to_string(n->subsub);
  }
};

TEST_F(ArbolTest, NewEntriesTakeTheNextNumberOfTheirLevel) {
  // Each level takes one past its highest sibling: the root gives family 3+1, 1.0.0 gives sub 1+1,
  // family 2 with no subs gives 1, and 1.1.0 gives leaf 2+1.
  EXPECT_EQ(nuevo({0, 0, 0}), "4.0.0");
  EXPECT_EQ(nuevo({1, 0, 0}), "1.2.0");
  EXPECT_EQ(nuevo({2, 0, 0}), "2.1.0");
  EXPECT_EQ(nuevo({1, 1, 0}), "1.1.3");
  EXPECT_EQ(scalar("select descripcion from centro_costos where nfamilia=4"), "NUEVA D'ARCY");
}

TEST_F(ArbolTest, ALevelHoldsAtMost99Entries) {
  // With 99 already used at the root and under 1.1, both levels are full. Family 1's subs still
  // have room, so 1.2.0 is still given.
  run("insert into centro_costos values (99, 0, 0, 'ULTIMA'), (1, 1, 99, 'ULTIMA')");
  EXPECT_EQ(nuevo({0, 0, 0}), "ninguno");
  EXPECT_EQ(nuevo({1, 1, 0}), "ninguno");
  EXPECT_TRUE(was_shown("No se pueden agregar más de 99 clasificaciones"));
  EXPECT_EQ(nuevo({1, 0, 0}), "1.2.0");
}

TEST_F(ArbolTest, ModifyingChangesOnlyThatRow) {
  // Renaming a sub leaves the leaves under it as they were.
  ASSERT_TRUE(modificar_clasificacion({1, 1, 0}, "PANES ESPECIALES"));
  EXPECT_EQ(scalar("select group_concat(descripcion order by nsubsubfamilia) from centro_costos "
                   "where nfamilia=1 and nsubfamilia=1"),
            "PANES ESPECIALES,MOLDE,VACIA");
}

TEST_F(ArbolTest, DeletionIsRefusedWhileSomethingHangsBelow) {
  struct Caso {
    NodoArbol nodo;
    const char* respuesta;  // to "Eliminar: ...", when asked
    bool eliminado;
    const char* mensaje;
  };
  // The cases share state and run in order. 3.4.0 is refused while 3.4.7 still exists, and 1.1.2
  // survives a "no" before a "si" deletes it. 1.1.1 is refused before any question, so no answer
  // is queued for it.
  const Caso casos[] = {
      {{1, 0, 0}, "si", false, "ERROR: Existen sub-clasificaciones"},
      {{3, 4, 0}, "si", false, "ERROR: Existen sub-sub-clasificaciones"},
      {{1, 1, 1}, nullptr, false, "ERROR: Existen productos"},  // its product is inactive
      {{1, 1, 2}, "no", false, ""},
      {{1, 1, 2}, "si", true, ""},
      {{3, 4, 7}, "si", true, ""},
      {{2, 0, 0}, "si", true, "FALTA VERIFICAR QUE NO TENGA DOCUMENTOS ASOCIADOS"},
  };
  for (const Caso& caso : casos) {
    // An answer is queued only for cases expected to reach the confirmation question.
    if (caso.respuesta) windows_.add_answer(caso.respuesta);
    EXPECT_EQ(eliminar_clasificacion(caso.nodo, "X"), caso.eliminado) << caso.mensaje;
    EXPECT_EQ(existe(caso.nodo), !caso.eliminado) << caso.mensaje;
    if (*caso.mensaje) {
      EXPECT_TRUE(was_shown(caso.mensaje)) << caso.mensaje;
    }
    // Every queued answer must have been consumed by its own case, never carried over to the next.
    EXPECT_FALSE(windows_.script_left()) << caso.mensaje;
  }
}

// A product count that cannot be read never passes for "no products".
TEST_F(ArbolTest, ALeafWhoseProductsCannotBeCountedIsKept) {
  // Without prodvtas the product count query fails, so even the empty leaf 1.1.2 has to stay.
  run("drop table prodvtas");
  EXPECT_FALSE(eliminar_clasificacion({1, 1, 2}, "X"));
  EXPECT_TRUE(existe({1, 1, 2}));
  EXPECT_TRUE(was_shown("Error en recuperar datos"));
}

class VentanaProductosTest : public MaestrosTest {
 protected:
  void SetUp() override {
    MaestrosTest::SetUp();
    // Nodes 1.1.1, 1.1.2 and family 2 each hold one product. 010100001 is type N, and PAN INTEGRAL
    // is inactive without stock control.
    run("insert into centro_costos values (1, 0, 0, 'PANADERIA'), (1, 1, 0, 'PANES'), "
        "(1, 1, 1, 'MOLDE'), (1, 1, 2, 'INTEGRAL'), (2, 0, 0, 'ABARROTES')");
    run("insert into prodvtas (codi_prod, desc_prod, unid_med, cuenta, costo_cst, prec_vta, "
        "tipo_articulo, l_activo, l_ctrl_stk) values "
        "('010100001', 'USO INTERNO', 'UN', 0, 0, 0, 'N', 1, 1),"
        "('010101001', 'PAN DE MOLDE', 'UN', 3101, 450, 990, 'V', 1, 1),"
        "('010102001', 'PAN INTEGRAL', 'UN', 3101, 500, 1200, 'V', 0, 0),"
        "('020101001', 'AZUCAR', 'KG', 3102, 800, 1100, 'C', 1, 1)");
  }
  void script(std::string_view text) { queue_script(windows_, text); }
  // The keys waiting in the console's type-ahead, as text ("\n" for Enter).
  std::string typeahead() {
    std::string text;
    while (kit::console().has_typeahead()) {
      const kit::Key k = kit::console().inkey(Clock::Duration::zero());
      if (k == kit::Key::Enter) {
        text += "\n";
        continue;
      }
      for (char ch : std::string("0123456789"))
        if (k == kit::Key::character(static_cast<char32_t>(ch))) text += ch;
    }
    return text;
  }
};

// Each step picks a first row that only the right filter puts there.
TEST_F(VentanaProductosTest, TreeSelectionsSearchAndTodosNarrowTheList) {
  // Grid values show numbers with dot thousands (3102 as "3.102") and the flags as SI or NO.
  script(
      "window Centro de Costos\n"
      "select grd_familia 2\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 020101001 | AZUCAR | KG | 3.102 | 800 | 1.100 | SI | SI\n"
      "select grd_familia 1\n"
      "select grd_subfamilia 1\n"
      "select grd_subsub 2\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 010102001 | PAN INTEGRAL | UN | 3.101 | 500 | 1.200 | NO | "
      "NO\n"
      "click btn_todos\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 010101001 | PAN DE MOLDE | UN | 3.101 | 450 | 990 | SI | SI\n"
      "set txt_buscar az\n"
      "key Enter\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 020101001 | AZUCAR | KG | 3.102 | 800 | 1.100 | SI | SI\n"
      "close\n"
      "end-window\n");
  // A script with nothing left means every scripted step ran before the window closed.
  ABM_PRODUCTOS_VELMORA();
  EXPECT_FALSE(windows_.script_left());
}

// "Todos" lists every product whatever the search box holds, and leaves no
// family selected: a search right after it looks in every family.
TEST_F(VentanaProductosTest, TodosIgnoresTheSearchTextAndClearsTheSelections) {
  script(
      "window Centro de Costos\n"
      "select grd_familia 2\n"
      "set txt_buscar az\n"
      "click btn_todos\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 010101001 | PAN DE MOLDE | UN | 3.101 | 450 | 990 | SI | SI\n"
      "set txt_buscar pan\n"
      "key Enter\n"
      "select grd_productos 1\n"
      "expect-control grd_productos 010101001 | PAN DE MOLDE | UN | 3.101 | 450 | 990 | SI | SI\n"
      "close\n"
      "end-window\n");
  ABM_PRODUCTOS_VELMORA();
  EXPECT_FALSE(windows_.script_left());
}

TEST_F(VentanaProductosTest, TheTreeMenusAddRenameAndDelete) {
  // The answers after the window feed the prompts in order: the name for Agregar, the new name for
  // Modificar, and the confirmation for Eliminar. Family 2 ends with only its own row.
  script(
      "window Centro de Costos\n"
      "select grd_familia 2\n"
      "menu grd_subfamilia Agregar\n"
      "select grd_subfamilia 1\n"
      "expect-control grd_subfamilia 1 | AZUCARES\n"
      "menu grd_subfamilia Modificar\n"
      "expect-control grd_subfamilia 1 | AZUCARES Y ENDULZANTES\n"
      "menu grd_subfamilia Eliminar\n"
      "close\n"
      "end-window\n"
      "answer AZUCARES\n"
      "answer AZUCARES Y ENDULZANTES\n"
      "answer si\n");
  ABM_PRODUCTOS_VELMORA();
  EXPECT_FALSE(windows_.script_left());
  EXPECT_EQ(scalar("select count(*) from centro_costos where nfamilia=2"), "1");
}

TEST_F(VentanaProductosTest, InLookUpModeADoubleClickTypesTheCode) {
  script(
      "window Centro de Costos\n"
      "select grd_familia 1\n"
      "double-click grd_productos 1\n"
      "end-window\n");
  // Look-up mode restricted to type V. Row 1 under family 1 is 010101001, since the type-N product
  // is left out too.
  ABM_PRODUCTOS_VELMORA(true, "V");  // the inactive PAN INTEGRAL does not show
  // A double click pushes the code followed by Enter into the console type-ahead.
  EXPECT_EQ(typeahead(), "010101001\n");
}

TEST_F(VentanaProductosTest, TheMenuEntryNeedsItsRight) {
  // A user without the product right gets no window at all.
  as_user("miron");
  ABM_PRODUCTOS();
  EXPECT_TRUE(windows_.opened().empty());
}

class AjusteTest : public MaestrosTest {
 protected:
  void script(std::string_view text) { queue_script(windows_, text); }
  Date hoy = *Date::from_ymd(2024, 5, 20);
  // Sums the balance for warehouse 2, kind P and the empty formula. ifnull gives 0 when no row
  // exists, and the cast prints a whole number.
  std::string stock() {
    return scalar(
        "select cast(ifnull(sum(stock),0) as signed) from stock_bodegas where numero_bod=2 and "
        "tipo_prd='P' and codi_prod='010203001' and codi_form=''");
  }
};

TEST_F(AjusteTest, AddsAndSubtractsWithItsJournalRow) {
  // +5 then -2 leaves 3. Each adjustment writes one journal row of type L, number 0, with the
  // signed quantity, the date given, and related warehouse 0.
  ASSERT_TRUE(GRABARAJUSTE("010203001", 2, 5, hoy));
  ASSERT_TRUE(GRABARAJUSTE("010203001", 2, -2, hoy));
  EXPECT_EQ(stock(), "3");
  EXPECT_EQ(scalar("select group_concat(concat_ws(' ', tipo_doc, nume_doc, fecha_doc, tipo_prd, "
                   "codi_prod, cast(cantidad as signed), numero_bod, bodega_rel, l_anular, "
                   "usuario) order by "
                   "id separator ';') from mov_stock"),
            "L 0 2024-05-20 P 010203001 5 2 0 0 jefe;L 0 2024-05-20 P 010203001 -2 2 0 0 jefe");
}

TEST_F(AjusteTest, AFailedJournalLeavesTheStockAsItWas) {
  ASSERT_TRUE(GRABARAJUSTE("010203001", 2, 5, hoy));
  // Without the journal table the second adjustment must fail, and the stock of 5 shows the
  // balance update was undone with it.
  run("drop table mov_stock");
  EXPECT_FALSE(GRABARAJUSTE("010203001", 2, 7, hoy));
  EXPECT_EQ(stock(), "5");
  EXPECT_TRUE(was_shown("Ha ocurrido un error"));
}

TEST_F(AjusteTest, TheWindowRefusesAZeroQuantityAndSavesOnlyWhenConfirmed) {
  // CERRADA is inactive and the combo opens on CENTRAL. Quantity 0 is refused with a message
  // before any question.
  run("insert into bodegas (numero_bod, nombre_bod, l_activo) values (1, 'CENTRAL', 1), "
      "(2, 'SALA', 1), (3, 'CERRADA', 0)");
  // The first accept on SALA is answered "no" and the second "si", so exactly one journal row is
  // written. Subtracting 4 from nothing leaves -4, so a negative balance is accepted.
  script(
      "window Ajuste de Stock\n"
      "expect-control cmb_bodega CENTRAL\n"
      "set txt_cantidad 0\n"
      "click btn_aceptar\n"
      "set cmb_bodega SALA\n"
      "set cmb_accion Restar\n"
      "set txt_cantidad 4\n"
      "click btn_aceptar\n"
      "click btn_aceptar\n"
      "end-window\n"
      "answer no\n"
      "answer si\n");
  EXPECT_TRUE(AJUSTARSTOCK("010203001"));
  EXPECT_TRUE(was_shown("Cantidad erronea"));
  EXPECT_EQ(stock(), "-4");
  EXPECT_EQ(scalar("select concat(count(*), ' ', max(fecha_doc)) from mov_stock"), "1 2024-05-20");
}

TEST_F(AjusteTest, LeavingTheWindowSavesNothing) {
  run("insert into bodegas (numero_bod, nombre_bod, l_activo) values (2, 'SALA', 1)");
  // Leaving through btn_salir returns false and writes no balance row.
  script("window Ajuste de Stock\nset txt_cantidad 9\nclick btn_salir\nend-window\n");
  EXPECT_FALSE(AJUSTARSTOCK("010203001"));
  EXPECT_EQ(scalar("select count(*) from stock_bodegas"), "0");
}

}  // namespace
}  // namespace ventas::maestros
