// Folio ranges: the check before a new document and its daily mail, the
// register's rules, the annulment of folios and of registrations, and the
// register's windows.
#include "dte/folios.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "comun/screen_fixture.h"
#include "comun/smtp_peer.h"
#include "db/session.h"
#include "kit/headless/script.h"
#include "kit/windows.h"

namespace ventas::dte {
namespace {

// SetUp stores 1095 as the last invoice folio used, a range of 1001 to 1100 and an alert at 10
// folios. The next folio is then 1096, and 1096 to 1100 leaves 5, under the alert. It also turns
// folio control on for the types "G, F" and gives guides 1 to 500 with an alert at 5.
class FoliosTest : public comun::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into paramet set id=1, n_factura_e=1095, n_guia_e=10, l_control_folios=1, "
        "alerta_tipo_folios='G, F'");
    run("insert into ctacte_sii_cli (usuario, t_docum, f_timbraje, n_folio_ini, n_folio_fin) "
        "values ('ana', 'F', '2024-01-02', 1001, 1100), ('ana', 'G', '2024-01-02', 1, 500)");
    run("insert into ctacte_sii_doc (t_docum, l_vencimiento, alerta_folios, alerta_dias) values "
        "('F', 0, 10, 0), ('G', 0, 5, 0)");
  }

  // A failed check is reported without stopping the test, and an empty alert is returned.
  AlertaFolio alerta(const std::string& letra) {
    db::Result<AlertaFolio> resultado = ALERTATIPOFOLIOS(letra);
    EXPECT_TRUE(resultado.ok()) << (resultado.ok() ? "" : resultado.error().text);
    return resultado.ok() ? *resultado : AlertaFolio{};
  }
  // Collects, in order of appearance, the texts that the headless backend recorded for one kind of
  // output, such as "MSGINFO2" or "WINVERTEXTO".
  std::vector<std::string> shown(std::string_view kind) const {
    std::vector<std::string> texts;
    for (const kit::TranscriptEntry& entry : backend_.transcript())
      if (entry.kind == kind) texts.push_back(entry.text);
    return texts;
  }
  // The scripted windows and answers are queued before the code under test opens its windows.
  // Other verbs of the script are ignored here.
  void script(std::string_view text) {
    for (kit::ScriptAction& action : kit::parse_script(text)) {
      if (action.verb == kit::ScriptAction::Verb::Window) windows_.add_block(action.window);
      if (action.verb == kit::ScriptAction::Verb::Answer) windows_.add_answer(action.text);
    }
  }
};

// The alert mail goes to a local SMTP server.
class FoliosCorreoTest : public FoliosTest {
 protected:
  // Only this fixture sets a recipient for the alert mail.
  void SetUp() override {
    FoliosTest::SetUp();
    run("update paramet set mail_alerta_folios='control@ventas.test'");
  }
  // smtp is declared before conf, so it already exists when conf's initializer reads its settings;
  // swapping the two would pass settings of an unbuilt server.
  comun::testing::SmtpPeer smtp;
  comun::testing::SettingsFile conf{contexto, smtp.ajustes()};
};

TEST_F(FoliosTest, QuedanCincoFoliosYElSiguienteSePuedeUsar) {
  const AlertaFolio a = alerta("F");
  EXPECT_TRUE(a.utilizable);
  // 1096 to 1100 leaves five folios, fewer than the alert's 10, so the message is shown, but the
  // next folio can still be used.
  EXPECT_EQ(a.mensaje, "Documento tipo: FACTURA ==> Quedan 5 folios disponibles\r\n\r\n");
}

TEST_F(FoliosTest, LaRevisionEsUnaSolaConsulta) {
  const std::uint64_t antes = db::oServer()->statement_count();
  EXPECT_TRUE(alerta("F").utilizable);
  // The whole check must take one database statement.
  EXPECT_EQ(db::oServer()->statement_count() - antes, 1u);
}

