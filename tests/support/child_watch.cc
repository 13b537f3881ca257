/*
 * Watches one child process through a pidfd and keeps how it ended. The poll only waits; Reap
 * alone collects the child with waitpid, records its status and closes the descriptor, so each
 * wait finishes there. Once a status is recorded, later calls answer from it, and the pid is
 * neither waited on nor signalled again.
 */
#include "support/child_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>

ExitStatus Exited(int code) { return {ExitStatus::kExited, code}; }
ExitStatus Signalled(int signal_number) { return {ExitStatus::kSignalled, signal_number}; }

void PrintTo(const ExitStatus& status, std::ostream* out) {
  switch (status.kind) {
    case ExitStatus::kRunning: *out << "still running"; break;
    case ExitStatus::kExited: *out << "exited with status " << status.value; break;
    case ExitStatus::kSignalled:
      *out << "killed by signal " << status.value << " (" << strsignal(status.value) << ")";
      break;
  }
}

ChildWatch::ChildWatch(pid_t pid)
    : pid_(pid), end_fd_(pid > 0 ? static_cast<int>(syscall(SYS_pidfd_open, pid, 0)) : -1) {}

ChildWatch::~ChildWatch() {
  if (pid_ > 0 && !Reap()) {
    kill(pid_, SIGKILL);
    // Killed, it ends at once: nothing is left behind.
    WaitForEnd(std::chrono::milliseconds(-1));
  }
  if (end_fd_ >= 0) close(end_fd_);
}

// Swapping hands the old child to `other`, whose destructor then deals with it, and no descriptor
// is held twice.
ChildWatch& ChildWatch::operator=(ChildWatch&& other) noexcept {
  std::swap(pid_, other.pid_);
  std::swap(end_fd_, other.end_fd_);
  std::swap(status_, other.status_);
  return *this;
}

bool ChildWatch::Reap() {
  if (Ended()) return true;
  int wait_status = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs, so the status stays kRunning.
  if (pid_ <= 0 || waitpid(pid_, &wait_status, WNOHANG) != pid_) return false;
  status_ = WIFSIGNALED(wait_status) ? Signalled(WTERMSIG(wait_status))
                                     : Exited(WEXITSTATUS(wait_status));
  if (end_fd_ >= 0) close(end_fd_);
  end_fd_ = -1;
  return true;
}

bool ChildWatch::WaitForEnd(std::chrono::milliseconds timeout) {
  if (Reap()) return true;
  if (end_fd_ < 0) return false;
  pollfd end = {end_fd_, POLLIN, 0};
  poll(&end, 1, static_cast<int>(timeout.count()));
  return Reap();
}
