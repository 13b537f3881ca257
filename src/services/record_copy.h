// Record-file services for rewriting a file through a copy: runs of records
// moved as raw bytes from file to file, and flushes to disk. The copy then
// takes the old file's name through RenameFile (services/record_file.h).
//
// As in services/record_file.h, every operation that can fail stores its code
// in the pending error code and leaves the caller to run CheckIoError(); the
// operating system's errno maps onto the codes through the same table.
#ifndef SWLEDIT_SERVICES_RECORD_COPY_H_
#define SWLEDIT_SERVICES_RECORD_COPY_H_

#include <cstdint>

#include "services/record_file.h"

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

// Puts everything written to the file on the disk (fsync). Position
// unchanged. Codes 101 (the disk could not take it), 103; 150 and up.
void FlushRecordFile(RecordFile& file);

#endif  // SWLEDIT_SERVICES_RECORD_COPY_H_