TEST_F(FoliosTest, SinFoliosElDocumentoSeRechaza) {
  // With the counter at the range's last folio, 1100, the next folio 1101 lies in no range.
  run("update paramet set n_factura_e=1100");
  const AlertaFolio a = alerta("F");
  EXPECT_FALSE(a.utilizable);
  EXPECT_EQ(a.mensaje, "Documento tipo: FACTURA ==> No se encuentran folios disponibles\r\n\r\n");
  // ALERTAFOLIOS returns false and shows the message once, as a single MSGINFO2.
  EXPECT_FALSE(ALERTAFOLIOS("F"));
  EXPECT_EQ(shown("MSGINFO2").size(), 1u);
}

TEST_F(FoliosTest, UnSiguienteFolioFueraDeTodoRangoActivoSeRechazaConMensaje) {
  run("update paramet set n_factura_e=1100");
  // A later range exists, 1201 to 1300, but 1101 falls in the gap before it, so it is refused all
  // the same.
  run("insert into ctacte_sii_cli (t_docum, n_folio_ini, n_folio_fin) values ('F', 1201, 1300)");
  const AlertaFolio a = alerta("F");
  EXPECT_FALSE(a.utilizable);
  EXPECT_EQ(a.mensaje, "Documento tipo: FACTURA ==> No se encuentran folios disponibles\r\n\r\n");
}

TEST_F(FoliosTest, RangoVencidoYDiasPorVencer) {
  // Expiry is turned on with a 30-day warning.
  run("update ctacte_sii_doc set l_vencimiento=1, alerta_dias=30 where t_docum='F'");
  run("update ctacte_sii_cli set f_vencim=date_sub(curdate(), interval 1 day) where t_docum='F'");
  AlertaFolio a = alerta("F");
  EXPECT_FALSE(a.utilizable);
  EXPECT_EQ(a.mensaje, "Documento tipo: FACTURA ==> Siguiente folio esta vencido\r\n\r\n");
  // Twelve days left is within the 30-day warning, so the document may be used, and both notices
  // appear, the folio count first.
  run("update ctacte_sii_cli set f_vencim=date_add(curdate(), interval 12 day) where t_docum='F'");
  a = alerta("F");
  EXPECT_TRUE(a.utilizable);
  EXPECT_EQ(a.mensaje,
            "Documento tipo: FACTURA ==> Quedan 5 folios disponibles\r\n\r\n"
            "Documento tipo: FACTURA ==> Quedan 12 días para que siguiente folio venza\r\n\r\n");
}

TEST_F(FoliosCorreoTest, UnaAlertaPorDiaEnviaCorreo) {
  // The first check of the day sends the mail.
  EXPECT_TRUE(alerta("F").correo_enviado);
  EXPECT_EQ(smtp.cuantos(), 1u);
  // The same day: the message again, no second mail.
  const AlertaFolio otra = alerta("F");
  EXPECT_FALSE(otra.mensaje.empty());
  EXPECT_FALSE(otra.correo_enviado);
  EXPECT_EQ(smtp.cuantos(), 1u);
  // The day of the last mail is stored per type, and that is what suppresses a second mail today.
  EXPECT_EQ(scalar("select mail_ultima_alerta=curdate() from ctacte_sii_doc where t_docum='F'"),
            "1");
}

TEST_F(FoliosCorreoTest, UnCorreoQueNoSalioSeIntentaEnLaSiguienteRevision) {
  // With sending disabled, no mail leaves and the stored day stays before today, so the next check
  // tries again.
  run("update paramet set desactivar_envios_mail=1");
  EXPECT_FALSE(alerta("F").correo_enviado);
  EXPECT_EQ(scalar("select mail_ultima_alerta<curdate() from ctacte_sii_doc where t_docum='F'"),
            "1");
  run("update paramet set desactivar_envios_mail=0");
  EXPECT_TRUE(alerta("F").correo_enviado);
  EXPECT_EQ(smtp.cuantos(), 1u);
}

