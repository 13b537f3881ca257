// swledit: the interactive editor of a menu definition file (NAME.SWL).
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "editor/editor_main.h"
#include "editor/program_arguments.h"
#include "services/failure/errno_codes.h"
#include "services/failure/program_end.h"
#include "services/process/posix_calls.h"

int main(int argc, char** argv) {
  // Before anything is opened: the menu file or the terminal must never take
  // the number of a closed standard descriptor, or the run-time error line
  // would be written into it.
  // Where even that fails, it ends with the code of the failure, as a
  // run-time error would.
  if (!OpenClosedStandardDescriptors()) {
    const int error_number = errno;
    std::fprintf(stderr, "swledit: /dev/null, for a closed standard descriptor: %s\n",
                 std::strerror(error_number));
    EndProgram(IoCodeOfErrno(error_number));
  }
  // Returns only where there are no arguments: --help, --version and
  // anything refused end the process here, before any terminal is opened.
  ActOnArguments(argc, argv);
  EditorMain();
}
