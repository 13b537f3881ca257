// The program-wide pending failure code and its check.
//
// Every operation that can fail stores a code here instead of throwing; the
// caller runs CheckIoError() on the next line. A failing operation replaces a
// code still pending; a succeeding one leaves it alone.
#ifndef SWLEDIT_SERVICES_IO_ERROR_H_
#define SWLEDIT_SERVICES_IO_ERROR_H_

#include <cstdint>
#include <string_view>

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

// Stores `code` as the pending failure, replacing any still pending, with no
// reason of its own.
void SetIoError(uint16_t code);

// As SetIoError, with a reason the operator is told on standard error if the
// failure stops the program: what the file is and why it is refused, where a
// code alone would leave it a puzzle (another editor holds the file, say).
// Bytes outside printable ASCII are shown as \xNN; kept to kMaxIoReasonLength.
void SetIoError(uint16_t code, std::string_view reason);
inline constexpr size_t kMaxIoReasonLength = 200;

// The pending code, 0 for none, without clearing it.
uint16_t PendingIoError();

// The pending failure's reason; empty for none.
std::string_view PendingIoReason();

// Returns the pending code and clears it with its reason. Used only where a
// failure chooses a path instead of ending the program.
uint16_t TakeIoError();

// The place of one check, shown as XXXX:XXXX in the run-time error line.
// Fixed from build to build: a 16-bit hash of the source file's base name and
// the line of the check.
struct CheckSite {
  uint16_t segment;
  uint16_t offset;
};
// Where a check stands in the source. A helper that checks on its caller's
// behalf takes `CheckPlace place = CheckHere()` and passes it on, so every
// call of the helper is a check site of its own.
struct CheckPlace {
  const char* file;
  unsigned line;
};
constexpr CheckPlace CheckHere(const char* file = __builtin_FILE(),
                               unsigned line = __builtin_LINE()) {
  return {file, line};
}

CheckSite CheckSiteOf(CheckPlace place);

// The segment of every check in the source file `path`: a 16-bit hash of the
// base name only, so it does not depend on where the tree was built.
uint16_t SourceFileSegment(std::string_view path);

// Ends the program through the run-time error stop when a code is pending.
// The default names the place of the call.
void CheckIoError(CheckPlace place = CheckHere());

#endif  // SWLEDIT_SERVICES_IO_ERROR_H_
