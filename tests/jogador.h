// SPDX-License-Identifier: MIT
// Shared by the files' tests: reading and writing whole files, and running a
// piece of a test as a player (the user nobody when the tests run as root,
// since root writes through any permission).
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace jogador {

inline void escreve(const char *nome, const std::string &conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

inline std::string le(const char *nome) {
  std::ifstream f(nome, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// ---- running as a player, not as root ----

// Root writes through any permission, so where permissions matter the operation
// runs in a child process as the user nobody (as itself when not root). The
// child's stderr and exit status come back.
constexpr uid_t NOBODY = 65534;
constexpr gid_t NOGROUP = 65534;

struct filho {
  int estado;        // exit status, -1 when it did not exit normally
  std::string erro;  // what it wrote on stderr
};

inline filho como_jogador(const std::function<int()> &corpo) {
  int tubo[2];
  if (pipe(tubo) != 0) return {-1, "pipe"};
  pid_t pid = fork();
  if (pid == 0) {
    close(tubo[0]);
    dup2(tubo[1], 2);
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(NOGROUP) != 0 || setuid(NOBODY) != 0)) {
      fprintf(stderr, "cannot become nobody\n");
      _exit(99);
    }
    _exit(corpo());
  }
  close(tubo[1]);
  filho f{-1, ""};
  char buf[512];
  for (ssize_t n; (n = read(tubo[0], buf, sizeof buf)) > 0;) f.erro.append(buf, n);
  close(tubo[0]);
  int estado;
  waitpid(pid, &estado, 0);
  if (WIFEXITED(estado)) f.estado = WEXITSTATUS(estado);
  return f;
}

// Gives a file or folder made by the test to the player of `como_jogador`.
inline void do_jogador(const char *nome) {
  if (geteuid() == 0) {
    EXPECT_EQ(lchown(nome, NOBODY, NOGROUP), 0) << nome;
  }
}

// A file of the player, with mode `m`.
inline void ficheiro_do_jogador(const char *nome, const std::string &conteudo, mode_t m) {
  escreve(nome, conteudo);
  chmod(nome, m);
  do_jogador(nome);
}

// The names in the current folder, sorted.
inline std::vector<std::string> nomes() {
  std::vector<std::string> v;
  for (auto &e : std::filesystem::directory_iterator(".")) v.push_back(e.path().filename());
  std::sort(v.begin(), v.end());
  return v;
}

inline bool sem_temporarios() {
  for (const std::string &n : nomes())
    if (n.find(".tmp-") != std::string::npos) return false;
  return true;
}

inline mode_t modo(const char *nome) {
  struct stat st;
  return stat(nome, &st) == 0 ? st.st_mode & 07777 : 0;
}

// Case `n` of a table runs in a folder of its own under `base`, owned by the
// player the case runs as, entered as the working directory.
inline bool entra_em_pasta_do_jogador(const std::filesystem::path &base, int n) {
  std::string pasta = base.string() + "/c" + std::to_string(n);
  mkdir(pasta.c_str(), 0755);
  do_jogador(pasta.c_str());
  return chdir(pasta.c_str()) == 0;
}

// `n` games at once, each in a process of its own: every one waits until all
// are forked, then runs `jogo(i)` and exits with what it returns. The exit
// statuses in order, -1 for a process that did not exit normally.
inline std::vector<int> corre_juntos(int n, const std::function<int(int)> &jogo) {
  int partida[2];
  if (pipe(partida) != 0) return std::vector<int>(n, -1);
  std::vector<pid_t> jogos;
  for (int i = 0; i < n; i++) {
    pid_t pid = fork();
    if (pid == 0) {
      close(partida[1]);
      char c;
      while (read(partida[0], &c, 1) < 0) {  // the end of the pipe: all are forked
      }
      _exit(jogo(i));
    }
    jogos.push_back(pid);
  }
  close(partida[0]);
  close(partida[1]);
  std::vector<int> estados;
  for (pid_t p : jogos) {
    int estado;
    bool saiu = p > 0 && waitpid(p, &estado, 0) == p && WIFEXITED(estado);
    estados.push_back(saiu ? WEXITSTATUS(estado) : -1);
  }
  return estados;
}

}  // namespace jogador
