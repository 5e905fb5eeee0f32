#include "ficheiros.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "pastas.h"

namespace {

const int TAM_BUFFER = 1000;  // one fgets read: at most 999 characters

struct chave_parametro {
  const char *chave;
  void (ficheiros::*altera)(int);
  int (ficheiros::*ler)() const;
};

// The order is the order the file is written in.
const chave_parametro CHAVES[] = {
    {"tamanho", &ficheiros::altera_tamanho, &ficheiros::ler_tamanho},
    {"n_colunas", &ficheiros::altera_n_colunas, &ficheiros::ler_n_colunas},
    {"n_linhas", &ficheiros::altera_n_linhas, &ficheiros::ler_n_linhas},
    {"n_bombas", &ficheiros::altera_n_bombas, &ficheiros::ler_n_bombas},
    {"n_lados_peca", &ficheiros::altera_n_lados_peca, &ficheiros::ler_n_lados_peca},
    {"tamanho_bloco", &ficheiros::altera_tam_bloco, &ficheiros::ler_tam_bloco},
    {"tamanho_moldura", &ficheiros::altera_tam_moldura, &ficheiros::ler_tam_moldura},
};

}  // namespace

ficheiros::ficheiros()
    : ficheiro_parametros(caminho_utilizador("options.cfg")),
      ficheiro_hs(caminho_utilizador("highscores.dta")),
      tem_tabela_hs(false),
      n_colunas(10),
      n_linhas(10),
      tamanho(240),
      n_bombas(15),
      n_lados_peca(4),
      tam_bloco(20),
      tam_moldura(20),
      max_hs(15) {}

// Splits one settings line into key and value text and stores a known key's
// value. Leading '=' are skipped; the key ends at the next '='; a line with no
// value after that '=' changes nothing.
static void aplica_linha(ficheiros &f, char *linha) {
  char *chave = linha + strspn(linha, "=");
  char *igual = strchr(chave, '=');
  if (igual == nullptr || chave == igual) return;
  *igual = '\0';
  const char *valor = igual + 1;
  if (*valor == '\0' || *valor == '\n') return;
  for (const chave_parametro &c : CHAVES) {
    if (strcmp(chave, c.chave) == 0) {
      (f.*c.altera)(static_cast<int>(strtol(valor, nullptr, 0)));
      return;
    }
  }
}

void ficheiros::le_parametros() {
  FILE *fp = fopen(ficheiro_parametros.c_str(), "r");
  if (fp == nullptr) {
    grava_parametros();
    return;
  }
  char buffer[TAM_BUFFER];
  while (fgets(buffer, sizeof buffer, fp) != nullptr) aplica_linha(*this, buffer);
  fclose(fp);
}

void ficheiros::grava_parametros() {
  std::string conteudo;
  char linha[64];
  for (const chave_parametro &c : CHAVES) {
    snprintf(linha, sizeof linha, "%s=%d\n", c.chave, (this->*c.ler)());
    conteudo += linha;
  }
  substitui_ficheiro(ficheiro_parametros, conteudo);
}

int ficheiros::ler_n_colunas() const { return n_colunas; }
int ficheiros::ler_n_linhas() const { return n_linhas; }
int ficheiros::ler_n_bombas() const { return n_bombas; }
int ficheiros::ler_tamanho() const { return tamanho; }
int ficheiros::ler_n_lados_peca() const { return n_lados_peca; }
int ficheiros::ler_tam_bloco() const { return tam_bloco; }
int ficheiros::ler_tam_moldura() const { return tam_moldura; }

void ficheiros::altera_n_colunas(int v) { n_colunas = v; }
void ficheiros::altera_n_linhas(int v) { n_linhas = v; }
void ficheiros::altera_n_bombas(int v) { n_bombas = v; }
void ficheiros::altera_tamanho(int v) { tamanho = v; }
void ficheiros::altera_n_lados_peca(int v) { n_lados_peca = v; }
void ficheiros::altera_tam_bloco(int v) { tam_bloco = v; }
void ficheiros::altera_tam_moldura(int v) { tam_moldura = v; }

