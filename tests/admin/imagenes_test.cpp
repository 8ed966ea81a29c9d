// Photo and signature: stored encoded twice, read back byte for byte.
#include "admin/imagenes.h"

#include <filesystem>
#include <fstream>

#include "admin_fixture.h"
#include "base/files.h"

namespace ventas::admin::testing {
namespace {

// Reads the whole file as raw bytes for a byte-exact comparison.
std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImagenesTest : public AdminTest {
 protected:
  void SetUp() override {
    AdminTest::SetUp();
    // The folder name carries the scratch company's name, so each company gets its own folder.
    folder = std::filesystem::temp_directory_path() / ("imagenes_" + empresa.name());
    std::filesystem::create_directories(folder);
    // 1000 bytes. Because 37 is odd, (i * 37) % 256 passes through every byte value, zero and
    // values above 127 included, before repeating.
    for (int i = 0; i < 1000; ++i) image += static_cast<char>((i * 37) % 256);
    std::ofstream(folder / "foto.jpg", std::ios::binary) << image;
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    AdminTest::TearDown();
  }
  std::filesystem::path folder;
  std::string image;
};

TEST_F(ImagenesTest, AnImageSavedAndReadBackHasTheSameBytes) {
  // Only the signature is saved, so the photo must come back empty.
  ASSERT_TRUE(grabar_imagen("vendedor", Imagen::Firma, (folder / "foto.jpg").string()));
  const std::optional<ImagenesUsuario> stored = leer_imagenes("vendedor");
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->foto.empty());
  // Outer layer without line breaks; inner layer in lines of 72 with CR LF.
  EXPECT_EQ(stored->firma.find_first_of("\r\n"), std::string::npos);
  // Decoding the outer layer gives the inner base64 text, whose first line is 72 characters
  // followed by CR LF.
  const std::optional<std::string> inner = base64_decode(stored->firma);
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->substr(72, 2), "\r\n");
  EXPECT_EQ(base64_decode(*inner), image);
  const std::string copy = (folder / "firma_vendedor").string();
  // decodificar_imagen undoes both layers and writes the bytes to a file.
  ASSERT_TRUE(decodificar_imagen(stored->firma, copy));
  EXPECT_EQ(bytes_of(copy), image);
}

TEST_F(ImagenesTest, TheWindowSavesTheChosenFileAndRefusesWithoutOne) {
  kit::WindowBlock block{"Archivo imagenes de usuario: vendedor", 1, {}, 0};
  auto click = [&](const char* control) {
    kit::WindowAction action;
    action.verb = kit::WindowAction::Verb::Click;
    action.control = control;
    block.actions.push_back(action);
  };
  // The clicks run in order. Saving before a file is chosen must show the refusal; after the
  // choice, the second save succeeds.
  click("btn_grabar_foto");  // nothing chosen yet
  click("btn_imagen_foto");
  click("btn_grabar_foto");
  click("btn_salir");
  windows_.add_block(block);
  // Answers the file prompt opened by btn_imagen_foto.
  windows_.add_answer((folder / "foto.jpg").string());
  EDITIMAGENES("vendedor");
  EXPECT_TRUE(was_shown("No se ha definido la imagen a grabar"));
  EXPECT_TRUE(was_shown("Imagen grabada correctamente"));
  EXPECT_EQ(base64_decode(*base64_decode(leer_imagenes("vendedor")->foto)), image);
}

}  // namespace
}  // namespace ventas::admin::testing
