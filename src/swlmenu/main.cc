// swlmenu: menu files (NAME.SWL) as text for scripts, reviews and version
// control, and back.
#include <cerrno>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"
#include "swlmenu/failure.h"
#include "swlmenu/swlmenu_main.h"

int main(int argc, char** argv) {
  // Before anything is opened: a menu file must never become standard output
  // or standard error because one of them was closed.
  if (!OpenClosedStandardDescriptors()) {
    StoreErrnoAndReturnFalse(errno);
    CheckFailure("/dev/null, for a closed standard descriptor");
  }
  return SwlmenuMain({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)});
}
