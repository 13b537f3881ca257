// The menu file's name in the operator's locale: in UTF-8 an existing file
// is found by its UTF-8 name; in an 8-bit locale the name goes as typed. The
// name rules in UTF-8 are with the other name rules, in the start-up tests.
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "support/menu_fixture.h"
#include "pty_session.h"

namespace {

using FileNameInLocale = EndToEndTest;

TEST_F(FileNameInLocale, OpensAnExistingFileByItsUtf8Name) {
  const std::vector<FixtureRecord> records = DistinctRecords(2);
  WriteMenuFile(PathOf("caf\xC3\xA9.SWL"), records);
  auto session = StartEditor();
  session->Send("caf\xC3\xA9\r");
  ASSERT_TRUE(session->WaitForText(kFoundLine));
  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 10, {"Option says...                : \"Option number 0\""}));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("caf\xC3\xA9.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"caf\xC3\xA9.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("caf\xC3\xA9.SWL")), EncodeRecords(records));
}

// The C locale is the 8-bit one every system has; it drops typed bytes above
// 127, so its names are ASCII, which go to the file system unchanged.
TEST_F(FileNameInLocale, GoesAsTypedInAnEightBitLocale) {
  const std::string env = FindProgram("env");
  ASSERT_FALSE(env.empty());
  PtyOptions options;
  options.wrapper = {env, "LANG=C", "LC_ALL=C"};
  auto session = OpenEditor("Menu_1", options);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("Menu_1.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"Menu_1.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("Menu_1.SWL")), DefaultRecordBytes());
}

}  // namespace
