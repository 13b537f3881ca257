// The program-wide pending failure code and its check.
//
// Every operation that can fail stores a code here; the caller runs
// CheckIoError(site) on the next line, which hands a pending code to the
// run-time error stop (services/failure/run_time_error_stop.h) with the site
// of the check, one of services/failure/check_sites.h. A
// failing operation replaces a code still pending; a succeeding one leaves it
// alone.
#ifndef SWLEDIT_SERVICES_FAILURE_IO_ERROR_H_
#define SWLEDIT_SERVICES_FAILURE_IO_ERROR_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/failure/check_sites.h"
#include "services/failure/run_time_error_stop.h"

// Codes stored in the pending error code.
inline constexpr uint16_t kIoFileNotFound = 2;
inline constexpr uint16_t kIoPathNotFound = 3;
inline constexpr uint16_t kIoTooManyOpenFiles = 4;
inline constexpr uint16_t kIoAccessDenied = 5;
inline constexpr uint16_t kIoNotSameDevice = 17;
inline constexpr uint16_t kIoShortRead = 100;
inline constexpr uint16_t kIoShortWrite = 101;
inline constexpr uint16_t kIoNeverBound = 102;
inline constexpr uint16_t kIoNotOpen = 103;
inline constexpr uint16_t kIoInvalidNumber = 106;
inline constexpr uint16_t kIoWriteProtected = 150;
inline constexpr uint16_t kIoDriveNotReady = 152;
inline constexpr uint16_t kIoGeneralFailure = 162;

// Stores `code` as the pending failure, replacing any still pending, with an
// empty reason.
void SetIoError(uint16_t code);

// As SetIoError, with a reason the operator is told on standard error if the
// failure stops the program: what the file is and why it is refused, where a
// code alone would leave it a puzzle (another editor holds the file, say).
// Bytes outside printable ASCII are shown as \xNN; kept to
// kMaxStopReasonLength, all of which the stop's reason line takes.
void SetIoError(uint16_t code, std::string_view reason);

// As SetIoError with a reason, for a failure of the file `name`: the reason
// reads "NAME: " and `why`.
void SetFileIoError(uint16_t code, std::string_view name, std::string_view why);

// Copies `reason` into `kept` as a stored reason is kept: every byte outside
// printable ASCII as \xNN, at most kMaxStopReasonLength bytes in all; the
// length kept. For a line told on standard error that is no failure of a
// file, so that it reaches a terminal as a failure's reason does.
size_t KeepPrintable(std::string_view reason, char (&kept)[kMaxStopReasonLength + 1]);

// The pending code, 0 for none; it stays pending.
uint16_t PendingIoError();

// The pending failure's reason; empty for none.
std::string_view PendingIoReason();

// Returns the pending code and clears it with its reason. Used only where a
// failure chooses the program's next step.
uint16_t TakeIoError();

// Ends the program through the run-time error stop when a code is pending,
// the run-time error line naming `site`.
void CheckIoError(CheckSite site);

#endif  // SWLEDIT_SERVICES_FAILURE_IO_ERROR_H_
