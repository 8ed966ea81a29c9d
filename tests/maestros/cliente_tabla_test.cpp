// The client table description matches the schema: every column exists, with
// the kind and width the description gives it.
#include <gtest/gtest.h>

#include "comun/comun_fixture.h"
#include "maestros/cliente_tabla.h"

namespace ventas::maestros::testing {
namespace {

// How the schema declares a column of the description's kind and width.
std::string declared(const db::ColumnInfo& column) {
  switch (column.kind) {
    case db::Kind::Text:
      return "text " + std::to_string(column.width);
    case db::Kind::Number:
      return "number " + std::to_string(column.width) + "," + std::to_string(column.decimals);
    case db::Kind::Date:
      return "date";
    case db::Kind::Logical:
    case db::Kind::YesNo:
      return "tinyint";
  }
  return {};
}

class ClienteTablaTest : public comun::testing::ComunTest {
 protected:
  std::string schema_column(const std::string& table, const std::string& name) {
    return scalar(
        "select case when data_type in ('char', 'varchar') "
        "then concat('text ', character_maximum_length) "
        "when data_type in ('int', 'decimal') then concat('number ', numeric_precision, ',', "
        "numeric_scale) else data_type end from information_schema.columns where table_schema='" +
        empresa.name() + "' and table_name='" + table + "' and column_name='" + name + "'");
  }
};

TEST_F(ClienteTablaTest, EveryColumnHasTheSchemasKindAndWidth) {
  const db::Table<FichaCliente>& tabla = tabla_cliente();
  for (const db::ColumnInfo& column : tabla.fields()) {
    EXPECT_EQ(schema_column(tabla.name(), column.name), declared(column)) << column.name;
  }
}

}  // namespace
}  // namespace ventas::maestros::testing
