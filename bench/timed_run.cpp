// Runs a command and prints its wall time and its processor time (user and
// system) in microseconds, its peak resident memory in KiB (from wait4) and
// its exit status:
//   timed_run OUTPUT COMMAND [ARGS...]
// Standard input is /dev/null and standard output goes to OUTPUT, so that
// a tool's report costs what writing a file costs. The output is emptied
// before the clock starts: freeing the last run's pages is not this run's work.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: timed_run OUTPUT COMMAND [ARGS...]\n");
    return 2;
  }
  int in = open("/dev/null", O_RDONLY);
  int out = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) {
    std::perror(argv[1]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    if (dup2(in, 0) < 0 || dup2(out, 1) < 0) _exit(127);
    if (in > 2) close(in);
    if (out > 2) close(out);
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("wait4");
    return 2;
  }
  auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start).count();
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                  usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  std::printf("%lld %lld %ld %d\n", static_cast<long long>(us), cpu, usage.ru_maxrss, code);
  return 0;
}
