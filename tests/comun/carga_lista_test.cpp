// A list's work area loaded from a query: fields found by column name, NULLs as
// blanks, and an error leaves the rows the area had.
#include "comun/carga_lista.h"

#include "comun_fixture.h"

namespace ventas::comun::testing {
namespace {

// Each test starts from a lista table holding one full row and one row of NULLs.
class CargaListaTest : public ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("create table lista (codigo char(3), nombre varchar(20), monto decimal(8,2), "
        "fecha date, activo tinyint(1))");
    run("insert into lista values ('B', 'Beta', 1.50, '2026-03-01', 1), "
        "('A', NULL, NULL, NULL, NULL)");
  }
  // The area's fields come in a different order from the query's columns, and L_ACTIVO matches
  // only through the column's alias, so filling by name is what gets checked.
  kit::LocalTable area() {
    return kit::LocalTable("AREA", {{"NOMBRE", kit::FieldType::Text, 20},
                                    {"CODIGO", kit::FieldType::Text, 3},
                                    {"MONTO", kit::FieldType::Number, 8, 2},
                                    {"FECHA", kit::FieldType::Date, 8},
                                    {"L_ACTIVO", kit::FieldType::Logical, 1}});
  }
  // Ordered by codigo; descendente adds desc so the B row comes first.
  static db::Sql consulta(bool descendente = false) {
    return db::Sql(
               "select codigo, nombre, monto, fecha, activo as l_activo from lista order by "
               "codigo") +
           (descendente ? db::Sql(" desc") : db::Sql());
  }
};

TEST_F(CargaListaTest, FieldsAreFilledFromTheColumnsOfTheirNames) {
  kit::LocalTable tabla = area();
  // cargar_lista returns how many rows it loaded, and the area is left on the first of them.
  db::Result<std::size_t> cargadas = cargar_lista(tabla, db::query(consulta(true)));
  ASSERT_TRUE(cargadas.ok()) << cargadas.error().text;
  EXPECT_EQ(*cargadas, std::size_t{2});
  EXPECT_EQ(tabla.count(), std::size_t{2});
  // Text fields are padded with spaces to their width, so "B" reads as "B  ".
  EXPECT_EQ(tabla.text("CODIGO"), "B  ");
  EXPECT_EQ(tabla.text("NOMBRE").substr(0, 5), "Beta ");
  EXPECT_EQ(tabla.number("MONTO"), Decimal::parse("1.50").value());
  EXPECT_EQ(tabla.date("FECHA"), Date::from_ymd(2026, 3, 1).value());
  EXPECT_TRUE(tabla.logical("L_ACTIVO"));
  tabla.skip();
  EXPECT_EQ(tabla.text("CODIGO"), "A  ");
  // NULL columns load as blanks: a text of spaces, a zero, an empty date and false.
  EXPECT_EQ(tabla.text("NOMBRE"), std::string(20, ' '));
  EXPECT_EQ(tabla.number("MONTO"), Decimal());
  EXPECT_TRUE(tabla.date("FECHA").empty());
  EXPECT_FALSE(tabla.logical("L_ACTIVO"));
}

TEST_F(CargaListaTest, AnErrorKeepsTheRowsTheAreaHad) {
  kit::LocalTable tabla = area();
  ASSERT_TRUE(cargar_lista(tabla, db::query(consulta())).ok());
  // A missing table and a query lacking the L_ACTIVO column each fail with their error number, and
  // neither touches the two rows already loaded.
  const std::vector<std::pair<db::Sql, unsigned>> fallidas = {
      {db::Sql("select codigo from no_existe"), 1146},
      {db::Sql("select codigo, nombre, monto, fecha from lista"), db::kBadColumn},
  };
  for (const auto& [sql, numero] : fallidas) {
    SCOPED_TRACE(sql.text());
    db::Result<std::size_t> cargadas = cargar_lista(tabla, db::query(sql));
    ASSERT_FALSE(cargadas.ok());
    EXPECT_EQ(cargadas.error().number, numero);
    EXPECT_EQ(tabla.count(), std::size_t{2});
  }
  // A query that succeeds with no rows empties the area, unlike a failed one.
  ASSERT_TRUE(cargar_lista(tabla, db::query(db::Sql("select * from (") + consulta() +
                                            db::Sql(") t where codigo='Z'")))
                  .ok());
  EXPECT_EQ(tabla.count(), std::size_t{0});
}

}  // namespace
}  // namespace ventas::comun::testing
