/*
 * Shows a window for a user's photo and signature. EDITIMAGENES adds two frames, each with a label
 * showing a file name, an "Imagen" button that accepts an existing .jpg path typed in an input
 * box, and a "Grabar" button that stores that file through grabar_imagen. It then writes the
 * stored images into the temporary folder and shows their names before running the form. The
 * MarcoImagen objects live on EDITIMAGENES' stack, and the button handlers capture them by
 * reference, so they must outlive form.run().
 */
#include "admin/imagenes.h"

#include <filesystem>

#include "base/picture.h"
#include "base/text.h"
#include "comun/contexto.h"
#include "kit/form.h"
#include "kit/windows.h"

namespace ventas::admin {

namespace {

std::string carpeta_temporal() {
  // The folder comes from the setting carpetas/temporal, defaulting to "temp"; create_directories
  // reports into error instead of throwing, and a folder that already exists is fine.
  std::string carpeta = comun::ajustes().get("carpetas", "temporal", "temp");
  std::error_code error;
  std::filesystem::create_directories(carpeta, error);
  return carpeta;
}

bool es_jpg(const std::string& path) {
  // Compares the uppercased extension, so "a.jpg" and "A.JPG" both pass while ".jpeg" does not.
  return upper_latin(std::filesystem::path(path).extension().string()) == ".JPG";
}

// One frame of the window: the picture's file, its "Imagen" and "Grabar" buttons.
struct MarcoImagen {
  Imagen imagen;
  std::string archivo;  // chosen with "Imagen"; empty until then
  kit::Label* mostrada = nullptr;
};

void mostrar(MarcoImagen& marco, const std::string& archivo) {
  marco.mostrada->set_caption(std::filesystem::path(archivo).filename().string());
}

// The window has no file dialog of its own yet: the file is named in an input
// box, and only an existing ".jpg" file is taken.
void elegir_imagen(MarcoImagen& marco) {
  const std::string archivo(trim(kit::InputBox("Ficheros jpg (*.jpg)", "Imagen a guardar")));
  if (archivo.empty()) return;
  // Also refuses a path that does not exist or is not a regular file.
  if (!es_jpg(archivo) || !std::filesystem::is_regular_file(archivo)) {
    kit::MSGSTOP("No se ha definido la imagen a grabar");
    return;
  }
  // Set only after the checks, so Grabar always stores the last file accepted.
  marco.archivo = archivo;
  mostrar(marco, archivo);
}

void grabar(const MarcoImagen& marco, std::string_view login) {
  if (marco.archivo.empty()) {
    kit::MSGSTOP("No se ha definido la imagen a grabar");
    return;
  }
  if (grabar_imagen(login, marco.imagen, marco.archivo))
    kit::MSGINFO2("Imagen grabada correctamente");
  else
    kit::MSGSTOP("Error al grabar imagen");
}

void agregar_marco(kit::Form& form, MarcoImagen& marco, const std::string& sufijo, int top,
                   std::string_view login) {
  form.add<kit::Frame>("frm_" + sufijo, {10, top, 232, 170});
  // mostrar writes through this pointer, so it must be set here before cargar_imagenes or a click
  // uses it.
  marco.mostrada = &form.add<kit::Label>("lbl_imagen_" + sufijo, {20, top + 10, 212, 150});
  kit::Button& imagen = form.add<kit::Button>("btn_imagen_" + sufijo, {260, top + 20, 120, 28});
  imagen.caption = "Imagen";
  imagen.on_click = [&marco] { elegir_imagen(marco); };
  kit::Button& guardar = form.add<kit::Button>("btn_grabar_" + sufijo, {260, top + 60, 120, 28});
  guardar.caption = "Grabar";
  // login is a view of usuario in EDITIMAGENES, which lives until form.run() returns.
  guardar.on_click = [&marco, login] { grabar(marco, login); };
}

// The stored images written to the temporary folder and shown.
void cargar_imagenes(MarcoImagen& foto, MarcoImagen& firma, const std::string& login) {
  const std::optional<ImagenesUsuario> imagenes = leer_imagenes(login);
  if (!imagenes) {
    kit::MSGSTOP("Error al recuperar imagenes");
    return;
  }
  const std::string carpeta = carpeta_temporal();
  for (auto [marco, texto, nombre] : {std::tuple{&foto, &imagenes->foto, "foto_"},
                                      std::tuple{&firma, &imagenes->firma, "firma_"}}) {
    // For the login "ana" with the default folder, the photo is written to "temp/foto_ana".
    const std::string archivo = carpeta + "/" + nombre + login;
    // An empty stored text is skipped, and a failed decode leaves the label unchanged.
    if (!texto->empty() && decodificar_imagen(*texto, archivo)) mostrar(*marco, archivo);
  }
}

}  // namespace

void EDITIMAGENES(std::string_view login) {
  const std::string usuario(trim(login));
  kit::Form form("form_imagenes", "Archivo imagenes de usuario: " + usuario, 418, 551);
  MarcoImagen foto{Imagen::Foto, {}, nullptr}, firma{Imagen::Firma, {}, nullptr};
  agregar_marco(form, foto, "foto", 10, usuario);
  form.add<kit::Label>("lbl_firma", {10, 200, 100, 20}).set_caption("Firma");
  agregar_marco(form, firma, "firma", 225, usuario);
  kit::Button& salir = form.add<kit::Button>("btn_salir", {150, 470, 120, 30});
  salir.caption = "Salir";
  salir.on_click = [&form] { form.close(); };
  // Runs after both frames are added, so each mostrada is already set.
  cargar_imagenes(foto, firma, usuario);
  form.run();
}

}  // namespace ventas::admin
