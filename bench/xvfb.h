// SPDX-License-Identifier: MIT
// The benchmarks' X server: a program started in a folder, and an Xvfb of its
// own on a free display (DISPLAY set to it).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

// Starts `args` in `dir`, its output thrown away; `fd_saida`, when given,
// becomes its descriptor 3.
inline pid_t lanca(const std::vector<std::string> &args, const std::string &dir,
                   int fd_saida = -1) {
  pid_t p = fork();
  if (p == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    if (fd_saida >= 0) dup2(fd_saida, 3);
    int nulo = open("/dev/null", O_WRONLY);
    dup2(nulo, 1);
    dup2(nulo, 2);
    std::vector<char *> v;
    for (const std::string &a : args) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(NULL);
    execvp(v[0], v.data());
    _exit(127);
  }
  return p;
}

// Starts Xvfb with one screen of `ecra` ("1280x1024x24"); returns its pid and
// sets DISPLAY. A server that dies at once (another one taking the same
// display at the same moment: the machine is shared) is started again.
inline pid_t inicia_xvfb(const std::string &dir, const char *ecra = "1280x1024x24") {
  for (int tentativa = 0; tentativa < 8; tentativa++) {
    int tubo[2];
    if (pipe(tubo) != 0) exit(1);
    pid_t x =
        lanca({"Xvfb", "-displayfd", "3", "-screen", "0", ecra, "-nolisten", "tcp"}, dir, tubo[1]);
    close(tubo[1]);
    char num[16] = {0};
    ssize_t n = read(tubo[0], num, sizeof num - 1);
    close(tubo[0]);
    usleep(300000);
    if (n > 0 && num[0] >= '0' && num[0] <= '9' && waitpid(x, NULL, WNOHANG) == 0) {
      setenv("DISPLAY", (std::string(":") + strtok(num, "\n")).c_str(), 1);
      return x;
    }
    kill(x, SIGKILL);
    waitpid(x, NULL, 0);
  }
  fprintf(stderr, "bench: Xvfb did not start\n");
  exit(1);
}
