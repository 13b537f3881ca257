/* Starts a program on this process's terminal and descriptors, waits for it,
 * and writes on descriptor 3 one line: the CLOCK_MONOTONIC time in
 * nanoseconds just before the spawn, the program's peak resident memory in
 * KiB, its wait status and the CPU time it used, user and system, in
 * microseconds. Exits 0, or 127 when it could not do that.
 *   swledit_pty_spawner PROGRAM [ARGUMENT...]
 *
 * The session benchmarks start the editor through it rather than from their
 * own process: a fork of the large benchmark process costs more than the
 * start being measured, and a process's peak resident memory counts that of
 * the one it was started from until its exec (vfork and posix_spawn too), so
 * the spawner is small and linked statically. */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

enum { kReportDescriptor = 3, kFailureStatus = 127 };

int main(int argc, char** argv) {
  if (argc < 2) return kFailureStatus;
  /* The report is the spawner's alone. */
  if (fcntl(kReportDescriptor, F_SETFD, FD_CLOEXEC) != 0) return kFailureStatus;
  /* The terminal's signal keys (Ctrl-C, Ctrl-\) are for the program, which
   * shares the spawner's process group; it gets their default actions. */
  sigset_t keys;
  sigemptyset(&keys);
  sigaddset(&keys, SIGINT);
  sigaddset(&keys, SIGQUIT);
  signal(SIGINT, SIG_IGN);
  signal(SIGQUIT, SIG_IGN);
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0 ||
      posix_spawnattr_setsigdefault(&attributes, &keys) != 0 ||
      posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF) != 0) {
    return kFailureStatus;
  }
  struct timespec start;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[1], NULL, &attributes, argv + 1, environ) != 0) return kFailureStatus;
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return kFailureStatus;
  const long long start_nanoseconds = start.tv_sec * 1000000000LL + start.tv_nsec;
  const long long cpu_microseconds = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                                     usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
  if (dprintf(kReportDescriptor, "%lld %ld %d %lld\n", start_nanoseconds, usage.ru_maxrss, status,
              cpu_microseconds) < 0) {
    return kFailureStatus;
  }
  return 0;
}
