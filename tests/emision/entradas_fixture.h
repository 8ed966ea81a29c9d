// A scratch company with a client, a user who authorises credit notes, and
// documents written as their confirmation leaves them (row, lines, stock
// movements and the warehouses' stock), set up with SQL. Mails go to a local
// SMTP server.
#pragma once

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "comun/screen_fixture.h"
#include "comun/smtp_peer.h"
#include "documentos/cabecera.h"
#include "documentos/documento.h"

namespace ventas::emision::testing {

// Written into the settings file as the movement password under `[claves]`.
inline constexpr char kClaveMovimientos[] = "brumelato36";
inline constexpr char kRut[] = "12345678-5";
// Default issue date for rows and movements; `documento` also uses it as the due date.
inline constexpr char kFecha[] = "2024-05-10";

// A mail's text with its line ends reduced to "\n", to compare with a literal.
inline std::string sin_cr(std::string texto) {
  // Mail text arrives with CRLF line ends; dropping every '\r' lets a test compare it with a
  // literal written with "\n".
  std::erase(texto, '\r');
  return texto;
}

class EntradasTest : public comun::testing::ScreenTest {
 protected:
  // One client on branch '01' and two users, of whom only the second may authorise credit notes.
  void SetUp() override {
    ScreenTest::SetUp();
    run("insert into cliente (numero_cl, digito_cl, sucur_cl, rut_cl, nombre_cl, l_activo) "
        "values ('12345678', '5', '01', '12345678-5', 'COMERCIAL ÑANDÚ LIMITADA', 1)");
    usuario("ana", "ANA VENDEDORA", false);
    usuario("jefe", "JEFE DE CRÉDITOS", true);
  }

  // The mail address is built from the login, so each user gets its own mailbox on the local SMTP
  // server.
  void usuario(const std::string& login, const std::string& nombre, bool autoriza_creditos) {
    run("insert into usuarios (usuario, nombre, mail, l_activo, acc_autoriza_creditos) values ('" +
        login + "', '" + nombre + "', '" + login + "@example.com', 1, " +
        (autoriza_creditos ? "1" : "0") + ")");
  }

  // A document row; its id.
  std::int64_t documento(const std::string& tipo, const std::string& subtipo, int numero,
                         const std::string& estado, const std::string& fecha = kFecha,
                         const std::string& destino = "") {
    // The amount is fixed at 1000 and the due date equals the issue date. The balance flag is 1
    // only for state "2", as a confirmation leaves it; any other state is stored without balance.
    run("insert into ctacte_doc_cli (rut, sucursal, t_docum, c_subtipo, n_docum, f_emision, "
        "f_vencim, n_importe, c_bodega_destino, c_estado, l_consaldo) values ('12345678-5', '01', "
        "'" +
        tipo + "', '" + subtipo + "', " + std::to_string(numero) + ", '" + fecha + "', '" + fecha +
        "', 1000, '" + destino + "', '" + estado + "', " + (estado == "2" ? "1" : "0") + ")");
    // Takes the highest `n_registro` in the table as the id of the row just inserted.
    return std::stoll(scalar("select max(n_registro) from ctacte_doc_cli"));
  }
  // `id` is the document's `n_registro`, stored as `n_interno` so the line belongs to it. Form
  // '001' and price 100 are the same for every line.
  void linea(std::int64_t id, const std::string& producto, int bodega, int cantidad) {
    run("insert into ctacte_itm_cli (n_interno, codi_prod, codi_form, bodega, cantidad, precio) "
        "values (" +
        std::to_string(id) + ", '" + producto + "', '001', " + std::to_string(bodega) + ", " +
        std::to_string(cantidad) + ", 100)");
  }
  // A stock movement as a confirmation writes it.
  void movimiento(const std::string& codigo, int numero, const std::string& producto, int bodega,
                  int cantidad, int bodega_rel = 0, const std::string& fecha = kFecha) {
    // Unlike `documento`, the RUT and branch here are written as literals. The movement is stored
    // as not annulled, and `bodega_rel` stays 0 unless the movement pairs two warehouses.
    run("insert into mov_stock (tipo_doc, nume_doc, fecha_doc, rut_doc, sucursal, tipo_prd, "
        "codi_prod, codi_form, cantidad, numero_bod, bodega_rel, l_anular, usuario) values ('" +
        codigo + "', " + std::to_string(numero) + ", '" + fecha + "', '12345678-5', '01', 'P', '" +
        producto + "', '001', " + std::to_string(cantidad) + ", " + std::to_string(bodega) + ", " +
        std::to_string(bodega_rel) + ", 0, 'vendedor')");
  }
  void stock(int bodega, const std::string& producto, int cantidad) {
    // `replace` overwrites any existing row for the same warehouse and product, so this sets the
    // stock outright rather than adding to it.
    run("replace into stock_bodegas (numero_bod, tipo_prd, codi_prod, codi_form, stock) values (" +
        std::to_string(bodega) + ", 'P', '" + producto + "', '001', " + std::to_string(cantidad) +
        ")");
  }
  std::string stock_de(int bodega, const std::string& producto) {
    // Summed and cast to double so the text has no fixed decimals. When no row exists the result
    // is "ninguno" rather than empty, so a test can tell a missing row from a zero stock.
    return scalar(
        "select ifnull(cast(sum(stock) as double),'ninguno') from stock_bodegas where numero_bod=" +
        std::to_string(bodega) + " and codi_prod='" + producto + "'");
  }
  std::string estado_de(std::int64_t id) {
    return scalar("select c_estado from ctacte_doc_cli where n_registro=" + std::to_string(id));
  }

  // The document as the header form opens it.
  documentos::DocumentoVenta abrir(std::int64_t id) {
    // Read with IVA 19. If the read fails or finds no row, the expectation fails and an empty
    // document is returned, so the calling test carries on.
    auto abierto = documentos::leer_documento(id, Decimal(19));
    EXPECT_TRUE(abierto.ok() && abierto->has_value());
    return abierto.ok() && abierto->has_value() ? (*abierto)->documento
                                                : documentos::DocumentoVenta{};
  }

  comun::testing::SmtpPeer smtp;
  // The settings hold the `[claves]` section with the movement password, followed by the SMTP
  // peer's own settings, so mails go to `smtp`.
  comun::testing::SettingsFile conf{contexto, std::string("[claves]\npermite_movim = ") +
                                                  kClaveMovimientos + "\n" + smtp.ajustes()};
};

}  // namespace ventas::emision::testing
