#include "ficheiros.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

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
      parametros_ilegiveis(false),
      hs_ilegivel(false),
      n_colunas(10),
      n_linhas(10),
      tamanho(240),
      n_bombas(15),
      n_lados_peca(4),
      tam_bloco(20),
      tam_moldura(20),
      max_hs(15) {}

// The value text as strtol reads it with base 0, held inside the int range: a
// number too long for an int is its nearest end, never a wrapped one.
static int inteiro_de(const char *valor) {
  long v = strtol(valor, nullptr, 0);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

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
      (f.*c.altera)(inteiro_de(valor));
      return;
    }
  }
}

void ficheiros::le_parametros() {
  FILE *fp = fopen(ficheiro_parametros.c_str(), "r");
  if (fp == nullptr && errno == ENOENT) {
    grava_parametros();
    return;
  }
  char buffer[TAM_BUFFER];
  if (fp != nullptr) {
    while (fgets(buffer, sizeof buffer, fp) != nullptr) aplica_linha(*this, buffer);
    bool erro = ferror(fp);
    int e = errno;
    fclose(fp);
    if (!erro) return;
    *this = ficheiros();  // nothing half-read stays
    errno = e;
  }
  // Writing defaults over a file that is there but could not be read would lose
  // the player's settings: the file is left as it is for the whole run.
  fprintf(stderr,
          "brastavel: cannot read the settings in %s: %s; this run uses the defaults "
          "and leaves the file as it is\n",
          ficheiro_parametros.c_str(), strerror(errno));
  parametros_ilegiveis = true;
}

bool ficheiros::grava_parametros() {
  if (parametros_ilegiveis) {
    fprintf(stderr, "brastavel: the settings were not saved: %s could not be read, so it is "
            "left as it is\n", ficheiro_parametros.c_str());
    return false;
  }
  std::string conteudo;
  char linha[64];
  for (const chave_parametro &c : CHAVES) {
    snprintf(linha, sizeof linha, "%s=%d\n", c.chave, (this->*c.ler)());
    conteudo += linha;
  }
  std::string motivo;
  if (substitui_ficheiro(ficheiro_parametros, conteudo, &motivo)) return true;
  fprintf(stderr, "brastavel: cannot save the settings in %s: %s\n", ficheiro_parametros.c_str(),
          motivo.c_str());
  return false;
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

// Reads one line of `fp` into `linha`, bytes as they are (NUL included) and its
// newline when it has one; past `MAX_LINHA_HS` bytes the rest of the line is
// skipped. False at the end of the file with nothing read.
static bool le_linha(FILE *fp, linha_hs &linha) {
  linha.clear();
  int c;
  while ((c = getc(fp)) != EOF) {
    if (linha.size() < MAX_LINHA_HS) linha += static_cast<char>(c);
    if (c == '\n') break;
  }
  return !linha.empty();
}

linha_hs *ficheiros::high_scores() {
  if (tem_tabela_hs) return tabela_hs;
  for (linha_hs &e : tabela_hs) e.clear();
  hs_ilegivel = false;
  FILE *fp = fopen(ficheiro_hs.c_str(), "r");
  if (fp == nullptr && errno == ENOENT) return tabela_hs;  // not kept: tried again later
  bool erro = fp == nullptr;
  if (fp != nullptr) {
    int i = 0;
    while (i < max_hs && le_linha(fp, tabela_hs[i])) i++;
    erro = ferror(fp);
    int e = errno;
    fclose(fp);
    errno = e;
  }
  if (erro) {
    // The table shown is what could be read; the file itself is never written over.
    fprintf(stderr, "brastavel: cannot read the high scores in %s: %s\n", ficheiro_hs.c_str(),
            strerror(errno));
    hs_ilegivel = true;
    return tabela_hs;
  }
  tem_tabela_hs = true;
  return tabela_hs;
}

bool ficheiros::adicionar_hs(const char *iniciais, int dificuldade, int tamanho_mapa,
                             const char *texto_tempo, int posicao) {
  linha_hs *tabela = high_scores();
  tem_tabela_hs = false;
  if (posicao < 0 || posicao >= max_hs) return false;

  char nova[TAM_BUFFER];
  snprintf(nova, sizeof nova, "%s-%d-%d-%s\n", iniciais, dificuldade, tamanho_mapa,
           texto_tempo);
  std::string resultado(nova, strcspn(nova, "\n"));
  if (hs_ilegivel) {
    fprintf(stderr, "brastavel: the score %s was not stored: %s could not be read, so it is "
            "left as it is\n", resultado.c_str(), ficheiro_hs.c_str());
    return false;
  }

  // Results keep their order; malformed lines rank below all of them and follow.
  std::vector<linha_hs> resultados, outras;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++) {
    campos_hs c;
    (separa_linha_hs(tabela[k], &c) ? resultados : outras).push_back(tabela[k]);
  }
  size_t lugar = static_cast<size_t>(posicao);
  if (lugar > resultados.size()) lugar = resultados.size();
  resultados.insert(resultados.begin() + lugar, nova);
  resultados.insert(resultados.end(), outras.begin(), outras.end());
  if (resultados.size() > static_cast<size_t>(max_hs)) resultados.resize(max_hs);

  // Every entry ends its own line, so a last line without a newline is never
  // joined to the one written after it.
  std::string conteudo;
  for (const linha_hs &l : resultados) {
    conteudo += l;
    if (l.back() != '\n') conteudo += '\n';
  }
  std::string motivo;
  if (substitui_ficheiro(ficheiro_hs, conteudo, &motivo)) return true;
  fprintf(stderr, "brastavel: the score %s was not stored in %s: %s\n", resultado.c_str(),
          ficheiro_hs.c_str(), motivo.c_str());
  return false;
}

