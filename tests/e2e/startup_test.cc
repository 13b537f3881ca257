// Start-up: the banner, the file-name prompt, the name rules and the two
// ways a menu file is opened.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"

namespace {

constexpr int kTitleRow = 0;
constexpr int kBannerRow = 1;
constexpr int kPromptRow = 4;
constexpr int kMessageRow = 6;

using StartUp = EndToEndTest;

TEST_F(StartUp, ShowsTheBannerAndPromptInTheirColors) {
  auto session = StartEditor();
  EXPECT_TRUE(RowsAre(*session, kTitleRow, {std::string(kTitleLine)}));
  EXPECT_TRUE(RowInColor(*session, kTitleRow, kWhite));
  EXPECT_TRUE(RowInColor(*session, kBannerRow, kYellow));
  EXPECT_TRUE(RowsAre(*session, 2, {"", "", "Filename to load [8 characters max] :"}));
  EXPECT_TRUE(RowInColor(*session, kPromptRow, kRed));
}

TEST_F(StartUp, CreatesAMissingFileWithTheDefaultOption) {
  auto session = StartEditor();
  session->Send("menu\r");
  ASSERT_TRUE(session->WaitForText(kNotFoundLine));
  EXPECT_TRUE(RowsAre(*session, kPromptRow,
                      {"Filename to load [8 characters max] : menu", "", std::string(kNotFoundLine)}));
  EXPECT_TRUE(RowInColor(*session, kPromptRow, kRed));
  EXPECT_TRUE(RowInColor(*session, kMessageRow, kRed));
  EXPECT_TRUE(RowInColor(*session, kTitleRow, kWhite));

  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(0, RecordSaying(kDefaultOptionText))));
  EXPECT_EQ(session->RowText(kRowUnderMenu), "");
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));

  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), DefaultRecordBytes());
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"menu.SWL"});
}

TEST_F(StartUp, OpensAnExistingFileWithoutChangingIt) {
  FixtureRecord first;
  first.x = 3;
  first.y = 4;
  first.option_text = "First";
  FixtureRecord second;
  second.option_text = "Second";
  WriteMenuFile(PathOf("menu.SWL"), {first, second});
  const std::string before = ReadFileBytes(PathOf("menu.SWL"));
  auto session = StartEditor();
  session->Send("menu\r");
  ASSERT_TRUE(session->WaitForText(kFoundLine));
  EXPECT_TRUE(RowsAre(*session, kPromptRow,
                      {"Filename to load [8 characters max] : menu", "", std::string(kFoundLine)}));
  EXPECT_TRUE(RowInColor(*session, kMessageRow, kRed));

  ASSERT_TRUE(session->WaitForText(kMenuLines.back()));
  EXPECT_TRUE(RowsAre(*session, 0, {"Command #0", "", "X - 3", "Y - 4"}));
  EXPECT_TRUE(RowsAre(*session, 10, {"Option says...                : \"First\""}));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("menu.SWL")), before);
}

struct NameRule {
  std::string typed;
  std::string file_name;
};

void PrintTo(const NameRule& rule, std::ostream* out) {
  *out << "\"" << rule.typed << "\" opens " << rule.file_name;
}

class FileNameRule : public EndToEndTest, public ::testing::WithParamInterface<NameRule> {};

TEST_P(FileNameRule, AppendsTheExtensionAndCutsToTwelve) {
  auto session = OpenEditor(GetParam().typed);
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine(GetParam().file_name)));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{GetParam().file_name});
  EXPECT_EQ(ReadFileBytes(PathOf(GetParam().file_name)).size(), kRecordSize);
}

INSTANTIATE_TEST_SUITE_P(TypedNames, FileNameRule,
                         ::testing::Values(NameRule{"menu", "menu.SWL"},
                                           NameRule{"ABCDEFGH", "ABCDEFGH.SWL"},
                                           NameRule{"ABCDEFGHI", "ABCDEFGHI.SW"},
                                           NameRule{"ABCDEFGHIJ", "ABCDEFGHIJ.S"},
                                           NameRule{"ABCDEFGHIJK", "ABCDEFGHIJK."},
                                           NameRule{"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
                                           NameRule{"ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKL"},
                                           NameRule{"", ".SWL"}),
                         [](const ::testing::TestParamInfo<NameRule>& param_info) {
                           return "Typed" + std::to_string(param_info.param.typed.size()) +
                                  "Characters";
                         });

}  // namespace
