// The schema files load under the server's strict mode, every table is InnoDB
// with a primary key, and a company database created from the template has the
// tables and indexes the program's queries rely on.
#include <gtest/gtest.h>

#include "support/test_database.h"

using namespace ventas::testing;

namespace {

std::filesystem::path schema(const char* file) {
  return source_dir() / "db" / "schema" / file;
}

std::string count_of(AdminConnection& admin, const std::string& sql) {
  return admin.scalar(sql);
}

TEST(Schema, EveryFileLoadsAndEveryTableIsInnoDB) {
  AdminConnection admin;
  // Three kinds of database, each loaded into its own scratch database. The company kind loads two
  // scripts in that order.
  const std::vector<std::vector<std::filesystem::path>> kinds = {
      {schema("sistemas.sql")},
      {schema("empresas.sql")},
      {schema("empresa.sql"), schema("principal.sql")},
  };
  for (const auto& scripts : kinds) {
    SCOPED_TRACE(scripts.front().filename().string());
    ScratchDatabase db(admin, "schema", scripts);
    // The query returns the names of base tables lacking a primary key. coalesce turns no match
    // into "" instead of NULL, so a failure lists the offending tables.
    EXPECT_EQ(
        count_of(admin, "select count(*) from information_schema.tables where table_schema='" +
                            db.name() + "' and engine<>'InnoDB'"),
        "0");
    // A cluster replicates the rows of a table safely only by its primary key.
    EXPECT_EQ(admin.scalar("select coalesce(group_concat(t.table_name), '') "
                           "from information_schema.tables t where t.table_schema='" +
                           db.name() +
                           "' and t.table_type='BASE TABLE' and not exists (select 1 from "
                           "information_schema.table_constraints c where c.table_schema="
                           "t.table_schema and c.table_name=t.table_name and "
                           "c.constraint_type='PRIMARY KEY')"),
              "")
        << "tables without a primary key";
  }
}

// Each row: table, index name ("PRIMARY" for the key), its columns in order, unique or not.
struct ExpectedIndex {
  const char* table;
  const char* index;
  const char* columns;
  bool unique;
};

// Columns are comma-joined in index order, the same form group_concat builds below.
const ExpectedIndex kCompanyIndexes[] = {
    {"usuarios", "PRIMARY", "usuario", true},
    {"accesos", "idx_accesos_usuario_horario", "usuario,horario", false},
    {"nombre_accesos", "PRIMARY", "cod_acceso", true},
    {"paramet", "PRIMARY", "id", true},
    {"ctacte_doc_cli", "idx_ctacte_doc_cli_documento", "rut,sucursal,t_docum,n_docum", false},
    {"ctacte_doc_cli", "idx_ctacte_doc_cli_abiertos", "rut,sucursal,c_estado,l_consaldo,f_vencim",
     false},
    {"ctacte_doc_cli", "idx_ctacte_doc_cli_numero", "t_docum,n_docum", false},
    {"ctacte_itm_cli", "idx_ctacte_itm_cli_documento", "n_interno", false},
    {"ctacte_apl_cli", "idx_ctacte_apl_cli_credito", "t_docum,n_docum,rut,sucursal", false},
    {"ctacte_apl_cli", "idx_ctacte_apl_cli_debito", "t_docum_rel,n_docum_rel,rut,sucursal", false},
    {"ctacte_pag_cli", "PRIMARY", "n_docum", true},
    {"ctacte_compensacion", "idx_ctacte_compensacion_cliente",
     "rut,sucursal,t_docum_cli,n_docum_cli", false},
    {"ctacte_doc_pro", "idx_ctacte_doc_pro_documento", "rut,sucursal,t_docum,n_docum", false},
    {"ctacte_doc_cli", "idx_ctacte_doc_cli_fecha", "f_emision", false},
    {"ctacte_doc_pro", "idx_ctacte_doc_pro_fecha", "f_emision", false},
    {"ctacte_apl_pro", "idx_ctacte_apl_pro_debito", "t_docum_rel,n_docum_rel,rut,sucursal", false},
    {"prodvtas", "PRIMARY", "codi_prod,codi_form", true},
    {"cliente", "PRIMARY", "numero_cl,digito_cl,sucur_cl", true},
    {"cliente", "idx_cliente_rut", "rut_cl,sucur_cl", false},
    {"condvtas", "PRIMARY", "c_condvta", true},
    {"vendedor", "PRIMARY", "c_vendedor", true},
    {"stock_bodegas", "PRIMARY", "numero_bod,tipo_prd,codi_prod,codi_form", true},
    {"mov_stock", "idx_mov_stock_producto", "tipo_prd,codi_prod,codi_form,fecha_doc", false},
    {"mov_stock", "idx_mov_stock_documento", "tipo_doc,nume_doc", false},
    {"mov_stock", "idx_mov_stock_interno", "n_interno", false},
    {"bodegas", "PRIMARY", "numero_bod", true},
    {"centro_costos", "PRIMARY", "nfamilia,nsubfamilia,nsubsubfamilia", true},
};

TEST(Schema, FreshCompanyDatabaseHasTheTemplatesTablesAndIndexes) {
  AdminConnection admin;
  ScratchDatabase company(admin, "empresa", {schema("empresa.sql")});
  for (const auto& expected : kCompanyIndexes) {
    SCOPED_TRACE(std::string(expected.table) + "." + expected.index);
    // min(non_unique) is 0 only for a unique index. An aggregate without grouping always returns
    // one row, so a missing index fails the column comparison instead of the row count.
    Rows rows = admin.query(
        "select group_concat(column_name order by seq_in_index), min(non_unique) "
        "from information_schema.statistics where table_schema='" +
        company.name() + "' and table_name='" + expected.table + "' and index_name='" +
        expected.index + "'");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], expected.columns);
    EXPECT_EQ(rows[0][1], expected.unique ? "0" : "1");
  }
}

