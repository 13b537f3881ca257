// Record file services: named files of fixed-size records with a current
// position, moved as the caller's raw bytes by one unbuffered read or write at
// the byte position, so a stop loses nothing written.
//
// Every operation that can fail stores its code in the pending error code
// (services/io_error.h) and leaves the caller to run CheckIoError(). The
// operating system's errno maps onto those codes through one table.
#ifndef SWLEDIT_SERVICES_RECORD_FILE_H_
#define SWLEDIT_SERVICES_RECORD_FILE_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "services/io_error.h"

inline constexpr int kMaxFileNameLength = 79;

struct RecordFile {
  char name[kMaxFileNameLength + 1] = {};  // Bound name, NUL-terminated.
  bool bound = false;                      // AssignFileName has run.
  int descriptor = -1;                     // -1 while closed.
  int record_size = 0;                     // Set on opening.
  int64_t position = 0;                    // In bytes.
};

// Binds `name` (cut to 79 characters); the file is closed. Cannot fail.
void AssignFileName(RecordFile& file, std::string_view name);

// Closes the file if open, then opens the existing file for reading and
// writing at position 0. On failure it stays closed. `record_size` > 0.
// Codes 2, 3, 4, 5, 102; 150 and up for a disk fault (150 read-only).
void OpenRecordFile(RecordFile& file, int record_size);

// As OpenRecordFile, but creates the file or empties an existing one. A
// symbolic link of that name is replaced by the new file, never followed.
// Codes 3, 4, 5, 102.
void CreateRecordFile(RecordFile& file, int record_size);

// As CreateRecordFile, for a scratch copy of the open file `original`: where
// the name leads to `original` itself (a link, a second name), nothing is
// touched and the call fails with code 5. So nothing but the scratch file is
// ever emptied. Codes 3, 4, 5, 102, 103.
void CreateScratchRecordFile(RecordFile& file, int record_size, const RecordFile& original);

// As CreateRecordFile, but only ever makes a new file: a file of that name
// that exists is left untouched and the call fails with code 5.
void CreateNewRecordFile(RecordFile& file, int record_size);

// Closed; the name stays bound. Code 103.
void CloseRecordFile(RecordFile& file);

// Position = number x record size; the end and beyond are accepted. Code 103.
void SeekRecord(RecordFile& file, int32_t number);

// Byte position div record size. Code 103, then yields 0.
int32_t RecordPosition(RecordFile& file);

// File size div record size; a partial last record does not count. Position
// unchanged. Code 103, then yields 0.
int32_t RecordCount(RecordFile& file);

// Fills `record` (record size bytes) from the position; position + 1 record.
// A short read, the end of the file included, stores the bytes read and moves
// the position by them: code 100. Code 103 when not open.
void ReadRecord(RecordFile& file, std::span<uint8_t> record);

// Writes `record` (record size bytes) at the position, overwriting or
// extending; position + 1 record. A short write moves the position by the
// bytes written. Codes 101 (short write, disk full, file-size limit), 103.
void WriteRecord(RecordFile& file, std::span<const uint8_t> record);

// Renames the closed file by its bound name, replacing a file of the new
// name in one step, and puts the change on the disk: at every instant
// `new_name` names either its old file, complete, or this file's content,
// complete. The replaced file's access rights are kept. Where `new_name`
// lies on another file system, the content is first copied to a staging file
// beside it (`new_name` followed by ".temp."), which then takes the name, and
// the bound name is erased. On success binds the new name.
// Codes 2, 3, 5, 17, 100, 101, 102; 150 and up.
void RenameFile(RecordFile& file, std::string_view new_name);

#endif  // SWLEDIT_SERVICES_RECORD_FILE_H_