linha_hs *ficheiros::high_scores() {
  if (tem_tabela_hs) return tabela_hs;
  for (linha_hs &e : tabela_hs) e.clear();
  FILE *fp = fopen(ficheiro_hs.c_str(), "r");
  if (fp == nullptr) return tabela_hs;  // not kept: the next call tries again
  char buffer[TAM_BUFFER];
  for (int i = 0; i < max_hs && fgets(buffer, sizeof buffer, fp) != nullptr; i++)
    tabela_hs[i] = buffer;
  fclose(fp);
  tem_tabela_hs = true;
  return tabela_hs;
}

void ficheiros::adicionar_hs(const char *iniciais, int dificuldade, int tamanho_mapa,
                             const char *texto_tempo, int posicao) {
  linha_hs *tabela = high_scores();
  tem_tabela_hs = false;
  if (posicao < 0 || posicao >= max_hs) return;

  // An entry is filled when it holds a line, even an empty one ("\n").
  int cheias = 0;
  while (cheias < max_hs && !tabela[cheias].empty()) cheias++;
  if (posicao > cheias) posicao = cheias;

  char nova[TAM_BUFFER];
  snprintf(nova, sizeof nova, "%s-%d-%d-%s\n", iniciais, dificuldade, tamanho_mapa,
           texto_tempo);

  for (int k = max_hs - 1; k > posicao; k--)
    if (!tabela[k - 1].empty()) tabela[k] = tabela[k - 1];
  tabela[posicao] = nova;

  // The table was dropped above, so a failed write leaves nothing stale behind.
  std::string conteudo;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++) conteudo += tabela[k];
  substitui_ficheiro(ficheiro_hs, conteudo);
}

bool separa_linha_hs(const linha_hs &linha, campos_hs *campos) {
  static const char MODELO[] = "AAA-9-9-99:99:99";  // A any character, 9 a digit
  if (linha.size() < sizeof MODELO - 1) return false;
  for (size_t i = 0; i < sizeof MODELO - 1; i++) {
    char c = linha[i];
    if (MODELO[i] == '9' ? (c < '0' || c > '9') : (MODELO[i] != 'A' && c != MODELO[i]))
      return false;
  }
  memcpy(campos->iniciais, linha.data(), 3);
  campos->iniciais[3] = '\0';
  campos->dificuldade = linha[4] - '0';
  campos->tamanho_mapa = linha[6] - '0';
  memcpy(campos->tempo, linha.data() + 8, 8);
  campos->tempo[8] = '\0';
  return true;
}

void texto_tempo_hs(int tempo, char texto[9]) {
  // Past 99:59:99 the minutes would wrap and a slow game would rank as a fast one.
  if (tempo > 5999990) tempo = 5999990;
  if (tempo < 0) tempo = 0;
  snprintf(texto, 9, "%d%d:%d%d:%d%d", (tempo / 600000) % 10, (tempo / 60000) % 10,
           (tempo / 10000) % 6, (tempo / 1000) % 10, (tempo / 100) % 10, (tempo / 10) % 10);
}

int posicao_hs(const linha_hs *tabela, int max_hs, int soma, const char *texto_tempo) {
  int n = 0;
  while (n < max_hs && !tabela[n].empty()) n++;
  for (int k = 0; k < n; k++) {
    campos_hs c;
    // A malformed line has nothing to compare: any real result goes ahead of it.
    if (!separa_linha_hs(tabela[k], &c)) return k;
    int s = c.dificuldade + c.tamanho_mapa;
    if (s < soma || (s == soma && strcmp(texto_tempo, c.tempo) <= 0)) return k;
  }
  return n < max_hs ? n : -1;
}

bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo) {
  std::string temporario = caminho + ".tmp-XXXXXX";
  int fd = mkstemp(&temporario[0]);
  if (fd < 0) return false;
  const char *p = conteudo.data();
  size_t falta = conteudo.size();
  bool ok = true;
  while (ok && falta > 0) {
    ssize_t n = write(fd, p, falta);
    if (n <= 0) {
      ok = false;
    } else {
      p += n;
      falta -= static_cast<size_t>(n);
    }
  }
  // Without the sync a crash soon after the rename could leave an empty file.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  // mkstemp makes the file private; settings and scores are ordinary files.
  if (ok) {
    mode_t mascara = umask(0);
    umask(mascara);
    chmod(temporario.c_str(), 0666 & ~mascara);
  }
  if (ok && rename(temporario.c_str(), caminho.c_str()) != 0) ok = false;
  if (!ok) unlink(temporario.c_str());
  return ok;
}