// The stock helpers add to a balance with one statement; the unique key is what
// keeps two stations from creating two rows for the same product.
TEST(Schema, StockBalanceHasOneRowPerWarehouseKindProductAndFormula) {
  AdminConnection admin;
  ScratchDatabase company(admin, "empresa", {schema("empresa.sql")});
  // The second run of the same statement hits the unique key and adds to the existing balance.
  const std::string add =
      "insert into `" + company.name() +
      "`.stock_bodegas set numero_bod=1, tipo_prd='P', codi_prod='010101001', codi_form='', "
      "stock=2.5 on duplicate key update stock=stock+2.5";
  admin.execute(add);
  admin.execute(add);
  // One row holding 5.0000: 2.5 twice, shown with the column's four decimals.
  EXPECT_EQ(admin.scalar("select concat(count(*), ' ', sum(stock)) from `" + company.name() +
                         "`.stock_bodegas"),
            "1 5.0000");
}

// Programs write rows naming only some columns; strict mode must not refuse them.
TEST(Schema, PartialInsertsTakeTheDefaults) {
  AdminConnection admin;
  ScratchDatabase company(admin, "empresa", {schema("empresa.sql")});
  const std::string db = "`" + company.name() + "`.";
  // Each insert names only some columns, so under strict mode every other NOT NULL column needs a
  // default or the insert is refused.
  admin.execute("insert into " + db + "accesos set usuario='demo', acceso='13/12/26  10:15'");
  admin.execute("insert into " + db +
                "ctacte_doc_cli set t_docum='F', n_docum=1, rut='76123456-0'");
  admin.execute("insert into " + db + "cliente set numero_cl='76123456', digito_cl='0'");
  // horario is filled by its default, and the document row gets an empty state, a zero amount and
  // a NULL issue date.
  EXPECT_EQ(admin.scalar("select count(*) from " + db + "accesos where horario is not null"), "1");
  EXPECT_EQ(admin.scalar("select concat(c_estado, '|', n_importe, '|', ifnull(f_emision, 'null')) "
                         "from " +
                         db + "ctacte_doc_cli"),
            "|0|null");
}

}  // namespace
