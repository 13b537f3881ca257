#include "services/failure/io_error.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "services/failure/run_time_error_stop.h"

namespace {

class PendingIoErrorTest : public testing::Test {
 protected:
  void SetUp() override { TakeIoError(); }
  void TearDown() override { TakeIoError(); }
};

TEST_F(PendingIoErrorTest, StartsClearAndPendingDoesNotClear) {
  EXPECT_EQ(PendingIoError(), 0);
  SetIoError(kIoShortRead);
  EXPECT_EQ(PendingIoError(), kIoShortRead);
  EXPECT_EQ(PendingIoError(), kIoShortRead);
}

TEST_F(PendingIoErrorTest, TakeReturnsTheCodeAndClearsIt) {
  SetIoError(kIoAccessDenied);
  EXPECT_EQ(TakeIoError(), kIoAccessDenied);
  EXPECT_EQ(PendingIoError(), 0);
  EXPECT_EQ(TakeIoError(), 0);
}

TEST_F(PendingIoErrorTest, ALaterFailureReplacesOneStillPending) {
  SetIoError(kIoFileNotFound);
  SetIoError(kIoShortWrite);
  EXPECT_EQ(TakeIoError(), kIoShortWrite);
}

TEST(FormatRunTimeError, WritesTheLineWithCodeAndAddress) {
  // clang-format off
  const struct {
    uint16_t code;
    CheckSiteAddress address;
    const char* line;
  } kCases[] = {
      {5, {0x1A2B, 0x0010}, "Runtime error 005 at 1A2B:0010.\r\n"},
      {100, {0x0000, 0x00AB}, "Runtime error 100 at 0000:00AB.\r\n"},
      {162, {0xFFFF, 0xCDEF}, "Runtime error 162 at FFFF:CDEF.\r\n"},
      {17, {0x0F0E, 0x9000}, "Runtime error 017 at 0F0E:9000.\r\n"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.line);
    char buffer[kRunTimeErrorLineLength];
    const int length = FormatRunTimeError(test.code, test.address, buffer);
    EXPECT_EQ(std::string(buffer, length), test.line);
  }
}

// The stop's line goes to standard output; the child points standard output
// at its standard error, which is what the death test reads.
void FailAndCheck(uint16_t code, CheckSite site) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  SetIoError(code);
  CheckIoError(site);
}

// The line names the site's own address, the one swledit(1) lists: written
// out here, so that a site that moved would show.
TEST(CheckIoErrorDeathTest, StopsWithTheCodeAndTheAddressOfTheSite) {
  // clang-format off
  const struct {
    uint16_t code;
    CheckSite site;
    const char* line;  // The final "." escaped for the pattern.
  } kCases[] = {
      {kIoAccessDenied, CheckSite::kStartUpTitleLine, "Runtime error 005 at 0001:0001\\.\r\n"},
      {kIoShortRead, CheckSite::kStartUpFoundRecordRead, "Runtime error 100 at 0001:000A\\.\r\n"},
      {kIoShortWrite, CheckSite::kInsertWrite, "Runtime error 101 at 0004:001F\\.\r\n"},
      {kIoNotOpen, CheckSite::kDeleteReopenAndCount, "Runtime error 103 at 0005:0002\\.\r\n"},
      {kIoGeneralFailure, CheckSite::kConsoleShowScreen, "Runtime error 162 at 0007:0001\\.\r\n"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.line);
    EXPECT_EXIT(FailAndCheck(test.code, test.site), testing::ExitedWithCode(test.code),
                std::string("^") + test.line + "$");
  }
}

TEST_F(PendingIoErrorTest, CheckIoErrorWithNothingPendingReturns) {
  CheckIoError(CheckSite::kStartUpTitleLine);
  EXPECT_EQ(PendingIoError(), 0);
}

}  // namespace
