// SPDX-License-Identifier: MIT
// Preloaded into a program under test: kills it (SIGKILL, as kill -9 or a
// power cut would stop it) just before its Nth call that changes a file, N
// from BRASTAVEL_MATA_EM. Writes to anything but a plain file (a terminal, a
// pipe) are not counted, so messages on stderr do not move the kill points.
// With BRASTAVEL_MATA_EM=0 nothing is killed and the count of such calls is
// written to the file BRASTAVEL_CONTAGEM at exit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

static long chamadas, mata_em = -1;

static void escreve_contagem(void) {
  const char *onde = getenv("BRASTAVEL_CONTAGEM");
  FILE *f = onde != NULL ? fopen(onde, "w") : NULL;
  if (f == NULL) return;
  fprintf(f, "%ld\n", chamadas);
  fclose(f);
}

__attribute__((constructor)) static void inicia(void) {
  const char *n = getenv("BRASTAVEL_MATA_EM");
  mata_em = n != NULL ? atol(n) : -1;
  if (mata_em == 0) atexit(escreve_contagem);
}

static void conta(void) {
  if (++chamadas == mata_em) kill(getpid(), SIGKILL);
}

static int ficheiro_simples(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

#define SEGUINTE(nome) ((__typeof__(&nome))dlsym(RTLD_NEXT, #nome))

ssize_t write(int fd, const void *b, size_t n) {
  if (ficheiro_simples(fd)) conta();
  return SEGUINTE(write)(fd, b, n);
}
ssize_t pwrite(int fd, const void *b, size_t n, off_t o) {
  if (ficheiro_simples(fd)) conta();
  return SEGUINTE(pwrite)(fd, b, n, o);
}
int ftruncate(int fd, off_t n) {
  conta();
  return SEGUINTE(ftruncate)(fd, n);
}
int fsync(int fd) {
  if (ficheiro_simples(fd)) conta();
  return SEGUINTE(fsync)(fd);
}
int fchmod(int fd, mode_t m) {
  conta();
  return SEGUINTE(fchmod)(fd, m);
}
int posix_fallocate(int fd, off_t o, off_t n) {
  conta();
  return SEGUINTE(posix_fallocate)(fd, o, n);
}
int mkstemp(char *modelo) {
  conta();
  return SEGUINTE(mkstemp)(modelo);
}
int rename(const char *de, const char *para) {
  conta();
  return SEGUINTE(rename)(de, para);
}
int unlink(const char *nome) {
  conta();
  return SEGUINTE(unlink)(nome);
}