// Every line of the mails ends with CR LF.
TEST_F(FoliosCorreoTest, ElCorreoDeAlertaDiceEmpresaTipoFolioYAvisos) {
  ASSERT_TRUE(alerta("F").correo_enviado);
  const std::vector<nlohmann::json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], "CONTROL DE FOLIOS DE VENTAS");
  EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json::array({"control@ventas.test"}));
  // The mail names the company, the type and the next folio, 1096, then the same notice as the
  // message.
  EXPECT_EQ(mails[0]["plain"],
            "ADVERTENCIA:\r\n\r\nEmpresa: Empresa de prueba\r\nTipo Documento: FACTURA\r\n"
            "Sgte. Folio: 1096\r\n\r\nAviso:\r\nQuedan 5 folios disponibles\r\n");
}

TEST_F(FoliosCorreoTest, AnularFoliosAvisaALosQueRecibenLasAutorizaciones) {
  // Only luis receives the mail: eva lacks the permission and sin has no address.
  run("insert into usuarios (usuario, mail, acc_mail_autoriza_ventas) values "
      "('luis', 'luis@ventas.test', 1), ('eva', 'eva@ventas.test', 0), ('sin', '', 1)");
  AnulacionFolios a{"F", 1096, 1097, *Date::from_ymd(2024, 5, 20), "Papel dañado"};
  ASSERT_TRUE(anular_folios(a, "ana", "Empresa de prueba").ok());
  const std::vector<nlohmann::json> mails = smtp.recibidos();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0]["subject"], "Anulación Folios de Ventas");
  EXPECT_EQ(mails[0]["rcpt_tos"], nlohmann::json::array({"luis@ventas.test"}));
  EXPECT_EQ(mails[0]["plain"],
            "Se han generado documentos anulados\r\nEmpresa: Empresa de prueba\r\n"
            "Documento: Factura Electrónica\r\nFolio Inicial: 1096\r\nFolio Final: 1097\r\n"
            "Usuario: ana\r\n\r\nObservaciones: \r\nPapel dañado\r\n\r\n\r\n"
            "* Notificación generada por sistema Ventas. (no contestar)\r\n");
}

TEST_F(FoliosTest, LaListaDeTiposSeLeeSinBlancosYUnTipoNoListadoPasa) {
  // 500 is the last folio of the guide range, so no guide folios remain.
  run("update paramet set n_guia_e=500");
  db::Result<ControlFolios> control = control_folios("F");
  ASSERT_TRUE(control.ok());
  EXPECT_TRUE(control->permitido);
  // "G, F": the guide's type is checked too, despite the blank before F.
  EXPECT_EQ(control->mensajes,
            "Documento tipo: GUIA ==> No se encuentran folios disponibles\r\n\r\n"
            "Documento tipo: FACTURA ==> Quedan 5 folios disponibles\r\n\r\n");
  control = control_folios("G");
  ASSERT_TRUE(control.ok());
  EXPECT_FALSE(control->permitido);
  // H is not in the list, so it passes without any check.
  control = control_folios("H");
  ASSERT_TRUE(control.ok());
  EXPECT_TRUE(control->permitido);
  // With control off, even a type with no folios passes, and no message is produced.
  run("update paramet set l_control_folios=0");
  control = control_folios("G");
  ASSERT_TRUE(control.ok());
  EXPECT_TRUE(control->permitido);
  EXPECT_EQ(control->mensajes, "");
}

