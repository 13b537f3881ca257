// "D" end to end: what the operator sees on the terminal, what the menu file
// holds byte for byte afterwards and the run's status, what strace shows of
// the calls a deletion makes, and what a kill at any of them leaves behind.
// Which record goes and what is left beside it are the in-process tests'.

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "call_trace.h"
#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "scoped_fuse_mount.h"
#include "support/file_attributes.h"
#include "support/menu_fixture.h"

namespace {

std::vector<FixtureRecord> Without(std::vector<FixtureRecord> records, int index) {
  records.erase(records.begin() + index);
  return records;
}

class DeleteTest : public EndToEndTest {
 protected:
  // Steps with "]" until record `current` shows.
  static void StepTo(PtySession& session, const std::vector<FixtureRecord>& records, int current) {
    for (int n = 1; n <= current; ++n) {
      session.Send("]");
      ASSERT_TRUE(WaitForOption(session, n, records[n]));
    }
  }

  // "Q", then the run ends with status 0.
  static void Quit(PtySession& session) {
    session.Send("Q");
    EXPECT_EQ(session.WaitForExit(), Exited(0)) << session.ScreenText();
  }
};

TEST_F(DeleteTest, RefusesTheLastOptionUnderTheCommandList) {
  const std::string before = EncodeRecords(DistinctRecords(1));
  WriteFileBytes(PathOf("NAME.SWL"), before);
  auto session = OpenEditor("NAME");
  session->Send("D");
  ASSERT_TRUE(session->WaitForText(kRefusalLine));
  const int row = session->FindRow(kRefusalLine);
  EXPECT_EQ(row, session->FindRow(kMenuLines.back()) + 1);
  EXPECT_TRUE(RowInColor(*session, row, kBlue));
  // The pause ends and the command loop redraws record 0.
  ASSERT_TRUE(session->WaitForScreen(
      [](const PtySession& screen) { return screen.FindRow(kRefusalLine) < 0; }));
  EXPECT_TRUE(WaitForOption(*session, 0, DistinctRecords(1)[0]));
  Quit(*session);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), before);
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
}

// Each deletion shows record 0, and the next deletes that one; the file
// then holds the rest byte for byte, and "Q" ends the run with status 0.
TEST_F(DeleteTest, RemovesTheCurrentOptionAndShowsRecordZero) {
  std::vector<FixtureRecord> records = DistinctRecords(4);
  WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
  auto session = OpenEditor("NAME");
  StepTo(*session, records, 2);
  session->Send("d");
  records = Without(records, 2);
  EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, records[0])));
  session->Send(kF10);
  records = Without(records, 0);
  EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, records[0])));
  Quit(*session);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
}

// A key string of the terminal's own entry is that key: vt100's F10 is ESC O
// x, which the standard forms read as the keypad's "8", and F10 deletes.
TEST_F(DeleteTest, TheTerminalsOwnF10Deletes) {
  std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
  PtyOptions options;
  options.term = "vt100";
  auto session = OpenEditor("NAME", options);
  StepTo(*session, records, 1);
  session->Send("\x1bOx");
  records = Without(records, 1);
  EXPECT_TRUE(WaitForOption(*session, 0, records[0])) << session->ScreenText();
  Quit(*session);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
}

// A fragment another program left at the end is found before the delete
// writes anything: no copy is begun (strace shows none), and the menu file
// stays as it was.
TEST_F(DeleteTest, ATrailingFragmentStopsWithShortReadBeforeAnyWrite) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  const std::string before = EncodeRecords(records) + std::string(50, '\x7f');
  WriteFileBytes(PathOf("NAME.SWL"), before);
  const std::filesystem::path trace = Directory().string() + ".strace";
  auto session = OpenEditor(
      "NAME", TracedBy(strace, {"-o", trace.string(), "-e",
                                "trace=openat,copy_file_range,pwrite64,linkat,rename,renameat"}));
  StepTo(*session, records, 1);
  session->Send("D");
  EXPECT_EQ(session->WaitForExit(), Exited(100));
  EXPECT_TRUE(WroteRuntimeError(*session, 100, CheckSite::kDeleteWholeRecords));
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), before);
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
  const std::string calls = ReadFileBytes(trace);
  std::filesystem::remove(trace);
  for (const char* call : {"O_TMPFILE", "copy_file_range", "pwrite64", "linkat", "rename"}) {
    EXPECT_EQ(calls.find(call), std::string::npos) << call << " in:\n" << calls;
  }
}

