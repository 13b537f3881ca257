// The signals the console answers. Each handler only notes that its signal
// came; the terminal device and the console act on the notes at their own
// points (key waits, screen writes, presents, pauses). No handler restarts
// an interrupted call, so a wait ends when a signal comes.
#ifndef SWLEDIT_SERVICES_CONSOLE_SIGNALS_H_
#define SWLEDIT_SERVICES_CONSOLE_SIGNALS_H_

// Installs the handlers for SIGINT, SIGQUIT (Ctrl-Break), SIGTERM, SIGHUP,
// SIGWINCH, SIGTSTP and SIGCONT, and ignores SIGPIPE.
void InstallConsoleSignalHandlers();

// Whether each stop signal has come; they stay noted.
bool BreakSignalCame();      // SIGINT or SIGQUIT.
bool TerminateSignalCame();  // SIGTERM.
bool HangupSignalCame();     // SIGHUP.

// Whether the signal came since the last call.
bool TakeResizeSignal();    // SIGWINCH.
bool TakeSuspendSignal();   // SIGTSTP.
bool TakeContinueSignal();  // SIGCONT.

// Stops the process as SIGTSTP would have without our handler; returns once
// it is continued, with the handler back in place.
void SuspendProcess();

#endif  // SWLEDIT_SERVICES_CONSOLE_SIGNALS_H_
