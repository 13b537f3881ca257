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

// Puts the entries of the directory that holds `name` on the disk, so that a
// rename into it survives a power cut; false with the code stored.
bool FlushDirectoryOf(const char* name);

// Gives `copy` the access rights of `replaced`, where it can.
void KeepModeOf(const char* replaced, const char* copy);

// Renames `source` over `target` on another file system: a staging copy
// beside the target (its name followed by ".temp.") takes the target's name
// in one step, and only then does `source`'s name go. False with the code
// stored.
bool ReplaceAcrossFileSystems(const char* source, const char* target);

#endif  // SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