// Where the kernel cannot copy between the two files, the records go through
// a buffer. The copy's other failures stop the run: fault_matrix_test.cc.
TEST_F(DeleteTest, CopiesThroughABufferWhereTheKernelCannotCopy) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<FixtureRecord> records = DistinctRecords(5);
  for (const char* error : {"ENOSYS", "EXDEV", "EINVAL", "EOPNOTSUPP"}) {
    SCOPED_TRACE(error);
    WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
    auto session = OpenEditor(
        "NAME", TracedBy(strace, {"-o", "/dev/null", "-e",
                                  std::string("inject=copy_file_range:error=") + error}));
    StepTo(*session, records, 3);
    session->Send("D");
    EXPECT_TRUE(WaitForOption(*session, 0, records[0]));
    Quit(*session);
    EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(Without(records, 3)));
    EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"NAME.SWL"});
  }
}

enum class Layout {
  kSameDirectory,
  kOtherFileSystem,
  // A menu that carries an access list and a user attribute, and as root is
  // another user's: the new set takes them all before it takes the name.
  kSharedRights,
  // A file system that cannot make a file without a name (FUSE).
  kNoUnnamedFiles,
};

void PrintTo(Layout layout, std::ostream* out) {
  *out << (layout == Layout::kSameDirectory     ? "SameDirectory"
           : layout == Layout::kOtherFileSystem ? "OtherFileSystem"
           : layout == Layout::kSharedRights    ? "SharedRights"
                                                : "NoUnnamedFiles");
}

class DeleteKillTest : public DeleteTest, public ::testing::WithParamInterface<Layout> {};

