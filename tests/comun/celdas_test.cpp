// The cell readers on what the server gives: padded and NULL texts, numbers,
// flags as TINYINT(1) and as exists(), dates; a missing column or row reads as
// empty and tells nothing.
#include <gtest/gtest.h>

#include <string>

#include "comun/celdas.h"
#include "comun/comun_fixture.h"
#include "db/query.h"

namespace ventas::comun::testing {
namespace {

class CeldasTest : public ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    run("create table celdas (id int primary key, nombre varchar(10), codigo char(4), "
        "monto decimal(10,2), cuenta int, activo tinyint(1), fecha date)");
    run("insert into celdas values (1, ' Ana  ', '07', 12.50, 42, 1, '2024-03-05'), "
        "(2, null, null, null, null, 0, null)");
    db::Result<db::RowSet> leidas =
        db::query(db::Sql("select nombre, codigo, monto, cuenta, activo, fecha, "
                          "exists(select 1 from celdas c where c.id=celdas.id+1) as siguiente "
                          "from celdas order by id"));
    ASSERT_TRUE(leidas) << leidas.error().text;
    filas = *leidas;
  }
  db::RowSet filas;
};

TEST_F(CeldasTest, TextsReadAsStoredOrTrimmedAsNamed) {
  struct Caso {
    std::size_t fila;
    const char* columna;
    std::string tal_cual, recortado;
  };
  const Caso casos[] = {
      {0, "nombre", " Ana      ", "Ana"},  // read padded to the column's width
      {0, "codigo", "07  ", "07"},
      {0, "cuenta", "42", "42"},  // a number in its plain form
      {0, "activo", "", ""},      // a flag is no text
      {1, "nombre", "", ""},      // NULL
      {0, "no_existe", "", ""},   // a column the result lacks
      {2, "nombre", "", ""},      // past the last row
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.columna) + " row " + std::to_string(c.fila));
    EXPECT_EQ(texto(filas, c.fila, c.columna), c.tal_cual);
    EXPECT_EQ(texto_recortado(filas, c.fila, c.columna), c.recortado);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(CeldasTest, NumbersFlagsAndDatesReadAbsentAsEmpty) {
  EXPECT_EQ(numero(filas, 0, "monto"), *Decimal::parse("12.50"));
  EXPECT_EQ(entero(filas, 0, "cuenta"), 42);
  EXPECT_EQ(numero(filas, 0, "activo"), Decimal(1));  // a logical as 1 or 0
  EXPECT_EQ(numero(filas, 1, "activo"), Decimal(0));
  EXPECT_EQ(fecha(filas, 0, "fecha"), *Date::from_ymd(2024, 3, 5));
  EXPECT_TRUE(bandera(filas, 0, "activo"));
  EXPECT_FALSE(bandera(filas, 1, "activo"));
  EXPECT_TRUE(bandera(filas, 0, "siguiente"));  // exists() found the next row
  EXPECT_FALSE(bandera(filas, 1, "siguiente"));
  EXPECT_TRUE(bandera(filas, 0, "cuenta"));  // a number when not zero
  EXPECT_FALSE(bandera(filas, 0, "nombre"));

  for (auto [fila, columna] : {std::pair<std::size_t, const char*>{1, "monto"},
                               {1, "cuenta"},
                               {0, "no_existe"},
                               {2, "monto"}}) {
    SCOPED_TRACE(std::string(columna) + " row " + std::to_string(fila));
    EXPECT_TRUE(numero(filas, fila, columna).is_zero());
    EXPECT_EQ(entero(filas, fila, columna), 0);
    EXPECT_FALSE(bandera(filas, fila, columna));
  }
  for (auto [fila, columna] :
       {std::pair<std::size_t, const char*>{1, "fecha"}, {0, "no_existe"}, {2, "fecha"}})
    EXPECT_EQ(fecha(filas, fila, columna), Date()) << columna << " row " << fila;
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace ventas::comun::testing
