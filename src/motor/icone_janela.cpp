// SPDX-License-Identifier: MIT
#include "icone_janela.h"

#include <png.h>
#include <stdio.h>

#include <string>

#include "ficheiros.h"

namespace {

// Sides in pixels, in the order their icons are appended to the one buffer.
const int LADOS_ICONE_JANELA[] = {16, 32, 48, 64};

// Appends the icon of side `lado` read from `caminho`; false (with the reason)
// when the file is missing, unreadable or not of that size.
bool junta_icone(const std::string &caminho, int lado, std::vector<unsigned long> &dados,
                 std::string &erro) {
  // Zeroed so every field starts empty, as the simplified libpng reader expects before begin_read.
  png_image imagem = {};
  imagem.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&imagem, caminho.c_str())) {
    erro = imagem.message;
    return false;
  }
  if (imagem.width != static_cast<png_uint_32>(lado) ||
      imagem.height != static_cast<png_uint_32>(lado)) {
    // The header was read but finish_read is skipped, so the read state is released by hand here.
    png_image_free(&imagem);
    erro = "not " + std::to_string(lado) + " x " + std::to_string(lado);
    return false;
  }
  imagem.format = PNG_FORMAT_RGBA;
  // Four bytes per pixel with packed rows (stride 0): a 16 x 16 icon takes 1024 bytes.
  std::vector<png_byte> rgba(PNG_IMAGE_SIZE(imagem));
  if (!png_image_finish_read(&imagem, NULL, rgba.data(), 0, NULL)) {
    erro = imagem.message;
    return false;
  }
  dados.push_back(lado);
  dados.push_back(lado);
  // Each RGBA quadruple becomes one ARGB value: red 0xFF, green 0x10, blue 0 and alpha 0x80 give
  // 0x80FF1000.
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    dados.push_back((static_cast<unsigned long>(rgba[i + 3]) << 24) | (rgba[i] << 16) |
                    (rgba[i + 1] << 8) | rgba[i + 2]);
  return true;
}

bool le_icone(int lado, std::vector<unsigned long> &dados, std::string &erro) {
  std::string n = std::to_string(lado);
  std::string tema = "icons/hicolor/" + n + "x" + n + "/apps/brastavel.png";
  std::string erro_instalado;
  // When both places fail, the reason reported is the installed path's, with that path.
  if (junta_icone(caminho_dados(tema), lado, dados, erro)) return true;
  std::string instalado = caminho_dados("../" + tema);
  if (junta_icone(instalado, lado, dados, erro_instalado)) return true;
  erro = instalado + ": " + erro_instalado;
  return false;
}

}  // namespace

std::vector<unsigned long> le_icone_janela() {
  std::vector<unsigned long> dados;
  std::string erro;
  for (int lado : LADOS_ICONE_JANELA)
    if (!le_icone(lado, dados, erro)) {
      fprintf(stderr, "brastavel: the window has no icon: cannot read %s\n", erro.c_str());
      dados.clear();
      break;
    }
  return dados;
}
