// The product save and read without a form: the code comes back, the form's
// fields read back as saved, and a failure is the message to show, with
// nothing written and nothing shown by the save itself.
#include "maestros/productos_datos.h"

#include <gtest/gtest.h>

#include "comun/comun_fixture.h"

namespace ventas::maestros::testing {
namespace {

class ProductosDatosTest : public comun::testing::ComunTest {
 protected:
  // Builds a complete record. The cost is parsed from text so the exact decimal 1234.56 is
  // compared later.
  static FichaProducto ficha(const std::string& descripcion) {
    FichaProducto f;
    f.descripcion = descripcion;
    f.unidad = "KG";
    f.cuenta = 3101;
    f.impuesto = 2;
    f.costo = *Decimal::parse("1234.56");
    f.precio = 2000;
    f.tipo = "V";
    f.ctrl_stk = false;
    return f;
  }
};

TEST_F(ProductosDatosTest, SavesGiveTheCodeAndReadBackAsTyped) {
  // A new product in classification 010203 gets that prefix plus a three-digit sequence, so the
  // first code is 010203001.
  db::Result<std::string> nuevo = guardar_producto(*server, true, "", "010203", ficha("CAÑERÍA"));
  ASSERT_TRUE(nuevo.ok()) << nuevo.error().text;
  EXPECT_EQ(*nuevo, "010203001");

  FichaProducto cambio = ficha("CAÑERÍA PVC");
  cambio.stock_max = 40;
  // A change passes false, the existing code and an empty prefix, and gets the same code back.
  db::Result<std::string> mismo = guardar_producto(*server, false, *nuevo, "", cambio);
  ASSERT_TRUE(mismo.ok()) << mismo.error().text;
  EXPECT_EQ(*mismo, "010203001");

  const db::Result<std::optional<FichaProducto>> leido_o_error = leer_producto("010203001");
  ASSERT_TRUE(leido_o_error.ok()) << leido_o_error.error().text;
  const std::optional<FichaProducto>& leido = *leido_o_error;
  ASSERT_TRUE(leido.has_value());
  EXPECT_EQ(leido->descripcion, "CAÑERÍA PVC");
  EXPECT_EQ(leido->cuenta, 3101);
  EXPECT_EQ(leido->impuesto, 2);
  EXPECT_EQ(leido->costo, *Decimal::parse("1234.56"));
  EXPECT_EQ(leido->stock_max, Decimal(40));
  EXPECT_EQ(leido->tipo, "V");
  EXPECT_FALSE(leido->ctrl_stk);
  // The save also writes prodcmp, with the cost stored as prec_comp.
  EXPECT_EQ(scalar("select concat(desc_prod, '|', prec_comp) from prodcmp"), "CAÑERÍA PVC|1234.56");
  // A missing code is a successful read with no record.
  const db::Result<std::optional<FichaProducto>> ninguno = leer_producto("999999999");
  ASSERT_TRUE(ninguno.ok());
  EXPECT_FALSE(ninguno->has_value());
  EXPECT_TRUE(take_messages().empty());
}

TEST_F(ProductosDatosTest, AFailureIsTheMessageToShowAndWritesNothing) {
  // The trigger makes every insert into prodcmp fail with this text.
  run("create trigger prodcmp_bloqueado before insert on prodcmp for each row "
      "signal sqlstate '45000' set message_text='insumo bloqueado'");
  db::Result<std::string> bloqueado = guardar_producto(*server, true, "", "010203", ficha("X"));
  ASSERT_FALSE(bloqueado.ok());
  // The server's text comes back prefixed with "Error: ".
  EXPECT_EQ(bloqueado.error().text, "Error: insumo bloqueado");
  EXPECT_EQ(scalar("select count(*) from prodvtas"), "0");
  // No prodvtas row and an unchanged sequence show the product row, the prodcmp row and the
  // sequence step were undone together.
  EXPECT_EQ(scalar("select ultimo from prodvtas_secuencia where prefijo='010203'"), "0");

  // Taking the last code 010204999 leaves no free code in that classification.
  run("insert into prodvtas set codi_prod='010204999', desc_prod='ULTIMO'");
  db::Result<std::string> lleno = guardar_producto(*server, true, "", "010204", ficha("X"));
  ASSERT_FALSE(lleno.ok());
  EXPECT_EQ(lleno.error().text,
            "No quedan códigos libres en esta clasificación (máximo 999 productos)");
  // Only the row inserted by the test remains.
  EXPECT_EQ(scalar("select count(*) from prodvtas"), "1");
  EXPECT_TRUE(take_messages().empty());
}

}  // namespace
}  // namespace ventas::maestros::testing
