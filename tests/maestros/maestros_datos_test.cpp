// The master files' reads without a console: rows come back read by column
// name, and a failure is the error, with nothing shown by the read itself.
#include <gtest/gtest.h>

#include "base/text.h"
#include "comun/comun_fixture.h"
#include "maestros/ayudas_datos.h"
#include "maestros/condvtas_datos.h"
#include "maestros/consultas_datos.h"
#include "maestros/producto_arbol.h"

namespace ventas::maestros::testing {
namespace {

// Uses the plain fixture without a screen, so these reads run with no console.
class MaestrosDatosTest : public comun::testing::ComunTest {};

// Joins each entry as "number description", separated by '|'. No entries give an empty string.
std::string niveles(const std::vector<Clasificacion>& entradas) {
  std::string text;
  for (const Clasificacion& c : entradas)
    text += (text.empty() ? "" : "|") + c.numero.str() + " " + c.descripcion;
  return text;
}

TEST_F(MaestrosDatosTest, EachTreeLevelReadsItsOwnEntriesInNumberOrder) {
  // A row is three node numbers and a description. An entry is shown at the level after its
  // parent's last non-zero number.
  run("insert into centro_costos values (2, 0, 0, 'SOLA'), (1, 0, 0, 'PANADERIA'), "
      "(1, 2, 0, 'DULCES'), (1, 1, 0, 'PANES'), (1, 1, 5, 'MOLDE'), (2, 1, 0, 'OTRA')");
  struct Caso {
    int nivel;
    NodoArbol padre;
    const char* esperado;
  };
  // The top level takes rows whose lower numbers are zero, 1 and 2, in number order rather than
  // insertion order. OTRA, under 2, is excluded from 1's children. A parent 3 that does not exist
  // gives a successful empty list.
  const Caso casos[] = {
      {0, {}, "1 PANADERIA|2 SOLA"},
      {1, {1, 0, 0}, "1 PANES|2 DULCES"},
      {2, {1, 1, 0}, "5 MOLDE"},
      {1, {3, 0, 0}, ""},
  };
  for (const Caso& caso : casos) {
    db::Result<std::vector<Clasificacion>> entradas = leer_clasificaciones(caso.nivel, caso.padre);
    ASSERT_TRUE(entradas) << entradas.error().text;
    EXPECT_EQ(niveles(*entradas), caso.esperado) << caso.nivel;
  }
}

TEST_F(MaestrosDatosTest, ATreeThatCannotBeReadIsAnErrorAndNothingIsShown) {
  run("drop table centro_costos");
  db::Result<std::vector<Clasificacion>> entradas = leer_clasificaciones(0, {});
  ASSERT_FALSE(entradas);
  // 1146 is the server's error for the dropped table, passed through unchanged.
  EXPECT_EQ(entradas.error().number, 1146u);
  db::Result<NodoArbol> nuevo = agregar_nodo({}, "NUEVA");
  ASSERT_FALSE(nuevo);
  // agregar_nodo reports a fixed text instead of the server's error.
  EXPECT_EQ(nuevo.error().text, "Error al recuperar datos");
  // tiene_hijos and renombrar_nodo report a failed query only as false.
  EXPECT_FALSE(tiene_hijos({1, 0, 0}));
  EXPECT_FALSE(renombrar_nodo({1, 0, 0}, "X"));
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(MaestrosDatosTest, LookUpsTellAMissingRowFromAFailedQuery) {
  run("insert into vendedor (c_vendedor, n_vendedor) values ('01', 'ANA')");
  run("insert into condvtas (c_condvta, c_descrip, n_dias, l_activo) values ('30', 'TREINTA', "
      "30, 1)");
  // The optional tells the two cases apart. A found row is ok with a value, a missing row is ok
  // with nullopt, and a failed query is an error.
  db::Result<std::optional<std::string>> vendedor = buscar_vendedor("01");
  ASSERT_TRUE(vendedor && *vendedor);
  // The name comes back padded, hence the trim.
  EXPECT_EQ(ventas::trim(**vendedor), "ANA");
  db::Result<std::optional<CondicionVenta>> condicion = buscar_condvta("30");
  ASSERT_TRUE(condicion && *condicion);
  EXPECT_EQ((*condicion)->dias, 30);
  db::Result<std::optional<std::string>> ninguno = buscar_vendedor("99");
  ASSERT_TRUE(ninguno);
  EXPECT_FALSE(ninguno->has_value());

  run("drop table vendedor");
  EXPECT_FALSE(buscar_vendedor("01"));
  EXPECT_FALSE(vendedores());
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(MaestrosDatosTest, SearchesAndStockGiveTheirRowsOrTheError) {
  run("insert into bodegas (numero_bod, nombre_bod, l_activo) values (1, 'CENTRAL', 1), "
      "(2, 'SALA', 1), (3, 'CERRADA', 0)");
  run("insert into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) values "
      "(2, 'P', '010203001', '', 8), (1, 'P', '010203001', '', 3)");
  const OrigenProductos origen = origen_productos("");
  db::Result<std::vector<StockBodega>> stock = stock_por_bodega(origen, "010203001", "", false);
  ASSERT_TRUE(stock) << stock.error().text;
  ASSERT_EQ(stock->size(), 2u);
  // SALA with 8 is the first row even though CENTRAL has stock too.
  EXPECT_EQ((*stock)[0].bodega.nombre + " " + (*stock)[0].stock.str(), "SALA 8");
  // Inactive CERRADA is left out. Name order puts CENTRAL, number 1, first.
  db::Result<std::vector<Bodega>> bodegas = bodegas_activas("", OrdenBodegas::Nombre);
  ASSERT_TRUE(bodegas);
  ASSERT_EQ(bodegas->size(), 2u);
  EXPECT_EQ(bodegas->front().numero, 1);

  run("drop table bodegas");
  EXPECT_FALSE(stock_por_bodega(origen, "010203001", "", false));
  EXPECT_FALSE(bodegas_activas("", OrdenBodegas::Numero));
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(MaestrosDatosTest, AClientSearchMatchesNameWordsOrTheStartOfTheRut) {
  run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) values "
      "('76123456', 'K', '01', '76123456-K', 'PANADERIA SUR', 1), "
      "('11111111', '1', '01', '11111111-1', 'SUR LIMITADA', 1), "
      "('22222222', '2', '01', '22222222-2', 'SUR CERRADA', 0)");
  using Filas = std::vector<std::vector<std::string>>;
  // "761" matches the start of the rut. Each row gives the rut, branch and name.
  db::Result<Filas> por_rut = buscar_en_maestro(Maestro::Clientes, "", "761");
  ASSERT_TRUE(por_rut) << por_rut.error().text;
  EXPECT_EQ(*por_rut, (Filas{{"76123456-K", "01", "PANADERIA SUR"}}));
  // Lowercase "sur" matches SUR as the last word of one name and the first word of another.
  db::Result<Filas> por_nombre = buscar_en_maestro(Maestro::Clientes, "", "sur");
  ASSERT_TRUE(por_nombre);
  ASSERT_EQ(por_nombre->size(), 2u);  // the inactive client is left out
  EXPECT_EQ(por_nombre->front()[2], "PANADERIA SUR");
}

TEST_F(MaestrosDatosTest, ARefusedConditionIsTheServersError) {
  Condicion c;
  c.codigo = "30";
  c.descripcion = "TREINTA";
  // true saves a new condition.
  ASSERT_TRUE(guardar_condicion(true, c));
  db::Result<bool> otra_vez = guardar_condicion(true, c);
  ASSERT_FALSE(otra_vez);
  // Saving the same code again fails with the server's duplicate-key error number 1062, and
  // nothing is shown.
  EXPECT_EQ(otra_vez.error().number, 1062u);
  EXPECT_TRUE(take_messages().empty());
}

}  // namespace
}  // namespace ventas::maestros::testing
