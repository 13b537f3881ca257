// "D" end to end: what the operator sees, what the menu file holds byte for
// byte afterwards, and what a stop at any point of a deletion leaves behind.
#include <sys/mount.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "menu_fixture.h"
#include "option_screen.h"
#include "pty_session.h"

namespace {

constexpr std::string_view kRefusal = "Last Option! Go Delete The File!!";

// Records that each show a text of their own, so the screen tells them apart.
std::vector<FixtureRecord> Records(int count) {
  std::vector<FixtureRecord> records;
  for (int n = 0; n < count; ++n) {
    records.push_back({.x = static_cast<int16_t>(10 + n),
                       .y = static_cast<int16_t>(5 + n),
                       .option_text = "Option number " + std::to_string(n),
                       .active_color = static_cast<uint8_t>(n),
                       .inactive_color = 7,
                       .cmd_key = "C" + std::to_string(n),
                       .m_string = "string " + std::to_string(n)});
  }
  return records;
}

std::vector<FixtureRecord> Without(std::vector<FixtureRecord> records, int index) {
  records.erase(records.begin() + index);
  return records;
}

bool IsPrefixOf(const std::string& part, const std::string& whole) {
  return whole.compare(0, part.size(), part) == 0 && part.size() <= whole.size();
}

// A tmpfs mounted for one test, gone when the test ends.
class ScopedTmpfs {
 public:
  ScopedTmpfs(const std::filesystem::path& directory, const std::string& size)
      : directory_(directory) {
    std::filesystem::create_directories(directory);
    mounted_ = mount("tmpfs", directory.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    error_ = errno;
  }
  ~ScopedTmpfs() {
    if (mounted_) umount(directory_.c_str());
  }
  bool mounted() const { return mounted_; }
  std::string reason() const {
    return std::string("mounting a tmpfs needs root: ") + std::strerror(error_);
  }

 private:
  std::filesystem::path directory_;
  bool mounted_;
  int error_;
};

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
  const std::string before = EncodeRecords(Records(1));
  WriteFileBytes(PathOf("NAME.SWL"), before);
  auto session = OpenEditor("NAME");
  session->Send("D");
  ASSERT_TRUE(session->WaitForText(kRefusal));
  const int row = session->FindRow(kRefusal);
  EXPECT_EQ(row, session->FindRow(kMenuLines.back()) + 1);
  EXPECT_TRUE(RowInColour(*session, row, kBlue));
  // The pause ends and the command loop redraws record 0.
  ASSERT_TRUE(session->WaitForScreen(
      [](const PtySession& screen) { return screen.FindRow(kRefusal) < 0; }));
  EXPECT_TRUE(WaitForOption(*session, 0, Records(1)[0]));
  EXPECT_FALSE(Exists(PathOf("temp.")));
  Quit(*session);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), before);
  EXPECT_FALSE(Exists(PathOf("temp.")));
}

TEST_F(DeleteTest, RemovesTheCurrentOptionAndShowsRecordZero) {
  struct Case {
    int records;
    int current;
    std::vector<std::string> keys;  // Each deletes, and record 0 shows.
    std::vector<int> deleted;       // Record numbers, in the order deleted.
  };
  const Case cases[] = {
      {2, 0, {"D"}, {0}},
      {2, 1, {"D"}, {1}},
      {3, 1, {"D"}, {1}},
      {3, 1, {"D", "D"}, {1, 0}},
      {3, 2, {"d"}, {2}},
      {4, 1, {std::string(kF10), "d"}, {1, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.records << " records, current " << test.current
                                    << ", " << test.keys.size() << " deletions");
    std::vector<FixtureRecord> records = Records(test.records);
    WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
    auto session = OpenEditor("NAME");
    StepTo(*session, records, test.current);
    for (size_t n = 0; n < test.keys.size(); ++n) {
      session->Send(test.keys[n]);
      records = Without(records, test.deleted[n]);
      EXPECT_TRUE(WaitForOption(*session, 0, records[0])) << session->ScreenText();
    }
    Quit(*session);
    EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
    EXPECT_FALSE(Exists(PathOf("temp.")));
  }
}

TEST_F(DeleteTest, EmptiesAnExistingTempFileAndLeavesNoneBehind) {
  // Longer than the new menu, so leftovers would show at its end.
  WriteFileBytes(PathOf("temp."), std::string(4000, 'x'));
  const std::vector<FixtureRecord> records = Records(3);
  WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
  auto session = OpenEditor("NAME");
  session->Send("D");
  EXPECT_TRUE(WaitForOption(*session, 0, records[1]));
  Quit(*session);
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(Without(records, 0)));
  EXPECT_FALSE(Exists(PathOf("temp.")));
}

