#include "services/process/signal_notes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <initializer_list>

#include "services/process/posix_calls.h"

namespace {

volatile sig_atomic_t break_came = 0;
volatile sig_atomic_t terminate_came = 0;
volatile sig_atomic_t hangup_came = 0;
volatile sig_atomic_t resize_came = 0;
volatile sig_atomic_t suspend_came = 0;
volatile sig_atomic_t continue_came = 0;

// The self-pipe: every noted signal also writes a byte here, so a wait that
// polls its read end ends whether the signal interrupts it or came just
// before it began (after the last look at the notes).
int wake_pipe[2] = {-1, -1};
// The same for the stop signals alone, never drained: once readable it stays
// so, as the stop stays noted.
int stop_pipe[2] = {-1, -1};

// Every signal whose default action ends the process, real-time ones aside
// (they are a range known at run time), but those that the console answers
// itself (SIGINT, SIGQUIT, SIGTERM, SIGHUP) and SIGPIPE, which it ignores.
// SIGKILL cannot be caught. SIGXFSZ is here for the time before the record
// files ignore it.
constexpr int kFatalSignals[] = {SIGABRT, SIGALRM, SIGBUS,    SIGFPE,    SIGILL, SIGPOLL,
                                 SIGPROF, SIGPWR,  SIGSEGV,   SIGSTKFLT, SIGSYS, SIGTRAP,
                                 SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU,   SIGXFSZ};

// What a fatal signal's handler needs, set before the handlers are in place.
// -1: nothing to hand back.
volatile sig_atomic_t crash_descriptor = -1;
termios crash_settings;
char crash_reset[kMaxCrashResetLength];
size_t crash_reset_length = 0;

// The stack the fatal signals' handler runs on, so that it runs even when
// the crash is a stack overflow. Static: nothing is allocated.
alignas(16) char alternate_stack[64 * 1024];

// Only async-signal-safe calls: the program's own state may be what broke.
void RestoreTerminalAndDie(int signal_number) {
  const int descriptor = crash_descriptor;
  if (descriptor >= 0) {
    // O_NONBLOCK lets the process die whether the terminal takes more output
    // or not, and with SIGTTOU ignored the restore runs in the background too.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
    signal(SIGTTOU, SIG_IGN);
    WriteAll(descriptor, crash_reset, crash_reset_length);
    tcsetattr(descriptor, TCSANOW, &crash_settings);
  }
  // SA_RESETHAND put the default action back on entry: raised again, the signal
  // ends the process as soon as this handler returns, with the same status (and
  // core dump) as its default action gives. A fault would come back at the
  // faulting instruction anyway.
  raise(signal_number);
}

// Writes one byte to the pipe `ends`, keeping errno. A full pipe already
// wakes its poll, so a write that fails on it loses nothing.
void Wake(const int (&ends)[2]) {
  const int saved_errno = errno;
  const char byte = 0;
  if (ends[1] >= 0) {
    [[maybe_unused]] const ssize_t written = write(ends[1], &byte, 1);
  }
  errno = saved_errno;
}

void NoteSignal(int signal_number) {
  switch (signal_number) {
    case SIGINT:
    case SIGQUIT:
      break_came = 1;
      Wake(stop_pipe);
      break;
    case SIGTERM:
      terminate_came = 1;
      Wake(stop_pipe);
      break;
    case SIGHUP:
      hangup_came = 1;
      Wake(stop_pipe);
      break;
    case SIGWINCH: resize_came = 1; break;
    case SIGTSTP: suspend_came = 1; break;
    case SIGCONT: continue_came = 1; break;
    default: break;
  }
  // After the note: whoever sees the byte also sees the note.
  Wake(wake_pipe);
}

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // An interrupted wait ends with EINTR.
  sigaction(signal_number, &action, nullptr);
}

// Makes `signal_number` hand the terminal back before it ends the process;
// an ignored one stays ignored, as it ends nothing. One call each where the
// signal is not ignored, which is nearly always: the handling before comes
// back with the new one's.
void ArmOneCrashRestore(int signal_number) {
  struct sigaction action = {};
  action.sa_handler = RestoreTerminalAndDie;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_ONSTACK;
  struct sigaction before = {};
  if (sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
    sigaction(signal_number, &before, nullptr);
  }
}

bool Take(volatile sig_atomic_t& flag) {
  if (flag == 0) return false;
  flag = 0;
  return true;
}

}  // namespace

// Makes the pipe `ends` once; -1 in both where it cannot be made.
void MakePipe(int (&ends)[2]) {
  if (ends[0] < 0 && pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) ends[0] = ends[1] = -1;
}

void InstallConsoleSignalHandlers() {
  MakePipe(wake_pipe);
  MakePipe(stop_pipe);
  for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT}) {
    SetAction(signal_number, NoteSignal);
  }
  // A closed pipe on standard output fails the write; the process runs on.
  SetAction(SIGPIPE, SIG_IGN);
}

void ArmCrashRestore(int descriptor, const termios& settings, std::string_view reset) {
  crash_settings = settings;
  crash_reset_length = reset.size() <= kMaxCrashResetLength ? reset.size() : 0;
  reset.copy(crash_reset, crash_reset_length);
  crash_descriptor = descriptor;
  // Our own stack only where none is set (a sanitizer may have one, which
  // is put back).
  stack_t ours = {};
  ours.ss_sp = alternate_stack;
  ours.ss_size = sizeof alternate_stack;
  stack_t before = {};
  if (sigaltstack(&ours, &before) == 0 && (before.ss_flags & SS_DISABLE) == 0) {
    sigaltstack(&before, nullptr);
  }
  for (const int signal_number : kFatalSignals) ArmOneCrashRestore(signal_number);
  // SIGRTMIN and SIGRTMAX as the C library counts them: the first two
  // real-time signals are its own, and it refuses handlers for them.
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    ArmOneCrashRestore(signal_number);
  }
}

void DisarmCrashRestore() { crash_descriptor = -1; }

int SignalWakeDescriptor() { return wake_pipe[0]; }

void DrainSignalWake() {
  char bytes[64];
  ssize_t count = 1;
  while (wake_pipe[0] >= 0 && count > 0) count = read(wake_pipe[0], bytes, sizeof bytes);
}

int ExitStatusOf(ConsoleStop stop) {
  switch (stop) {
    case ConsoleStop::kNone: break;
    case ConsoleStop::kBreak: return 255;
    case ConsoleStop::kTerminate: return 128 + SIGTERM;
    case ConsoleStop::kHangup: return 128 + SIGHUP;
  }
  return 0;
}

ConsoleStop SignalledStop() {
  if (hangup_came != 0) return ConsoleStop::kHangup;
  if (break_came != 0) return ConsoleStop::kBreak;
  if (terminate_came != 0) return ConsoleStop::kTerminate;
  return ConsoleStop::kNone;
}

bool HangupSignalCame() { return hangup_came != 0; }

int StopSignalDescriptor() { return stop_pipe[0]; }

bool TakeResizeSignal() { return Take(resize_came); }

bool TerminalChangePending() { return resize_came != 0 || suspend_came != 0 || continue_came != 0; }
bool TakeSuspendSignal() { return Take(suspend_came); }
bool TakeContinueSignal() { return Take(continue_came); }

void SuspendProcess() {
  SetAction(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  SetAction(SIGTSTP, NoteSignal);
}
