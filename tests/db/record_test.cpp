// The record layer: one table description gives the statements (values escaped
// by kind, names checked), reads rows back by name, and query() reports every
// failure as an error without showing anything.
#include <gtest/gtest.h>

#include "db/query.h"
#include "db/record.h"
#include "db/transaction.h"
#include "db_fixture.h"

namespace ventas::db::testing {
namespace {

// Text fields start blank-padded to their column widths. activo holds "S" or "N". The defaulted ==
// lets whole records be compared after a round trip.
struct Articulo {
  std::string codigo = std::string(6, ' ');
  std::string nombre = std::string(20, ' ');
  Decimal precio;
  Date alta;
  bool oferta = false;
  std::string activo = "S";
  friend bool operator==(const Articulo&, const Articulo&) = default;
};

// The column order sets the column order of every statement. The name can be changed so tests can
// point at the scratch table or at an invalid name. yes_no_column maps "S" to true and "N" to
// false, as the insert and update texts below show.
Table<Articulo> articulos(std::string name = "articulos") {
  return Table<Articulo>(std::move(name), {
                                              column("codigo", &Articulo::codigo, 6),
                                              column("nombre", &Articulo::nombre, 20),
                                              column("precio", &Articulo::precio, 12, 2),
                                              column("f_alta", &Articulo::alta),
                                              column("l_oferta", &Articulo::oferta),
                                              yes_no_column("l_activo", &Articulo::activo),
                                          });
}

// Each field needs special handling: codigo has trailing blanks, nombre has a quote, a backslash
// and non-ASCII letters, and the price has one decimal digit.
Articulo hostil() {
  Articulo a;
  a.codigo = "A-1   ";
  a.nombre = "O'Brien \\ ñandú";
  a.precio = *Decimal::parse("1234.5");
  a.alta = *Date::from_ymd(2026, 2, 28);
  a.oferta = true;
  a.activo = "N";
  return a;
}

// Texts are right-trimmed ("A-1   " becomes 'A-1'), and quotes and backslashes are escaped with a
// backslash. Dates are written in ISO form, and booleans as true/false. In the update, the blank
// defaults become '', the empty Date becomes NULL, activo "S" becomes true, and the where value
// "x'" is escaped too.
TEST(RecordText, TheDescriptionWritesSelectInsertAndUpdateWithValuesEscapedByKind) {
  const Table<Articulo> tabla = articulos();
  EXPECT_EQ(tabla.select(Sql(" where codigo={}", "A-1")).text(),
            "select codigo, nombre, precio, f_alta, l_oferta, l_activo from articulos "
            "where codigo='A-1'");
  EXPECT_EQ(tabla.insert(hostil()).text(),
            "insert into articulos (codigo, nombre, precio, f_alta, l_oferta, l_activo) values "
            "('A-1', 'O\\'Brien \\\\ ñandú', 1234.5, '2026-02-28', true, false)");
  EXPECT_EQ(tabla.update(Articulo{}, Sql(" where codigo={}", "x'")).text(),
            "update articulos set codigo='', nombre='', precio=0, f_alta=NULL, l_oferta=false, "
            "l_activo=true where codigo='x\\''");
}

// fields() lists one ColumnInfo for each column, in description order, carrying the kind, width
// and decimals. yes_no_column shows up as its own kind, YesNo.
TEST(RecordText, ListsGetANeutralDescriptionOfEachColumn) {
  const Table<Articulo> tabla = articulos();
  const std::vector<ColumnInfo>& fields = tabla.fields();
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[1].name, "nombre");
  EXPECT_EQ(fields[1].kind, Kind::Text);
  EXPECT_EQ(fields[1].width, 20);
  EXPECT_EQ(fields[2].kind, Kind::Number);
  EXPECT_EQ(fields[2].width, 12);
  EXPECT_EQ(fields[2].decimals, 2);
  EXPECT_EQ(fields[3].kind, Kind::Date);
  EXPECT_EQ(fields[4].kind, Kind::Logical);
  EXPECT_EQ(fields[5].kind, Kind::YesNo);
}

// One bad name, whether the table's or a column's, makes select, insert and update all invalid.
// problem() quotes the offending name.
TEST(RecordText, ABadTableOrColumnNameMakesEveryStatementInvalid) {
  const Table<Articulo> mala("articulos; drop table x", {column("codigo", &Articulo::codigo, 6)});
  EXPECT_FALSE(mala.select().valid());
  EXPECT_FALSE(mala.insert(Articulo{}).valid());
  EXPECT_FALSE(mala.update(Articulo{}, Sql("")).valid());
  const Table<Articulo> columna_mala("articulos", {column("codigo=1 or 1", &Articulo::codigo, 6)});
  EXPECT_FALSE(columna_mala.select().valid());
  EXPECT_EQ(columna_mala.update(Articulo{}, Sql("")).problem(),
            "Nombre no válido en la sentencia SQL: codigo=1 or 1");
}

// codigo is the primary key, so a second insert of the same record fails (see the transaction
// test). The latin1 table stores ñ and ú as one byte each, so the width tests below count
// characters.
class RecordTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    admin.execute("create table " + scratch.name() +
                  ".articulos (codigo char(6) not null default '' primary key, "
                  "nombre varchar(20) not null default '', precio decimal(12,2) not null "
                  "default 0, f_alta date null, l_oferta tinyint(1) not null default 0, "
                  "l_activo tinyint(1) not null default 0) character set latin1");
  }
};

