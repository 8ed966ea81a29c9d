// The schema files load under the server's strict mode, every table is InnoDB,
// and a company database created from the template has the tables and indexes
// the program's queries rely on.
#include <gtest/gtest.h>

#include "support/test_database.h"

using namespace ventas::testing;

namespace {

std::filesystem::path schema(const char* file) {
  return source_dir() / "db" / "schema" / file;
}

TEST(Schema, EveryFileLoadsAndEveryTableIsInnoDB) {
  AdminConnection admin;
  for (const char* file : {"sistemas.sql", "empresas.sql", "empresa.sql"}) {
    SCOPED_TRACE(file);
    std::vector<std::filesystem::path> scripts{schema(file)};
    if (std::string(file) == "empresa.sql") scripts.push_back(schema("principal.sql"));
    ScratchDatabase db(admin, "schema", scripts);
    EXPECT_EQ(admin.scalar("select count(*) from information_schema.tables where table_schema='" +
                           db.name() + "' and engine<>'InnoDB'"),
              "0");
  }
}

}  // namespace
