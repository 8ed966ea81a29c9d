// What a sales document is: its type letter with names, tax-document code,
// counter and last-date column; its subtype with the stock and account switches;
// its state. Every screen that enters, saves, lists or reports documents reads
// these tables instead of spelling the codes again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventas::documentos {

struct TipoDocumento {
  char letra;
  std::string_view nombre;        // long name, up to 11 characters
  std::string_view corto;         // 3-letter name
  int codigo_dte;                 // tax-document code; 0 when the type has none
  std::string_view contador;      // paramet counter of confirmed numbers; empty when none
  std::string_view fecha_ultimo;  // paramet date of the last document; empty when none
  bool electronico;               // an electronic-document file is written
  bool de_venta;                  // entered as a sales document (else a ledger row)
};

// Every letter the current account knows; nullopt for any other.
std::optional<TipoDocumento> tipo_documento(std::string_view letra);

// Long name padded or cut to 10 characters, or the 3-letter name when `corto`;
// "indefinido" (sized the same way) for an unknown letter.
std::string DescripDocum(std::string_view letra, bool corto = false);

// What a subtype does when its document is confirmed or annulled.
struct Subtipo {
  std::string_view nombre;  // 10 characters
  bool mueve_stock;         // the lines take stock out of their warehouses
  bool cuenta_corriente;    // the document counts in the client's account
  bool ingresable;          // the user may choose it when entering a document
};

// The subtype of a sales document's type letter; nullopt for a pair no document may have.
std::optional<Subtipo> subtipo_documento(std::string_view letra, std::string_view subtipo);

// The code a document's stock movements carry in `mov_stock.tipo_doc`: "9" for a
// consignment guide (G, "2"), "0" for any other guide, "1" for F and H, "2" for
// C, "3" for D, "4" for E, the letter itself for any other type.
std::string TRADUCETIPO(std::string_view letra, std::string_view subtipo);

// The ledger a row belongs to: clients' (sales) or providers' (purchases).
enum class Libro { Ventas, Compras };
// The subtype's name as every list and report shows it, not padded. In the sales
// ledger guides ("G") have their own subtypes and every other letter, known or
// not, shares the invoices' ones; in the purchases ledger one set serves every
// letter. Any other subtype is "indefinido".
std::string DescripSubTipo(std::string_view letra, std::string_view subtipo,
                           Libro libro = Libro::Ventas);

// The states of `c_estado`.
namespace estado {
inline constexpr std::string_view kPendiente = "1";
inline constexpr std::string_view kConfirmado = "2";
inline constexpr std::string_view kAnulado = "3";
inline constexpr std::string_view kReservado = "4";
}  // namespace estado

// The state's name padded to 10, or "indefinido".
std::string DescripEstado(std::string_view estado);

}  // namespace ventas::documentos
