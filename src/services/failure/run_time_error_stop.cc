#include "services/failure/run_time_error_stop.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "services/failure/program_end.h"
#include "services/process/signal_notes.h"
#include "services/process/stoppable_write.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The file a stop removes: its name in the directory of the descriptor;
// an empty name for none.
int removed_at_stop_directory = -1;
char removed_at_stop[NAME_MAX + 1] = {};

char* Append(char* out, std::string_view text) {
  for (const char character : text) *out++ = character;
  return out;
}

char* AppendHex4(char* out, uint16_t value) {
  for (int shift = 12; shift >= 0; shift -= 4) *out++ = kHexDigits[(value >> shift) & 0xF];
  return out;
}

}  // namespace

int FormatRunTimeError(uint16_t code, CheckSiteAddress address, char* buffer) {
  char* out = Append(buffer, "Runtime error ");
  *out++ = static_cast<char>('0' + code / 100 % 10);
  *out++ = static_cast<char>('0' + code / 10 % 10);
  *out++ = static_cast<char>('0' + code % 10);
  out = Append(out, " at ");
  out = AppendHex4(out, address.segment);
  *out++ = ':';
  out = AppendHex4(out, address.offset);
  out = Append(out, ".\r\n");
  return static_cast<int>(out - buffer);
}

void RemoveFileNamedForStop() {
  if (removed_at_stop[0] != '\0') unlinkat(removed_at_stop_directory, removed_at_stop, 0);
}

void RemoveAtStop(int directory, const char* name) {
  if (name == nullptr || std::strlen(name) >= sizeof removed_at_stop) {
    removed_at_stop[0] = '\0';
    return;
  }
  removed_at_stop_directory = directory;
  std::strcpy(removed_at_stop, name);
}

void RunTimeErrorStop(uint16_t code, CheckSite site, std::string_view reason) {
  // The terminal goes first, so it is restored and the lines land after the
  // last screen.
  HandBackTerminal();
  RemoveFileNamedForStop();
  if (!reason.empty()) {
    char reason_line[sizeof "swledit: \n" + kMaxStopReasonLength];
    char* out = Append(reason_line, "swledit: ");
    out = Append(out, reason.substr(0, kMaxStopReasonLength));
    *out++ = '\n';
    // The line may be lost to a standard error that takes nothing, as the
    // run-time error line below may.
    WriteUnlessStopped(STDERR_FILENO, {reason_line, static_cast<size_t>(out - reason_line)}, 0);
  }
  char line[kRunTimeErrorLineLength];
  const int length = FormatRunTimeError(code, AddressOf(site), line);
  // Straight to the descriptor, past any stream buffer. A standard output
  // that takes nothing (a full pipe) holds the stop up only until a stop
  // signal comes, whose way out it then takes.
  const bool written = WriteUnlessStopped(STDOUT_FILENO, std::string_view(line, length), 0);
  const ConsoleStop stop = SignalledStop();
  // A standard output that is gone still leaves the exit status to tell.
  EndProgram(!written && stop != ConsoleStop::kNone ? ExitStatusOf(stop) : code);
}
