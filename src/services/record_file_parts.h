// Pieces the record-file services share among their own files; not for the
// editor.
#ifndef SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
#define SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_

#include <limits.h>
#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "services/record_file.h"

// Copies `name` as a NUL-terminated name of at most kMaxFileNameLength bytes.
void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]);

// Fails with code 103 unless the file is open.
bool RequireOpen(const RecordFile& file);

// The status of the open file `descriptor`; false with the failure's code
// stored.
bool StatusOfOpenFile(int descriptor, struct stat& status);

// The size of the open file `descriptor`, or -1 with the failure's code stored.
int64_t SizeOfOpenFile(int descriptor);

// open(2) with O_CLOEXEC, retried when a signal cuts it short; -1 with errno
// set on failure.
int OpenRetried(const char* name, int flags, mode_t mode = 0);

// Whether `status` and `other` describe the same file.
bool SameFile(const struct stat& status, const struct stat& other);

// Splits `path` into its directory, written to `directory`, and returns
// where its last component starts. An absolute path always has a slash; a
// relative one without any lies in "." where `relative_allowed`.
const char* SplitPath(const char* path, char (&directory)[PATH_MAX], bool relative_allowed = false);

// Refuses a name that is taken but did not open as a record file (code 5
// with a reason): not a plain file, or a file that could not be opened.
void RefuseTakenName(const RecordFile& file);

// Stores code 5 (access denied) with "NAME: " and `why` as its reason.
void RefuseFile(const RecordFile& file, std::string_view why);

#endif  // SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
