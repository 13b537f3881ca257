// A temporary directory made for each record-file test, removed after it;
// the pending error code starts and ends clear.
#ifndef SWLEDIT_TESTS_SERVICES_RECORD_FILE_FIXTURE_H_
#define SWLEDIT_TESTS_SERVICES_RECORD_FILE_FIXTURE_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "services/io_error.h"

class TemporaryDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/swledit-records-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    TakeIoError();
  }
  void TearDown() override {
    std::filesystem::remove_all(directory_);
    TakeIoError();
  }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  std::string directory_;
};

#endif  // SWLEDIT_TESTS_SERVICES_RECORD_FILE_FIXTURE_H_
