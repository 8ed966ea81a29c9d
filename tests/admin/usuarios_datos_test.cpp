// The user row read and written through its description, without a console:
// each form writes only its own columns, searches take the typed text literally,
// and a failed query is an error, never an empty list.
#include "admin/usuarios_datos.h"

#include "admin_fixture.h"
#include "base/text.h"

namespace ventas::admin::testing {
namespace {

using UsuariosDatosTest = AdminTest;

// Loads a user that must exist and fails the test on an error or a missing row. It then returns a
// blank FichaUsuario, so the caller's checks fail instead of dereferencing nothing.
FichaUsuario cargada(std::string_view login) {
  db::Result<std::optional<FichaUsuario>> ficha = cargar_usuario(login);
  EXPECT_TRUE(ficha.ok());
  EXPECT_TRUE(ficha.ok() && ficha->has_value()) << login;
  return ficha.ok() && *ficha ? **ficha : FichaUsuario{};
}

TEST_F(UsuariosDatosTest, TheRowIsReadByNameIntoTheFormsWidths) {
  run("update usuarios set max_credito_otorgable=-1, nivel_condvta_otorgable=7, "
      "acc_mod_credito_cliente=1, passmail='secreto', tipo_user_adquisiciones='3' "
      "where usuario='vendedor'");
  const FichaUsuario f = cargada("vendedor");
  // The login is padded with spaces to 15 characters, the form's width.
  EXPECT_EQ(f.usuario, "vendedor       ");
  // The name is padded the same way, to kAnchoNombre.
  EXPECT_EQ(f.nombre.size(), std::size_t{kAnchoNombre});
  // login() gives the value without the padding.
  EXPECT_EQ(f.login(), "vendedor");
  EXPECT_EQ(f.passmail, "secreto");  // never padded: the mask shows its length
  EXPECT_EQ(f.tipo, "3");
  EXPECT_EQ(f.credito, Decimal(-1));
  EXPECT_EQ(f.nivel, Decimal(7));
  // Flag columns become "S" or "N".
  EXPECT_EQ(f.mod_credito, "S");
  EXPECT_EQ(f.mod_nivel, "N");
  EXPECT_EQ(f.activo, "S");
  EXPECT_EQ(cargada("inactivo").activo, "N");

  // An unknown user is a successful read with no value, unlike a failed query.
  db::Result<std::optional<FichaUsuario>> nadie = cargar_usuario("nadie");
  ASSERT_TRUE(nadie.ok());
  EXPECT_FALSE(nadie->has_value());
}

TEST_F(UsuariosDatosTest, EachFormWritesOnlyItsColumns) {
  FichaUsuario f = cargada("vendedor");
  // The record now holds tipo 2, nivel 9 and a name with leading spaces, but the short form writes
  // only some of these.
  f.tipo = "2";
  f.nivel = Decimal(9);
  f.nombre = "  Carolina F.";
  // The short form stores nombre, trimmed, and tipo, but not nivel, so the stored nivel stays 0.
  ASSERT_TRUE(guardar_usuario(f, "vendedor", Formulario::Corto).ok());
  EXPECT_EQ(scalar("select concat(nombre,'|',tipo_user_adquisiciones,'|',nivel_condvta_otorgable) "
                   "from usuarios where usuario='vendedor'"),
            "Carolina F.|2|0");

  f.tipo = "4";
  // The long form stores nivel but not tipo, so tipo stays 2 while nivel becomes 9.
  ASSERT_TRUE(guardar_usuario(f, "vendedor", Formulario::Largo).ok());
  EXPECT_EQ(scalar("select concat(tipo_user_adquisiciones,'|',nivel_condvta_otorgable) "
                   "from usuarios where usuario='vendedor'"),
            "2|9");
}

TEST_F(UsuariosDatosTest, ANewUserIsInsertedAndReadsBackTheSame) {
  FichaUsuario f;
  // A leading space in the login and non-ASCII letters in the name must survive the round trip.
  f.usuario = " nuevo";
  f.nombre = "Ñandú Pérez";
  f.mail = "nandu@example.com";
  f.passmail = "clave con espacio";
  f.admin_usuarios = "S";
  f.credito = Decimal(-1);
  // An empty previous login makes guardar_usuario insert a new row.
  ASSERT_TRUE(guardar_usuario(f, "", Formulario::Largo).ok());
  const FichaUsuario leida = cargada("nuevo");
  EXPECT_EQ(leida.login(), "nuevo");
  // The name comes back padded, so only its start is compared.
  EXPECT_EQ(leida.nombre.substr(0, std::string("Ñandú Pérez").size()), "Ñandú Pérez");
  EXPECT_EQ(leida.passmail, "clave con espacio");
  EXPECT_EQ(leida.admin_usuarios, "S");
  EXPECT_EQ(leida.credito, Decimal(-1));
  // activo was never set, yet reads back "S".
  EXPECT_EQ(leida.activo, "S");
}

TEST_F(UsuariosDatosTest, SearchesTakeTheNameLiterallyInNameOrder) {
  // A name that begins with a percent sign checks that LIKE wildcards in the typed text are not
  // applied.
  run("update usuarios set nombre='100% Ventas' where usuario='inactivo'");
  struct Caso {
    Busqueda busqueda;
    const char* nombre;
    std::vector<std::string> logins;
  };
  // Results are in name order. The prefix "%" and the contains "_" match nothing, so both are
  // taken as plain characters.
  const std::vector<Caso> casos = {
      {Busqueda::Todos, "", {"inactivo", "vendedor", "tquiller", "demo"}},
      {Busqueda::Prefijo, "Usuario", {"demo"}},
      {Busqueda::Prefijo, "100%", {"inactivo"}},
      {Busqueda::Prefijo, "%", {}},
      {Busqueda::Contiene, "de", {"tquiller", "demo"}},
      {Busqueda::Contiene, "_", {}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    db::Result<db::RowSet> filas = buscar_usuarios(caso.busqueda, caso.nombre);
    ASSERT_TRUE(filas.ok());
    // value() throws if the result has no usuario column.
    const std::size_t usuario = filas->position("usuario").value();
    std::vector<std::string> logins;
    for (const db::Row& fila : filas->rows) logins.emplace_back(trim(fila[usuario].as_text()));
    EXPECT_EQ(logins, caso.logins);
  }
}

TEST_F(UsuariosDatosTest, AFailedQueryIsAnErrorNotAnEmptyResult) {
  // After the rename every statement fails, and each call must return an error; the message names
  // the table.
  run("rename table usuarios to usuarios_aparte");
  db::Result<db::RowSet> filas = buscar_usuarios(Busqueda::Todos);
  ASSERT_FALSE(filas.ok());
  EXPECT_NE(filas.error().text.find("usuarios"), std::string::npos);
  EXPECT_FALSE(cargar_usuario("demo").ok());
  EXPECT_FALSE(guardar_usuario(FichaUsuario{}, "demo", Formulario::Corto).ok());
  EXPECT_FALSE(cambiar_password_usuario("demo", "x").ok());
}

}  // namespace
}  // namespace ventas::admin::testing
