// The stored photo and signature of a user: encoding and the `usuarios` columns.
#include "admin/imagenes.h"

#include "base/files.h"
#include "base/picture.h"
#include "comun/celdas.h"
#include "db/query.h"

namespace ventas::admin {

namespace {

db::Name columna(Imagen imagen) {
  return db::Name(imagen == Imagen::Foto ? "imagen_usuario" : "imagen_firma");
}

}  // namespace

std::string codificar_imagen(const std::string& path) {
  // An unreadable file gives an empty string, and grabar_imagen refuses to store that.
  const std::string lineas = FILE2STR(path);
  return lineas.empty() ? std::string() : base64_encode(lineas);
}

bool decodificar_imagen(std::string_view stored, const std::string& path) {
  const std::optional<std::string> lineas = base64_decode(stored);
  // false if the text does not decode or the file cannot be written.
  return lineas && STR2FILE(*lineas, path);
}

bool grabar_imagen(std::string_view login, Imagen imagen, const std::string& path) {
  const std::string texto = codificar_imagen(path);
  // No update is sent when the file could not be read.
  if (texto.empty()) return false;
  return db::query(
             db::Sql("update usuarios set {}={} where usuario={} ", columna(imagen), texto, login))
      .ok();
}

std::optional<ImagenesUsuario> leer_imagenes(std::string_view login) {
  db::Result<db::RowSet> filas = db::query(
      db::Sql("select imagen_usuario, imagen_firma from usuarios where usuario={} ", login));
  if (!filas) return std::nullopt;
  // A missing user gives two empty texts rather than nullopt, so the window shows nothing and
  // reports no error.
  if (filas->rows.empty()) return ImagenesUsuario{};
  return ImagenesUsuario{comun::texto_recortado(*filas, 0, "imagen_usuario"),
                         comun::texto_recortado(*filas, 0, "imagen_firma")};
}

}  // namespace ventas::admin
