// The checks that the record-file services share among their own files: that
// a file is open, the size of an open one, and the refusal of a file with a
// reason the operator reads. For these services alone.
#ifndef SWLEDIT_SERVICES_RECORD_FILE_CHECKS_H_
#define SWLEDIT_SERVICES_RECORD_FILE_CHECKS_H_

#include <cstdint>
#include <string_view>

#include "services/record_file.h"

// True where the file is open; otherwise false, with code 103 stored.
bool RequireOpen(const RecordFile& file);

// The size in bytes of the open file, or -1 with the failure's code stored.
int64_t OpenFileSize(const RecordFile& file);

// Stores code 5 (access denied) with "NAME: " and `why` as its reason.
void RefuseFile(const RecordFile& file, std::string_view why);

// Refuses a name that is not a plain file (code 5 with a reason).
void RefuseNotRegular(const RecordFile& file);

// Refuses a name that is taken but did not open as a record file (code 5
// with a reason): not a plain file, or a file that could not be opened.
void RefuseTakenName(const RecordFile& file);

#endif  // SWLEDIT_SERVICES_RECORD_FILE_CHECKS_H_
