#include "swlmenu/failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/errno_codes.h"
#include "services/io_error.h"

namespace {

struct CodeMeaning {
  uint16_t code;
  std::string_view meaning;
};

// What a record-file code means, for a failure that has no reason of its own.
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

std::string_view MeaningOf(uint16_t code) {
  for (const CodeMeaning& entry : kCodeMeanings) {
    if (entry.code == code) return entry.meaning;
  }
  return "failed";
}

// The file a failure removes: its name, and its identity when it was made.
std::string removed_name;
struct stat removed_file;

void RemoveNewFile() {
  struct stat named;
  if (removed_name.empty() || stat(removed_name.c_str(), &named) != 0) return;
  if (named.st_dev == removed_file.st_dev && named.st_ino == removed_file.st_ino) {
    unlink(removed_name.c_str());
  }
}

}  // namespace

void CheckFailure(std::string_view name) {
  const uint16_t code = PendingIoError();
  if (code == 0) return;
  if (PendingIoReason().empty()) {
    // Kept as the failure's reason, so its bytes are made printable alike.
    SetIoError(code, std::string(name) + ": " + std::string(MeaningOf(code)));
  }
  RemoveNewFile();
  const std::string line = "swlmenu: " + std::string(PendingIoReason()) + "\n";
  std::fflush(stdout);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::exit(code);
}

void RemoveAtFailure(const RecordFile& file) {
  if (fstat(file.descriptor, &removed_file) != 0) {
    SetIoError(IoCodeOfErrno(errno));
    return;
  }
  removed_name = file.name;
}