TEST(Timbraje, ValidacionEnOrden) {
  Timbraje base;
  base.t_docum = "F";
  base.f_timbraje = *Date::from_ymd(2024, 5, 1);
  base.f_vencim = *Date::from_ymd(2025, 5, 1);
  base.n_folio_ini = 1101;
  base.n_folio_fin = 1200;
  base.alerta_folios = 10;
  base.alerta_dias = 15;
  EXPECT_EQ(validar_timbraje(base), "");
  // Each case copies the base and changes one field, so the first failing rule names that field.
  auto con = [&](auto cambio) {
    Timbraje t = base;
    cambio(t);
    return validar_timbraje(t);
  };
  EXPECT_EQ(con([](Timbraje& t) { t.t_docum = ""; }), "Elija Documento");
  // An end below the start, 1100 against 1101, is refused.
  EXPECT_EQ(con([](Timbraje& t) { t.n_folio_fin = 1100; }), "Rango de Folios incorrecto");
  // The expiry must come strictly after the registration date; equal dates and earlier ones are
  // both refused.
  EXPECT_EQ(con([](Timbraje& t) { t.f_vencim = t.f_timbraje; }), "Vencimiento incorrecto");
  EXPECT_EQ(con([](Timbraje& t) { t.f_vencim = t.f_timbraje - 1; }), "Vencimiento incorrecto");
  EXPECT_EQ(con([](Timbraje& t) { t.alerta_folios = 0; }), "Cantidad de Alerta Folios incorrecto");
  EXPECT_EQ(con([](Timbraje& t) { t.alerta_dias = 0; }), "Cantidad de Alerta Días incorrecto");
  // Without expiry, both the day alert and the expiry date are no longer checked.
  EXPECT_EQ(con([](Timbraje& t) {
              t.con_vencimiento = false;
              t.alerta_dias = 0;
              t.f_vencim = t.f_timbraje;
            }),
            "");
}

TEST_F(FoliosTest, UnRangoNuevoContinuaElUltimoYGuardaLasAlertasDelTipo) {
  db::Result<PropuestaTimbraje> propuesta = propuesta_timbraje("F");
  ASSERT_TRUE(propuesta.ok());
  // The proposal continues right after the last range's end, 1100, with the start locked, and
  // takes the type's alert of 10.
  EXPECT_EQ(propuesta->n_folio_ini, 1101);
  EXPECT_FALSE(propuesta->inicio_editable);
  EXPECT_EQ(propuesta->alerta_folios, 10);
  propuesta = propuesta_timbraje("H");
  ASSERT_TRUE(propuesta.ok());
  // A type with no ranges starts at 1 and lets the start be edited.
  EXPECT_EQ(propuesta->n_folio_ini, 1);
  EXPECT_TRUE(propuesta->inicio_editable);

  Timbraje t;
  t.t_docum = "F";
  t.f_timbraje = *Date::from_ymd(2024, 5, 1);
  t.f_vencim = *Date::from_ymd(2025, 5, 1);
  t.n_folio_ini = 1050;  // overlaps the active range
  t.n_folio_fin = 1200;
  t.alerta_folios = 20;
  t.alerta_dias = 15;
  t.observ = "Resolución O'Higgins";
  db::Result<bool> hecho = grabar_timbraje(t, "ana");
  ASSERT_FALSE(hecho.ok());
  // The overlap is refused with the same message as a reversed range.
  EXPECT_EQ(hecho.error().text, "Rango de Folios incorrecto");
  t.n_folio_ini = 1101;
  ASSERT_TRUE(grabar_timbraje(t, "ana").ok());
  // The apostrophe in the observation is stored as written, and the new range is active.
  EXPECT_EQ(scalar("select concat(n_folio_ini, '-', n_folio_fin, ' ', observ, ' ', l_activo) from "
                   "ctacte_sii_cli where n_folio_ini=1101"),
            "1101-1200 Resolución O'Higgins 1");
  // Saving copies the expiry flag and the two alerts into the type's settings.
  EXPECT_EQ(scalar("select concat(l_vencimiento, ' ', alerta_folios, ' ', alerta_dias) from "
                   "ctacte_sii_doc where t_docum='F'"),
            "1 20 15");
  // The usable limit becomes the new range's end.
  EXPECT_EQ(*NUMLIMITEFOLIO("F"), 1200);
}