// SIGKILL at the entry of every system call of a deletion, one run each: the
// menu file's name always holds the complete old file or the complete new
// one. The only thing a kill can leave beside it is the complete new set
// under the replacement's own name, in the instant between its linking in and
// its taking the menu's name. On a file system that cannot make a file
// without a name (FUSE), the replacement has its own name from the start, so
// a kill can leave it with part of the set; the next start of the editor
// removes it, and nothing is left that a later run refuses.
TEST_P(DeleteKillTest, AKillAtAnyStepLeavesTheOldOrTheNewMenuComplete) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  std::unique_ptr<ScopedTmpfs> other;
  std::unique_ptr<ScopedFuseMount> fuse;
  std::string name = "NAME";
  if (GetParam() == Layout::kOtherFileSystem) {
    other = std::make_unique<ScopedTmpfs>(PathOf("m"), "1m");
    if (!other->mounted()) GTEST_SKIP() << other->reason();
    name = "m/NAME";
  } else if (GetParam() == Layout::kNoUnnamedFiles) {
    fuse = std::make_unique<ScopedFuseMount>(FuseKind::kBindfs, Directory().string() + ".fuse",
                                             PathOf("m"));
    if (!fuse->mounted()) GTEST_SKIP() << fuse->reason();
    name = "m/NAME";
  }
  const std::filesystem::path menu = PathOf(name + ".SWL");
  const std::filesystem::path folder = menu.parent_path();
  // Whatever is in the menu's folder but the menu and the trace.
  const auto left_beside = [&] {
    std::vector<std::string> left;
    for (const std::string& entry : DirectoryNames(folder)) {
      if (entry != menu.filename() && entry != "trace" && entry != "m") left.push_back(entry);
    }
    return left;
  };
  const std::vector<FixtureRecord> records = DistinctRecords(4);
  const std::string old_menu = EncodeRecords(records);
  const std::string new_menu = EncodeRecords(Without(records, 1));
  const std::filesystem::path trace = Directory() / "trace";
  const bool shared = GetParam() == Layout::kSharedRights;
  constexpr uid_t kNobody = 65534;
  const std::string list = NamedUserAccessList(kNobody);
  const auto give_rights = [&] {
    if (geteuid() == 0 && chown(menu.c_str(), kNobody, kNobody) != 0) return false;
    return SetAttribute(menu, kAccessListAttribute, list) &&
           SetAttribute(menu, "user.origin", "host");
  };

  WriteFileBytes(menu, old_menu);
  if (shared && !give_rights()) GTEST_SKIP() << "this file system keeps no access lists";
  {
    auto session = OpenEditor(name, TracedBy(strace, {"-o", trace.string()}));
    StepTo(*session, records, 1);
    session->Send("D");
    ASSERT_TRUE(WaitForOption(*session, 0, records[0]));
    Quit(*session);
  }
  ASSERT_EQ(ReadFileBytes(menu), new_menu);
  // Every call from the one after reading the "D" key to the first write
  // after the deletion, the redraw of record 0: killed there, the program
  // has done the whole deletion.
  const std::vector<Step> steps =
      StepsBetween(trace, std::regex(R"(^read\(\d+, "D", )"), std::regex("^write\\("));
  ASSERT_FALSE(steps.empty());
  std::vector<std::string> names;
  for (const Step& step : steps) names.push_back(step.name);
  for (const char* expected : {"openat", "fchmod", "fsync", "flock", "renameat", "write"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  if (!fuse) {
    for (const char* expected : {"copy_file_range", "linkat"}) {
      EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    }
  }
  if (shared) {
    EXPECT_NE(std::find(names.begin(), names.end(), "fsetxattr"), names.end());
  }

  std::string outcomes;  // 'o' for the old menu, 'n' for the new, step by step.
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << step.start << " (" << step.name << " #" << step.occurrence << ")");
    WriteFileBytes(menu, old_menu);
    if (shared) {
      ASSERT_TRUE(give_rights());
    }
    for (const std::string& entry : left_beside()) std::filesystem::remove(folder / entry);
    auto session = OpenEditor(
        name, TracedBy(strace, {"-o", trace.string(), "-e", "trace=" + step.name, "-e",
                                "inject=" + step.name +
                                    ":signal=KILL:when=" + std::to_string(step.occurrence)}));
    StepTo(*session, records, 1);
    session->Send("D");
    ASSERT_EQ(session->WaitForExit(), Signalled(SIGKILL)) << session->ScreenText();
    int calls = 0;
    const std::string killed = CallStart(KilledCall(trace, calls));
    EXPECT_TRUE(killed == step.start || step.start.starts_with(killed)) << killed;
    EXPECT_EQ(calls, step.occurrence);

    const std::string menu_now = ReadFileBytes(menu);
    ASSERT_TRUE(menu_now == old_menu || menu_now == new_menu)
        << "the menu file holds " << menu_now.size() << " bytes";
    outcomes += menu_now == old_menu ? 'o' : 'n';
    if (shared) {
      EXPECT_EQ(Attribute(menu, kAccessListAttribute), list);
      EXPECT_EQ(Attribute(menu, "user.origin"), "host");
    }
    for (const std::string& entry : left_beside()) {
      EXPECT_TRUE(entry.starts_with(".NAME.SWL.swledit-")) << entry;
      if (fuse) continue;
      EXPECT_EQ(ReadFileBytes(folder / entry), new_menu) << entry;
      EXPECT_EQ(step.name, "renameat") << entry << " left by a kill at " << step.start;
    }
    if (fuse && !left_beside().empty()) {
      auto later = OpenEditor(name);
      Quit(*later);
      EXPECT_EQ(left_beside(), std::vector<std::string>{}) << "after the next start";
      EXPECT_EQ(ReadFileBytes(menu), menu_now);
    }
  }
  // Old up to the replacing rename, new from it on: the kills came on both
  // sides of it. The run's XML report keeps the steps and what each left.
  std::string killed_at;
  for (const Step& step : steps) killed_at += step.start + "; ";
  RecordProperty("killed_at", killed_at);
  RecordProperty("outcomes", outcomes);
  EXPECT_TRUE(std::regex_match(outcomes, std::regex("o+n+"))) << outcomes;
}

INSTANTIATE_TEST_SUITE_P(Layouts, DeleteKillTest,
                         ::testing::Values(Layout::kSameDirectory, Layout::kOtherFileSystem,
                                           Layout::kSharedRights, Layout::kNoUnnamedFiles),
                         ::testing::PrintToStringParamName());

}  // namespace
