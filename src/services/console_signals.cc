/*
 * Turns asynchronous signals into flags that ordinary code polls. NoteSignal does nothing but
 * store to volatile sig_atomic_t variables, which a handler may write at any point of the program.
 * The break, terminate and hangup flags are never cleared here, while Take clears each of the
 * other three as it reports it, so several signals before one call count once.
 */
#include "services/console_signals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t break_came = 0;
volatile sig_atomic_t terminate_came = 0;
volatile sig_atomic_t hangup_came = 0;
volatile sig_atomic_t resize_came = 0;
volatile sig_atomic_t suspend_came = 0;
volatile sig_atomic_t continue_came = 0;

void NoteSignal(int signal_number) {
  switch (signal_number) {
    case SIGINT:
    case SIGQUIT:
      break_came = 1;
      break;
    case SIGTERM:
      terminate_came = 1;
      break;
    case SIGHUP:
      hangup_came = 1;
      break;
    case SIGWINCH:
      resize_came = 1;
      break;
    case SIGTSTP:
      suspend_came = 1;
      break;
    case SIGCONT:
      continue_came = 1;
      break;
    default:
      break;
  }
}

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // No SA_RESTART: waits end with EINTR.
  sigaction(signal_number, &action, nullptr);
}

bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

void InstallConsoleSignalHandlers() {
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT}) {
    SetAction(signal_number, NoteSignal);
  }
  // A closed pipe on standard output is a failed write, not a killed process.
  SetAction(SIGPIPE, SIG_IGN);
}

bool BreakSignalCame() { return break_came != 0; }
bool TerminateSignalCame() { return terminate_came != 0; }
bool HangupSignalCame() { return hangup_came != 0; }

bool TakeResizeSignal() { return Take(resize_came); }
bool TakeSuspendSignal() { return Take(suspend_came); }
bool TakeContinueSignal() { return Take(continue_came); }

void SuspendProcess() {
  SetAction(SIGTSTP, SIG_DFL);
  // With the default action in place, the process stops inside this call. It goes on after
  // SIGCONT, whose handler sets continue_came, and then NoteSignal is put back.
  raise(SIGTSTP);
  SetAction(SIGTSTP, NoteSignal);
}
