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

// A helper that checks on its caller's behalf reports the caller's place.
CheckPlace PlaceSeenByAHelper(CheckPlace place = CheckHere()) { return place; }

TEST(CheckHere, AsADefaultArgumentIsThePlaceOfTheCall) {
  const CheckPlace first = PlaceSeenByAHelper();
  const CheckPlace second = PlaceSeenByAHelper();
  EXPECT_EQ(first.line, static_cast<unsigned>(__LINE__ - 2));
  EXPECT_EQ(second.line, first.line + 1);
  EXPECT_EQ(SourceFileSegment(first.file), SourceFileSegment(__FILE__));
}

TEST(CheckSiteOf, IsTheFileSegmentAndTheLine) {
  const CheckSite first_site = CheckSiteOf(CheckHere());
  const CheckSite second_site = CheckSiteOf(CheckHere());
  EXPECT_EQ(first_site.segment, SourceFileSegment(__FILE__));
  EXPECT_EQ(first_site.offset, __LINE__ - 3);
  EXPECT_EQ(second_site.segment, first_site.segment);
  EXPECT_EQ(second_site.offset, first_site.offset + 1);
  const CheckSite again = CheckSiteOf({__FILE__, __LINE__ - 6});
  EXPECT_EQ(again.segment, first_site.segment);
  EXPECT_EQ(again.offset, first_site.offset);
}

TEST(SourceFileSegment, DependsOnTheBaseNameOnly) {
  EXPECT_EQ(SourceFileSegment("/work/build-a/src/services/record_file.cc"),
            SourceFileSegment("record_file.cc"));
  EXPECT_EQ(SourceFileSegment("../src/services/record_file.cc"),
            SourceFileSegment("/elsewhere/record_file.cc"));
  EXPECT_NE(SourceFileSegment("record_file.cc"), SourceFileSegment("console.cc"));
  EXPECT_NE(SourceFileSegment("record_file.cc"), SourceFileSegment("record_file.h"));
}

TEST(SourceFileSegment, IsFixedFromBuildToBuild) {
  // Folded 32-bit FNV-1a, high half xor low half: a change here renumbers
  // every check site. "a" hashes to E40C292C.
  const struct {
    const char* name;
    uint16_t segment;
  } kCases[] = {
      {"", 0x811C ^ 0x9DC5},
      {"a", 0xE40C ^ 0x292C},
      {"record_file.cc", 0x45F9},
      {"src/editor/editor_main.cc", 0x8061},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(SourceFileSegment(test.name), test.segment);
  }
}

TEST(FormatRunTimeError, WritesTheLineWithCodeAndSite) {
  const struct {
    uint16_t code;
    CheckSite site;
    const char* line;
  } kCases[] = {
      {5, {0x1A2B, 0x0010}, "Runtime error 005 at 1A2B:0010.\r\n"},
      {100, {0x0000, 0x00AB}, "Runtime error 100 at 0000:00AB.\r\n"},
      {162, {0xFFFF, 0xCDEF}, "Runtime error 162 at FFFF:CDEF.\r\n"},
      {17, {0x0F0E, 0x9000}, "Runtime error 017 at 0F0E:9000.\r\n"},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.line);
    char buffer[kRunTimeErrorLineLength];
    const int length = FormatRunTimeError(test.code, test.site, buffer);
    EXPECT_EQ(std::string(buffer, length), test.line);
  }
}

// The stop's line goes to standard output; the child points standard output
// at its standard error, which is what the death test reads.
// The check takes the place of its call by default: this file and the line
// of the CheckIoError() below.
void FailAndCheck(uint16_t code) {
  dup2(STDERR_FILENO, STDOUT_FILENO);
  SetIoError(code);
  CheckIoError();
}
constexpr unsigned kCheckLine = __LINE__ - 2;

TEST(CheckIoErrorDeathTest, StopsWithTheCodeAndWritesTheLine) {
  const uint16_t kCodes[] = {kIoAccessDenied, kIoShortRead, kIoGeneralFailure};
  for (const uint16_t code : kCodes) {
    SCOPED_TRACE(code);
    char line[kRunTimeErrorLineLength];
    std::string expected(line, FormatRunTimeError(code, CheckSiteOf({__FILE__, kCheckLine}), line));
    // The whole of the output, the final "." escaped for the pattern.
    expected.insert(expected.size() - 3, "\\");
    EXPECT_EXIT(FailAndCheck(code), testing::ExitedWithCode(code), "^" + expected + "$");
  }
}

TEST_F(PendingIoErrorTest, CheckIoErrorWithNothingPendingReturns) {
  CheckIoError();
  EXPECT_EQ(PendingIoError(), 0);
}

}  // namespace
