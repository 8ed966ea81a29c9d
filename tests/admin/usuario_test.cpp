// The Usuario class and the password: typed text only ever reaches the server
// as a value, and the hash is md5 of the Windows-1252 bytes.
#include "admin/usuario.h"

#include "admin/accesos.h"
#include "admin_fixture.h"

namespace ventas::admin::testing {
namespace {

using UsuarioTest = AdminTest;

TEST_F(UsuarioTest, VerifPasswordAcceptsOnlyTheUsersPassword) {
  Usuario usuario;
  // Trailing spaces in the login are ignored.
  EXPECT_TRUE(usuario.VerifPassword("vendedor  ", "vende123"));
  EXPECT_TRUE(take_messages().empty());
  // Every text, including quote-and-comment shapes, must fail as an ordinary wrong password. The
  // method shows "Clave incorrecta"; VERIFPASSWORD shows nothing.
  for (const char* wrong : {"vende124", "", "x') or ('1'='1", "x' or '1'='1", "vende123' -- "}) {
    SCOPED_TRACE(wrong);
    EXPECT_FALSE(usuario.VerifPassword("vendedor", wrong));
    EXPECT_EQ(take_messages(), std::vector<std::string>{"Clave incorrecta"});
    EXPECT_FALSE(VERIFPASSWORD("vendedor", wrong));
    EXPECT_TRUE(take_messages().empty());
  }
  // A quote-laden user name is refused the same way.
  EXPECT_FALSE(VERIFPASSWORD("' or '1'='1", "vende123"));
}

TEST_F(UsuarioTest, ANewPasswordWithEnieIsHashedOverItsWindows1252Bytes) {
  // The per-user menu's first entry, the password, then "Salir".
  key(kit::Key::Enter);
  // The new password is typed into the entry and confirmed with Enter.
  type("añejo12\n");
  key(kit::Key::Esc);
  ACCESOS("vendedor");
  EXPECT_TRUE(was_shown("La password se ha registrado correctamente"));
  // 'ñ' is the single byte F1 in Windows-1252.
  EXPECT_EQ(scalar("select password_md5 from usuarios where usuario='vendedor'"),
            scalar("select md5(unhex('61F1656A6F3132'))"));
  // The check converts typed text in the same way, so only the spelling with ñ matches.
  EXPECT_TRUE(VERIFPASSWORD("vendedor", "añejo12"));
  EXPECT_FALSE(VERIFPASSWORD("vendedor", "anejo12"));
}

TEST_F(UsuarioTest, AnEmptyPasswordIsRefusedAndNothingChanges) {
  key(kit::Key::Enter);
  key(kit::Key::Esc);  // leaves the password entry empty
  key(kit::Key::Esc);
  ACCESOS("vendedor");
  EXPECT_TRUE(was_shown("Password no valida"));
  // The old password still works, which shows the row was not written.
  EXPECT_TRUE(VERIFPASSWORD("vendedor", "vende123"));
}

TEST_F(UsuarioTest, AsignarUsuarioReadsTheUserAndLeavesAnUnknownOneAlone) {
  Usuario usuario = Usuario::New("vendedor");
  EXPECT_EQ(usuario.Codigo, "vendedor");
  EXPECT_EQ(usuario.Nombre, "Carolina Fuentes");
  EXPECT_EQ(usuario.Mail, "vendedor@example.com");
  // An unknown login keeps the values already loaded.
  usuario.AsignarUsuario("nadie");
  EXPECT_EQ(usuario.Codigo, "vendedor");
  EXPECT_EQ(Usuario::New().Codigo, "");
}

TEST_F(UsuarioTest, GettersGiveTheColumnOrItsBlankValue) {
  run("update usuarios set max_credito_otorgable=-1, nivel_condvta_otorgable=3, "
      "acc_plazo_vencido=45, acc_autoriza_free_margen=1, passmail='s3creto' "
      "where usuario='vendedor'");
  Usuario usuario;
  EXPECT_EQ(usuario.Get_CreditoVta("vendedor"), Decimal(-1));
  // A trailing space in the login is ignored here too.
  EXPECT_EQ(usuario.Get_NivelVta("vendedor "), Decimal(3));
  EXPECT_EQ(usuario.Get_PlazoVencido("vendedor"), Decimal(45));
  EXPECT_TRUE(usuario.Get_FreeMargen("vendedor"));
  EXPECT_EQ(usuario.Get_PassMail("vendedor"), "s3creto");
  // A missing user gives blank values: empty text, zero and false.
  EXPECT_EQ(usuario.Get_Nombre("nadie"), "");
  EXPECT_EQ(usuario.Get_CreditoVta("nadie"), Decimal(0));
  EXPECT_FALSE(usuario.Get_FreeMargen("nadie"));
}

TEST(UsuariosProtegidos, TheSettingNamesThem) {
  // With no settings installed, every user counts as protected.
  EXPECT_TRUE(es_usuario_protegido("vendedor"));  // no settings: everyone is protected
  // With the shipped settings installed, tquiller and QDN are protected and vendedor is not.
  comun::Contexto contexto{Settings::load(VENTAS_CONF_FILE)};
  comun::ContextoGuard instalado(contexto);
  EXPECT_TRUE(es_usuario_protegido("tquiller"));
  EXPECT_TRUE(es_usuario_protegido("QDN"));
  EXPECT_FALSE(es_usuario_protegido("vendedor"));
}

}  // namespace
}  // namespace ventas::admin::testing
