/*
 * Passes stdio's buffered writes through, handing errno to FailWithErrno on a short write or
 * failed flush.
 */
#include "swlmenu/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "services/errno_codes.h"

void WriteStandardOutput(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    FailWithErrno(errno);
  }
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0) FailWithErrno(errno);
}