// Two records go in, one of them with an empty date and activo "S", and both come back equal after
// padding. The update then changes the price only, and the admin check shows the stored name
// without its padding.
TEST_F(RecordTest, ARecordComesBackFromTheServerAsItWentIn) {
  const Table<Articulo> tabla = articulos(scratch.name() + ".articulos");
  Articulo sin_fecha = hostil();
  sin_fecha.codigo = "B-2   ";
  sin_fecha.alta = Date();
  sin_fecha.activo = "S";
  for (const Articulo& a : {hostil(), sin_fecha}) {
    Result<RowSet> insert = query(*server, tabla.insert(a));
    ASSERT_TRUE(insert) << insert.error().text;
    EXPECT_EQ(insert->affected_rows, 1u);
  }

  Result<RowSet> rows = query(*server, tabla.select(Sql(" order by codigo")));
  ASSERT_TRUE(rows) << rows.error().text;
  Result<std::vector<Articulo>> read = tabla.read(*rows);
  ASSERT_TRUE(read) << read.error().text;
  Articulo esperado = hostil();
  esperado.nombre = "O'Brien \\ ñandú     ";  // padded to 20 characters, not bytes
  Articulo esperado_sin_fecha = sin_fecha;
  esperado_sin_fecha.nombre = esperado.nombre;
  EXPECT_EQ(*read, (std::vector<Articulo>{esperado, esperado_sin_fecha}));

  esperado.precio = 99;
  Result<RowSet> update =
      query(*server, tabla.update(esperado, Sql(" where codigo={}", esperado.codigo)));
  ASSERT_TRUE(update) << update.error().text;
  EXPECT_EQ(update->affected_rows, 1u);
  EXPECT_EQ(admin.scalar("select concat(precio, '|', nombre) from " + scratch.name() +
                         ".articulos where codigo='A-1'"),
            "99.00|O'Brien \\ ñandú");  // texts go in without their padding
  EXPECT_TRUE(messages.empty());
}

// 'ñandúes' is 7 characters. Widths 3, 7 and 9 give a cut to "ñan", an exact fit, and two blanks
// of padding. The same RowSet is read three times and gives the same rows each time.
TEST_F(RecordTest, TextsAreReadCutOrPaddedToTheirWidthInCharacters) {
  admin.execute("insert into " + scratch.name() +
                ".articulos (codigo, nombre) values ('C', 'ñandúes')");
  Result<RowSet> rows = query(
      *server, Sql("select codigo, nombre, precio, f_alta, l_oferta, l_activo from articulos"));
  ASSERT_TRUE(rows) << rows.error().text;
  struct Caso {
    int width;
    std::string nombre;
  };
  for (const Caso& caso : {Caso{3, "ñan"}, Caso{7, "ñandúes"}, Caso{9, "ñandúes  "}}) {
    const Table<Articulo> tabla("articulos", {column("nombre", &Articulo::nombre, caso.width)});
    Result<std::vector<Articulo>> read = tabla.read(*rows);
    ASSERT_TRUE(read) << read.error().text;
    EXPECT_EQ(read->at(0).nombre, caso.nombre) << caso.width;
  }
}