bool separa_linha_hs(const linha_hs &linha, campos_hs *campos) {
  // A a printable character, 9 a digit; an initial that cannot be shown (a NUL,
  // a control byte) makes the line malformed.
  static const char MODELO[] = "AAA-9-9-99:99:99";
  if (linha.size() < sizeof MODELO - 1) return false;
  for (size_t i = 0; i < sizeof MODELO - 1; i++) {
    char c = linha[i];
    bool certo = MODELO[i] == '9'   ? c >= '0' && c <= '9'
                 : MODELO[i] == 'A' ? c >= ' ' && c <= '~'
                                    : c == MODELO[i];
    if (!certo) return false;
  }
  memcpy(campos->iniciais, linha.data(), 3);
  campos->iniciais[3] = '\0';
  campos->dificuldade = linha[4] - '0';
  campos->tamanho_mapa = linha[6] - '0';
  memcpy(campos->tempo, linha.data() + 8, 8);
  campos->tempo[8] = '\0';
  return true;
}

void texto_relogio(int tempo, char texto[9]) {
  if (tempo < 0) tempo = 0;
  snprintf(texto, 9, "%d%d:%d%d:%d%d", (tempo / 600000) % 10, (tempo / 60000) % 10,
           (tempo / 10000) % 6, (tempo / 1000) % 10, (tempo / 100) % 10, (tempo / 10) % 10);
}

void texto_tempo_hs(int tempo, char texto[9]) {
  // Past 99:59:99 the minutes would wrap and a slow game would rank as a fast
  // one; a negative count is a clock that overflowed or broke, no fast time.
  texto_relogio(tempo < 0 || tempo > 5999990 ? 5999990 : tempo, texto);
}

int posicao_hs(const linha_hs *tabela, int max_hs, int soma, const char *texto_tempo) {
  int resultados = 0;
  for (int k = 0; k < max_hs && !tabela[k].empty(); k++) {
    campos_hs c;
    if (!separa_linha_hs(tabela[k], &c)) continue;  // ranks below every result
    int s = c.dificuldade + c.tamanho_mapa;
    if (s < soma || (s == soma && strcmp(texto_tempo, c.tempo) <= 0)) return resultados;
    resultados++;
  }
  return resultados < max_hs ? resultados : -1;
}

// ---- replacing a file ----

