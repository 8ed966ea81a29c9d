// The client row read and saved without a console: a new row and a changed row
// each leave every client with its number-digit key, and a failed statement
// undoes the whole save and comes back as its error, with nothing shown.
#include "maestros/clientes_datos.h"

#include <gtest/gtest.h>

#include "comun/comun_fixture.h"
#include "db/session.h"

namespace ventas::maestros::testing {
namespace {

class ClientesDatosTest : public comun::testing::ComunTest {
 protected:
  void SetUp() override {
    ComunTest::SetUp();
    // The second client's rut_cl is NULL, so the tests can see the save fill in every row's key.
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, fono_cl, "
        "lim_credit, l_activo) values "
        "('76543210', '3', '', '76543210-3', 'PEÑA HERMANOS', '2221111', 8000000, 1),"
        "(' 9876543', '3', '01', NULL, 'O''HIGGINS LTDA', '', 0, 1)");
  }
  std::string cliente(const std::string& columns, const std::string& where) {
    // concat_ws skips NULL values, which is why the failure test wraps rut_cl in ifnull.
    return scalar("select concat_ws('|', " + columns + ") from cliente where " + where);
  }
  FichaCliente cargada(std::string_view rut, std::string_view sucursal) {
    db::Result<std::optional<FichaCliente>> ficha = cargar_cliente(rut, sucursal);
    EXPECT_TRUE(ficha.ok() && ficha->has_value()) << rut;
    // A failed or empty load records a failure and returns a default FichaCliente.
    return ficha.ok() && *ficha ? **ficha : FichaCliente{};
  }
  static FichaCliente nueva() {
    FichaCliente f;
    // The number is padded to 8 with a leading space. activo "N" is stored as 0.
    f.numero = " 1234567";
    f.digito = "4";
    f.nombre = "COMERCIAL DOÑA ANA";
    f.limite_credito = Decimal(500000);
    f.activo = "N";
    return f;
  }
};

TEST_F(ClientesDatosTest, ANewClientIsInsertedAndEveryRowGetsItsKey) {
  ASSERT_TRUE(guardar_cliente(true, nueva(), "", "").ok());
  EXPECT_EQ(cliente("rut_cl, nombre_cl, lim_credit, l_activo", "numero_cl=' 1234567'"),
            " 1234567-4|COMERCIAL DOÑA ANA|500000|0");
  // The untouched client with NULL rut_cl also gets " 9876543-3" from its number and digit.
  EXPECT_EQ(cliente("rut_cl", "nombre_cl like 'O%'"), " 9876543-3");

  const FichaCliente leida = cargada(" 1234567-4", "  ");
  // The name comes back padded to 40 characters (18+22), and the blank branch is passed as two
  // spaces.
  EXPECT_EQ(leida.nombre, "COMERCIAL DOÑA ANA" + std::string(22, ' '));
  EXPECT_EQ(leida.limite_credito, Decimal(500000));
  EXPECT_EQ(leida.activo, "N");
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(ClientesDatosTest, AChangedClientUpdatesOnlyTheRowOfItsKey) {
  FichaCliente f = cargada("76543210-3", "");
  EXPECT_EQ(f.activo, "S");
  f.fono = "5550000";
  f.nivel = Decimal(3);
  ASSERT_TRUE(guardar_cliente(false, f, "76543210-3", "").ok());
  // Only the row of 76543210 takes the new phone and level. The other row keeps its values and
  // only gains its key.
  EXPECT_EQ(cliente("nombre_cl, fono_cl, n_nivel, lim_credit", "numero_cl='76543210'"),
            "PEÑA HERMANOS|5550000|3|8000000");
  EXPECT_EQ(cliente("nombre_cl, fono_cl, rut_cl", "numero_cl=' 9876543'"),
            "O'HIGGINS LTDA|| 9876543-3");
  EXPECT_TRUE(take_messages().empty());
}

// The insert fails on its own key, or goes in and the key repair after it
// fails: either way the save leaves the table as it was.
TEST_F(ClientesDatosTest, AFailedStatementIsTheErrorAndWritesNothing) {
  struct Caso {
    const char* nombre;
    FichaCliente ficha;
    std::string preparar;
    std::string error;
  };
  FichaCliente repetida = nueva();
  repetida.numero = "76543210";
  repetida.digito = "3";
  // The first case copies an existing number and digit. The second lets the insert through, but
  // the trigger blocks the key-filling update. In both, the count stays 2 and the NULL rut stays
  // NULL.
  const std::vector<Caso> casos = {
      {"clave repetida", repetida, "", "Duplicate entry"},
      {"falla el rut", nueva(),
       "create trigger cliente_bloqueado before update on cliente for each row "
       "signal sqlstate '45000' set message_text='cliente bloqueado'",
       "cliente bloqueado"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    if (!caso.preparar.empty()) run(caso.preparar);
    db::Result<bool> grabado = guardar_cliente(true, caso.ficha, "", "");
    ASSERT_FALSE(grabado.ok());
    EXPECT_NE(grabado.error().text.find(caso.error), std::string::npos) << grabado.error().text;
    EXPECT_EQ(scalar("select count(*) from cliente"), "2");
    EXPECT_EQ(cliente("ifnull(rut_cl, 'NULL')", "nombre_cl like 'O%'"), "NULL");
    EXPECT_TRUE(take_messages().empty());
  }
}

TEST_F(ClientesDatosTest, AMissingRowIsNothingAndAFailedQueryAnError) {
  db::Result<std::optional<FichaCliente>> nadie = cargar_cliente("11111111-1", "");
  ASSERT_TRUE(nadie.ok());
  EXPECT_FALSE(nadie->has_value());

  // With the table renamed, both the load and the save return errors rather than an empty result.
  run("rename table cliente to cliente_aparte");
  EXPECT_FALSE(cargar_cliente("76543210-3", "").ok());
  EXPECT_FALSE(guardar_cliente(false, FichaCliente{}, "76543210-3", "").ok());

  db::set_oServer(nullptr);
  db::Result<bool> sin_conexion = guardar_cliente(true, nueva(), "", "");
  ASSERT_FALSE(sin_conexion.ok());
  EXPECT_EQ(sin_conexion.error().text, "No connection to server");
  EXPECT_TRUE(take_messages().empty());
}

// A broad search gives the first names up to the limit, in name order.
TEST_F(ClientesDatosTest, ABroadSearchStopsAtTheLimitInNameOrder) {
  // This adds 1200 clients named COMERCIAL 1299 down to 0100. In name order, 0100 comes first and
  // index kMaximoClientes-1 is 1099, which puts the limit at 1000.
  run("insert into cliente (numero_cl, digito_cl, sucur_cl, nombre_cl) select "
      "lpad(seq, 8, '0'), '1', '00', concat('COMERCIAL ', lpad(1300 - seq, 4, '0')) "
      "from seq_1_to_1200");
  for (BusquedaClientes busqueda : {BusquedaClientes::Prefijo, BusquedaClientes::Palabras}) {
    db::Result<db::RowSet> filas = buscar_clientes(busqueda, "COMERCIAL");
    ASSERT_TRUE(filas.ok());
    ASSERT_EQ(filas->rows.size(), kMaximoClientes);
    EXPECT_EQ(db::rtrim(filas->value(0, "nombre")->as_text()), "COMERCIAL 0100");
    EXPECT_EQ(db::rtrim(filas->value(kMaximoClientes - 1, "nombre")->as_text()), "COMERCIAL 1099");
  }
  // No client name starts with "COMERCIAL DOÑA", so the result is empty, not an error.
  EXPECT_EQ(buscar_clientes(BusquedaClientes::Prefijo, "COMERCIAL DOÑA")->rows.size(), 0u);
}

}  // namespace
}  // namespace ventas::maestros::testing
