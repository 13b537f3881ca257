/*
 * Keeps one pending failure for the whole program, a code and its reason, which the setters
 * overwrite together. PendingIoError and PendingIoReason look without clearing, TakeIoError clears
 * both, and CheckIoError hands both to the run-time error stop.
 */
#include "services/failure/io_error.h"

#include <algorithm>

namespace {

uint16_t pending_io_error = 0;  // 0 while no failure is pending.
// The pending failure's reason, printable ASCII only; empty for none.
char pending_reason[kMaxStopReasonLength + 1] = {};
size_t pending_reason_length = 0;

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

// Every byte of a typed name reaches a terminal as printable text.
size_t KeepPrintable(std::string_view reason, char (&kept)[kMaxStopReasonLength + 1]) {
  size_t length = 0;
  for (const char character : reason) {
    const auto byte = static_cast<uint8_t>(character);
    // A backslash is escaped too, as \x5c, so a backslash in the kept text always begins an
    // escape.
    const bool printable = byte >= 0x20 && byte < 0x7F && byte != '\\';
    const size_t size = printable ? 1 : 4;
    // An escape is kept whole or not at all: with 198 bytes stored, a byte that needs four ends
    // the copy.
    if (length + size > kMaxStopReasonLength) break;
    if (printable) {
      kept[length++] = character;
    } else {
      kept[length++] = '\\';
      kept[length++] = 'x';
      kept[length++] = kHexDigits[byte >> 4];
      kept[length++] = kHexDigits[byte & 0xF];
    }
  }
  return length;
}

void SetIoError(uint16_t code) {
  pending_io_error = code;
  pending_reason_length = 0;
}

void SetIoError(uint16_t code, std::string_view reason) {
  pending_io_error = code;
  pending_reason_length = KeepPrintable(reason, pending_reason);
}

void SetFileIoError(uint16_t code, std::string_view name, std::string_view why) {
  char reason[kMaxStopReasonLength + 1];
  size_t length = 0;
  for (const std::string_view piece : {name, std::string_view(": "), why}) {
    // The length never passes the limit, so the subtraction cannot wrap; a piece that finds no
    // room copies nothing.
    const size_t kept = std::min(piece.size(), kMaxStopReasonLength - length);
    piece.copy(reason + length, kept);
    length += kept;
  }
  SetIoError(code, {reason, length});
}

uint16_t PendingIoError() { return pending_io_error; }

// The view points into the shared buffer, so a later SetIoError with a reason changes the bytes
// under it.
std::string_view PendingIoReason() { return {pending_reason, pending_reason_length}; }

uint16_t TakeIoError() {
  const uint16_t code = pending_io_error;
  pending_io_error = 0;
  pending_reason_length = 0;
  return code;
}

void CheckIoError(CheckSite site) {
  if (pending_io_error != 0) {
    RunTimeErrorStop(pending_io_error, site, PendingIoReason());
  }
}