namespace {

bool falha(std::string *motivo, const std::string &texto) {
  if (motivo != nullptr) *motivo = texto;
  return false;
}

bool falha_errno(std::string *motivo, int e) { return falha(motivo, strerror(e)); }

// The file `caminho` names once its symbolic links are followed (a path that is
// no link, or names nothing yet, is itself). False with errno set on a loop or
// an unreadable link.
bool resolve_ligacoes(const std::string &caminho, std::string &alvo) {
  alvo = caminho;
  for (int saltos = 0; saltos < 40; saltos++) {
    struct stat st;
    if (lstat(alvo.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    char destino[PATH_MAX];
    ssize_t n = readlink(alvo.c_str(), destino, sizeof destino);
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= sizeof destino) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string d(destino, static_cast<size_t>(n));
    size_t barra = alvo.rfind('/');
    if (d[0] != '/' && barra != std::string::npos) d = alvo.substr(0, barra + 1) + d;
    alvo = d;
  }
  errno = ELOOP;
  return false;
}

bool escreve_tudo(int fd, const std::string &conteudo) {
  const char *p = conteudo.data();
  size_t falta = conteudo.size();
  while (falta > 0) {
    ssize_t n = write(fd, p, falta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    p += n;
    falta -= static_cast<size_t>(n);
  }
  return true;
}

// A game killed between creating its temporary file and renaming it leaves the
// file behind; the next save removes such files, once they are old enough
// (a minute) that no other running game can still be writing them.
void remove_temporarios_velhos(const std::string &alvo) {
  size_t barra = alvo.rfind('/');
  std::string dir = barra == std::string::npos ? "." : alvo.substr(0, barra + 1);
  std::string prefixo = (barra == std::string::npos ? alvo : alvo.substr(barra + 1)) + ".tmp-";
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) return;
  time_t limite = time(nullptr) - 60;
  while (dirent *e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome.size() != prefixo.size() + 6 || nome.compare(0, prefixo.size(), prefixo) != 0)
      continue;
    std::string caminho = barra == std::string::npos ? nome : dir + nome;
    struct stat st;
    if (lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime < limite)
      unlink(caminho.c_str());
  }
  closedir(d);
}

// A file-size limit met while writing makes write() fail (EFBIG) instead of
// killing the game, so the failure is reported like a full disk.
class sem_sigxfsz {
 public:
  sem_sigxfsz() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &s, &antes_);
  }
  ~sem_sigxfsz() {
    if (!sigismember(&antes_, SIGXFSZ)) {
      sigset_t s, pendentes;
      sigemptyset(&s);
      sigaddset(&s, SIGXFSZ);
      timespec ja = {0, 0};
      sigpending(&pendentes);
      if (sigismember(&pendentes, SIGXFSZ)) sigtimedwait(&s, nullptr, &ja);
    }
    pthread_sigmask(SIG_SETMASK, &antes_, nullptr);
  }

 private:
  sigset_t antes_;
};

