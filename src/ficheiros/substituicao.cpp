// SPDX-License-Identifier: MIT
#include "substituicao.h"

#include "pastas.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>

const char NAO_SIMPLES[] = "not a plain file";
const char MAIOR_QUE_O_MAXIMO[] = "larger than any such file";

namespace {

bool falha(std::string *motivo, const std::string &texto) {
  if (motivo != nullptr) *motivo = texto;
  return false;
}

bool falha_errno(std::string *motivo, int e) { return falha(motivo, strerror(e)); }

// The folder of the file `alvo`, "." for a bare name.
std::string pasta_de(const std::string &alvo) {
  size_t barra = alvo.rfind('/');
  return barra == std::string::npos ? "." : alvo.substr(0, barra + 1);
}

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

// Whether `pasta` holds `caminho` (both absolute and without links).
bool dentro_de(const std::string &caminho, const std::string &pasta) {
  return caminho.size() > pasta.size() && caminho.compare(0, pasta.size(), pasta) == 0 &&
         (pasta.back() == '/' || caminho[pasta.size()] == '/');
}

// A link is written through only to a plain file of this player's inside
// their home folder, as dotfile managers make them: a link planted elsewhere
// must not make the game create or overwrite a file the player never chose.
bool ligacao_aceite(const std::string &alvo, std::string &motivo) {
  struct stat st;
  const char *casa = getenv("HOME");
  char real[PATH_MAX], real_casa[PATH_MAX];
  bool ok = stat(alvo.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
            casa != nullptr && realpath(alvo.c_str(), real) != nullptr &&
            realpath(casa, real_casa) != nullptr && dentro_de(real, real_casa);
  if (!ok)
    motivo =
        "it is a link to " + alvo + ", which is not a plain file of yours inside your home folder";
  return ok;
}

// `caminho` as an absolute path, lexically normal, without a closing '/'.
std::string absoluto(const std::string &caminho) {
  std::string a = caminho.empty() ? "." : caminho;
  char aqui[PATH_MAX];
  if (a[0] != '/' && getcwd(aqui, sizeof aqui) != nullptr) a = std::string(aqui) + "/" + a;
  a = std::filesystem::path(a).lexically_normal().string();
  while (a.size() > 1 && a.back() == '/') a.pop_back();
  return a;
}

// Whether the folders on the way to `alvo` below the player's folder (whose
// own place, links and all, is the player's choice: pastas.h) are reached
// through no link, or through links that lead inside the home folder or the
// player's folder: a folder linked elsewhere (replays/ to another's folder)
// must not take the game's files. A folder that is not there yet is for the
// write to find.
bool caminho_aceite(const std::string &alvo, std::string &motivo) {
  std::string pasta = pasta_de(alvo);
  char real[PATH_MAX], real_base[PATH_MAX], real_casa[PATH_MAX];
  if (realpath(pasta.c_str(), real) == nullptr) return true;
  std::string literal = absoluto(pasta), base = absoluto(caminho_utilizador(""));
  bool tem_base = realpath(base.c_str(), real_base) != nullptr;
  std::string esperado = literal;
  if (tem_base && (literal == base || dentro_de(literal, base)))
    esperado = real_base + literal.substr(base.size());
  if (esperado == real ||
      (tem_base && (dentro_de(real, real_base) || real == std::string(real_base))))
    return true;
  const char *casa = getenv("HOME");
  if (casa != nullptr && realpath(casa, real_casa) != nullptr &&
      (dentro_de(real, real_casa) || std::string(real) == real_casa))
    return true;
  motivo = "the folder " + pasta + " leads through a link to " + real +
           ", which is not inside your home folder";
  return false;
}

// The file a save goes to: `caminho`, or the file its links lead to when
// `ligacao_aceite` takes it, the folders on the way checked too. False with
// `motivo` otherwise; `no_caminho` then says whether a folder on the way
// was refused (rather than the file's own link).
bool destino_de(const std::string &caminho, std::string &alvo, std::string &motivo,
                bool *no_caminho = nullptr) {
  if (no_caminho != nullptr) *no_caminho = false;
  if (!resolve_ligacoes(caminho, alvo)) {
    motivo = strerror(errno);
    return false;
  }
  if (alvo != caminho) return ligacao_aceite(alvo, motivo);
  if (caminho_aceite(alvo, motivo)) return true;
  if (no_caminho != nullptr) *no_caminho = true;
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
// The room is reserved first, so a full disk stops it before a byte is changed;
// two games writing in place at once take turns (a lock on the file), so the
// file is one game's contents or the other's, never a mix. Shorter contents
// are written padded with NULs to the old length, in one write, and cut after:
// a game killed between the two leaves the new contents and NULs, which every
// reader takes as the new contents (NULS_FINAIS), never the old file's tail.
bool escreve_no_lugar(const std::string &alvo, const std::string &conteudo, std::string *motivo) {
  int fd = open(alvo.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return falha_errno(motivo, errno);
  int e = 0;
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) e = errno;
  off_t tamanho = static_cast<off_t>(conteudo.size());
  if (ok && tamanho > st.st_size) {
    e = posix_fallocate(fd, 0, tamanho);
    ok = e == 0;
  }
  std::string escrito = conteudo;
  if (ok && tamanho < st.st_size) escrito.append(static_cast<size_t>(st.st_size - tamanho), '\0');
  if (ok && !(escreve_tudo(fd, escrito) && fsync(fd) == 0 && ftruncate(fd, tamanho) == 0 &&
              fsync(fd) == 0)) {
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
  int fd = open(pasta_de(alvo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

namespace {

// The file a save of `caminho` writes (`alvo`), and whether it is there
// (`st`); false, with `motivo`, when it may not be written.
bool confere_alvo(const std::string &caminho, std::string &alvo, struct stat &st, bool &existe,
                  std::string *motivo) {
  std::string porque;
  if (!destino_de(caminho, alvo, porque)) return falha(motivo, porque);
  existe = stat(alvo.c_str(), &st) == 0;
  if (!existe && errno != ENOENT) return falha_errno(motivo, errno);
  if (existe && S_ISDIR(st.st_mode)) return falha(motivo, "a folder has its name");
  if (existe && !S_ISREG(st.st_mode)) return falha(motivo, "it is not a regular file");
  // Root may write anything; a file the player made read-only stays so all the same.
  if (existe && (st.st_mode & 0222) == 0) return falha(motivo, "the file is read-only");
  if (existe && access(alvo.c_str(), W_OK) != 0) return falha_errno(motivo, errno);
  return true;
}

}  // namespace

bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo,
                        std::string *motivo, int modo_novo) {
  std::string alvo;
  struct stat st;
  bool existe;
  if (!confere_alvo(caminho, alvo, st, existe, motivo)) return false;

  remove_temporarios_velhos(alvo);
  sem_sigxfsz guarda;
  std::string temporario = alvo + ".tmp-XXXXXX";
  int fd = mkstemp(&temporario[0]);
  if (fd < 0) {
    int e = errno;
    if (existe) return escreve_no_lugar(alvo, conteudo, motivo);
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
    ok = fchmod(fd, modo_novo >= 0 ? modo_novo & 07777 : 0666 & ~mascara) == 0;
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

bool substitui_consumindo(const std::string &caminho, const std::string &conteudo,
                          const std::string &consumido, std::string *motivo) {
  std::string alvo;
  struct stat st, c;
  bool existe;
  if (!confere_alvo(caminho, alvo, st, existe, motivo)) return false;
  if (lstat(consumido.c_str(), &c) != 0) return falha_errno(motivo, errno);
  if (!S_ISREG(c.st_mode)) return falha(motivo, "it is not a regular file");
  // The contents go into `consumido`, its name kept, with the file's
  // permissions (and owner, where allowed): then one rename does both.
  if (!substitui_ficheiro(consumido, conteudo, motivo)) return false;
  mode_t mascara = umask(0);
  umask(mascara);
  if (existe) {
    int dono = chown(consumido.c_str(), st.st_uid, st.st_gid);
    (void)dono;
  }
  if (chmod(consumido.c_str(), existe ? st.st_mode & 07777 : 0666 & ~mascara) != 0)
    return falha_errno(motivo, errno);
  if (rename(consumido.c_str(), alvo.c_str()) == 0) {
    sincroniza_dir(alvo);
    sincroniza_dir(consumido);
    return true;
  }
  // A file linked onto another file system: two steps, the file first.
  if (errno != EXDEV) return falha_errno(motivo, errno);
  if (!substitui_ficheiro(caminho, conteudo, motivo)) return false;
  unlink(consumido.c_str());
  return true;
}

bool renomeia_ficheiro(const std::string &de, const std::string &para, std::string &erro) {
  if (!caminho_aceite(de, erro) || !caminho_aceite(para, erro)) return false;
  if (rename(de.c_str(), para.c_str()) != 0) {
    erro = strerror(errno);
    return false;
  }
  sincroniza_dir(para);
  return true;
}

int remove_temporarios_abandonados(const std::string &pasta, int idade_s) {
  static const char MARCA[] = ".tmp-";
  const size_t n_marca = sizeof MARCA - 1, n_sufixo = n_marca + 6;
  std::string dir = pasta.empty() ? "." : pasta;
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  time_t limite = time(nullptr) - idade_s;
  int removidos = 0;
  while (dirent *e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome.size() <= n_sufixo || nome.compare(nome.size() - n_sufixo, n_marca, MARCA) != 0)
      continue;
    std::string caminho = dir + "/" + nome;
    struct stat st;
    if (lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime <= limite &&
        unlink(caminho.c_str()) == 0)
      removidos++;
  }
  closedir(d);
  return removidos;
}

namespace {

// The bytes of a file read whole, as a stream (fopencookie): fclose frees them.
struct texto_lido {
  std::string texto;
  size_t pos = 0;
};

ssize_t le_texto(void *c, char *b, size_t n) {
  texto_lido *t = static_cast<texto_lido *>(c);
  size_t k = t->pos < t->texto.size() ? t->texto.size() - t->pos : 0;
  if (k > n) k = n;
  memcpy(b, t->texto.data() + t->pos, k);
  t->pos += k;
  return static_cast<ssize_t>(k);
}

int procura_texto(void *c, off64_t *onde, int de) {
  texto_lido *t = static_cast<texto_lido *>(c);
  off64_t base = de == SEEK_SET   ? 0
                 : de == SEEK_CUR ? static_cast<off64_t>(t->pos)
                                  : static_cast<off64_t>(t->texto.size());
  off64_t novo = base + *onde;
  if (novo < 0) return -1;
  t->pos = static_cast<size_t>(novo);
  *onde = novo;
  return 0;
}

int fecha_texto(void *c) {
  delete static_cast<texto_lido *>(c);
  return 0;
}

}  // namespace

int remove_gifs_parciais_abandonados(const std::string &pasta, int idade_s) {
  static const char GIF[] = ".gif.", PARTE[] = ".part";
  std::string dir = pasta.empty() ? "." : pasta;
  DIR *d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  time_t limite = time(nullptr) - idade_s;
  int removidos = 0;
  while (dirent *e = readdir(d)) {
    std::string nome = e->d_name;
    size_t fim = nome.size() >= sizeof PARTE ? nome.size() - (sizeof PARTE - 1) : 0;
    size_t gif = nome.rfind(GIF, fim);
    if (fim == 0 || nome.compare(fim, std::string::npos, PARTE) != 0 || gif == std::string::npos ||
        gif == 0)
      continue;
    std::string pid = nome.substr(gif + sizeof GIF - 1, fim - gif - (sizeof GIF - 1));
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // A live writer's file stays, however old: a long replay takes a while.
    if (kill(static_cast<pid_t>(atol(pid.c_str())), 0) == 0 || errno != ESRCH) continue;
    std::string caminho = dir + "/" + nome;
    struct stat st;
    if (lstat(caminho.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_mtime <= limite &&
        unlink(caminho.c_str()) == 0)
      removidos++;
  }
  closedir(d);
  return removidos;
}

FILE *abre_texto(const std::string &texto) {
  texto_lido *t = new texto_lido;
  t->texto = texto;
  cookie_io_functions_t f = {le_texto, nullptr, procura_texto, fecha_texto};
  FILE *fp = fopencookie(t, "r", f);
  if (fp == nullptr) delete t;
  return fp;
}

FILE *abre_para_ler(const std::string &caminho, size_t maximo, std::string &motivo) {
  std::string texto;
  bool existe;
  if (!le_ficheiro_pequeno(caminho, maximo, texto, existe, motivo)) return nullptr;
  FILE *fp = abre_texto(texto);
  if (fp == nullptr) motivo = strerror(errno);
  return fp;
}

// ---- the lock of a read-change-write ----

namespace {

long long agora_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

}  // namespace

tranca_ficheiro::tranca_ficheiro(const std::string &caminho, int espera_ms)
    : tranca_ficheiro(caminho, [limite = agora_ms() + espera_ms] { return agora_ms() < limite; }) {}

tranca_ficheiro::tranca_ficheiro(const std::string &caminho, const std::function<bool()> &continua)
    : fd_(-1) {
  // Beside the file a save would write, or beside the link itself when the
  // save would refuse the link; never through a link of its own.
  std::string alvo, porque;
  bool no_caminho = false;
  if (!destino_de(caminho, alvo, porque, &no_caminho)) alvo = caminho;
  std::string nome = alvo + ".lock";
  const int modos = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
  // Through a folder linked out of the home folder no lock file is made:
  // nothing is written there (the save is refused all the same).
  fd_ = open(nome.c_str(), O_RDWR | (no_caminho ? 0 : O_CREAT) | modos, 0666);
  if (fd_ < 0) fd_ = open(nome.c_str(), O_RDONLY | modos);  // another user's lock file
  // A folder that cannot take the lock file is locked itself: every game that
  // meets it so does the same.
  if (fd_ < 0) fd_ = open(pasta_de(alvo).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) {
    motivo_ = strerror(errno);
    return;
  }
  // Another game holds it for a few milliseconds at most; one stopped while
  // holding it must not hang this one for ever: the caller says how long.
  while (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    int e = errno;
    if (e == EINTR) continue;
    if (e != EWOULDBLOCK || !continua()) {
      ocupada_ = e == EWOULDBLOCK;
      motivo_ = e == EWOULDBLOCK ? "another game has held it too long" : strerror(e);
      close(fd_);
      fd_ = -1;
      return;
    }
    timespec pausa = {0, 5000000};
    nanosleep(&pausa, nullptr);
  }
}

tranca_ficheiro::~tranca_ficheiro() {
  if (fd_ >= 0) close(fd_);  // closing releases the lock
}

bool resto_nulo(FILE *fp) {
  long aqui = ftell(fp);
  if (aqui < 0) return false;
  int c;
  while ((c = getc(fp)) == 0) {
  }
  bool fim = c == EOF && !ferror(fp);
  fseek(fp, aqui, SEEK_SET);
  return fim;
}

void tira_nulos_finais(std::string &texto) {
  size_t n = texto.size();
  while (n > 0 && texto[n - 1] == '\0') n--;
  texto.resize(n);
}

namespace {

// A shared lock on the open file `fd`, so that a write in place (which holds
// it exclusively for a moment) is never read half done; waited for a second
// at most, for a game stopped in the middle of one must not freeze this one:
// the file is then read as it is (its readers trust nothing in it).
void tranca_leitura(int fd) {
  for (int vezes = 0; vezes < 200; vezes++) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR)) return;
    timespec pausa = {0, 5000000};
    nanosleep(&pausa, nullptr);
  }
}

bool recusa(int e, const char *texto, std::string &motivo) {
  motivo = texto;
  errno = e;
  return false;
}

}  // namespace

bool le_ficheiro_pequeno(const std::string &caminho, size_t maximo, std::string &texto,
                         bool &existe, std::string &motivo, struct stat *info) {
  existe = true;
  texto.clear();
  int fd = open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    existe = e != ENOENT;
    return recusa(e, strerror(e), motivo);
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  int e = errno;
  if (!ok) motivo = strerror(e);
  if (ok && info != nullptr) *info = st;
  if (ok && !S_ISREG(st.st_mode)) {
    ok = false;
    e = EINVAL;
    motivo = NAO_SIMPLES;
  }
  if (ok && static_cast<unsigned long long>(st.st_size) > maximo) {
    ok = false;
    e = EFBIG;
    motivo = MAIOR_QUE_O_MAXIMO;
  }
  if (ok) tranca_leitura(fd);
  char lido[4096];
  while (ok && texto.size() <= maximo) {
    ssize_t r = read(fd, lido, sizeof lido);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      ok = false;
      e = errno;
      motivo = strerror(e);
    }
    if (r <= 0) break;
    texto.append(lido, static_cast<size_t>(r));
  }
  close(fd);                          // releases the lock
  if (ok && texto.size() > maximo) {  // it grew as it was read
    ok = false;
    e = EFBIG;
    motivo = MAIOR_QUE_O_MAXIMO;
  }
  if (!ok) errno = e;
  return ok;
}

bool poe_ficheiro_de_parte(const std::string &caminho, const char *sufixo, std::string &destino,
                           std::string &erro) {
  destino = caminho + sufixo;
  if (!caminho_aceite(caminho, erro)) return false;
  bool posto = rename(caminho.c_str(), destino.c_str()) == 0;
  // An older one of another kind (a file where a folder goes) makes way.
  if (!posto && (errno == ENOTDIR || errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST))
    posto = remove(destino.c_str()) == 0 && rename(caminho.c_str(), destino.c_str()) == 0;
  if (!posto) erro = strerror(errno);
  return posto;
}

bool ha_ficheiro(const std::string &caminho, long long *alterado_ns) {
  struct stat st;
  bool visto = lstat(caminho.c_str(), &st) == 0;
  if (alterado_ns != nullptr)
    *alterado_ns = visto ? st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec : 0;
  return visto || errno != ENOENT;
}

bool apaga_ficheiro(const std::string &caminho, std::string &erro) {
  if (!caminho_aceite(caminho, erro)) return false;
  if (unlink(caminho.c_str()) == 0 || errno == ENOENT) return true;
  erro = strerror(errno);
  return false;
}
