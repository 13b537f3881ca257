// The controlling terminal (/dev/tty) as the console's device: raw mode with
// no signal keys (Ctrl-\, Ctrl-C and Ctrl-Z reach the console as bytes),
// terminfo output through the renderer, and the console's signal handlers.
#ifndef SWLEDIT_SERVICES_CONSOLE_TTY_DEVICE_H_
#define SWLEDIT_SERVICES_CONSOLE_TTY_DEVICE_H_

#include <memory>

#include "services/console/console_device.h"

// Opens /dev/tty, installs the signal handlers and enters raw mode. Without
// a terminal it writes one line on standard error and ends the process with
// status 1.
std::unique_ptr<ConsoleDevice> OpenTtyDevice();

#endif  // SWLEDIT_SERVICES_CONSOLE_TTY_DEVICE_H_
