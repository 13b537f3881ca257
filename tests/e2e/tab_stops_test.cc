// The screens come out the same whatever tab stops the user's terminal has:
// every 3 columns, none at all, or the terminal's default of every 8.
#include <memory>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"

namespace {

using TabStopsTest = EndToEndTest;

// The bytes that clear every tab stop, then set one at each of `columns`,
// and take the cursor home again.
std::string TabStopsAt(const std::vector<int>& columns) {
  std::string bytes = "\033[3g";
  for (const int column : columns) bytes += "\033[" + std::to_string(column + 1) + "G\033H";
  return bytes + "\033[H";
}

std::vector<int> EveryThirdColumn() {
  std::vector<int> columns;
  for (int column = 3; column < 80; column += 3) columns.push_back(column);
  return columns;
}

// Every cell's glyph, foreground and background, and the cursor: what one
// screen looks like, to hold against another. Each row is its text, then its
// colours as runs of foreground/background times cells.
std::string Look(const PtySession& session) {
  std::string look;
  for (int row = 0; row < session.Rows(); ++row) {
    look += std::to_string(row) + "|" + session.RowText(row) + "\n ";
    for (int column = 0; column < session.Columns();) {
      const int foreground = session.ForegroundAt(column, row);
      const int background = session.BackgroundAt(column, row);
      int end = column + 1;
      while (end < session.Columns() && session.ForegroundAt(end, row) == foreground &&
             session.BackgroundAt(end, row) == background) {
        ++end;
      }
      look += " " + std::to_string(foreground) + "/" + std::to_string(background) + "x" +
              std::to_string(end - column);
      column = end;
    }
    look += '\n';
  }
  const CursorPos cursor = session.CursorPosition();
  return look + "cursor " + std::to_string(cursor.column) + "," + std::to_string(cursor.row);
}

// The file-name prompt, then the first command screen and a run of steps
// both ways, the wrap included: each screen as the terminal showed it once
// the editor had finished drawing it, the cursor in its place.
std::vector<std::string> LooksOfARun(const std::vector<FixtureRecord>& records,
                                     std::unique_ptr<PtySession> session) {
  std::vector<std::string> looks;
  EXPECT_TRUE(session->WaitForScreen([](const PtySession& s) {
    return s.CursorPosition() == CursorPos{38, 4};
  }));
  looks.push_back(Look(*session));
  const auto look_at_command_screen = [&](int position) {
    EXPECT_TRUE(WaitForRows(*session, 0, CommandScreenRows(position, records[position])));
    EXPECT_TRUE(session->WaitForScreen([](const PtySession& s) {
      return s.CursorPosition() == CursorPos{0, kRowUnderMenu};
    }));
    looks.push_back(Look(*session));
  };
  session->Send(std::string("TABS") + std::string(kEnter));
  look_at_command_screen(0);
  const std::string steps = "]]][[";
  const int positions[] = {1, 2, 0, 2, 1};
  for (size_t i = 0; i < steps.size(); ++i) {
    session->Send(steps.substr(i, 1));
    look_at_command_screen(positions[i]);
  }
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  return looks;
}

TEST_F(TabStopsTest, ScreensAreTheSameWhateverTheTerminalsTabStops) {
  const std::vector<FixtureRecord> records = DistinctRecords(3);
  WriteMenuFile(PathOf("TABS.SWL"), records);
  const std::vector<std::string> on_default_stops = LooksOfARun(records, StartEditor());
  // clang-format off
  const struct {
    const char* name;
    std::string setup;
  } kCases[] = {
      {"a stop every 3 columns", TabStopsAt(EveryThirdColumn())},
      {"no stops at all", TabStopsAt({})},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    PtyOptions options;
    options.terminal_setup = test.setup;
    const std::vector<std::string> looks = LooksOfARun(records, StartEditor(options));
    ASSERT_EQ(looks.size(), on_default_stops.size());
    for (size_t i = 0; i < looks.size(); ++i) {
      EXPECT_EQ(looks[i], on_default_stops[i]) << "screen " << i;
    }
  }
}

}  // namespace
