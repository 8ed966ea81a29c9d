// The document list screen: its work table, layout, search dialog, subtype
// filter and keys. The rows come from buscar_documentos (lista.cpp); the tools
// of other modules come in HerramientasLista.
#include <algorithm>
#include <string>
#include <vector>

#include "base/picture.h"
#include "base/text.h"
#include "base/utf8.h"
#include "comun/lookups.h"
#include "comun/passroot.h"
#include "documentos/correlativos.h"
#include "documentos/lista.h"
#include "documentos/tipos.h"
#include "kit/browse.h"
#include "kit/console.h"
#include "kit/gets.h"
#include "kit/menus.h"
#include "kit/routines.h"
#include "kit/windows.h"

namespace ventas::documentos {

namespace {

// Builds the local work table that the browse pages through. Its fields follow FilaDocumento, and
// the widths bound what is stored, for example 10 for RUT and 2 for SUCURSAL. The field order must
// match the order of the values in agregar.
kit::LocalTable tabla_documentos() {
  using kit::FieldType;
  return kit::LocalTable("DOCUM", {{"N_REGISTRO", FieldType::Number, 10},
                                   {"C_SUBTIPO", FieldType::Text, 1},
                                   {"D_SUBTIPO", FieldType::Text, 10},
                                   {"FECHA", FieldType::Date, 8},
                                   {"HORA", FieldType::Text, 5},
                                   {"N_DOCUM", FieldType::Number, 8},
                                   {"RUT", FieldType::Text, 10},
                                   {"SUCURSAL", FieldType::Text, 2},
                                   {"NOMBRE_CLI", FieldType::Text, 40},
                                   {"VENDEDOR", FieldType::Text, 2},
                                   {"NOMBRE_VEN", FieldType::Text, 30},
                                   {"C_ESTADO", FieldType::Text, 1},
                                   {"SOLICITUD", FieldType::Logical, 1},
                                   {"AUTORIZADO", FieldType::Logical, 1},
                                   {"XML_OK", FieldType::Logical, 1}});
}

// Removes trailing blanks only and keeps leading ones. For example, "AB  " becomes "AB", and a
// text made only of blanks becomes empty.
std::string recortado(const std::string& texto) {
  const std::size_t fin = texto.find_last_not_of(' ');
  return fin == std::string::npos ? std::string() : texto.substr(0, fin + 1);
}

// Rebuilds a FilaDocumento from a table row so that linea_documento can format it. RUT, SUCURSAL
// and VENDEDOR are kept as stored, and the other texts are trimmed.
FilaDocumento fila_de(const kit::Row& r) {
  FilaDocumento f;
  f.n_registro = r.number("N_REGISTRO").to_int();
  f.c_subtipo = recortado(r.text("C_SUBTIPO"));
  f.d_subtipo = recortado(r.text("D_SUBTIPO"));
  f.fecha = r.date("FECHA");
  f.hora = recortado(r.text("HORA"));
  f.n_docum = r.number("N_DOCUM").to_int();
  f.rut = r.text("RUT");
  f.sucursal = r.text("SUCURSAL");
  f.nombre_cli = recortado(r.text("NOMBRE_CLI"));
  f.vendedor = r.text("VENDEDOR");
  f.nombre_ven = recortado(r.text("NOMBRE_VEN"));
  f.c_estado = recortado(r.text("C_ESTADO"));
  f.solicitud = r.logical("SOLICITUD");
  f.autorizado = r.logical("AUTORIZADO");
  f.xml_ok = r.logical("XML_OK");
  return f;
}

void agregar(kit::LocalTable& tabla, const FilaDocumento& f) {
  // A zero id is stored as a default Decimal and not as Decimal(0). The values follow the field
  // order of tabla_documentos.
  tabla.append({f.n_registro ? Decimal(f.n_registro) : Decimal(), f.c_subtipo, f.d_subtipo, f.fecha,
                f.hora, Decimal(f.n_docum), f.rut, f.sucursal, f.nombre_cli, f.vendedor,
                f.nombre_ven, f.c_estado, f.solicitud, f.autorizado, f.xml_ok});
}

// The state of the screen between keys: its type, tools and the period shown.
struct Lista {
  std::string letra;
  // Held by reference, so the tools given to ABM_DOCUM must live as long as the screen does.
  const HerramientasLista& herramientas;
  kit::LocalTable tabla = tabla_documentos();
  int columna = 0;              // the first character shown: a row is wider than the screen
  // Is kept so that editar can reload the rows with the same search after an entry.
  BusquedaDocumentos busqueda;  // what the rows shown were loaded with
};

// The text from its character `columna` on.
std::string desde_columna(std::string_view texto, int columna) {
  // Works on code points, so "│" and accented letters count as one column each. A column past the
  // end gives an empty text.
  const std::u32string caracteres = decode_utf8(texto);
  const std::size_t inicio = std::min(caracteres.size(), static_cast<std::size_t>(columna));
  return encode_utf8(caracteres.substr(inicio));
}

// Left and Right scroll the rows and the heading by one character.
void desplazamiento(Lista& lista, kit::Browse& browse) {
  const auto mover = [&lista](kit::Browse& b, int paso) {
    const int ancho = static_cast<int>(utf8_length(linea_documento(FilaDocumento{})));
    lista.columna = std::clamp(lista.columna + paso, 0, std::max(0, ancho - 100));
    b.heading(desde_columna(kEncabezadoLista, lista.columna));
  };
  // mover is captured by copy, but it holds lista by reference, so the Lista must outlive the
  // browse, which it does in ABM_DOCUM.
  browse.on_key(kit::Key::Left, [mover](kit::Browse& b) { mover(b, -1); });
  browse.on_key(kit::Key::Right, [mover](kit::Browse& b) { mover(b, 1); });
}

void mostrar_periodo(Date desde, Date hasta) {
  kit::say(2, 45, "Periodo:", "+w/b");
  kit::say(2, 54, desde.dmy() + " - " + hasta.dmy(), "+gr/b");
}

// Replaces the rows with what the search finds; on an error the list keeps its rows.
void cargar(Lista& lista, const BusquedaDocumentos& busqueda) {
  // The progress window is closed before the result is checked, so that any error box appears
  // without it.
  kit::OPENWINPROCESO("Sistema", "Recuperando registros de ventas...");
  db::Result<std::vector<FilaDocumento>> filas = buscar_documentos(lista.letra, busqueda);
  kit::CLOSEWINPROCESO();
  if (!filas) {
    kit::MSGBOX2("Error:" + filas.error().text);
    return;
  }
  // The search is stored only once it has succeeded, so a reload after an edit repeats the last
  // search that worked.
  lista.busqueda = busqueda;
  lista.tabla.zap();
  for (const FilaDocumento& f : *filas) agregar(lista.tabla, f);
  if (busqueda.numero == 0) mostrar_periodo(busqueda.desde, busqueda.hasta);
}

BusquedaDocumentos del_mes() {
  // Covers the first of the current month up to today, by the session clock. For example, on the
  // 17th it covers the 1st to the 17th.
  const Date hoy = kit::session_clock().today();
  BusquedaDocumentos b;
  b.desde = hoy.first_of_month();
  b.hasta = hoy;
  return b;
}

// The search dialog; false when left with Esc.
bool pedir_busqueda(BusquedaDocumentos& busqueda) {
  // The guarded area takes in the box (rows 27 to 34) and the message line at row 35.
  kit::ScreenGuard guardar(27, 27, 35, 78);
  kit::MSG("Ingrese parámetros de búsqueda    [Escape]Salir", 35, 0, 100, "w/b", "+gr/b");
  kit::BOX(27, 27, 34, 78, "+gr/g");
  kit::set_colour("w/g,n/w");
  Decimal numero;
  // The word fields start as 40 blanks, which sets their edit width.
  std::string cliente(40, ' '), vendedor(40, ' '), producto(40, ' ');
  kit::Gets gets;
  // Allows up to eight digits and rejects a negative number.
  gets.add(28, 29, "Nº Docum:", numero, "99999999").valid([&] { return numero >= 0; });
  // With a number entered, the date and word fields are skipped, just as consulta_documentos
  // ignores them for a number search.
  const auto sin_numero = [&] { return numero == 0; };
  gets.add(29, 29, "Desde   :", busqueda.desde).when(sin_numero).valid([&] {
    return !busqueda.desde.empty();
  });
  // Rejects an end date earlier than the start date.
  gets.add(30, 29, "Hasta   :", busqueda.hasta).when(sin_numero).valid([&] {
    return busqueda.hasta >= busqueda.desde;
  });
  gets.add(31, 29, "Cliente :", cliente).when(sin_numero);
  gets.add(32, 29, "Vendedor:", vendedor).when(sin_numero);
  gets.add(33, 29, "Producto:", producto).when(sin_numero);
  const kit::Key fin = gets.read();
  if (fin == kit::Key::Esc) return false;
  // The subtipo is left as the caller set it, so a Ctrl+F9 search keeps its subtype filter.
  busqueda.numero = numero.to_int();
  busqueda.cliente = palabras(cliente);
  busqueda.vendedor = palabras(vendedor);
  busqueda.producto = palabras(producto);
  return true;
}

// CARGA_DOCUM with the search dialog: false when the dialog was left with Esc.
bool cargar_con_busqueda(Lista& lista, BusquedaDocumentos busqueda) {
  // busqueda is a copy, so dates edited in a dialog left with Esc never reach the caller's search.
  if (!pedir_busqueda(busqueda)) return false;
  cargar(lista, busqueda);
  return true;
}

// Loads the period from 1 January of this year to today with the chosen subtype. With con_busqueda
// (Ctrl+F9), the dialog first opens with these values.
void filtrar_por_subtipo(Lista& lista, kit::Browse& browse, bool con_busqueda) {
  const std::vector<std::pair<std::string, std::string>> subtipos = subtipos_filtro(lista.letra);
  if (subtipos.empty()) {
    kit::MSGBOX2("Opción no disponible");
    return;
  }
  int eleccion = 0;
  {
    kit::ScreenGuard guardar(27, 44, 32, 57);
    kit::BOX(27, 44, 32, 57, "+gr/n");
    std::vector<std::string> textos;
    textos.reserve(subtipos.size());
    for (const auto& [nombre, codigo] : subtipos) textos.push_back(" " + nombre + " ");
    // The menu returns the chosen position counted from 1, or 0 when left without a choice. The
    // inner block restores the screen before the rows are loaded.
    eleccion = kit::Menu::column(28, 45, textos).colour("w/n,n/gr").choose();
  }
  if (eleccion == 0) return;
  const Date hoy = kit::session_clock().today();
  BusquedaDocumentos busqueda;
  busqueda.desde = *Date::from_ymd(hoy.year(), 1, 1);
  busqueda.hasta = hoy;
  // Turns the position into an index. For example, the third entry for "F" gives the code "3".
  busqueda.subtipo = subtipos[static_cast<std::size_t>(eleccion - 1)].second;
  if (con_busqueda) {
    if (!cargar_con_busqueda(lista, busqueda)) return;
  } else {
    cargar(lista, busqueda);
  }
  // After a filtered load, the bar goes back to the first row.
  browse.to_first_line();
  lista.tabla.go_top();
}

void dibujar_pantalla(std::string_view letra) {
  // Rows 3 and 31 frame the browse area (rows 4 to 30). Rows 32 to 35 hold the key legend.
  kit::clear_area({2, 0, 35, 99}, "+g/b");
  kit::say(2, 0, "Documento:", "+w/b");
  kit::say(2, 11, DescripDocum(letra), "+gr/b");
  kit::DISPLINEA(3, 0, 99, "+g/b");
  kit::DISPLINEA(31, 0, 99, "+g/b");
  // Encodes the arrow glyphs as UTF-8 for the legend's scroll keys.
  const std::string arriba = encode_utf8(std::u32string{kit::glyph::kArrowUp});
  const std::string abajo = encode_utf8(std::u32string{kit::glyph::kArrowDown});
  kit::MSG(
      "[F1]Ayuda   [F2]Saldos   [F3]Mov.Vtas   [F4]Ingresar Pago   [F5]Aplicar Docum.   "
      "[F6]Reservar Docum.",
      32, 0, 100, "w/b", "+gr/b");
  kit::MSG(
      "[F7]Despachos pendientes   [F8]Buscar Docum.   [F9]Filtro por Tipo   [F10]Ver Documentos "
      "Aplicados",
      33, 0, 100, "w/b", "+gr/b");
  kit::MSG("[F11]Reporte IVA   [F12]Rendición Ventas   [Control+F12]Generar XML", 34, 0, 100, "w/b",
           "+gr/b");
  kit::MSG("[" + arriba + "][" + abajo +
               "]   [INS]Agregar   [Enter]Editar   [Espacio]Actualiza Lista   [Escape]Salir",
           35, 0, 100, "w/b", "+gr/b");
}

bool con_cliente(const kit::LocalTable& t) {
  // An empty table, or a row with a blank RUT, has no client, so the client keys do nothing on it.
  return !t.eof() && !recortado(t.text("RUT")).empty();
}

void al_ultimo(kit::Browse& browse, kit::LocalTable& tabla) {
  // Moves both the table and the browse to the end. Rows are in issue-date order, so the bar lands
  // on the latest document.
  tabla.go_bottom();
  browse.move(kit::ctrl(kit::Key::PgDn));
}

// A report on the highlighted row's client; without its screen, the notice.
void informe_cliente(kit::Browse& browse, kit::Key key, const HerramientasLista::PorCliente& tool) {
  // tool is captured by reference, so the HerramientasLista it belongs to must outlive the browse.
  // The row's RUT and branch are passed as stored, untrimmed.
  browse.on_key(key, [&tool](kit::Browse& b) {
    if (!con_cliente(b.table())) return;
    if (!tool) {
      kit::MSGBOX2(kSaldosNoDisponibles);
      return;
    }
    kit::ScreenGuard guardar;
    tool(b.table().text("RUT"), b.table().text("SUCURSAL"));
  });
}

// A report of the whole company; without its screen, the notice.
void informe(kit::Browse& browse, kit::Key key, const std::function<void()>& tool,
             const char* no_disponible) {
  // A missing tool shows the report's own notice passed in no_disponible.
  browse.on_key(key, [&tool, no_disponible](kit::Browse&) {
    if (!tool) {
      kit::MSGBOX2(no_disponible);
      return;
    }
    kit::ScreenGuard guardar;
    tool();
  });
}

// F4 and F5 open their screen under a frame naming the client.
void con_marco(kit::Browse& browse, kit::Key key, const HerramientasLista::PorCliente& tool) {
  // Unlike the reports, a missing tool makes the key do nothing. RUT and branch are read before
  // the area is cleared for the client frame.
  browse.on_key(key, [&tool](kit::Browse& b) {
    if (!tool || !con_cliente(b.table())) return;
    kit::ScreenGuard guardar;
    const std::string rut = b.table().text("RUT"), sucursal = b.table().text("SUCURSAL");
    kit::clear_area({2, 0, 35, 99}, "+g/b");
    kit::BOX(2, 0, 4, 99, "+g/b");
    kit::say(
        3, 2,
        "RUT: " + rut + "  Sucursal:" + sucursal + " " + recortado(b.table().text("NOMBRE_CLI")),
        "+w/b");
    tool(rut, sucursal);
  });
}

void cambiar_vencimiento(Lista& lista) {
  kit::LocalTable& t = lista.tabla;
  const std::string& letra = lista.letra;
  if (!lista.herramientas.cambiar_vencimiento || t.eof()) return;
  // Works only for letters F, E, C and H, and only on a confirmed document that has a number. The
  // new date starts at today and may not fall before the issue date.
  if (letra != "F" && letra != "E" && letra != "C" && letra != "H") return;
  if (recortado(t.text("C_ESTADO")) != estado::kConfirmado || t.number("N_DOCUM").is_zero()) return;
  const Date emision = t.date("FECHA");
  Date vencimiento = kit::session_clock().today();
  kit::Key fin;
  {
    kit::ScreenGuard guardar(20, 40, 22, 65);
    kit::BOX(20, 40, 22, 65, "+gr/W");
    kit::Gets gets;
    gets.add(21, 42, "Vencimiento:", vencimiento).colour("n/w,n/w").valid([&] {
      return vencimiento >= emision;
    });
    fin = gets.read();
  }
  if (fin == kit::Key::Esc) return;
  // The success message appears only when the tool reports that the date was written.
  if (lista.herramientas.cambiar_vencimiento(t.text("RUT"), t.text("SUCURSAL"), letra,
                                             t.number("N_DOCUM").to_int(), vencimiento))
    kit::MSGBOX2("Fecha de vencimiento modificada correctamente");
}

void generar_xml(Lista& lista) {
  kit::LocalTable& t = lista.tabla;
  // Needs a saved row, with a non-zero id. On success only the row's XML flag is set in the table,
  // with no reload.
  if (!lista.herramientas.generar_xml || t.eof() || t.number("N_REGISTRO").is_zero()) return;
  if (lista.herramientas.generar_xml(lista.letra, t.number("N_DOCUM").to_int()))
    t.replace("XML_OK", true);
}

void editar(Lista& lista, kit::Browse& browse, bool nuevo) {
  if (!lista.herramientas.editar) return;
  kit::LocalTable& t = lista.tabla;
  if (!nuevo && (t.eof() || t.number("N_REGISTRO").is_zero())) return;
  // A new document goes to the entry with id 0.
  const std::int64_t id = nuevo ? 0 : t.number("N_REGISTRO").to_int();
  {
    kit::ScreenGuard guardar;
    lista.herramientas.editar(lista.letra, id, nuevo);
  }
  // The entry may have saved, numbered, confirmed or deleted the document: the
  // rows are read again and the bar goes back to the document (a new one is last).
  cargar(lista, lista.busqueda);
  if (nuevo) {
    al_ultimo(browse, t);
    return;
  }
  // Looks for the edited id in the reloaded rows. If the document is gone, the bar falls back to
  // the first row.
  t.go_top();
  while (!t.eof() && t.number("N_REGISTRO").to_int() != id) t.skip();
  if (t.eof()) t.go_top();
  browse.to_first_line();
}

void teclas_de_lista(Lista& lista, kit::Browse& browse) {
  browse.on_add([&lista](kit::Browse& b) { editar(lista, b, true); })
      .on_edit([&lista](kit::Browse& b) { editar(lista, b, false); })
      .on_key(kit::Key::Space,
              [&lista](kit::Browse& b) {
                // Space reloads the current month and goes to the last row. F8 asks for a search
                // starting from the month and goes to the top. Ctrl+F8 reloads the month without
                // the dialog and goes to the top.
                cargar(lista, del_mes());
                al_ultimo(b, lista.tabla);
              })
      .on_key(kit::Key::F8,
              [&lista](kit::Browse& b) {
                if (!cargar_con_busqueda(lista, del_mes())) return;
                b.to_first_line();
                lista.tabla.go_top();
              })
      .on_key(kit::ctrl(kit::Key::F8),
              [&lista](kit::Browse& b) {
                cargar(lista, del_mes());
                b.to_first_line();
                lista.tabla.go_top();
              })
      .on_key(kit::Key::F9, [&lista](kit::Browse& b) { filtrar_por_subtipo(lista, b, false); })
      .on_key(kit::ctrl(kit::Key::F9),
              [&lista](kit::Browse& b) { filtrar_por_subtipo(lista, b, true); })
      .on_key(kit::Key::F6, [&lista](kit::Browse&) { RESERVARDOCUMVELMORA(lista.letra); })
      .on_key(kit::ctrl('N'),
              [&lista](kit::Browse& b) {
                kit::LocalTable& t = b.table();
                if (t.eof()) return;
                DocumentoListado doc{t.number("N_REGISTRO").to_int(), lista.letra,
                                     t.number("N_DOCUM").to_int()};
                // Only the number shown in the table changes, and only when CAMBIANUMDOCUM reports
                // success.
                if (CAMBIANUMDOCUM(doc)) t.replace("N_DOCUM", Decimal(doc.n_docum));
              })
      .on_key(kit::ctrl('P'), [](kit::Browse&) { CAMBIARCORRELATIVO(); })
      .on_key(kit::ctrl(kit::Key::F10), [&lista](kit::Browse&) { cambiar_vencimiento(lista); })
      .on_key(kit::ctrl(kit::Key::F12), [&lista](kit::Browse&) { generar_xml(lista); })
      .on_key(kit::ctrl(kit::Key::Ins), [](kit::Browse&) { INSERTMULTIDOCUM(); });
}

void teclas_de_cuenta(Lista& lista, kit::Browse& browse) {
  const HerramientasLista& h = lista.herramientas;
  informe_cliente(browse, kit::Key::F2, h.saldos);
  informe_cliente(browse, kit::Key::F3, h.movimientos);
  informe_cliente(browse, kit::ctrl(kit::Key::F2), h.informe_saldos);
  informe_cliente(browse, kit::ctrl(kit::Key::F3), h.informe_movimientos);
  browse.on_key(kit::Key::F7, [](kit::Browse& b) {
    if (!con_cliente(b.table())) return;
    VERDESPACHOPENDIENTES(b.table().text("RUT"), b.table().text("SUCURSAL"));
  });
  con_marco(browse, kit::Key::F4, h.ingresar_pago);
  con_marco(browse, kit::Key::F5, h.aplicar_documentos);
  browse.on_key(kit::Key::F10, [&lista](kit::Browse& b) {
    kit::LocalTable& t = b.table();
    if (!lista.herramientas.aplicaciones || t.eof()) return;
    kit::ScreenGuard guardar;
    lista.herramientas.aplicaciones(t.text("RUT"), t.text("SUCURSAL"), lista.letra,
                                    t.number("N_DOCUM").to_int());
  });
  browse.on_key(kit::ctrl(kit::Key::F1), [&lista](kit::Browse& b) {
    kit::LocalTable& t = b.table();
    if (!lista.herramientas.reorganizar_cliente || !con_cliente(t)) return;
    // Reorganizing one client's account needs only a confirmation. Alt+F1 covers every year from
    // 1980 to the current one and needs both a confirmation and the supervisor password.
    if (!kit::CONFIRMA("Reorganizar Cta.Cte. de RUT:" + t.text("RUT"))) return;
    lista.herramientas.reorganizar_cliente(t.text("RUT"), t.text("SUCURSAL"));
  });
  browse.on_key(kit::alt(kit::Key::F1), [&lista](kit::Browse&) {
    if (!lista.herramientas.reorganizar_anios) return;
    const int anio = kit::session_clock().today().year();
    if (!kit::CONFIRMA("Reorganizar Cta.Cte. desde 1980 hasta " + std::to_string(anio))) return;
    if (!comun::PASSROOT()) return;
    lista.herramientas.reorganizar_anios(1980, anio);
  });
  informe(browse, kit::Key::F11, h.libro_iva, kLibroIvaNoDisponible);
  informe(browse, kit::alt(kit::Key::F11), h.informe_iva, kReporteIvaNoDisponible);
  // One loop binds F12 to false and Alt+F12 to true. pregunta is captured by value, so each key
  // keeps its own flag.
  for (const bool pregunta : {false, true}) {
    browse.on_key(pregunta ? kit::alt(kit::Key::F12) : kit::Key::F12, [&h, pregunta](kit::Browse&) {
      if (!h.rendicion) {
        kit::MSGBOX2(kRendicionNoDisponible);
        return;
      }
      kit::ScreenGuard guardar;
      h.rendicion(pregunta);
    });
  }
  browse.on_key(kit::alt(kit::Key::F9), [&h](kit::Browse&) {
    if (!h.baja_saldos) return;
    // The write-off runs only after both the confirmation and the supervisor password.
    if (!kit::CONFIRMA("BAJA DE SALDOS") || !comun::PASSROOT()) return;
    kit::ScreenGuard guardar;
    h.baja_saldos();
  });
}

std::string alineado_a_10(std::string_view rut) {
  // Right-aligns the trimmed RUT in ten columns. For example, "9876543-2" (nine characters) gets
  // one leading blank, and a longer RUT is kept whole.
  const std::string t(trim(rut));
  return std::string(t.size() < 10 ? 10 - t.size() : 0, ' ') + t;
}

// One client's box of the transfer: RUT, branch (with name and address shown),
// and the amounts, entered (the first client) or shown (the second).
kit::Key pedir_lado(int arriba, LadoTraspaso& lado, const LadoTraspaso* primero) {
  kit::BOX(arriba, 10, arriba + 4, 99, "+w/gr");
  kit::set_colour("+w/gr,+w/n");
  std::string rut(10, ' '), sucursal(2, ' ');
  kit::Gets gets;
  gets.add(arriba + 1, 12, "Cliente", rut, "@!").name("CRUT").valid([&] {
    // The RUT is rewritten in its aligned form before the existence check, so the form stored in
    // lado is the one that was checked.
    rut = alineado_a_10(rut);
    return comun::EXISTE_RUT(rut, false, true);
  });
  gets.add(arriba + 1, 31, "Sucursal:", sucursal, "XX").valid([&] {
    if (!comun::EXISTE_CLIENTE(rut, sucursal, false, true)) return false;
    // The second side may not repeat the first side's client and branch.
    if (primero && rut == primero->rut && sucursal == primero->sucursal)
      return kit::MSGBOX2("ERROR: Cliente debe ser distinto");
    kit::say(arriba + 1, 44, utf8_fit(trim(comun::NOMBRE_CLIENTE(rut, sucursal)), 25), "+w/gr");
    return true;
  });
  kit::DISPLINEA(arriba + 2, 10, 99, "+w/gr");
  // The second side mirrors the first and shows its amounts read-only. For example, a first debit
  // of 1,000 becomes a second credit of 1,000.
  if (primero) {
    lado.debito = primero->credito;
    lado.credito = primero->debito;
  }
  gets.add(arriba + 3, 12, "Débito:", lado.debito, "@E 999,999,999")
      .read_only(primero != nullptr)
      .valid([&] { return lado.debito >= 0; });
  // The credit is asked for only while the debit is zero, and then it must be above zero, so a
  // side entered by hand is either a debit or a credit.
  gets.add(arriba + 3, 40, "Crédito:", lado.credito, "@E 999,999,999")
      .read_only(primero != nullptr)
      .when([&] { return lado.debito.is_zero(); })
      .valid([&] { return lado.credito > 0; });
  const kit::Key fin = gets.read();
  // RUT and branch are copied back even on Esc. The caller stops on Esc.
  lado.rut = rut;
  lado.sucursal = sucursal;
  return fin;
}

}  // namespace

void VERDESPACHOPENDIENTES(std::string_view rut, std::string_view sucursal) {
  db::Result<std::vector<DespachoPendiente>> pendientes = despachos_pendientes(rut, sucursal);
  if (!pendientes) {
    kit::MSGBOX2("Error:" + pendientes.error().text);
    return;
  }
  // An error and an empty result each show a message box in place of the list.
  if (pendientes->empty()) {
    kit::MSGBOX2("No se encuentran productos pendientes por despachar");
    return;
  }
  constexpr char kCantidad[] = "@E 999,999,999";
  std::vector<std::string> lineas;
  lineas.reserve(pendientes->size());
  // Each line holds the date, an eight-digit number, the product fitted to 40 columns, and the
  // ordered and pending quantities formatted with thousands separators.
  for (const DespachoPendiente& p : *pendientes)
    lineas.push_back(p.fecha.dmy() + "│" + format_picture(Decimal(p.n_docum), "99999999") + "│" +
                     utf8_fit(p.producto, 40) + "│" + format_picture(p.cantidad, kCantidad) + "│" +
                     format_picture(p.saldo, kCantidad));
  kit::ScreenGuard guardar(8, 7, 34, 92);
  kit::BOX(8, 7, 34, 92, "+gr/b");
  kit::say(8, 35, "< Despacho diferido pendientes >", "+gr/b");
  kit::say(9, 9,
           "Fecha       Factura Producto                                  Solicitado       Saldo",
           "+w/b");
  kit::say(34, 33, "< Pulse una tecla para continuar >", "+gr/b");
  kit::choose_from_list({11, 8, 33, 91}, lineas);
}

bool INSERTMULTIDOCUM() {
  kit::ScreenGuard guardar;
  LadoTraspaso primero, segundo;
  // The second side is asked for only after the first is complete. Confirmation and the supervisor
  // password come before anything is written.
  if (pedir_lado(10, primero, nullptr) == kit::Key::Esc) return false;
  if (pedir_lado(15, segundo, &primero) == kit::Key::Esc) return false;
  if (!kit::CONFIRMA("Crear operaciones") || !comun::PASSROOT()) return false;
  db::Result<bool> hecho = traspasar_saldo(primero, segundo);
  if (!hecho) return kit::MSGBOX2("Error:" + hecho.error().text);
  return true;
}

bool ABM_DOCUM(std::string_view letra, const HerramientasLista& herramientas) {
  kit::ScreenGuard guardar;
  dibujar_pantalla(letra);
  // The search starts as the current month, so an edit made before any other search reloads the
  // month.
  Lista lista{std::string(letra), herramientas, tabla_documentos(), 0, del_mes()};
  cargar(lista, del_mes());
  kit::Browse browse(lista.tabla, {4, 0, 30, 99}, "w/b,+w/bg");
  // Each row is rebuilt from the table and cut at the scroll column, so the heading and the rows
  // scroll together.
  browse.heading(kEncabezadoLista).line([&lista](const kit::Row& r) {
    return desde_columna(linea_documento(fila_de(r)), lista.columna);
  });
  desplazamiento(lista, browse);
  teclas_de_lista(lista, browse);
  teclas_de_cuenta(lista, browse);
  // Every key is bound before the bar goes to the latest document, and then the browse runs until
  // Esc.
  al_ultimo(browse, lista.tabla);
  browse.run();
  return true;
}

}  // namespace ventas::documentos