TEST_F(DeleteTest, ATrailingFragmentStopsWithShortReadAndTheMenuUnchanged) {
  const std::vector<FixtureRecord> records = Records(3);
  const std::string before = EncodeRecords(records) + std::string(50, '\x7f');
  WriteFileBytes(PathOf("NAME.SWL"), before);
  auto session = OpenEditor("NAME");
  StepTo(*session, records, 1);
  session->Send("D");
  EXPECT_EQ(session->WaitForExit(), Exited(100));
  EXPECT_TRUE(WroteRuntimeError(*session, 100));
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), before);
}

enum class FullDisk { kSmallTmpfs, kFileSizeLimit };

void PrintTo(FullDisk way, std::ostream* out) {
  *out << (way == FullDisk::kSmallTmpfs ? "SmallTmpfs" : "FileSizeLimit");
}

class DeleteFullDiskTest : public DeleteTest, public ::testing::WithParamInterface<FullDisk> {};

// A disk that fills during the copy: a small tmpfs as the working directory
// (root only), or a file-size limit on the process.
TEST_P(DeleteFullDiskTest, StopsWithShortWriteAndTheMenuUnchanged) {
  PtyOptions options;
  std::unique_ptr<ScopedTmpfs> small;
  if (GetParam() == FullDisk::kSmallTmpfs) {
    // 100 records fill eight 4 KiB pages of its twelve; the copy needs as
    // many again.
    small = std::make_unique<ScopedTmpfs>(Directory(), "48k");
    if (!small->mounted()) GTEST_SKIP() << small->reason();
  } else {
    const std::string prlimit = FindProgram("prlimit");
    if (prlimit.empty()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
    options.wrapper = {prlimit, "--fsize=4096", "--"};
  }
  const std::string before = EncodeRecords(Records(100));
  WriteFileBytes(PathOf("NAME.SWL"), before);
  auto session = OpenEditor("NAME", options);
  session->Send("D");
  EXPECT_EQ(session->WaitForExit(), Exited(101)) << session->ScreenText();
  EXPECT_TRUE(session->Stdout().starts_with("Runtime error 101 at ")) << session->Stdout();
  EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, DeleteFullDiskTest,
                         ::testing::Values(FullDisk::kSmallTmpfs, FullDisk::kFileSizeLimit),
                         ::testing::PrintToStringParamName());

TEST_F(DeleteTest, ReplacesAMenuFileOnAnotherFileSystemThanTheWorkingDirectory) {
  const ScopedTmpfs other(PathOf("m"), "1m");
  if (!other.mounted()) GTEST_SKIP() << other.reason();
  const std::vector<FixtureRecord> records = Records(4);
  WriteFileBytes(PathOf("m/NAME.SWL"), EncodeRecords(records));
  auto session = OpenEditor("m/NAME");
  StepTo(*session, records, 2);
  session->Send("D");
  EXPECT_TRUE(WaitForOption(*session, 0, records[0]));
  session->Send("Q");
  EXPECT_TRUE(session->WaitForText(ClosingLine("m/NAME.SWL")));
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("m/NAME.SWL")), EncodeRecords(Without(records, 2)));
  EXPECT_FALSE(Exists(PathOf("temp.")));
  EXPECT_FALSE(Exists(PathOf("m/NAME.SWL.temp.")));
}

// Where the kernel cannot copy between the two files, the records go through
// a buffer; any other failure of the copy stops with the menu unchanged.
TEST_F(DeleteTest, CopiesThroughABufferWhereTheKernelCannotCopy) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  struct Case {
    const char* error;
    int status;
  };
  const Case cases[] = {{"ENOSYS", 0}, {"EXDEV", 0}, {"EINVAL", 0}, {"EOPNOTSUPP", 0}, {"EIO", 162}};
  const std::vector<FixtureRecord> records = Records(5);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.error);
    WriteFileBytes(PathOf("NAME.SWL"), EncodeRecords(records));
    auto session = OpenEditor(
        "NAME", TracedBy(strace, {"-o", "/dev/null", "-e",
                                  std::string("inject=copy_file_range:error=") + test.error}));
    StepTo(*session, records, 3);
    session->Send("D");
    if (test.status == 0) {
      EXPECT_TRUE(WaitForOption(*session, 0, records[0]));
      Quit(*session);
      EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(Without(records, 3)));
    } else {
      EXPECT_EQ(session->WaitForExit(), Exited(test.status));
      EXPECT_EQ(ReadFileBytes(PathOf("NAME.SWL")), EncodeRecords(records));
    }
    std::filesystem::remove(PathOf("temp."));
  }
}

// One system call of a deletion as a reference run made it: its name, how
// many calls of that name the run had made up to and including it, and its
// text up to the end of its first argument.
struct Step {
  std::string name;
  int occurrence;
  std::string start;
};

// A trace line without its process number and the blanks that pad it.
std::string CallText(const std::string& line) {
  const size_t call = line.find_first_not_of(' ', line.find(' '));
  return call == std::string::npos ? "" : line.substr(call);
}

std::string CallStart(const std::string& call) {
  return call.substr(0, call.find_first_of(",)"));
}

