// Pieces the record-file services share among their own files; not for the
// editor.
#ifndef SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
#define SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_

#include <cstdint>
#include <string_view>

#include "services/record_file.h"

// Copies `name` as a NUL-terminated name of at most kMaxFileNameLength bytes.
void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]);

// Fails with code 103 unless the file is open.
bool RequireOpen(const RecordFile& file);

// The size of the open file `descriptor`, or -1 with the failure's code stored.
int64_t SizeOfOpenFile(int descriptor);

#endif  // SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
