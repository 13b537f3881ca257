// Pieces the record-file services share among their own files; not for the
// editor.
#ifndef SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_
#define SWLEDIT_SERVICES_RECORD_FILE_PARTS_H_

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "services/record_file.h"

// Copies `name` as a NUL-terminated name of at most kMaxFileNameLength bytes.
void CopyFileName(std::string_view name, char (&out)[kMaxFileNameLength + 1]);

// Fails with code 103 unless the file is open.
bool RequireOpen(const RecordFile& file);

// The size of the open file `descriptor`, or -1 with the failure's code stored.
int64_t SizeOfOpenFile(int descriptor);

// Readies `name` for a scratch file that is about to be created or emptied:
// false, with code 5 stored and nothing touched, where `name` leads to one
// of the `kept` files (by a link, a second name or a path of its own);
// otherwise a symbolic link of that name is removed, so that the create
// makes a file of its own instead of emptying the link's target.
bool ReadyScratchName(const char* name, std::initializer_list<const struct stat*> kept);

// The flags that create or empty a scratch file readied as above.
inline constexpr int kScratchCreateFlags = O_CREAT | O_TRUNC | O_NOFOLLOW;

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
