// SPDX-License-Identifier: MIT
// Replacing a file whole, so that no reader ever meets it cut short: the
// game's settings and score tables are written only through here.
// No Allegro here: the C library and the file system only.
#pragma once

#include <stdio.h>
#include <sys/stat.h>

#include <functional>
#include <string>

// Writes `conteudo` as the whole new contents of `caminho`. A symbolic link is
// followed and the file it points to is written (the link stays) only when
// that is a plain file of this player's inside their home folder ($HOME), as
// dotfile managers link them; any other link is refused, with the reason. The
// same holds for every folder on the way: one reached through a link must lie
// inside the home folder (a `replays/` linked elsewhere is refused). The contents
// go to a temporary file beside that file, flushed to disk, given the old file's
// permissions (and owner, where allowed) and renamed over it, so a killed game
// never leaves a cut file. A file-size limit met while writing is a failure like
// a full disk, not a SIGXFSZ that kills the game. Temporary files of this name
// that a killed game left behind are removed once a minute old. A file without
// write permission (for this user, or with no write bit at all, even for root)
// is not replaced. When the directory cannot take a temporary file but the file
// itself is writable, the file is written in place, its room reserved first,
// under a lock on the file (two such writes take turns), shorter contents
// padded with NULs to the old length and cut after (`resto_nulo`).
// A file made anew gets the permissions `modo_novo` when given (a copy keeps
// its original's), else 0666 less the umask.
// Returns true when the file holds `conteudo`; on false no temporary file is
// left, the old file is as it was (but for a write in place that failed after
// the room was reserved) and `motivo`, when given, holds why in a few words.
bool substitui_ficheiro(const std::string &caminho, const std::string &conteudo,
                        std::string *motivo = nullptr, int modo_novo = -1);

// As `substitui_ficheiro`, and in the same step the plain file `consumido`
// (beside the file written) is gone: the contents are written into
// `consumido` (its name kept), given the file's permissions, and
// `consumido` renamed over the file. Whatever kills the game on the way, the
// file is old and `consumido` there (its contents perhaps changed, never its
// name), or the file is new and `consumido` gone. A file linked onto another
// file system is written first and `consumido` removed after: two steps
// there. False, with `motivo`, when the file was not replaced.
bool substitui_consumindo(const std::string &caminho, const std::string &conteudo,
                          const std::string &consumido, std::string *motivo = nullptr);

// Renames the file `de` to `para` (in the player's folder: the folders on
// the way follow the link rule of `substitui_ficheiro`); false with `erro`.
bool renomeia_ficheiro(const std::string &de, const std::string &para, std::string &erro);

// The temporary files a game killed mid-save left in the folder `pasta` (""
// for the working folder): plain files named "<name>.tmp-XXXXXX" (six
// characters, as `substitui_ficheiro` makes them) last changed `idade_s`
// seconds ago or more, are removed. A save renames its temporary file within
// moments, so one that old belongs to no live game's save, even with two
// games running at once. Returns how many were removed.
int remove_temporarios_abandonados(const std::string &pasta, int idade_s);

// The partial GIFs a game killed while writing one (G, F12) left in the
// folder `pasta`: plain files named "<name>.gif.<pid>.part", as the GIF
// writer makes them, whose process <pid> is no longer running and that were
// last changed `idade_s` seconds ago or more, are removed. Returns how many.
int remove_gifs_parciais_abandonados(const std::string &pasta, int idade_s);

// Every file of the player's folder is read by one rule: opened without
// blocking (a FIFO or a device never hangs the game), refused unless it is
// a plain file, refused when larger than its reader's bound (a link to
// /dev/zero never fills the memory), read under a shared lock, so that a
// write in place, which locks the file, is never read half done (waited for
// a second at most: a game stopped in the middle of one does not freeze
// this one). `le_ficheiro_pequeno` gives the bytes, `abre_para_ler` a stream
// of them for a reader that goes line by line.

