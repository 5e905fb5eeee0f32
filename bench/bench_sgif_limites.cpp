// SPDX-License-Identifier: MIT
// Bounds of the GIF readers against hostile files: every case of
// test_sgif_hostile.h through every loader at 8, 16 and 32 bits per pixel, each
// run in a fresh process (so its peak resident memory is its own), its
// processor time measured around the one call. Prints every run and the worst case, and fails when
// a run passes the bounds the module promises for files of a few KB: 1 s and 300 MB.
//   bench_sgif_limites [case-substring [loader-substring]]
#include "sgif.h"

#include "test_sgif_hostile.h"

#include <time.h>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace sgif_test;

namespace {

const double MAX_SECONDS = 1.0;
const double MAX_MB = 300.0;
int KILL_AFTER_S = 60;  // a run still going by then is reported as such (BENCH_KILL_S)

struct Loader {
  const char *name;
  void (*run)(const char *file, const Bytes &b);
};

int discard(GIF_FRAME_STRUCT *f) {
  destroy_bitmap(f->bmp);
  return 0;
}

void done(BITMAP *b) {
  if (b) destroy_bitmap(b);
}

const Loader LOADERS[] = {
    {"load_gif", [](const char *f, const Bytes &) { done(load_gif(f, NULL)); }},
    {"load_gif_memory",
     [](const char *, const Bytes &b) { done(load_gif_memory((void *)b.data(), NULL)); }},
    {"load_gif_memory_sized",
     [](const char *, const Bytes &b) { done(load_gif_memory_sized(b.data(), b.size(), NULL)); }},
    {"load_gif_animated", [](const char *f, const Bytes &) { free_gifa(load_gif_animated(f)); }},
    {"load_gif_animated_memory",
     [](const char *, const Bytes &b) { free_gifa(load_gif_animated_memory((void *)b.data())); }},
    {"load_gif_animated_memory_sized",
     [](const char *, const Bytes &b) {
       free_gifa(load_gif_animated_memory_sized(b.data(), b.size()));
     }},
    {"load_gif_animated_call",
     [](const char *f, const Bytes &) { load_gif_animated_call(f, discard); }},
    {"load_gif_animated_frame(1)",
     [](const char *f, const Bytes &) { done(load_gif_animated_frame(f, NULL, 1)); }},
    {"load_gif_animated_frame(1e6)",
     [](const char *f, const Bytes &) { done(load_gif_animated_frame(f, NULL, 1000000)); }},
    {"load_gif_datafile",
     [](const char *f, const Bytes &b) {
       PACKFILE *p = pack_fopen(f, "rb");
       destroy_gif_datafile(load_gif_datafile(p, (long)b.size()));
       pack_fclose(p);
     }},
    {"load_gif_anim_datafile",
     [](const char *f, const Bytes &b) {
       PACKFILE *p = pack_fopen(f, "rb");
       destroy_gif_anim_datafile(load_gif_anim_datafile(p, (long)b.size()));
       pack_fclose(p);
     }},
};
const int N_LOADERS = sizeof LOADERS / sizeof LOADERS[0];

// Processor time of this process: the machine is shared, and wall time would
// measure the other programs as well.
double cpu_seconds() {
  struct timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The child: one loader on one case at one depth; prints the call's seconds.
int run_child(int c, int l, int depth, const char *file) {
  std::vector<HostileCase> cases = hostile_cases();
  allegro_at_depth(depth);
  double a = cpu_seconds();
  LOADERS[l].run(file, cases[c].gif);
  printf("%.6f\n", cpu_seconds() - a);
  return 0;
}

struct Result {
  double seconds = -1, mb = 0;
  bool finished = false;
};

Result run_in_child(const char *self, int c, int l, int depth, const std::string &file) {
  int fds[2];
  Result r;
  if (pipe(fds) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    alarm(KILL_AFTER_S);
    std::string cs = std::to_string(c), ls = std::to_string(l), ds = std::to_string(depth);
    execl(self, self, "--child", cs.c_str(), ls.c_str(), ds.c_str(), file.c_str(), (char *)NULL);
    _exit(127);
  }
  close(fds[1]);
  char buf[64] = {};
  ssize_t n = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  struct rusage ru;
  wait4(pid, &status, 0, &ru);
  r.mb = ru.ru_maxrss / 1024.0 * 1.048576;  // KiB to MB
  r.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0 && n > 0;
  if (r.finished) r.seconds = atof(buf);
  return r;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 6 && std::string(argv[1]) == "--child")
    return run_child(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), argv[5]);
  if (getenv("BENCH_KILL_S")) KILL_AFTER_S = atoi(getenv("BENCH_KILL_S"));
  std::string case_filter = argc > 1 ? argv[1] : "", loader_filter = argc > 2 ? argv[2] : "";

  char dir[] = "/tmp/brastavel-limites-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  std::vector<HostileCase> cases = hostile_cases();
  Result worst_time, worst_mem;
  double worst_score = -1;
  std::string worst_time_at, worst_mem_at;
  int over = 0;
  printf("%-56s %-30s %-17s %-17s %-17s\n", "file", "loader", "8 bpp", "16 bpp", "32 bpp");
  for (size_t c = 0; c < cases.size(); c++) {
    if (cases[c].name.find(case_filter) == std::string::npos) continue;
    std::string file = std::string(dir) + "/case" + std::to_string(c) + ".gif";
    write_file(file, cases[c].gif);
    for (int l = 0; l < N_LOADERS; l++) {
      if (std::string(LOADERS[l].name).find(loader_filter) == std::string::npos) continue;
      printf("%-56s %-30s", cases[c].name.c_str(), LOADERS[l].name);
      for (int depth : {8, 16, 32}) {
        Result r = run_in_child(argv[0], (int)c, l, depth, file);
        bool bad = !r.finished || r.seconds > MAX_SECONDS || r.mb > MAX_MB;
        over += bad;
        if (r.finished)
          printf(" %6.3f s %4.0f MB%s", r.seconds, r.mb, bad ? "!" : " ");
        else
          printf("   killed %4.0f MB!", r.mb);
        fflush(stdout);
        std::string at =
            cases[c].name + ", " + LOADERS[l].name + ", " + std::to_string(depth) + " bpp";
        double score = r.finished ? r.seconds : 1e9;
        if (score > worst_score) worst_score = score, worst_time = r, worst_time_at = at;
        if (r.mb > worst_mem.mb) worst_mem = r, worst_mem_at = at;
      }
      printf("\n");
    }
    unlink(file.c_str());
  }
  rmdir(dir);
  if (worst_time.finished)
    printf("worst time: %.3f s (%s); bound %.1f s\n", worst_time.seconds, worst_time_at.c_str(),
           MAX_SECONDS);
  else
    printf("worst time: killed after %d s (%s); bound %.1f s\n", KILL_AFTER_S,
           worst_time_at.c_str(), MAX_SECONDS);
  printf("worst peak memory: %.0f MB (%s); bound %.0f MB\n", worst_mem.mb, worst_mem_at.c_str(),
         MAX_MB);
  if (over) printf("%d runs past the bounds (marked !)\n", over);
  return over ? 1 : 0;
}
