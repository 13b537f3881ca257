// A child process of the test or benchmark, and the one way it is watched
// for its end: a pidfd, readable once the child has ended (so a poll can
// wait on it beside other descriptors), then the reaping without a wait.
// A child still running when the watch goes is killed and reaped.
#ifndef SWLEDIT_TESTS_SUPPORT_CHILD_WATCH_H_
#define SWLEDIT_TESTS_SUPPORT_CHILD_WATCH_H_

#include <sys/types.h>

#include <chrono>
#include <ostream>

// How a child ended, or that it had not ended (yet).
struct ExitStatus {
  enum Kind { kRunning, kExited, kSignalled } kind = kRunning;
  int value = 0;  // The exit code or the signal's number.
  friend bool operator==(const ExitStatus&, const ExitStatus&) = default;
};
ExitStatus Exited(int code);
ExitStatus Signalled(int signal_number);
void PrintTo(const ExitStatus& status, std::ostream* out);

class ChildWatch {
 public:
  // Nothing to watch: a child that was never started.
  ChildWatch() = default;
  explicit ChildWatch(pid_t pid);
  ~ChildWatch();
  ChildWatch(const ChildWatch&) = delete;
  ChildWatch& operator=(const ChildWatch&) = delete;
  ChildWatch& operator=(ChildWatch&& other) noexcept;

  // Whether the child is watched: started, and its pidfd open.
  bool Watching() const { return pid_ > 0 && (end_fd_ >= 0 || Ended()); }
  // A descriptor for poll, readable once the child has ended; -1 once it has
  // been reaped.
  int EndDescriptor() const { return end_fd_; }
  // Reaps the child if it has ended, without waiting; true once it has.
  bool Reap();
  // Waits up to `timeout` for the child's end and reaps it; true once it has
  // ended.
  bool WaitForEnd(std::chrono::milliseconds timeout);
  bool Ended() const { return status_.kind != ExitStatus::kRunning; }
  const ExitStatus& Status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int end_fd_ = -1;
  ExitStatus status_;
};

#endif  // SWLEDIT_TESTS_SUPPORT_CHILD_WATCH_H_