TEST_F(FoliosTest, SoloSeAnulaElUltimoRegistroActivo) {
  run("insert into ctacte_sii_cli (t_docum, n_folio_ini, n_folio_fin) values ('F', 1101, 1200)");
  db::Result<std::vector<RegistroFolios>> registros = listar_registros("F");
  ASSERT_TRUE(registros.ok());
  ASSERT_EQ(registros->size(), 2u);
  // The list comes newest first: index 0 is the 1101 to 1200 range.
  const RegistroFolios ultimo = (*registros)[0];
  const RegistroFolios primero = (*registros)[1];
  EXPECT_EQ(ultimo.n_folio_fin, 1200);
  db::Result<bool> hecho = anular_registro(primero);
  ASSERT_FALSE(hecho.ok());
  EXPECT_EQ(hecho.error().text, kSoloUltimoRegistro);
  // Annulling the newest registration brings the limit back to the previous range's end, 1100.
  ASSERT_TRUE(anular_registro(ultimo).ok());
  EXPECT_EQ(*NUMLIMITEFOLIO("F"), 1100);
  RegistroFolios anulado = ultimo;
  anulado.l_activo = false;
  // The same registration marked inactive is refused with kSeleccioneActivo.
  hecho = anular_registro(anulado);
  ASSERT_FALSE(hecho.ok());
  EXPECT_EQ(hecho.error().text, kSeleccioneActivo);
}

TEST_F(FoliosTest, AnularFoliosEscribeDocumentosAnuladosYMueveElContador) {
  AnulacionFolios a{"F", 1096, 1098, *Date::from_ymd(2024, 5, 20), "Papel dañado de O'Brien"};
  // validar_anulacion returns the text of the first problem, or an empty text.
  auto problema = [&](const AnulacionFolios& x) { return validar_anulacion(x).value(); };
  EXPECT_EQ(problema(a), "");
  EXPECT_EQ(problema({"F", 1096, 1095, a.fecha, "x"}), "Rango incorrecto");
  // 1101 is past the limit of 1100.
  EXPECT_EQ(problema({"F", 1096, 1101, a.fecha, "x"}), "Excede máximo");
  EXPECT_EQ(problema({"F", 1096, 1098, a.fecha, "  "}), "Ingrese motivo");

  ASSERT_TRUE(anular_folios(a, "ana", "Empresa de prueba").ok());
  // Each folio from 1096 to 1098 becomes a document with state 3 and an empty rut, so "10963[]" is
  // folio 1096 followed by state 3.
  EXPECT_EQ(scalar("select group_concat(concat(n_docum, c_estado, '[', rut, ']') order by n_docum) "
                   "from ctacte_doc_cli where t_docum='F'"),
            "10963[],10973[],10983[]");
  // The counter moves to the last annulled folio, so the next one is 1099.
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "1098");
  // The same first folio again: the counter has moved on.
  db::Result<bool> otra = anular_folios(a, "ana", "Empresa de prueba");
  ASSERT_FALSE(otra.ok());
  // The next free folio is now 1099, so a first folio of 1096 is refused and nothing is written.
  EXPECT_EQ(otra.error().text, "El folio 1096 ya no está disponible - Verifique");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "3");

  ASSERT_TRUE(anular_folios({"F", 1099, 1099, a.fecha, "Otro"}, "luis", "Empresa de prueba").ok());
  const std::string log = *log_folios();
  // The log starts with "==> ". Each entry gives the time ("hs"), the user, the type with the
  // folio range and the reason, then a blank line before the next "==> ".
  EXPECT_EQ(log.rfind("==> ", 0), 0u);
  EXPECT_NE(log.find("hs ana\r\nFactura Electrónica: anular folios desde 1096 hasta 1098\r\n"
                     "Papel dañado de O'Brien\r\n\r\n==> "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("hs luis\r\nFactura Electrónica: anular folios desde 1099 hasta 1099\r\nOtro"),
            std::string::npos);
}

