// The user's photo and signature. They are stored as the other systems of the
// group read them: the file's bytes base64-encoded with CR LF after every 72
// characters, and that text base64-encoded once more without line breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ventas::admin {

// The photo and signature window of the user.
void EDITIMAGENES(std::string_view login);

// The stored text of an image file; empty when the file cannot be read.
std::string codificar_imagen(const std::string& path);
// Writes the image a stored text holds; false when the text is not an image
// encoded so, or the file cannot be written.
bool decodificar_imagen(std::string_view stored, const std::string& path);

// The image columns of `usuarios`.
enum class Imagen { Foto, Firma };
// Stores the file as the user's photo or signature; false when the file cannot
// be read or the statement fails.
bool grabar_imagen(std::string_view login, Imagen imagen, const std::string& path);
// Both stored texts of the user (photo, signature); nullopt when the query fails.
struct ImagenesUsuario {
  std::string foto;
  std::string firma;
};
std::optional<ImagenesUsuario> leer_imagenes(std::string_view login);

}  // namespace ventas::admin
