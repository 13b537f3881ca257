// The signals the console answers. Each handler only notes that its signal
// came; the terminal device and the console act on the notes at their own
// points (key waits, screen writes, presents, pauses). No handler restarts an
// interrupted call, so a wait ends when any of them comes. The one exception
// is a signal that ends the process at once (a crash, or any other whose
// default is to end it): its handler hands the terminal back itself, since
// nothing else will run.
#ifndef SWLEDIT_SERVICES_PROCESS_SIGNAL_NOTES_H_
#define SWLEDIT_SERVICES_PROCESS_SIGNAL_NOTES_H_

#include <termios.h>

#include <cstddef>
#include <string_view>

// Installs the handlers for SIGINT, SIGQUIT (Ctrl-Break), SIGTERM, SIGHUP,
// SIGWINCH, SIGTSTP and SIGCONT, and ignores SIGPIPE.
void InstallConsoleSignalHandlers();

// Readable once a signal has been noted since the last DrainSignalWake: a wait
// polls it beside its own descriptor, so a signal that comes between the last
// look at the notes and the start of the wait still ends the wait. -1 when it
// could not be made (the waits then rely on being interrupted).
int SignalWakeDescriptor();
void DrainSignalWake();

// A way out of the program that a signal (or Ctrl-\ typed, or the terminal
// going away) asks for; the console acts on it at its next key wait or
// screen write.
enum class ConsoleStop {
  kNone,
  kBreak,      // Ctrl-Break: "^C", then status 255.
  kTerminate,  // SIGTERM.
  kHangup,     // SIGHUP, or the terminal went away: nothing more is written.
};

// The exit status of each way out: 255 for Ctrl-Break, 128 + the signal's
// number for SIGTERM and SIGHUP.
int ExitStatusOf(ConsoleStop stop);

// The way out that the stop signals noted so far ask for (they stay noted):
// SIGHUP before SIGINT and SIGQUIT (Ctrl-Break) before SIGTERM.
ConsoleStop SignalledStop();
bool HangupSignalCame();

// Readable from the first stop signal on, for good: a write that is to end
// at a stop polls it beside its own descriptor. -1 when it could not be
// made.
int StopSignalDescriptor();

// Whether the signal came since the last call.
bool TakeResizeSignal();    // SIGWINCH.
bool TakeSuspendSignal();   // SIGTSTP.
bool TakeContinueSignal();  // SIGCONT.

// Whether a resize, a stop or a continue has come and not been taken yet:
// keys that came with it are read only once the console has caught up, so
// they go where the changed terminal puts them.
bool TerminalChangePending();

// Until DisarmCrashRestore, every signal whose default action ends the
// process and that the console does not answer (crashes such as SIGSEGV,
// SIGBUS and SIGABRT, and the others: SIGUSR1, SIGALRM, SIGPWR, SIGSTKFLT,
// SIGRTMIN to SIGRTMAX and the like) first writes `reset` to the terminal
// `descriptor` and gives it back `settings`; then the process dies by that
// signal by its default action. One that is ignored stays ignored. Only a
// `reset` of up to kMaxCrashResetLength bytes is sent; the settings are
// restored either way.
inline constexpr size_t kMaxCrashResetLength = 64;
void ArmCrashRestore(int descriptor, const termios& settings, std::string_view reset);
// The terminal is handed back by other means from here on: a fatal signal
// then only ends the process.
void DisarmCrashRestore();

// Stops the process as SIGTSTP's default action does; returns once
// it is continued, with the handler back in place.
void SuspendProcess();

#endif  // SWLEDIT_SERVICES_PROCESS_SIGNAL_NOTES_H_
