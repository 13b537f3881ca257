// "]" and "[" on the real binary: each step shows the option at the new
// position under its "Command #", wrapping at both ends, and the menu file is
// never written.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "call_trace.h"
#include "end_to_end_test.h"
#include "option_screen.h"

namespace {

using StepTest = EndToEndTest;

// Record n of a stepping fixture: X tells the records apart on the screen.
FixtureRecord NumberedRecord(int n) {
  return {.x = static_cast<int16_t>(100 + n % 30000),
          .y = static_cast<int16_t>(n % 25),
          .option_text = "Option " + std::to_string(n),
          .active_color = 14,
          .inactive_color = 7,
          .cmd_key = "M",
          .m_string = ""};
}

TEST_F(StepTest, ShowsTheNewPositionAndWrapsAtBothEnds) {
  // clang-format off
  const struct {
    int records;
    std::string keys;            // One step per character.
    std::vector<int> positions;  // Shown after each step.
  } kCases[] = {
      {1, "]", {0}},
      {1, "[", {0}},
      {1, "][][", {0, 0, 0, 0}},
      {3, "]]]", {1, 2, 0}},
      {3, "[[[", {2, 1, 0}},
      {3, "[]]", {2, 0, 1}},
      // Positions beyond 32,767 stay exact: the wrap both ways and a step
      // just below the last record.
      {40000, "[][[", {39999, 0, 39999, 39998}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::Message() << test.records << " records, keys " << test.keys);
    std::vector<FixtureRecord> records;
    for (int n = 0; n < test.records; ++n) records.push_back(NumberedRecord(n));
    WriteMenuFile(PathOf("STEP.SWL"), records);
    const std::string before = ReadFileBytes(PathOf("STEP.SWL"));

    auto session = OpenEditor("STEP");
    ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, records[0])));
    for (size_t i = 0; i < test.keys.size(); ++i) {
      session->Send(test.keys.substr(i, 1));
      const int position = test.positions[i];
      ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(position, records[position])))
          << "after key " << i + 1;
    }
    // "Q" does not redraw, so the last screen stands above the closing line:
    // it shows the position after every key, even where a step kept it.
    session->Send("Q");
    ASSERT_EQ(session->WaitForExit(), Exited(0));
    const int last = test.positions.back();
    EXPECT_TRUE(RowsAre(*session, 0, CommandScreenRows(last, records[last])));
    EXPECT_EQ(session->RowText(kRowUnderMenu), ClosingLine("STEP.SWL"));
    EXPECT_EQ(ReadFileBytes(PathOf("STEP.SWL")), before);
  }
}

// A step asks the system for what it needs and no more: after the key's
// read, the file's size and the record (the count and the read of the
// step), the screen in one write, then the wait for the next key. No signal
// comes with a typed key, and the terminal is not asked for its flags at
// every write. A step that took long (a loaded machine under strace) may add
// one look at the keyboard, a poll that does not wait; the memory
// allocator's calls (a sanitizer's take more memory now and then) are left
// aside.
TEST_F(StepTest, AStepMakesOnlyTheSystemCallsItNeeds) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  const std::vector<FixtureRecord> records = {NumberedRecord(0), NumberedRecord(1),
                                              NumberedRecord(2)};
  WriteMenuFile(PathOf("STEP.SWL"), records);
  // Outside the working directory, whose files count.
  const std::filesystem::path trace = Directory().string() + ".strace";
  auto session = OpenEditor("STEP", TracedBy(strace, {"-o", trace.string()}));
  ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(0, records[0])));
  for (const int position : {1, 2}) {
    session->Send("]");
    ASSERT_TRUE(WaitForRows(*session, 0, CommandScreenRows(position, records[position])));
  }
  session->Send("Q");
  ASSERT_EQ(session->WaitForExit(), Exited(0));

  // What came between the read of the first "]" and the read of the second.
  const std::regex step_key(R"(^read\(\d+, "\]", )");
  std::map<std::string, int> calls;
  std::vector<std::string> signals;
  int keys_read = 0;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line) && keys_read < 2;) {
    const std::string call = CallText(line);
    if (std::regex_search(call, step_key)) {
      ++keys_read;
    } else if (keys_read == 1 && call.starts_with("---")) {
      signals.push_back(call);
    } else if (keys_read == 1 && call.find('(') != std::string::npos) {
      ++calls[call.substr(0, call.find('('))];
    }
  }
  in.close();
  std::filesystem::remove(trace);
  ASSERT_EQ(keys_read, 2);
  EXPECT_TRUE(signals.empty()) << signals.front();
  const int polls = calls["poll"];
  EXPECT_TRUE(polls == 1 || polls == 2) << polls << " polls";
  calls.erase("poll");
  for (const char* allocator_call : {"mmap", "munmap", "madvise", "mprotect", "brk"}) {
    calls.erase(allocator_call);
  }
  const std::map<std::string, int> needed = {{"newfstatat", 1}, {"pread64", 1}, {"write", 1}};
  EXPECT_EQ(calls, needed);
}

}  // namespace
