/*
 * Writes through stdio's stdout and leaves a failure as the pending error code, for the caller to
 * act on with CheckFailure; WriteOutAndClear alone makes that check itself.
 */
#include "swlmenu/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"
#include "swlmenu/failure.h"

void RequireStandardOutput() {
  if (!StandardDescriptorWasClosed(STDOUT_FILENO)) return;
  SetIoError(IoCodeOfErrno(EBADF), std::string(kStandardOutputName) +
                                       ": closed when swlmenu started; what it would get is lost");
}

void WriteStandardOutput(std::string_view bytes) {
  // A short count is how fwrite tells a failure; errno is taken at once, before another call can
  // change it.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    StoreErrnoAndReturnFalse(errno);
  }
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0) StoreErrnoAndReturnFalse(errno);
}

void WriteOutAndClear(std::string& text) {
  WriteStandardOutput(text);
  CheckFailure(kStandardOutputName);
  text.clear();
}
