// The one way the program ends: after "Q", at the run-time error stop, at a
// stop the console acts on (Ctrl-Break, SIGTERM, SIGHUP), without a terminal,
// after a command line answered at once, and at a failure of swlmenu. The
// terminal is handed back first wherever the console holds it; this unit
// knows the console only through the hand-back that the console registers
// while it is open.
#ifndef SWLEDIT_SERVICES_FAILURE_PROGRAM_END_H_
#define SWLEDIT_SERVICES_FAILURE_PROGRAM_END_H_

#include <cstdint>

// The status of a command line outside a program's usage, in both programs:
// EX_USAGE of the BSD exit statuses, apart from every record-file code a
// failure ends with (2 is a file not found).
inline constexpr uint16_t kExitUsage = 64;

// What hands the terminal back (the last screen, its attributes reset, its
// cursor shown, its settings restored); set by the console when it opens,
// nullptr once it has closed.
void SetTerminalHandBack(void (*hand_back)());

// Hands the terminal back where one is held. For a way out that still writes
// after the terminal (the run-time error line), so that its lines land after
// the last screen.
void HandBackTerminal();

// Hands the terminal back, then ends the process with `status` through
// exit(), which writes what the standard streams still buffer. The program
// registers no exit handler of its own: the hand-back here is the only one.
[[noreturn]] void EndProgram(int status);

#endif  // SWLEDIT_SERVICES_FAILURE_PROGRAM_END_H_