// Why a file was refused: not a plain file (errno EINVAL), larger than the
// bound (errno EFBIG).
extern const char NAO_SIMPLES[];
extern const char MAIOR_QUE_O_MAXIMO[];

// The whole of the file `caminho` as a stream (fclose frees it), read by the
// rule above with the bound `maximo`. Null when it cannot be read, errno
// ENOENT when there is no file at all, and `motivo` says why in a few words.
FILE *abre_para_ler(const std::string &caminho, size_t maximo, std::string &motivo);

// A stream over the bytes `texto` (a copy; fclose frees it); null when there
// is no memory for it.
FILE *abre_texto(const std::string &texto);

// A write in place killed before its last step leaves the new contents
// followed by NUL bytes up to the old length (see `substitui_ficheiro`): every
// reader takes a run of NULs that goes on to the end of the file as nothing.
// `resto_nulo`: at a NUL just read from `fp`, whether only NULs follow to the
// end (the position is left where it was). `tira_nulos_finais`: the text
// without them.
bool resto_nulo(FILE *fp);
void tira_nulos_finais(std::string &texto);

// Reads the whole of the file `caminho` into `texto` by the rule above: at
// most `maximo` bytes. False, with `motivo` and errno, when it cannot be
// read, is not a plain file or is larger than `maximo`; `existe` is false
// when there is no file at all. `info`, when given, gets what fstat said of
// the file opened (whatever the answer).
bool le_ficheiro_pequeno(const std::string &caminho, size_t maximo, std::string &texto,
                         bool &existe, std::string &motivo, struct stat *info = nullptr);

// Renames a file that cannot be used to `caminho` + `sufixo`, replacing an
// older one there (of any kind), so it is kept for the player but out of the
// way. True with `destino`; false with `erro` when it could not be moved (or
// its folder is reached through a link `substitui_ficheiro` refuses).
bool poe_ficheiro_de_parte(const std::string &caminho, const char *sufixo, std::string &destino,
                           std::string &erro);

// Whether anything (a file, a folder, a link, even one that leads nowhere)
// is at `caminho`; an entry that cannot be looked at counts as there. When
// given, `alterado_ns` gets its last change in nanoseconds since the epoch
// (0 when unknown).
bool ha_ficheiro(const std::string &caminho, long long *alterado_ns = nullptr);

// Removes a file; true when it is gone, or was never there; else `erro` (a
// folder reached through a link `substitui_ficheiro` refuses is left alone).
bool apaga_ficheiro(const std::string &caminho, std::string &erro);

// An exclusive lock for one read-change-write of the file `caminho` (a score
// table), held while the object lives, so that games saving at the same moment
// take turns and none works from a table another is changing. It is a flock on
// the file "<caminho>.lock" beside the file its links lead to (beside the link
// itself when `substitui_ficheiro` would refuse it), never opened through a
// link, made when missing and left there (removing it would let two games lock two files); a
// folder that cannot take that file is locked itself. Waits `espera_ms` at most
// for another holder. The file's own writes go through `substitui_ficheiro`.
class tranca_ficheiro {
 public:
  explicit tranca_ficheiro(const std::string &caminho, int espera_ms = 10000);
  // The same, waiting while `continua` says so: it is asked every 5 ms or so
  // while another holds the lock (a dialogue draws and reads Esc there), and
  // the wait ends, unheld, when it returns false.
  tranca_ficheiro(const std::string &caminho, const std::function<bool()> &continua);
  ~tranca_ficheiro();
  tranca_ficheiro(const tranca_ficheiro &) = delete;
  tranca_ficheiro &operator=(const tranca_ficheiro &) = delete;

  // Whether the lock is held; when not, `motivo` says why in a few words,
  // and `ocupada` whether that was another holder (not a lock file that
  // could not be made or opened).
  bool obtida() const { return fd_ >= 0; }
  bool ocupada() const { return ocupada_; }
  const std::string &motivo() const { return motivo_; }

 private:
  int fd_;
  bool ocupada_ = false;
  std::string motivo_;
};
