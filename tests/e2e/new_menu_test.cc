// A menu file made new at start-up is never seen empty or half written: it
// takes its name only complete, flushed and claimed, so a full disk, a kill
// at any step of its making or a second editor arriving meanwhile leaves no
// file, or the whole default option, and never a file that later starts
// refuse.
#include <gmock/gmock.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "call_trace.h"
#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "scoped_fuse_mount.h"
#include "support/menu_fixture.h"

namespace {

constexpr std::string_view kTypedName = "NEW";
constexpr std::string_view kFileName = "NEW.SWL";

// What a second editor that meets the first one's new file writes on
// standard error: the claim, or the name taken meanwhile.
const std::regex kSecondRefusal(
    "swledit: NEW\\.SWL: (another process \\(pid [0-9]+\\) is editing it|"
    "was made by another program meanwhile; left as it is)\n");

class NewMenuTest : public EndToEndTest {
 protected:
  // Where strace writes; outside the working directory, whose files count.
  std::filesystem::path TracePath() const { return Directory().string() + ".strace"; }
  void TearDown() override {
    std::filesystem::remove(TracePath());
    EndToEndTest::TearDown();
  }

  // The calls of a start-up on the new name `typed` (the file `menu`), from
  // the failed open of the name to the read of the new file's first record,
  // from a run that completes.
  std::vector<Step> MakingSteps(const std::string& strace,
                                const std::string& typed = std::string(kTypedName),
                                const std::filesystem::path& menu = {}) {
    auto session = OpenEditor(typed, TracedBy(strace, {"-o", TracePath().string()}));
    EXPECT_TRUE(session->WaitForText(kDefaultOptionText));
    session->Send("Q");
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    const std::filesystem::path made = menu.empty() ? PathOf(kFileName) : menu;
    EXPECT_EQ(ReadFileBytes(made), DefaultRecordBytes());
    std::filesystem::remove(made);
    return StepsBetween(TracePath(),
                        std::regex(R"(^openat\(\d+, "NEW\.SWL", O_RDWR[^)]*\) = -1 ENOENT)"),
                        std::regex(R"(^pread64\()"));
  }
};

// Where the new file is made: in the working directory, or on a FUSE file
// system that cannot make a file without a name, nor rename without
// replacing, so the new file has a scratch name of its own from the start
// and takes the menu's name by a link and then the scratch name's removal.
enum class Layout { kWorkingDirectory, kNoUnnamedFiles };

void PrintTo(Layout layout, std::ostream* out) {
  *out << (layout == Layout::kWorkingDirectory ? "WorkingDirectory" : "NoUnnamedFiles");
}

class NewMenuKillTest : public NewMenuTest, public ::testing::WithParamInterface<Layout> {};

// SIGKILL at the entry of every system call of the making, one run each: no
// file, or the complete one. On FUSE a kill can leave the scratch file, or a
// second name of the new file; the next start removes them, so nothing is
// left that a later run refuses (a delete refuses a file of several names).
TEST_P(NewMenuKillTest, AKillAtAnyStepOfTheMakingLeavesNoFileOrTheWholeOne) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  std::unique_ptr<ScopedFuseMount> fuse;
  std::string typed(kTypedName);
  if (GetParam() == Layout::kNoUnnamedFiles) {
    fuse = std::make_unique<ScopedFuseMount>(FuseKind::kBindfs, Directory().string() + ".fuse",
                                             PathOf("m"));
    if (!fuse->mounted()) GTEST_SKIP() << fuse->reason();
    typed = "m/" + typed;
  }
  const std::filesystem::path folder = fuse ? PathOf("m") : Directory();
  const std::filesystem::path menu = folder / kFileName;
  // Whatever the folder holds but the menu (and, in the working directory,
  // the FUSE mount point).
  const auto left_beside = [&] {
    std::vector<std::string> left;
    for (const std::string& entry : DirectoryNames(folder)) {
      if (entry != kFileName && entry != "m") left.push_back(entry);
    }
    return left;
  };
  const std::vector<Step> steps = MakingSteps(strace, typed, menu);
  ASSERT_FALSE(steps.empty());
  std::vector<std::string> names;
  for (const Step& step : steps) names.push_back(step.name);
  for (const char* expected : {"openat", "pwrite64", "fchmod", "fsync", "flock", "linkat"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  std::string outcomes;  // 'a' for no file, 'w' for the whole one, step by step.
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << step.start << " (" << step.name << " #" << step.occurrence << ")");
    std::filesystem::remove(menu);
    for (const std::string& entry : left_beside()) std::filesystem::remove(folder / entry);
    auto session = StartEditor(TracedBy(
        strace, {"-o", TracePath().string(), "-e", "trace=" + step.name, "-e",
                 "inject=" + step.name + ":signal=KILL:when=" + std::to_string(step.occurrence)}));
    session->Send(typed + std::string(kEnter));
    ASSERT_EQ(session->WaitForExit(), Signalled(SIGKILL)) << session->ScreenText();
    int calls = 0;
    const std::string killed = CallStart(KilledCall(TracePath(), calls));
    EXPECT_TRUE(killed == step.start || step.start.starts_with(killed)) << killed;
    EXPECT_EQ(calls, step.occurrence);
    const bool whole = Exists(menu);
    if (whole) {
      EXPECT_EQ(ReadFileBytes(menu), DefaultRecordBytes());
    }
    outcomes += whole ? 'w' : 'a';
    if (!fuse) {
      EXPECT_EQ(left_beside(), std::vector<std::string>{});
      continue;
    }
    for (const std::string& entry : left_beside()) {
      EXPECT_TRUE(entry.starts_with(".NEW.SWL.swledit-")) << entry;
    }
    // The next start opens or makes the whole file, and leaves it alone, of
    // one name, under its name.
    auto next = StartEditor();
    next->Send(typed + std::string(kEnter));
    EXPECT_TRUE(next->WaitForText(kDefaultOptionText)) << next->ScreenText();
    next->Send("Q");
    EXPECT_EQ(next->WaitForExit(), Exited(0));
    EXPECT_EQ(left_beside(), std::vector<std::string>{}) << "after the next start";
    EXPECT_EQ(ReadFileBytes(menu), DefaultRecordBytes());
    EXPECT_EQ(std::filesystem::hard_link_count(menu), 1u);
  }
  // No file up to the link, the whole one from it on.
  RecordProperty("outcomes", outcomes);
  EXPECT_TRUE(std::regex_match(outcomes, std::regex("a+w+"))) << outcomes;
  // What the last kill left, the next start opens as it is.
  auto next = StartEditor();
  next->Send(typed + std::string(kEnter));
  EXPECT_TRUE(next->WaitForText(kFoundLine)) << next->ScreenText();
  EXPECT_TRUE(next->WaitForText(kDefaultOptionText));
  next->Send("Q");
  EXPECT_EQ(next->WaitForExit(), Exited(0));
}

