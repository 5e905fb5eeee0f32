// SPDX-License-Identifier: MIT
// Draws the game's artwork: every picture of the asset directory and the font
// datafile, written under the directory given on the command line (the game's
// `vorel` directory), and the game's icon beside that directory, in icons/.
// Runs with no display. The output is the same on every run.
//
// Usage: gera_arte <vorel directory>
#include "arte.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// The directories of every picture of the manifest.
static void cria_dirs(const std::string &dir) {
  for (const recursos::imagem &e : recursos::IMAGENS) {
    std::filesystem::path sub = std::filesystem::path(dir) / e.caminho;
    std::error_code ec;
    std::filesystem::create_directories(sub.parent_path(), ec);
    if (ec) {
      std::fprintf(stderr, "gera_arte: cannot create %s: %s\n", sub.parent_path().c_str(),
                   ec.message().c_str());
      std::exit(1);
    }
  }
}

static void escreve_leia_me(const std::string &dir) {
  std::ofstream f(dir + "/README.txt", std::ios::binary);
  f << "Brastavel artwork\n"
       "\n"
       "Every picture in this directory and the font datafile doom_font.dat were\n"
       "drawn by tools/gera_arte (the program in the game's source tree, built and\n"
       "run by the build), with the Allegro 4 drawing calls. BMPs are written by\n"
       "Allegro's save_bmp, GIFs by the game's own GIF writer (src/sgif). Nothing\n"
       "here is edited by hand: change the program and rebuild instead.\n";
  if (!f) {
    std::fprintf(stderr, "gera_arte: cannot write %s/README.txt\n", dir.c_str());
    std::exit(1);
  }
}

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <vorel directory>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  set_uformat(U_UTF8);
  install_allegro(SYSTEM_NONE, &errno, atexit);
  set_color_depth(24);
  cria_dirs(dir);
  gera_blocos(dir);
  gera_painel(dir);
  gera_moldura(dir);
  gera_menus(dir);
  gera_registos(dir);
  gera_fonte(dir);
  confirma_todas();
  // Outside the asset tree: the icon is for the desktop, not a picture the game loads.
  gera_icone((std::filesystem::path(dir) / "..").lexically_normal().string() + "/icons");
  escreve_leia_me(dir);
  return 0;
}
END_OF_MAIN()
