#include "swlmenu/failure.h"

#include <cstdio>
#include <string>

#include "services/failure/io_error.h"
#include "services/failure/program_end.h"
#include "services/failure/run_time_error_stop.h"

namespace {

struct CodeMeaning {
  uint16_t code;
  std::string_view meaning;
};

// What a record-file code means, for a failure stored with an empty reason.
// clang-format off
constexpr CodeMeaning kCodeMeanings[] = {
    {kIoFileNotFound, "no such file"},
    {kIoPathNotFound, "no such directory on the way to it"},
    {kIoTooManyOpenFiles, "too many open files"},
    {kIoAccessDenied, "access denied"},
    {kIoShortRead, "ends inside a record"},
    {kIoShortWrite, "disk full (a write was cut short)"},
    {kIoWriteProtected, "on a read-only file system"},
    {kIoDriveNotReady, "the device is not ready"},
    {kIoGeneralFailure, "an input or output error"},
};
// clang-format on

std::string_view MeaningOf(uint16_t code) {
  for (const CodeMeaning& entry : kCodeMeanings) {
    if (entry.code == code) return entry.meaning;
  }
  return "failed";
}

// The one way a failure or a refusal ends swlmenu: the line `reason`
// (printable already) on standard error after what went to standard output.
[[noreturn]] void EndWithReason(std::string_view reason, int status) {
  // A scratch copy of a replacement in the making ends with the failure.
  RemoveFileNamedForStop();
  const std::string line = "swlmenu: " + std::string(reason) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  EndProgram(status);
}

}  // namespace

void CheckFailure(std::string_view name) {
  const uint16_t code = PendingIoError();
  if (code == 0) return;
  if (PendingIoReason().empty()) {
    // Kept as the failure's reason, so its bytes are made printable alike.
    SetIoError(code, std::string(name) + ": " + std::string(MeaningOf(code)));
  }
  EndWithReason(PendingIoReason(), code);
}

void EndRefused(int status, std::string_view reason) {
  EndWithReason(PrintableReason(reason), status);
}

std::string PrintableReason(std::string_view reason) {
  char kept[kMaxStopReasonLength + 1];
  return {kept, KeepPrintable(reason, kept)};
}