INSTANTIATE_TEST_SUITE_P(Layouts, NewMenuKillTest,
                         ::testing::Values(Layout::kWorkingDirectory, Layout::kNoUnnamedFiles),
                         ::testing::PrintToStringParamName());

// A second editor on the same new name while the first is held at each step
// of its making that changes anything: exactly one of them goes on with the
// whole new file, the other is refused with a reason that names the other
// editor's work (never a short read), and nothing else is left.
TEST_F(NewMenuTest, ASecondEditorAtAnyStepOfTheMakingMeetsNoHalfMadeFile) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<Step> steps = MakingSteps(strace);
  ASSERT_FALSE(steps.empty());
  for (const Step& step : steps) {
    // Look-ups change nothing that a second editor could meet.
    if (step.name == "newfstatat" || step.name == "readlinkat" || step.name == "umask" ||
        step.name == "close" || step.name == "rt_sigaction" || step.name == "lseek" ||
        step.name == "getdents64") {
      continue;
    }
    SCOPED_TRACE(testing::Message()
                 << step.start << " (" << step.name << " #" << step.occurrence << ")");
    const long number = SyscallNumber(step.name);
    ASSERT_GE(number, 0) << step.name;
    std::filesystem::remove(PathOf(kFileName));
    auto first = StartEditor(TracedBy(
        strace,
        {"-o", "/dev/null", "-e", "trace=" + step.name, "-e",
         "inject=" + step.name + ":delay_enter=1000000:when=" + std::to_string(step.occurrence)}));
    first->Send(std::string(kTypedName) + std::string(kEnter));
    ASSERT_TRUE(WaitForHeldCall(Directory(), number));
    auto second = StartEditor();
    second->Send(std::string(kTypedName) + std::string(kEnter));
    // The second is done within the hold: refused, or on with its own file.
    const ExitStatus second_end = second->WaitForExit(std::chrono::milliseconds(2500));
    const bool second_refused = second_end == Exited(5);
    PtySession& going_on = second_refused ? *first : *second;
    PtySession& refused = second_refused ? *second : *first;
    EXPECT_TRUE(going_on.WaitForText(kDefaultOptionText)) << going_on.ScreenText();
    EXPECT_EQ(refused.WaitForExit(), Exited(5)) << refused.ScreenText();
    // Refused where it meets the other's file: its claim, or the name taken
    // when it makes its own file or gives it the name.
    EXPECT_THAT(refused.Stdout(),
                testing::AnyOf(RuntimeErrorLine(5, CheckSite::kStartUpClaim),
                               RuntimeErrorLine(5, CheckSite::kStartUpNewFileMade),
                               RuntimeErrorLine(5, CheckSite::kStartUpNewFileNamed)));
    EXPECT_TRUE(std::regex_match(refused.Stderr(), kSecondRefusal)) << refused.Stderr();
    going_on.Send("Q");
    EXPECT_EQ(going_on.WaitForExit(), Exited(0));
    EXPECT_EQ(ReadFileBytes(PathOf(kFileName)), DefaultRecordBytes());
    EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{std::string(kFileName)});
  }
}

// A disk with no room: the start-up stops with 101 and makes no file at all;
// once there is room, the next start makes the whole file.
TEST_F(NewMenuTest, AFullDiskLeavesNoFile) {
  const ScopedTmpfs small(PathOf("m"), "4k");
  if (!small.mounted()) GTEST_SKIP() << small.reason();
  WriteFileBytes(PathOf("m/filler"), std::string(4096, 'f'));
  auto session = StartEditor();
  session->Send("m/NEW" + std::string(kEnter));
  EXPECT_EQ(session->WaitForExit(), Exited(101)) << session->ScreenText();
  EXPECT_TRUE(WroteRuntimeError(*session, 101, CheckSite::kStartUpNewFileRecordWrite));
  EXPECT_EQ(DirectoryNames(PathOf("m")), std::vector<std::string>{"filler"});
  std::filesystem::remove(PathOf("m/filler"));
  auto next = StartEditor();
  next->Send("m/NEW" + std::string(kEnter));
  EXPECT_TRUE(next->WaitForText(kNotFoundLine)) << next->ScreenText();
  EXPECT_TRUE(next->WaitForText(kDefaultOptionText));
  next->Send("Q");
  EXPECT_EQ(next->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("m/NEW.SWL")), DefaultRecordBytes());
}

}  // namespace
