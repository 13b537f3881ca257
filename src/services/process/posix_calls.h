// System calls made whole: retried where a signal cuts them short, looped
// until every byte has moved, and the small look-ups at names and open files
// that the services make again and again.
//
// They fail the system's own way (-1 or false, errno set) and leave the pending
// error code as it is, so that any service, a signal handler included, can use
// them and turn errno into its own codes.
#ifndef SWLEDIT_SERVICES_PROCESS_POSIX_CALLS_H_
#define SWLEDIT_SERVICES_PROCESS_POSIX_CALLS_H_

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// open(2) with O_CLOEXEC, retried when a signal cuts it short; -1 with errno
// set on failure.
int OpenRetried(const char* name, int flags, mode_t mode = 0);
// As OpenRetried, for `name` relative to the directory `directory`
// (openat(2)).
int OpenAtRetried(int directory, const char* name, int flags, mode_t mode = 0);

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that is
// closed (a cron job's or a daemon's), lowest first, so that no file the
// program opens later takes one of their numbers and receives what is meant
// for a standard stream. Run before anything else is opened. False with
// errno set where one could not be opened; it is then still closed.
bool OpenClosedStandardDescriptors();

// Whether the standard descriptor `descriptor` (0, 1 or 2) was closed when
// OpenClosedStandardDescriptors ran: what is written to it now is lost.
bool StandardDescriptorWasClosed(int descriptor);

// Closes `descriptor` and sets it to -1, in one call. Linux releases the
// descriptor even when close reports EINTR, so EINTR counts as closed; false
// with errno set on any other failure.
bool CloseDescriptor(int& descriptor);

// As write(2), pwrite(2) and pread(2), but retried until all `length` bytes
// have moved: the bytes moved; fewer where a call moved nothing (the end of
// the file, for a read) or failed after some had moved (errno set for a
// failure); -1 with errno set where the first call fails.
//
// WriteAll is safe in a signal handler: it calls write(2) alone, allocates
// nothing and keeps no state.
ssize_t WriteAll(int descriptor, const void* bytes, size_t length);
ssize_t PwriteAll(int descriptor, const void* bytes, size_t length, int64_t offset);
ssize_t PreadAll(int descriptor, void* bytes, size_t length, int64_t offset);

// The monotonic clock (CLOCK_MONOTONIC) in milliseconds; no system call
// where the C library reads it in user space, as Linux's does. The coarse one
// (CLOCK_MONOTONIC_COARSE) is cheaper still and lags it by up to one tick of
// the system's clock, a few milliseconds.
int64_t MonotonicMilliseconds();
int64_t CoarseMonotonicMilliseconds();

// The size of the open file `descriptor`, or -1 with errno set.
int64_t SizeOfOpenFile(int descriptor);

// Whether `status` and `other` describe the same file.
bool SameFile(const struct stat& status, const struct stat& other);

// Splits `path` into its directory, written to `directory`, and returns
// where its last component starts. An absolute path always has a slash; a
// relative one without any lies in "." where `relative_allowed`.
const char* SplitPath(const char* path, char (&directory)[PATH_MAX], bool relative_allowed = false);

// The signal `number` handled by `handler` (SIG_IGN, SIG_DFL or a function)
// while the object lives; the handling before comes back when it goes.
class SignalHandledAs {
 public:
  SignalHandledAs(int number, void (*handler)(int));
  ~SignalHandledAs();
  SignalHandledAs(const SignalHandledAs&) = delete;
  SignalHandledAs& operator=(const SignalHandledAs&) = delete;

 private:
  int number_;
  struct sigaction before_ = {};
};

#endif  // SWLEDIT_SERVICES_PROCESS_POSIX_CALLS_H_