// The result has codigo plus nombre renamed to "Precio". The full description fails on nombre, the
// first column it lacks. The two-column description matches "Precio" to precio regardless of case,
// but finds text where a number belongs.
TEST_F(RecordTest, AColumnMissingFromTheResultOrOfAnotherKindIsAnError) {
  admin.execute("insert into " + scratch.name() + ".articulos (codigo) values ('A')");
  Result<RowSet> rows = query(*server, Sql("select codigo, nombre as Precio from articulos"));
  ASSERT_TRUE(rows) << rows.error().text;

  Result<std::vector<Articulo>> missing = articulos().read(*rows);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, kBadColumn);
  EXPECT_EQ(missing.error().text, "Columna no encontrada en el resultado: nombre");

  const Table<Articulo> texto_como_numero("articulos", {column("codigo", &Articulo::codigo, 6),
                                                        column("precio", &Articulo::precio, 12)});
  Result<std::vector<Articulo>> wrong = texto_como_numero.read(*rows);
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().text, "Columna de otro tipo en el resultado: precio");
  EXPECT_TRUE(messages.empty());
}

// A missing table gives the server's error number, and the text names the table. A bad name gives
// the validation text. Without a session connection, query gives kServerGone with kNoConnection.
// None of these shows a message.
TEST_F(RecordTest, AFailingStatementIsAnErrorNeverAnEmptyList) {
  Result<RowSet> missing_table = query(*server, articulos("no_existe").select());
  ASSERT_FALSE(missing_table);
  EXPECT_EQ(missing_table.error().number, 1146u);  // no such table
  EXPECT_NE(missing_table.error().text.find("no_existe"), std::string::npos);

  Result<RowSet> bad_name = query(*server, articulos("x y").select());
  ASSERT_FALSE(bad_name);
  EXPECT_EQ(bad_name.error().text, "Nombre no válido en la sentencia SQL: x y");

  set_oServer(nullptr);
  Result<RowSet> no_connection = query(articulos().select());
  ASSERT_FALSE(no_connection);
  EXPECT_EQ(no_connection.error().number, kServerGone);
  EXPECT_EQ(no_connection.error().text, kNoConnection);
  EXPECT_TRUE(messages.empty());  // the caller decides what the user sees
}

// The statement succeeds with no rows, yet the six column names are present, and read gives an
// empty vector rather than an error.
TEST_F(RecordTest, AnEmptyResultIsASuccessWithNoRows) {
  Result<RowSet> rows = query(articulos().select(Sql(" where codigo={}", "nada")));
  ASSERT_TRUE(rows) << rows.error().text;
  EXPECT_TRUE(rows->rows.empty());
  EXPECT_EQ(rows->names.size(), 6u);
  Result<std::vector<Articulo>> read = articulos().read(*rows);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->empty());
}

// One figure read by its column's name: a missing row reads as the absent
// value, a missing column and a failed statement are errors.
TEST_F(RecordTest, OneValueIsReadByItsColumnName) {
  ASSERT_TRUE(query(*server, articulos().insert(hostil())));
  // The column name is matched regardless of case: the alias "Valor" is read as "valor".
  Result<Value> precio =
      first_value(query(*server, Sql("select codigo, precio as Valor from articulos")), "valor");
  ASSERT_TRUE(precio) << precio.error().text;
  EXPECT_EQ(precio->as_decimal(), *Decimal::parse("1234.5"));

  // A query with no rows is a success that carries a null Value.
  Result<Value> ninguno = first_value(
      query(*server, Sql("select precio from articulos where codigo={}", "nada")), "precio");
  ASSERT_TRUE(ninguno);
  EXPECT_TRUE(ninguno->is_null());

  Result<Value> otra = first_value(query(*server, Sql("select precio from articulos")), "costo");
  ASSERT_FALSE(otra);
  EXPECT_EQ(otra.error().number, kBadColumn);
  EXPECT_EQ(otra.error().text, "Columna no encontrada en el resultado: costo");

  // The failed statement's own error number passes through first_value unchanged.
  Result<Value> fallida =
      first_value(query(*server, Sql("select precio from no_existe")), "precio");
  ASSERT_FALSE(fallida);
  EXPECT_EQ(fallida.error().number, 1146u);
  EXPECT_TRUE(messages.empty());
}

// Each query goes through the Transaction. After the duplicate-key failure, commit is refused, and
// error_number keeps the failure's number.
TEST_F(RecordTest, AFailureInsideATransactionStopsItsCommit) {
  Transaction transaction(*server);
  ASSERT_TRUE(query(transaction, articulos().insert(hostil())));
  Result<RowSet> again = query(transaction, articulos().insert(hostil()));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().number, 1062u);  // duplicate key
  EXPECT_FALSE(transaction.commit());
  EXPECT_EQ(transaction.error_number(), 1062u);
}

}  // namespace
}  // namespace ventas::db::testing
