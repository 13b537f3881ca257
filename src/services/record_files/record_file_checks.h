// The checks that the record-file services share among their own files: that
// a file is open, the size of an open one, and the refusal of a file with a
// reason the operator reads. They take a record file's descriptor or bound
// name (RecordFile::descriptor, RecordFile::name). For these services alone.
#ifndef SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_CHECKS_H_
#define SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_CHECKS_H_

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

// True where `descriptor` is open (not -1); otherwise false, with code 103
// stored.
bool RequireOpen(int descriptor);

// The size in bytes of the open file, or -1 with the failure's code stored.
int64_t OpenFileSize(int descriptor);

// Stores code 5 (access denied) with "NAME: " and `why` as its reason.
void RefuseFile(const char* name, std::string_view why);

// Refuses a name that is not a plain file (code 5 with a reason).
void RefuseNotRegular(const char* name);

// Refuses a name that is taken but did not open as a record file (code 5
// with a reason): not a plain file, or a file that could not be opened.
void RefuseTakenName(const char* name);

// Refuses a file that another process has claimed (code 5 with a reason
// that names the file and, where the system tells it, that process's id:
// "another process (pid 1234) is editing it"); `status` is the file's.
void RefuseClaimed(const char* name, const struct stat& status);

// Refuses a file whose name has come to lead to another file, or through
// another directory (code 5): "NAME was replaced by another program;
// nothing changed".
void RefuseReplacedName(const char* name);

#endif  // SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_CHECKS_H_
