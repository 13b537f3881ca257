// Record-file services for rewriting a file through a copy: a replacement
// made beside the file, runs of records moved into it as raw bytes, and the
// replacement put under the file's name in one step. The replacement takes a
// name only once it is complete, so other programs meet it whole.
//
// As in services/record_file.h, every operation that can fail stores its code
// in the pending error code and leaves the caller to run CheckIoError at a
// check site of its own; the operating system's errno maps onto the codes
// through the same table.
#ifndef SWLEDIT_SERVICES_RECORD_FILES_RECORD_COPY_H_
#define SWLEDIT_SERVICES_RECORD_FILES_RECORD_COPY_H_

#include <limits.h>
#include <sys/stat.h>

#include <cstdint>

#include "services/record_files/record_file.h"

// A replacement in the making, which the caller holds from its making to
// its placing and passes back: the new file itself (`file`, for the records
// to go into), its own name beside the file it replaces while it has one,
// and that file as it was when the copy began, which the placing checks the
// name still leads to. A plain value: nothing is allocated for it.
struct RecordFileReplacement {
  RecordFile file;
  char scratch_name[NAME_MAX + 1] = {};
  bool scratch_named = false;
  struct stat replaced = {};
};

// Makes `replacement`'s file an empty one, open at position 0 with the
// record size of `original` (open), for the new content of the file that
// `original`'s name leads to (through any symbolic links), in that file's own directory:
// the place its open found (RecordFile::place), not the name looked up again.
// It has no name (where the file system cannot make such a file, a name of
// its own beside the file, which a stop removes), so a kill leaves the
// directory as it was, and the only file it opens is the one it makes. A file
// of several names (hard links) is refused with code 5 and a reason: a new
// file could take only one of them. Codes 2, 3, 4, 5, 101, 103; 150 and up.
void CreateReplacementRecordFile(RecordFileReplacement& replacement, const RecordFile& original);

// Copies `count` (>= 0) records of `from`, from record `first_record` on, to
// `to` at its position, byte for byte. Both open, with the same record size.
// `to`'s position moves on by the bytes written; `from`'s ends after the last
// byte copied. Where `from` ends before those records do, its whole records
// among them are copied and the call fails with code 100, as the read of a
// record cut short does. Codes 100, 101 (disk full, file-size limit), 103;
// 150 and up for a disk fault.
void CopyRecordRange(RecordFile& from, RecordFile& to, int32_t first_record, int32_t count);

// As CopyRecordRange, for every record of `from` from `first_record` to its
// end. A partial last record is a record cut short: the whole records before
// it are copied, then code 100.
void CopyRecordsToEnd(RecordFile& from, RecordFile& to, int32_t first_record);

// Puts the content of `replacement` (made by CreateReplacementRecordFile for
// `original`, which may be closed) under the name of the file it replaces:
// it takes every right of that file (KeepFileRights, services/file_rights.h:
// a right it cannot take exactly stops the call, code 5 or the failure's own,
// with nothing changed), goes to the disk, and then takes the name in one
// step, so at every instant the name holds either the old file, complete, or the new one; the
// directory's entry goes to the disk after. A claim on `original` moves to
// the new file before it has the name, so this process holds the claim
// throughout. `replacement`'s file ends closed. Every step is taken in the
// directory the original's open found, whatever another program does to the
// path to it meanwhile. Where the name leads to a file other than the one
// the copy was made from, or through another directory (another program
// replaced it), the call fails with code 5 and the reason "NAME was replaced
// by another program; nothing changed", and changes nothing. Codes 4, 5, 101, 102, 103; 150 and up.
void ReplaceRecordFile(RecordFileReplacement& replacement, RecordFile& original);

// As CreateReplacementRecordFile, for a file still to be made under the
// bound name of `target` (closed if open): the name's directory is found
// once, as `target`'s place, and `replacement` is made there, empty and
// without a name, with `record_size`. A name that is taken (a link to
// nothing, say) is refused with code 5 and a reason; where the file there is
// claimed by another process (another editor that made it), the reason
// names that process. Codes 2, 3, 4, 5, 101, 102; 150 and up.
void CreateNewRecordFileFor(RecordFileReplacement& replacement, RecordFile& target,
                            int record_size);

// Gives `replacement` (made by CreateNewRecordFileFor for `target`) the bound
// name of `target` in one step, complete: it takes the access rights a new
// file gets, goes to the disk, is claimed for `target` (so it is claimed
// from its first instant under the name), and only then takes the name,
// which must still be free and still lead to the directory the file was made
// in: a file that has appeared under it meanwhile is kept and the call fails
// with code 5 and a reason; a directory put in the old one's stead (another
// disk mounted over it, say) is refused with code 5 and "NAME was replaced
// by another program; nothing changed". `replacement`'s file ends closed; `target` stays
// closed, its claim held. Codes 4, 5, 101, 102, 103; 150 and up.
void PlaceNewRecordFile(RecordFileReplacement& replacement, RecordFile& target);

// Removes the scratch files ".NAME.swledit-XXXXXX" (NAME the entry of
// `file`'s place, which must be found) in the file's directory that no living
// process holds, each left by a run of either program killed before its new
// file took the name, and a scratch name that is a second name of the file
// itself, left by a kill as a new file took its name where the file system
// cannot rename without replacing. Nothing else is touched; what cannot be
// removed stays. CreateReplacementRecordFile and CreateNewRecordFileFor run
// it first.
void RemoveStaleScratchFiles(const RecordFile& file);

#endif  // SWLEDIT_SERVICES_RECORD_FILES_RECORD_COPY_H_
