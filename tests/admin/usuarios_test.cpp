// The users screen and its forms, driven by keys as a user would.
#include "admin/usuarios.h"

#include "admin_fixture.h"
#include "kit/console.h"

namespace ventas::admin::testing {
namespace {

using UsuariosTest = AdminTest;

// Builds a screen check that fails, naming the text, when the screen string does not hold it;
// lacks below is its opposite, and both are passed to when_waiting or called inside a larger
// check.
auto contains(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_NE(screen.find(text), std::string::npos) << text;
  };
}
auto lacks(const std::string& text) {
  return [text](const std::string& screen) {
    EXPECT_EQ(screen.find(text), std::string::npos) << text;
  };
}

TEST_F(UsuariosTest, AnAdministratorSeesEveryUser) {
  as_user("demo");
  when_waiting([](const std::string& screen) {
    // Every text is checked against the same screen; "(4)" is the count shown beside the list,
    // matching the four rows that ADuplicateLoginIsRefused counts in the table.
    for (const char* shown : {"Usuarios de Sistemas", "Carolina Fuentes", "Usuario de demostración",
                              "demo@example.com", "Usuario dado de baja", "(4)"})
      contains(shown)(screen);
  });
  // Keys are queued before ABM_USUARIOS runs and are consumed by it in order, so this Esc is the
  // first key the list receives.
  key(kit::Key::Esc);
  ABM_USUARIOS();
  // demo reaches the list directly, without being asked for the administrator password.
  EXPECT_FALSE(was_shown("Desea ingresar password de administrador"));
}

TEST_F(UsuariosTest, AUserWithoutTheRightIsAskedForTheAdministratorPassword) {
  as_user("vendedor");
  // N answers the administrator-password question, so the screen closes without the list;
  // input_left then shows that no queued key was left over.
  type("N");
  ABM_USUARIOS();
  EXPECT_TRUE(was_shown("Desea ingresar password de administrador"));
  EXPECT_FALSE(backend_.input_left());

  // On the second run S accepts the question and the supervisor password, ended by Enter, opens
  // the list.
  type("S");
  type("super123\n");
  when_waiting(contains("Carolina Fuentes"));
  key(kit::Key::Esc);
  ABM_USUARIOS();
  EXPECT_FALSE(backend_.input_left());
}

TEST_F(UsuariosTest, AProtectedLoginAsksTheSupervisorPasswordOnEnterAndF4) {
  as_user("demo");
  // In name order "Técnico de sistemas" (tquiller) is the second row.
  backend_.add_keys({kit::ctrl(kit::Key::PgUp), kit::Key::Down});
  // Both opening keys are tried with a wrong password; after each refusal the message is let pass,
  // and neither the per-user menu nor the edit form may appear.
  for (kit::Key opening : {kit::Key::F4, kit::Key::Enter}) {
    key(opening);
    when_waiting(contains("Ingrese password:"));
    type("malaclave\n");
    let_message_pass();
    when_waiting(lacks("Cambiar password de usuario"));
    when_waiting(lacks("<Modificar>"));
  }
  // The right password opens the per-user menu.
  key(kit::Key::F4);
  type("super123\n");
  when_waiting(contains("Cambiar password de usuario"));
  // One Esc closes the per-user menu and the next leaves the list, so ABM_USUARIOS returns.
  key(kit::Key::Esc);
  key(kit::Key::Esc);
  ABM_USUARIOS();
  // The message was shown for the wrong passwords tried in the loop above.
  EXPECT_TRUE(was_shown("Clave incorrecta"));
}

// Right steps down the list as Down does: in look-up mode Right, Right, Up and
// Left pick the second user in name order.
TEST_F(UsuariosTest, RightMovesDownTheList) {
  as_user("demo");
  backend_.add_keys({kit::Key::Right, kit::Key::Right, kit::Key::Up, kit::Key::Left});
  ABM_USUARIOS(true);
  std::string typed;
  // The keys left in type-ahead are drained with a zero wait. Characters are re-encoded as UTF-8
  // and any other key becomes "|", so "tquiller|" means the look-up handed back the chosen login
  // followed by one non-character key.
  while (kit::console().has_typeahead()) {
    const kit::Key k = kit::console().inkey(Clock::Duration::zero());
    typed += k.is_char() ? kit::encode_utf8(std::u32string(1, k.ch())) : "|";
  }
  EXPECT_EQ(typed, "tquiller|");
}

// "%" and "_" typed in the search find names that hold them, not every name.
TEST_F(UsuariosTest, PatternCharactersTypedAreSearchedLiterally) {
  as_user("demo");
  when_waiting(contains("(4)"));
  // "%" alone matches no name, so the count drops from (4) to (0).
  type("%\n");
  when_waiting([](const std::string& screen) {
    lacks("Carolina Fuentes")(screen);
    contains("(0)")(screen);
  });
  // Del clears the search text before "_" is typed and F8 is pressed, which must still show no
  // name.
  key(kit::Key::Del);
  type("_");
  key(kit::Key::F8);
  when_waiting([](const std::string& screen) {
    lacks("Carolina Fuentes")(screen);
    contains("(filtro)")(screen);
  });
  key(kit::Key::Esc);
  ABM_USUARIOS();
}

TEST_F(UsuariosTest, OnAnEmptyListEnterF4AndCtrlEnterDoNothing) {
  as_user("demo");
  type("ZZZ\n");
  when_waiting(contains("(0)"));
  key(kit::Key::Backspace);
  key(kit::Key::Backspace);
  key(kit::Key::Backspace);  // the text is empty and so is the list
  // All three keys are queued at once; on the empty list each must do nothing, so neither the
  // password prompt nor the edit form appears.
  backend_.add_keys({kit::Key::Enter, kit::Key::F4, kit::ctrl(kit::Key::Enter)});
  when_waiting(lacks("Ingrese password"));
  when_waiting(lacks("<Modificar>"));
  key(kit::Key::Esc);
  ABM_USUARIOS();
  // Every queued key was consumed, including the three ignored ones.
  EXPECT_FALSE(backend_.input_left());
}

TEST_F(UsuariosTest, ADuplicateLoginIsRefused) {
  // The form gets the existing login vendedor; after the refusal, Esc leaves the form.
  type("vendedor\n");
  key(kit::Key::Esc);
  EXPECT_FALSE(SETUSUARIO());
  EXPECT_TRUE(was_shown("Usuario ya existe"));
  // The row count is still four, so nothing was inserted.
  EXPECT_EQ(scalar("select count(*) from usuarios"), "4");
}

TEST_F(UsuariosTest, AddingAUserKeepsTheMailPasswordMaskedAndRefusesAMailWithoutAt) {
  type("nuevo\nNuevo Usuario\n");
  type("sin-arroba\n");  // refused: the cursor stays
  key(kit::ctrl('Y'));
  type("nuevo@example.com\n");
  type("clave$ecreta\n");  // the masked "Clave Mail:"
  // The typed mail password never appears on screen; its twelve characters show as twelve
  // asterisks.
  when_waiting(lacks("clave$ecreta"));
  when_waiting(contains("************"));
  // 2 and S become tipo_user_adquisiciones=2 and l_activo=1 in the row read back below.
  type("2\nS\n");
  type("S");  // "Confirma actualizar"
  // SETUSUARIO gets this in-memory table and, on success, writes the new login into its USUARIO
  // field, padded with spaces to the 15 characters declared here.
  kit::LocalTable lista("USUARIOS", {{"USUARIO", kit::FieldType::Text, 15},
                                     {"NOMBRE", kit::FieldType::Text, 40},
                                     {"MAIL", kit::FieldType::Text, 50},
                                     {"L_ACTIVO", kit::FieldType::Logical, 1}});
  EXPECT_TRUE(SETUSUARIO({}, &lista));
  EXPECT_EQ(scalar("select concat_ws('|', nombre, mail, passmail, tipo_user_adquisiciones, "
                   "l_activo) from usuarios where usuario='nuevo'"),
            "Nuevo Usuario|nuevo@example.com|clave$ecreta|2|1");
  EXPECT_EQ(lista.text("USUARIO"), "nuevo          ");
  EXPECT_TRUE(was_shown("Confirma actualizar"));
}

TEST_F(UsuariosTest, TheLongFormWritesTheLimitsAndPermissions) {
  // Nombre, Mail, (Clave Mail), then every field of the long form.
  type("\n\n\n");
  // The eleven answers map in order to the eleven columns read back below: S, S, 5, N, -1, 30,
  // then S, S, N, S, S become 1, 1, 5, 0, -1, 30, 1, 1, 0, 1, 1.
  type("S\nS\n5\nN\n-1\n30\nS\nS\nN\nS\nS\n");
  type("S");
  EXPECT_TRUE(EDIT_USUARIO("vendedor"));
  EXPECT_EQ(scalar("select concat_ws('|', acc_sistema_ventas2, acc_mod_nivel_condvta, "
                   "nivel_condvta_otorgable, acc_mod_credito_cliente, max_credito_otorgable, "
                   "acc_plazo_vencido, acc_activa_cliente, acc_autoriza_ventas, "
                   "acc_mail_autoriza_ventas, l_activo, acc_admin_usuarios) from usuarios where "
                   "usuario='vendedor'"),
            "1|1|5|0|-1|30|1|1|0|1|1");
}

TEST_F(UsuariosTest, EscLeavesAFormWithoutWriting) {
  type("Otro Nombre\n");
  // Esc comes after the name was changed, so the form must still leave without saving it.
  key(kit::Key::Esc);
  EXPECT_FALSE(SETUSUARIO("vendedor"));
  // The name stored for vendedor is unchanged.
  EXPECT_EQ(scalar("select nombre from usuarios where usuario='vendedor'"), "Carolina Fuentes");
}

}  // namespace
}  // namespace ventas::admin::testing
