/*
 * Holds the pending failure code and turns the source position of a check into the address the
 * stop receives. CheckIoError builds that address only when a code is pending.
 */
#include "services/io_error.h"

#include "services/run_time_error_stop.h"

namespace {

uint16_t pending_io_error = 0;  // 0 while no failure is pending.

// 32-bit FNV-1a.
constexpr uint32_t kFnvOffsetBasis = 2166136261u;
constexpr uint32_t kFnvPrime = 16777619u;

}  // namespace

void SetIoError(uint16_t code) { pending_io_error = code; }

uint16_t PendingIoError() { return pending_io_error; }

uint16_t TakeIoError() {
  const uint16_t code = pending_io_error;
  pending_io_error = 0;
  return code;
}

uint16_t SourceFileSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view base_name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  uint32_t hash = kFnvOffsetBasis;
  for (const char character : base_name) {
    // The cast stops bytes from 0x80 up from sign-extending into the high hash bits; the product
    // wraps modulo 2^32, as FNV-1a requires.
    hash = (hash ^ static_cast<uint8_t>(character)) * kFnvPrime;
  }
  // Folding both halves keeps every byte of the name in the 16 bits.
  return static_cast<uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

CheckSite CheckSiteOf(CheckPlace place) {
  return {SourceFileSegment(place.file), static_cast<uint16_t>(place.line)};
}

void CheckIoError(CheckPlace place) {
  if (pending_io_error != 0) RunTimeErrorStop(pending_io_error, CheckSiteOf(place));
}
