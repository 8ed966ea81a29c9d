/*
 * Holds the fixed tables of document types, subtypes and state names, and answers lookups by type
 * letter. Type and subtype lookups scan their table and return the first row whose code matches a
 * one-character key. Subtypes come from the guide table for "G" and from the sales table for every
 * other letter; purchase subtypes carry only names. The description functions pad or cut through
 * comun::ajustado to fixed widths and fall back to "indefinido".
 */
#include "documentos/tipos.h"

#include <array>
#include <span>
#include <utility>

#include "comun/consulta.h"

namespace ventas::documentos {

namespace {

// Letters must stay unique, because lookups return the first match. Ledger rows have no counter,
// so numero_confirmado refuses them. Several types share a last-date column: F and H, E, R and S,
// J and B.
constexpr std::array<TipoDocumento, 22> kTipos{{
    // Sales documents.
    {'G', "GUIA", "GUI", 52, "n_guia_e", "f_ult_gui", true, true},
    {'F', "FACTURA", "FAC", 33, "n_factura_e", "f_ult_fac", true, true},
    {'H', "F.EXENTA", "FAE", 34, "n_fac_exenta_e", "f_ult_fac", true, true},
    {'J', "BOLETA E.", "BOE", 39, "n_boleta_e", "f_ult_bol", true, true},
    {'C', "CREDITO", "CRE", 61, "n_credito_e", "f_ult_cre", true, true},
    {'D', "DEBITO", "DEB", 56, "n_debito_e", "f_ult_deb", true, true},
    {'E', "F.EXPORT", "EXP", 0, "n_fact_exp", "f_ult_exp", false, true},
    // Export notes take the folio counters their folio ranges are registered on.
    {'R', "CRED.EXPORT", "CXP", 112, "n_cre_exp_e", "f_ult_exp", false, true},
    {'S', "DEB. EXPORT", "DXP", 111, "n_deb_exp_e", "f_ult_exp", false, true},
    {'B', "BOLETA", "BOL", 0, "n_boleta", "f_ult_bol", false, true},
    // Ledger rows.
    {'P', "PAGO", "PAG", 0, "", "", false, false},
    {'Q', "CHEQUE", "CHQ", 0, "", "", false, false},
    {'T', "FACT. GUIA", "FXG", 0, "", "", false, false},
    {'Y', "OTROS CRED", "OCR", 0, "", "", false, false},
    {'Z', "OTROS DEB.", "ODB", 0, "", "", false, false},
    {'A', "ACRED.CHEQ", "ACR", 0, "", "", false, false},
    {'U', "GUIA FACT.", "GXF", 0, "", "", false, false},
    {'+', "DIF. PAGO+", "DF+", 0, "", "", false, false},
    {'-', "DIF. PAGO-", "DF-", 0, "", "", false, false},
    {'I', "PAGO INT.", "PIN", 0, "", "", false, false},
    {'N', "DEBITO INT", "DIN", 0, "", "", false, false},
    {'V', "DEVOLUCION", "DEV", 0, "", "", false, false},
}};

constexpr std::string_view kIndefinido = "indefinido";

// The subtypes with their switches: one table for the guides, one for every
// other letter of the client ledger. The ledger and the document model both
// name subtypes from here.
struct FilaSubtipo {
  char codigo;
  Subtipo subtipo;
};

// The switches follow Subtipo's order: moves stock, counts in the account, may be chosen. Code "4"
// of either table cannot be chosen at entry.
constexpr std::array<FilaSubtipo, 5> kSubtiposGuia{{
    {'1', {"Normal N/F", true, true, true}},
    {'2', {"Consignac.", true, false, true}},
    {'3', {"D.Diferido", true, false, true}},
    {'4', {"Normal Fac", false, false, false}},
    // Non-sales guides are made by the guide administration and never reach the
    // account nor the document screen's stock moves.
    {'5', {"No Venta  ", false, false, false}},
}};

constexpr std::array<FilaSubtipo, 4> kSubtiposVenta{{
    {'1', {"Normal", true, true, true}},
    {'2', {"De Guias", false, true, true}},
    {'3', {"FactConsig", true, true, true}},
    {'4', {"Desp.Difer", false, true, true}},
}};

// Purchases carry no switches: nothing here moves stock or the sales account.
constexpr std::array<std::pair<char, std::string_view>, 5> kSubtiposCompra{{
    {'1', "NORMAL"},
    {'2', "COMPRAS"},
    {'3', "ELECTRONIC"},
    {'4', "IMPORTAC."},
    {'5', "EXENTA"},
}};

// The client ledger's subtype of any letter, whether or not a sales document.
std::optional<Subtipo> subtipo_de_cliente(std::string_view letra, std::string_view subtipo) {
  // Only a one-character code can match; an empty or longer one gives nothing.
  if (subtipo.size() != 1) return std::nullopt;
  // Any letter but "G", including ledger letters and unknown ones, uses the sales table.
  for (const FilaSubtipo& fila : letra == "G" ? std::span<const FilaSubtipo>(kSubtiposGuia)
                                              : std::span<const FilaSubtipo>(kSubtiposVenta))
    if (fila.codigo == subtipo[0]) return fila.subtipo;
  return std::nullopt;
}

std::string_view nombre_de_compra(std::string_view subtipo) {
  if (subtipo.size() == 1) {
    for (const auto& [codigo, nombre] : kSubtiposCompra)
      if (codigo == subtipo[0]) return nombre;
  }
  return kIndefinido;
}

}  // namespace

// A key of any other length than one gives nullopt before the scan.
std::optional<TipoDocumento> tipo_documento(std::string_view letra) {
  if (letra.size() != 1) return std::nullopt;
  for (const TipoDocumento& tipo : kTipos)
    if (tipo.letra == letra[0]) return tipo;
  return std::nullopt;
}

std::string DescripDocum(std::string_view letra, bool corto) {
  const std::optional<TipoDocumento> tipo = tipo_documento(letra);
  // Short names pad to 3 characters, long ones to 10, so "CRED.EXPORT" (11) loses its last
  // character.
  if (corto) return comun::ajustado(tipo ? tipo->corto : kIndefinido, 3);
  return comun::ajustado(tipo ? tipo->nombre : kIndefinido, 10);
}

std::optional<Subtipo> subtipo_documento(std::string_view letra, std::string_view subtipo) {
  const std::optional<TipoDocumento> tipo = tipo_documento(letra);
  // Ledger letters are refused here, although the shared table would give them a subtype.
  if (!tipo || !tipo->de_venta) return std::nullopt;
  return subtipo_de_cliente(letra, subtipo);
}

std::string DescripSubTipo(std::string_view letra, std::string_view subtipo, Libro libro) {
  // The purchases ledger ignores the letter: "3" is "ELECTRONIC" for any letter.
  if (libro == Libro::Compras) return std::string(nombre_de_compra(subtipo));
  const std::optional<Subtipo> found = subtipo_de_cliente(letra, subtipo);
  return std::string(found ? found->nombre : kIndefinido);
}

std::string DescripEstado(std::string_view codigo) {
  std::string_view nombre = kIndefinido;
  if (codigo == estado::kPendiente) nombre = "Pendiente";
  if (codigo == estado::kConfirmado) nombre = "Confirmado";
  if (codigo == estado::kAnulado) nombre = "Anulado";
  if (codigo == estado::kReservado) nombre = "Reservado";
  return comun::ajustado(nombre, 10);
}

std::string TRADUCETIPO(std::string_view letra, std::string_view subtipo) {
  // Any guide subtype other than "2", even an unknown one, gives "0".
  if (letra == "G") return subtipo == "2" ? "9" : "0";
  if (letra == "F" || letra == "H") return "1";
  if (letra == "C") return "2";
  if (letra == "D") return "3";
  if (letra == "E") return "4";
  // Types without a code of their own pass through unchanged: "J" gives "J".
  return std::string(letra);
}

}  // namespace ventas::documentos
