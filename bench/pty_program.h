// A program of the session benchmarks on a pseudo-terminal of its own,
// started through the small spawner (bench/pty_spawner.c), which times the
// spawn and reports the program's peak memory and CPU time.
#ifndef SWLEDIT_BENCH_PTY_PROGRAM_H_
#define SWLEDIT_BENCH_PTY_PROGRAM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/child_watch.h"

// CLOCK_MONOTONIC in nanoseconds.
int64_t MonotonicNanoseconds();

// A scratch directory of its own, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// What the spawner tells of the program it ran.
struct SpawnReport {
  bool complete = false;            // The spawner ran it and reported.
  int64_t spawned_nanoseconds = 0;  // CLOCK_MONOTONIC just before the spawn.
  long peak_kib = 0;
  int status = 0;                // As wait() gives it.
  int64_t cpu_microseconds = 0;  // User and system time of the whole run.
};

// `arguments` run by the spawner in `directory`, with TERM=xterm-256color,
// on an 80 x 25 pseudo-terminal that is the controlling terminal of a
// session of its own.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& arguments, const std::string& directory);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads the terminal until `text` has come after what the last wait
  // found; false on a 10 s time-out.
  bool WaitFor(std::string_view text);
  // Reads the terminal until `count` bytes have come in all; false on a 10 s
  // time-out.
  bool WaitForBytes(size_t count);
  // Reads on until nothing has come for `quiet_milliseconds`.
  void ReadUntilQuiet(int quiet_milliseconds);

  void Send(std::string_view keys);

  const std::string& Received() const { return received_; }
  // When the last byte read so far came, CLOCK_MONOTONIC.
  int64_t LastByteNanoseconds() const { return last_byte_nanoseconds_; }

  // Waits for the program's end and the spawner's report; a spawner still
  // running after 10 s is killed.
  SpawnReport Finish();

 private:
  // Waits up to `timeout_milliseconds` for bytes; false when none came.
  bool ReadSome(int timeout_milliseconds);

  int master_ = -1;
  // Kept open, so the terminal does not hang up when the program ends
  // before its output is read.
  int slave_ = -1;
  int report_pipe_ = -1;
  ChildWatch spawner_;
  std::string received_;
  size_t searched_from_ = 0;
  int64_t last_byte_nanoseconds_ = 0;
  SpawnReport report_;
};

#endif  // SWLEDIT_BENCH_PTY_PROGRAM_H_
