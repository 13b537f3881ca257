// Record file services: named files of fixed-size records with a current
// position, moved as the caller's raw bytes by one unbuffered read or write at
// the byte position, so each write is in the file when it returns.
//
// Every operation that can fail stores its code in the pending error code
// (services/failure/io_error.h) and leaves the caller to run CheckIoError at a
// check site of its own. The operating system's errno maps onto those codes
// through one table.
#ifndef SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_H_
#define SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_H_

#include <climits>
#include <cstdint>
#include <span>
#include <string_view>

#include "services/failure/io_error.h"
#include "services/record_files/file_place.h"

// The longest name a record file is bound to: the longest path the system
// opens. The editor's own names are far shorter (editor/file_system_name.h).
inline constexpr int kMaxFileNameLength = PATH_MAX - 1;

struct RecordFile {
  char name[kMaxFileNameLength + 1] = {};  // Bound name, NUL-terminated.
  bool bound = false;                      // AssignFileName has run.
  int descriptor = -1;                     // -1 while closed.
  int record_size = 0;                     // Set on opening.
  int64_t position = 0;                    // In bytes.
  // The descriptor that holds the claim on the file (ClaimRecordFile), -1
  // for none. Apart from `descriptor`, so the claim outlives a close and a
  // reopen of the file.
  int claim = -1;
  // The directory the bound name leads to and the file's entry in it,
  // opened by the first open after the binding and kept until the name is
  // bound anew: every later open, and the replacing of the file, goes
  // through it, not through the name.
  FilePlace place;
};

// Binds `name` (cut to kMaxFileNameLength bytes); the file is closed, a
// claim on it given up and its place forgotten. Always succeeds.
void AssignFileName(RecordFile& file, std::string_view name);

// Closes the file if open, then opens the existing file for reading and
// writing at position 0: the first open after the binding finds the name's
// place (services/record_files/file_place.h, through every link), later ones open the
// entry of that same directory. Only a regular file (or a link to one) is a record
// file: a device, a FIFO, a socket or a directory is refused at once with
// code 5. On failure it stays closed. `record_size` > 0.
// Codes 2, 3, 4, 5, 102; 150 and up for a disk fault (150 read-only).
void OpenRecordFile(RecordFile& file, int record_size);

// As OpenRecordFile, but for reading alone: a file the process may read but
// not write opens as well, and no write can reach it. WriteRecord on it
// fails. Codes 2, 3, 4, 5, 102; 150 and up.
void OpenRecordFileToRead(RecordFile& file, int record_size);

// Claims the open file for this process until it ends or the name is bound
// anew: a kernel lock that the system drops however the process ends, so
// the claim ends with the process. It holds under every name of the file and
// across CloseRecordFile and OpenRecordFile. Where another process holds the
// claim, the call fails with code 5 and a reason that names the file and,
// where the system tells it, that process's id. Codes 5, 103; 150 and up.
void ClaimRecordFile(RecordFile& file);

// Fails with code 5 and the reason "NAME was replaced by another program;
// nothing changed" where the bound name, looked up afresh, no longer leads
// through the directory of the file's place to the file held: the claimed
// one, or the open one where none is claimed. Nothing is changed either way.
// Code 103 where the file is neither open nor claimed.
void RequireFileUnderName(RecordFile& file);

// Puts the open file's records on the disk (fsync), so they survive a power
// cut. A file system that keeps them by other means counts as done. Codes
// 101, 103; 150 and up (162 for a disk that failed to take them).
void FlushRecordFile(RecordFile& file);

// Closed; the name stays bound, and so does a claim. Code 103.
void CloseRecordFile(RecordFile& file);

// Position = number x record size; the end and beyond are accepted. Code 103.
void SeekRecord(RecordFile& file, int32_t number);

// Byte position div record size. Code 103, then yields 0.
int32_t RecordPosition(RecordFile& file);

// File size div record size: the whole records. Position unchanged. Code 103, then yields 0.
int32_t RecordCount(RecordFile& file);

// Fails with code 100 where the file ends in a fragment shorter than a
// record (its size is not a whole number of records). Code 103.
void RequireWholeRecords(RecordFile& file);

// Fills `record` (record size bytes) from the position; position + 1 record.
// A short read, the end of the file included, stores the bytes read and moves
// the position by them: code 100. Code 103 when not open.
void ReadRecord(RecordFile& file, std::span<uint8_t> record);

// Writes `record` (record size bytes, or a run of whole records) at the
// position in one write, overwriting or extending; the position moves on by
// the records written. A write that stops part-way (disk full,
// file-size limit) moves the position by the bytes written; but where it was
// adding at the end (at or past the file's last whole record), the file is
// cut back to where the write began, dropping every byte of it, and the
// position stands there.
// Codes 101, 103; 150 and up.
void WriteRecord(RecordFile& file, std::span<const uint8_t> record);

#endif  // SWLEDIT_SERVICES_RECORD_FILES_RECORD_FILE_H_