TEST_F(FoliosTest, UnaAnulacionQueFallaNoAnulaNingunFolioYLoDice) {
  // The trigger makes the second of the three inserts fail.
  run("create trigger folio_tomado before insert on ctacte_doc_cli for each row "
      "if new.n_docum=1097 then signal sqlstate '45000' set message_text='folio tomado'; end if");
  db::Result<bool> hecho =
      anular_folios({"F", 1096, 1098, *Date::from_ymd(2024, 5, 20), "Papel"}, "ana", "Empresa");
  ASSERT_FALSE(hecho.ok());
  // Nothing is kept: no documents, the counter is still 1095, no log entry, and the message says 0
  // folios.
  EXPECT_EQ(hecho.error().text, "Un error ha ocurrido - Se han anulado 0 folios");
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli"), "0");
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "1095");
  EXPECT_EQ(*log_folios(), "");
}

TEST_F(FoliosTest, LaVentanaListaLosRangosYRegistraUnoNuevo) {
  // Numbers are shown with dot thousands separators, as in 1.095. The menu entry opens the edit
  // form, which plays the second block. "answer S" confirms the save, and row 1 afterwards shows
  // the new registration.
  script(
      "window Registro de Folios de Ventas\n"
      "select grd_folios 2\n"
      "expect-control lbl_tipo Factura Electrónica\n"
      "expect-control lbl_ultimo_valor 1.095\n"
      "menu grd_folios Agregar Registro de Timbraje\n"
      "select grd_folios 1\n"
      "expect-control lbl_observ Nueva resolución\n"
      "close\n"
      "end-window\n"
      "window Edición de Timbraje de Ventas\n"
      "set cmb_documento Factura Electrónica\n"
      "expect-control txt_folio_ini 1.101\n"
      "expect-control chk_vencimiento NO\n"
      "click chk_vencimiento\n"
      "set dpk_vencimiento 01/05/2030\n"
      "set txt_folio_fin 1200\n"
      "set txt_alerta_folios 20\n"
      "set txt_alerta_dias 15\n"
      "set txt_observ Nueva resolución\n"
      "click btn_grabar\n"
      "end-window\n"
      "answer S\n");
  REGISTRARFOLIOS();
  EXPECT_EQ(scalar("select concat(t_docum, n_folio_ini, '-', n_folio_fin, ' ', usuario) from "
                   "ctacte_sii_cli order by n_registro desc limit 1"),
            "F1101-1200 ana");
  // No stop message appears along the way.
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{});
}

TEST_F(FoliosTest, ElFormularioDeUnRegistroExistenteLoMuestraYLoActualiza) {
  script(
      "window Edición de Timbraje de Ventas\n"
      "expect-control cmb_documento Factura Electrónica\n"
      "expect-control txt_folio_ini 1.001\n"
      "expect-control txt_folio_fin 1.100\n"
      "expect-control txt_alerta_folios 10\n"
      "expect-control chk_vencimiento NO\n"
      "set txt_folio_fin 1150\n"
      "set txt_observ Ampliado\n"
      "click btn_grabar\n"
      "end-window\n"
      "answer S\n");
  // SetUp stores a single invoice registration, so this reads its number.
  const std::string id = scalar("select n_registro from ctacte_sii_cli where t_docum='F'");
  // The form receives the registration's number and the list of document names with their letters.
  EXPECT_TRUE(EDITTIMBRAJE(std::stoll(id), {{"Factura Electrónica", "F"}}));
  // The change updates the registration in place: there is still one invoice row, now ending at
  // 1150.
  EXPECT_EQ(scalar("select concat(count(*), ' ', max(n_folio_fin), ' ', max(observ)) from "
                   "ctacte_sii_cli where t_docum='F'"),
            "1 1150 Ampliado");
}

