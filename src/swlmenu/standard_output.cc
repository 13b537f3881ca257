#include "swlmenu/standard_output.h"

#include <cerrno>
#include <cstdio>

#include "services/errno_codes.h"
#include "services/io_error.h"

void WriteStandardOutput(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    SetIoError(IoCodeOfErrno(errno));
  }
}

void FlushStandardOutput() {
  if (std::fflush(stdout) != 0) SetIoError(IoCodeOfErrno(errno));
}
