// Writing to a descriptor that may go unread (a stalled terminal, a full
// pipe on a standard stream) so that a stop still ends the program: once
// SIGTERM, SIGHUP, SIGINT or SIGQUIT has been noted, the write waits at most a
// short grace.
#ifndef SWLEDIT_SERVICES_PROCESS_STOPPABLE_WRITE_H_
#define SWLEDIT_SERVICES_PROCESS_STOPPABLE_WRITE_H_

#include <string_view>

// Writes `bytes` to `descriptor` (blocking or not), waiting for room as long
// as it takes while no stop signal has been noted. From the moment the first
// write that sees a stop noted sees it, all writes together wait at most
// `grace_milliseconds` more; with 0 they take only what the descriptor takes
// at once. Returns whether every byte was written: false when the grace ran
// out or the descriptor failed (errno tells which failure). Needs the
// console's signal handlers (InstallConsoleSignalHandlers) to see a stop;
// without them it waits as a plain write would.
bool WriteUnlessStopped(int descriptor, std::string_view bytes, int grace_milliseconds);
// The same for a descriptor known to be non-blocking (one opened with
// O_NONBLOCK whose open file this process alone holds), without asking the
// system for its flags at every write.
bool WriteNonBlockingUnlessStopped(int descriptor, std::string_view bytes, int grace_milliseconds);

#endif  // SWLEDIT_SERVICES_PROCESS_STOPPABLE_WRITE_H_
