// "]" and "[" on the real binary: each step shows the option at the new
// position under its "Command #", wrapping at both ends, and the menu file is
// never written.
#include <string>
#include <vector>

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

}  // namespace
