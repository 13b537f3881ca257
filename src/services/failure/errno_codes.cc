#include "services/failure/errno_codes.h"

#include <cerrno>

#include "services/failure/io_error.h"

namespace {

struct ErrnoCode {
  int error_number;
  uint16_t code;
};

// clang-format off
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, kIoFileNotFound},
    {ENOTDIR, kIoPathNotFound},
    {EMFILE, kIoTooManyOpenFiles},
    {ENFILE, kIoTooManyOpenFiles},
    {EACCES, kIoAccessDenied},
    {EPERM, kIoAccessDenied},
    {EISDIR, kIoAccessDenied},
    {EEXIST, kIoAccessDenied},
    // A rename onto a directory that holds files fails with either this or
    // EEXIST, as the file system chooses; both are the same refusal.
    {ENOTEMPTY, kIoAccessDenied},
    // A scratch file's name that became a symbolic link after it was
    // readied: refused, as its open takes the name itself (O_NOFOLLOW).
    {ELOOP, kIoAccessDenied},
    {EXDEV, kIoNotSameDevice},
    {ENOSPC, kIoShortWrite},
    {EDQUOT, kIoShortWrite},
    {EFBIG, kIoShortWrite},
    {EROFS, kIoWriteProtected},
    {ENXIO, kIoDriveNotReady},
    {ENODEV, kIoDriveNotReady},
    {ENOMEDIUM, kIoDriveNotReady},
    {EIO, kIoGeneralFailure},
};
// clang-format on

}  // namespace

uint16_t IoCodeOfErrno(int error_number) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.error_number == error_number) return entry.code;
  }
  return kIoGeneralFailure;
}

bool StoreErrnoAndReturnFalse(int error_number) {
  SetIoError(IoCodeOfErrno(error_number));
  return false;
}
