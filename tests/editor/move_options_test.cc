#include "editor/move_options.h"

#include <unistd.h>

#include <fstream>

#include "editor/editor_state.h"
#include "editor_fixture.h"
#include "services/failure/io_error.h"

namespace {

using MoveOptionsTest = EditorTest;

TEST_F(MoveOptionsTest, StepsAndWrapsBothWays) {
  struct Case {
    int records;
    int start;
    bool forward;
    int expected;
  };
  // clang-format off
  const Case cases[] = {
      {1, 0, true, 0}, {1, 0, false, 0}, {3, 0, true, 1}, {3, 1, true, 2}, {3, 2, true, 0},
      {3, 0, false, 2}, {3, 2, false, 1}, {3, 1, false, 0},
  };
  // clang-format on
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::Message() << test.records << " records from " << test.start
                                    << (test.forward ? " forward" : " backward"));
    std::vector<MenuOption> options;
    for (int i = 0; i < test.records; ++i) options.push_back(Option(100 + i, "option"));
    OpenMenu(options, test.start);
    test.forward ? NextOption() : PreviousOption();
    EXPECT_EQ(PendingIoError(), 0);
    EXPECT_EQ(RecordPosition(MenuFile), test.expected);
    EXPECT_EQ(CurrentOption.X, 100 + test.expected);
    CloseRecordFile(MenuFile);
  }
}

// Positions are 32-bit: the step across record 32,767 and the wrap of a file
// beyond it stay exact.
TEST_F(MoveOptionsTest, FilesBeyond32767RecordsStepExactly) {
  OpenMenu({Option(0, "first")});
  // Grow the file to 40,000 records; record n carries X = n mod 30000, which
  // differs from the X of the record a 16-bit position would reach.
  CloseRecordFile(MenuFile);
  {
    std::ofstream out("NAME.SWL", std::ios::binary | std::ios::trunc);
    std::array<uint8_t, kMenuOptionSize> bytes;
    for (int n = 0; n < 40000; ++n) {
      EncodeMenuOption(Option(n % 30000, "r"), bytes);
      out.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
  }
  OpenRecordFile(MenuFile, kMenuOptionSize);
  SeekRecord(MenuFile, 32767);
  NextOption();
  EXPECT_EQ(RecordPosition(MenuFile), 32768);
  EXPECT_EQ(CurrentOption.X, 32768 % 30000);
  SeekRecord(MenuFile, 0);
  PreviousOption();
  EXPECT_EQ(RecordPosition(MenuFile), 39999);
  EXPECT_EQ(CurrentOption.X, 39999 % 30000);
  NextOption();
  EXPECT_EQ(RecordPosition(MenuFile), 0);
  EXPECT_EQ(PendingIoError(), 0);
}

}  // namespace