// The file itself rewritten, for a directory that cannot take a temporary file.
// The room is reserved first, so a full disk stops it before a byte is changed.
bool escreve_no_lugar(const std::string &alvo, off_t tamanho_antigo, const std::string &conteudo,
                      std::string *motivo) {
  int fd = open(alvo.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return falha_errno(motivo, errno);
  off_t tamanho = static_cast<off_t>(conteudo.size());
  int e = 0;
  if (tamanho > tamanho_antigo) e = posix_fallocate(fd, 0, tamanho);
  bool ok = e == 0;
  if (ok && !(escreve_tudo(fd, conteudo) && ftruncate(fd, tamanho) == 0 && fsync(fd) == 0)) {
    ok = false;
    e = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  return ok ? true : falha_errno(motivo, e);
}

// After the rename, the directory entry itself is flushed (best effort).
void sincroniza_dir(const std::string &alvo) {
  size_t barra = alvo.rfind('/');
  std::string dir = barra == std::string::npos ? "." : alvo.substr(0, barra + 1);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo,
                        std::string *motivo) {
  std::string alvo;
  if (!resolve_ligacoes(caminho, alvo)) return falha_errno(motivo, errno);
  struct stat st;
  bool existe = stat(alvo.c_str(), &st) == 0;
  if (!existe && errno != ENOENT) return falha_errno(motivo, errno);
  if (existe && S_ISDIR(st.st_mode)) return falha(motivo, "a folder has its name");
  if (existe && !S_ISREG(st.st_mode)) return falha(motivo, "it is not a regular file");
  // Root may write anything; a file the player made read-only stays so all the same.
  if (existe && (st.st_mode & 0222) == 0) return falha(motivo, "the file is read-only");
  if (existe && access(alvo.c_str(), W_OK) != 0) return falha_errno(motivo, errno);

  remove_temporarios_velhos(alvo);
  sem_sigxfsz guarda;
  std::string temporario = alvo + ".tmp-XXXXXX";
  int fd = mkstemp(&temporario[0]);
  if (fd < 0) {
    int e = errno;
    if (existe) return escreve_no_lugar(alvo, st.st_size, conteudo, motivo);
    return falha_errno(motivo, e);
  }
  bool ok = escreve_tudo(fd, conteudo) && fsync(fd) == 0;
  int e = errno;
  if (ok && existe) {
    // The replacement takes the old file's permissions, and its owner where that
    // is allowed (a player's own file is theirs already, so a refusal is harmless).
    int dono = fchown(fd, st.st_uid, st.st_gid);
    (void)dono;
    ok = fchmod(fd, st.st_mode & 07777) == 0;
    e = errno;
  } else if (ok) {
    // mkstemp makes the file private; settings and scores are ordinary files.
    mode_t mascara = umask(0);
    umask(mascara);
    ok = fchmod(fd, 0666 & ~mascara) == 0;
    e = errno;
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && rename(temporario.c_str(), alvo.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    unlink(temporario.c_str());
    return falha_errno(motivo, e);
  }
  sincroniza_dir(alvo);
  return true;
}

// ---- where the files are ----

// Given by the build: where `make install` puts the data, relative to where it
// puts the program and absolute.
#ifndef BRASTAVEL_DADOS_RELATIVOS
#define BRASTAVEL_DADOS_RELATIVOS "../share/brastavel"
#endif
#ifndef BRASTAVEL_DADOS_INSTALADOS
#define BRASTAVEL_DADOS_INSTALADOS "/usr/local/share/brastavel"
#endif

namespace {

// Function-local, so that the folders may be settled by an initialiser that
// runs before this file's own static objects would be constructed.
std::string &pasta_utilizador() {
  static std::string p;
  return p;
}
std::string &pasta_dados() {
  static std::string p;
  return p;
}

std::string junta(const std::string &pasta, const std::string &nome) {
  if (pasta.empty()) return nome;
  return pasta + "/" + nome;
}

bool e_pasta(const std::string &caminho) {
  struct stat s;
  return stat(caminho.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool tem_texto(const char *s) { return s != nullptr && s[0] != '\0'; }

std::string normal(const std::string &caminho) {
  return std::filesystem::path(caminho).lexically_normal().string();
}

// The running program's absolute path, "" when the system does not tell.
std::string caminho_programa() {
  char caminho[4096];
  ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
  if (n <= 0) return "";
  caminho[n] = '\0';
  return caminho;
}

// The player's home: HOME, else the user database's.
const char *casa() {
  const char *h = getenv("HOME");
  if (tem_texto(h)) return h;
  const struct passwd *pw = getpwuid(getuid());
  return pw != nullptr && tem_texto(pw->pw_dir) ? pw->pw_dir : nullptr;
}

}  // namespace

std::string caminho_utilizador(const std::string &nome) { return junta(pasta_utilizador(), nome); }

std::string caminho_dados(const std::string &relativo) { return junta(pasta_dados(), relativo); }

void usa_pastas(const std::string &utilizador, const std::string &dados) {
  pasta_utilizador() = utilizador;
  pasta_dados() = dados;
}

std::string pasta_utilizador_para(const char *xdg_data_home, const char *home) {
  // The convention says a relative XDG_DATA_HOME is to be ignored.
  if (tem_texto(xdg_data_home) && xdg_data_home[0] == '/')
    return normal(std::string(xdg_data_home) + "/brastavel");
  if (tem_texto(home)) return normal(std::string(home) + "/.local/share/brastavel");
  return "";
}

std::string pasta_dados_para(const char *brastavel_dados, const std::string &programa,
                             const std::string &relativa, const std::string &instalada) {
  if (tem_texto(brastavel_dados)) return brastavel_dados;
  if (!programa.empty()) {
    std::string dir = std::filesystem::path(programa).parent_path().string();
    if (e_pasta(dir + "/vorel")) return dir;
    std::string partilha = normal(dir + "/" + relativa);
    if (e_pasta(partilha + "/vorel")) return partilha;
  }
  return instalada;
}

bool cria_pasta(const std::string &pasta, std::string &erro) {
  // Each missing folder from the top down, so that the new ones are private.
  std::string feito;
  size_t i = 0;
  while (i <= pasta.size()) {
    size_t fim = pasta.find('/', i);
    if (fim == std::string::npos) fim = pasta.size();
    feito = pasta.substr(0, fim);
    i = fim + 1;
    if (feito.empty() || e_pasta(feito)) continue;
    if (mkdir(feito.c_str(), 0700) != 0 && errno != EEXIST) {
      erro = feito + ": " + strerror(errno);
      return false;
    }
  }
  if (!e_pasta(pasta)) {
    erro = pasta + ": not a folder";
    return false;
  }
  return true;
}

bool define_pastas_jogo() {
  std::string utilizador = pasta_utilizador_para(getenv("XDG_DATA_HOME"), casa());
  if (utilizador.empty()) {
    fprintf(stderr,
            "brastavel: no home folder to keep the settings and scores in: "
            "set HOME or XDG_DATA_HOME\n");
    return false;
  }
  std::string erro;
  if (!cria_pasta(utilizador, erro))
    fprintf(stderr,
            "brastavel: cannot make the folder for the settings and scores (%s); "
            "they will not be kept\n",
            erro.c_str());
  usa_pastas(utilizador, pasta_dados_para(getenv("BRASTAVEL_DADOS"), caminho_programa(),
                                          BRASTAVEL_DADOS_RELATIVOS, BRASTAVEL_DADOS_INSTALADOS));
  return true;
}