TEST_F(FoliosTest, ElFormularioDeAnulacionAnulaConLaClaveDelSupervisor) {
  // The master key is replaced for this test, and the previous provider is kept to restore
  // afterwards.
  const kit::MasterKeyProvider anterior =
      kit::install_master_key_provider([] { return std::string("super123"); });
  // The form refuses 1101 as past the limit and then an empty reason, with each message in that
  // order. The confirmation is then answered, and the password window takes the replaced key.
  script(
      "window Anular Folios\n"
      "set cmb_documento Factura Electrónica\n"
      "expect-control txt_folio_ini 1.096\n"
      "expect-control lbl_limite Límite: 1.100\n"
      "set txt_folio_fin 1101\n"
      "click btn_grabar\n"
      "expect-message Excede máximo\n"
      "set txt_folio_fin 1097\n"
      "click btn_grabar\n"
      "expect-message Ingrese motivo\n"
      "set edt_observ Folios impresos con error\n"
      "click btn_grabar\n"
      "end-window\n"
      "answer S\n"
      "window Anular Folios\n"
      "set txt_password super123\n"
      "click btn_aceptar\n"
      "end-window\n");
  EXPECT_TRUE(ANULARFOLIOS(tipos_folio()));
  kit::install_master_key_provider(anterior);
  // Folios 1096 and 1097 are annulled, and the counter stops at 1097.
  EXPECT_EQ(scalar("select count(*) from ctacte_doc_cli where c_estado='3'"), "2");
  EXPECT_EQ(scalar("select n_factura_e from paramet"), "1097");
  EXPECT_EQ(shown("MSGINFO2").back(), "Proceso terminado");
}

TEST_F(FoliosTest, LaVentanaMuestraElLogYRechazaAnularUnRegistroQueNoEsElUltimo) {
  // A second invoice range is added; the list shows it first, so row 2 is the older 1001 to 1100.
  run("insert into ctacte_sii_cli (t_docum, n_folio_ini, n_folio_fin) values ('F', 1101, 1200)");
  script(
      "window Registro de Folios de Ventas\n"
      "click btn_log\n"
      "expect-message Sin Datos\n"
      "select grd_folios 2\n"
      "menu grd_folios Anular  Registro de Timbraje\n"
      "expect-message Solo se puede anular el ultimo registro activo de timbraje\n"
      "close\n"
      "end-window\n");
  REGISTRARFOLIOS("F");
  // The refusal leaves all three registrations active.
  EXPECT_EQ(scalar("select count(*) from ctacte_sii_cli where l_activo=1"), "3");
}

TEST_F(FoliosTest, ElBotonLogMuestraElTextoDelLogEnSuVentana) {
  ASSERT_TRUE(anular_folios({"F", 1096, 1096, *Date::from_ymd(2024, 5, 20), "Papel"}, "ana",
                            "Empresa de prueba")
                  .ok());
  // The log window is expected because an annulment was logged above.
  script(
      "window Registro de Folios de Ventas\n"
      "click btn_log\n"
      "close\n"
      "end-window\n"
      "window Log\n"
      "close\n"
      "end-window\n");
  REGISTRARFOLIOS();
  const std::string log = *log_folios();
  EXPECT_NE(log.find("Factura Electrónica: anular folios desde 1096 hasta 1096\r\nPapel"),
            std::string::npos);
  // The whole log text is shown once, in its own window.
  EXPECT_EQ(shown("WINVERTEXTO"), std::vector<std::string>{log});
}

// Ins opens the registration form; Esc leaves each window with nothing written.
TEST_F(FoliosTest, InsAbreElFormularioYEscSaleSinGrabar) {
  // Ins in the registry opens the form, whose block runs next; Esc in the form leaves it, and then
  // Esc closes the registry.
  script(
      "window Registro de Folios de Ventas\n"
      "key Ins\n"
      "key Esc\n"
      "end-window\n"
      "window Edición de Timbraje de Ventas\n"
      "set cmb_documento Factura Electrónica\n"
      "expect-control txt_folio_ini 1.101\n"
      "set txt_folio_fin 1200\n"
      "key Esc\n"
      "end-window\n");
  REGISTRARFOLIOS("F");
  // Only SetUp's two registrations remain.
  EXPECT_EQ(scalar("select count(*) from ctacte_sii_cli"), "2");
  EXPECT_EQ(shown("MSGSTOP"), std::vector<std::string>{});
}

}  // namespace
}  // namespace ventas::dte
