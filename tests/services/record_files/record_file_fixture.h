// A temporary directory made for each record-file test, removed after it;
// the pending error code starts and ends clear; and a child process for a
// test of its own.
#ifndef SWLEDIT_TESTS_SERVICES_RECORD_FILES_RECORD_FILE_FIXTURE_H_
#define SWLEDIT_TESTS_SERVICES_RECORD_FILES_RECORD_FILE_FIXTURE_H_

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/failure/io_error.h"
#include "services/record_files/record_copy.h"
#include "services/record_files/record_file.h"
#include "support/file_helpers.h"
#include "support/scoped_temporary_directory.h"
#include "support/scoped_tmpfs.h"

// The record size of the tests' files: a menu option's.
inline constexpr int kRecordSize = 326;

// `count` bytes that differ from byte to byte and from record to record, so
// a byte in the wrong place shows; each `seed` gives other bytes.
inline Bytes Pattern(size_t count, uint8_t seed = 1) {
  Bytes bytes(count);
  for (size_t index = 0; index < count; ++index) {
    bytes[index] = static_cast<uint8_t>(seed + index * 5 + index / kRecordSize);
  }
  return bytes;
}

// The making of a new file for `file`, as far as its name decides: where the
// name is refused, nothing is made and the code is left pending.
inline void MakeNew(RecordFile& file, int record_size) {
  RecordFileReplacement made;
  CreateNewRecordFileFor(made, file, record_size);
  EXPECT_EQ(made.file.descriptor, -1) << "a new file was begun for " << file.name;
  AssignFileName(made.file, "");
}

class TemporaryDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(directory_.empty());
    TakeIoError();
  }
  void TearDown() override { TakeIoError(); }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  const ScopedTemporaryDirectory temporary_{"swledit-records"};
  const std::string directory_ = temporary_.path().string();
};

// Runs `body` in a child process and returns the child's wait status. The
// body ends the child with _exit; reaching the end is status 1.
template <typename Body>
int RunInChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

#endif  // SWLEDIT_TESTS_SERVICES_RECORD_FILES_RECORD_FILE_FIXTURE_H_