// Every call from the one after reading the "D" key to the first write after
// the deletion, the redraw of record 0: killed there, the program has done
// the whole deletion.
std::vector<Step> DeletionSteps(const std::filesystem::path& trace) {
  std::ifstream in(trace);
  std::map<std::string, int> counts;
  std::vector<Step> steps;
  bool in_deletion = false;
  const std::regex delete_key(R"(read\(\d+, "D", )");
  for (std::string line; std::getline(in, line);) {
    const std::string call = CallText(line);
    const size_t parenthesis = call.find('(');
    if (call.starts_with("+++") || call.starts_with("---") || parenthesis == std::string::npos) {
      continue;
    }
    const std::string name = call.substr(0, parenthesis);
    const int occurrence = ++counts[name];
    if (in_deletion) {
      steps.push_back({name, occurrence, CallStart(call)});
      if (name == "write") break;
    } else if (std::regex_search(call, delete_key)) {
      in_deletion = true;
    }
  }
  return steps;
}

// The last call in a trace of only that call: where the kill came.
std::string KilledCall(const std::filesystem::path& trace, int& calls) {
  std::ifstream in(trace);
  std::string last;
  calls = 0;
  for (std::string line; std::getline(in, line);) {
    const std::string call = CallText(line);
    if (call.starts_with("+++") || call.starts_with("---")) continue;
    last = call;
    ++calls;
  }
  return last;
}

enum class Layout { kSameDirectory, kOtherFileSystem };

void PrintTo(Layout layout, std::ostream* out) {
  *out << (layout == Layout::kSameDirectory ? "SameDirectory" : "OtherFileSystem");
}

class DeleteKillTest : public DeleteTest, public ::testing::WithParamInterface<Layout> {};

// SIGKILL at the entry of every system call of a deletion, one run each: the
// menu file's name always holds the complete old file or the complete new
// one, and a copy left behind is never more than the new file's start.
TEST_P(DeleteKillTest, AKillAtAnyStepLeavesTheOldOrTheNewMenuComplete) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  std::unique_ptr<ScopedTmpfs> other;
  std::string name = "NAME";
  if (GetParam() == Layout::kOtherFileSystem) {
    other = std::make_unique<ScopedTmpfs>(PathOf("m"), "1m");
    if (!other->mounted()) GTEST_SKIP() << other->reason();
    name = "m/NAME";
  }
  const std::filesystem::path menu = PathOf(name + ".SWL");
  const std::filesystem::path staging = PathOf(name + ".SWL.temp.");
  const std::vector<FixtureRecord> records = Records(4);
  const std::string old_menu = EncodeRecords(records);
  const std::string new_menu = EncodeRecords(Without(records, 1));
  const std::filesystem::path trace = Directory() / "trace";

  WriteFileBytes(menu, old_menu);
  {
    auto session = OpenEditor(name, TracedBy(strace, {"-o", trace.string()}));
    StepTo(*session, records, 1);
    session->Send("D");
    ASSERT_TRUE(WaitForOption(*session, 0, records[0]));
    Quit(*session);
  }
  ASSERT_EQ(ReadFileBytes(menu), new_menu);
  const std::vector<Step> steps = DeletionSteps(trace);
  ASSERT_FALSE(steps.empty());
  std::vector<std::string> names;
  for (const Step& step : steps) names.push_back(step.name);
  for (const char* expected : {"openat", "copy_file_range", "fsync", "close", "rename", "write"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }

  std::string outcomes;  // 'o' for the old menu, 'n' for the new, step by step.
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.start << " (" << step.name << " #" << step.occurrence
                                    << ")");
    WriteFileBytes(menu, old_menu);
    std::filesystem::remove(PathOf("temp."));
    std::filesystem::remove(staging);
    auto session = OpenEditor(
        name, TracedBy(strace, {"-o", trace.string(), "-e", "trace=" + step.name, "-e",
                                "inject=" + step.name + ":signal=KILL:when=" +
                                    std::to_string(step.occurrence)}));
    StepTo(*session, records, 1);
    session->Send("D");
    ASSERT_EQ(session->WaitForExit(), Signalled(SIGKILL)) << session->ScreenText();
    int calls = 0;
    EXPECT_EQ(CallStart(KilledCall(trace, calls)), step.start);
    EXPECT_EQ(calls, step.occurrence);

    const std::string menu_now = ReadFileBytes(menu);
    ASSERT_TRUE(menu_now == old_menu || menu_now == new_menu)
        << "the menu file holds " << menu_now.size() << " bytes";
    outcomes += menu_now == old_menu ? 'o' : 'n';
    for (const std::filesystem::path& copy : {PathOf("temp."), staging}) {
      if (Exists(copy)) {
        EXPECT_TRUE(IsPrefixOf(ReadFileBytes(copy), new_menu)) << copy;
      }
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
                         ::testing::Values(Layout::kSameDirectory, Layout::kOtherFileSystem),
                         ::testing::PrintToStringParamName());

}  // namespace
