#include "services/console_logic/renderer_moves.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "services/console_logic/terminal_capabilities.h"

namespace {

struct Terminal {
  const char* name;
  TerminalCapabilities capabilities;
};

// Installed entries and the fallback, whose moves print their numbers
// plainly, made-up plain ones that print a "%", swap the parameters or
// print one twice, and made-up strings that print a number padded (not
// priced by digits), add one to it by arithmetic before printing, or send it
// as a character.
std::vector<Terminal> Terminals() {
  TerminalCapabilities plain = AnsiFallbackCapabilities(true);
  plain.cursor_address = "%i\033[%p2%d%%%p1%dH";
  plain.column_address = "\033[%p1%d;%p1%dG";
  plain.parm_left = "%%%p1%dD%%";
  TerminalCapabilities odd = AnsiFallbackCapabilities(true);
  odd.cursor_address = "\033[%i%p1%03d;%p2%dH";
  odd.column_address = "\033[%p1%02dG";
  odd.row_address = "\033[%p1%{1}%+%dd";
  odd.parm_right = "\033Y%p1%' '%+%c";
  return {{"ansi fallback", AnsiFallbackCapabilities(true)},
          {"xterm-256color", LoadTerminalCapabilities("xterm-256color", true)},
          {"linux", LoadTerminalCapabilities("linux", true)},
          {"screen", LoadTerminalCapabilities("screen", true)},
          {"vt100", LoadTerminalCapabilities("vt100", true)},
          {"plain, with a percent sign, swapped and twice", plain},
          {"padded, plus one and character numbers", odd}};
}

const std::string& TextOf(const TerminalCapabilities& capabilities, MoveCapability capability) {
  switch (capability) {
    case MoveCapability::kCursorAddress: return capabilities.cursor_address;
    case MoveCapability::kRowAddress: return capabilities.row_address;
    case MoveCapability::kColumnAddress: return capabilities.column_address;
    case MoveCapability::kParmDown: return capabilities.parm_down;
    case MoveCapability::kParmUp: return capabilities.parm_up;
    case MoveCapability::kParmRight: return capabilities.parm_right;
    case MoveCapability::kParmLeft: return capabilities.parm_left;
    default: return capabilities.erase_chars;
  }
}

// The price of every parameterised capability is the length of its
// expansion, for every parameter the screen model can ask for (up to 400
// columns and 150 rows), and its bytes are the expansion.
TEST(CursorMoves, PricesEachCapabilityAtTheLengthOfItsExpansion) {
  const MoveCapability kCounted[] = {MoveCapability::kRowAddress, MoveCapability::kColumnAddress,
                                     MoveCapability::kParmDown,   MoveCapability::kParmUp,
                                     MoveCapability::kParmRight,  MoveCapability::kParmLeft,
                                     MoveCapability::kEraseChars};
  for (const Terminal& terminal : Terminals()) {
    SCOPED_TRACE(terminal.name);
    const CursorMoves moves(terminal.capabilities);
    for (MoveCapability capability : kCounted) {
      const std::string& text = TextOf(terminal.capabilities, capability);
      for (int value = 0; value < 400; ++value) {
        const std::string expanded = ExpandCapability(text, value);
        SCOPED_TRACE(static_cast<int>(capability) * 1000 + value);
        EXPECT_EQ(moves.Cost(capability, value),
                  expanded.empty() ? std::nullopt : std::optional<size_t>(expanded.size()));
        EXPECT_EQ(moves.Bytes(capability, value), expanded);
      }
    }
    const std::string& address = terminal.capabilities.cursor_address;
    for (int row = 0; row < 150; ++row) {
      for (int column = 0; column < 400; ++column) {
        const std::string expanded = ExpandCapability(address, row, column);
        ASSERT_EQ(moves.Cost(MoveCapability::kCursorAddress, row, column), expanded.size())
            << row << ", " << column;
        ASSERT_EQ(moves.Bytes(MoveCapability::kCursorAddress, row, column), expanded)
            << row << ", " << column;
      }
    }
  }
}

// A capability whose expansion gives nothing is no way at all, not a free
// move: one tiparm cannot expand ("%"), and one that expands to nothing,
// read from its text ("%i", "%i%i") or measured. A cursor address that
// gives nothing is taken as ANSI's.
TEST(CursorMoves, TakesAnExpansionThatGivesNothingAsNoWay) {
  for (const char* broken_text : {"%", "%i", "%i%i"}) {
    SCOPED_TRACE(broken_text);
    TerminalCapabilities capabilities = AnsiFallbackCapabilities(true);
    for (std::string* broken :
         {&capabilities.cursor_address, &capabilities.row_address, &capabilities.column_address,
          &capabilities.parm_down, &capabilities.parm_right, &capabilities.erase_chars}) {
      *broken = broken_text;
    }
    const CursorMoves moves(capabilities);
    for (MoveCapability capability :
         {MoveCapability::kRowAddress, MoveCapability::kColumnAddress, MoveCapability::kParmDown,
          MoveCapability::kParmRight, MoveCapability::kEraseChars}) {
      SCOPED_TRACE(static_cast<int>(capability));
      EXPECT_EQ(moves.Cost(capability, 5), std::nullopt);
      EXPECT_EQ(moves.Bytes(capability, 5), "");
    }
    EXPECT_EQ(moves.Bytes(MoveCapability::kCursorAddress, 4, 9), "\033[5;10H");
    EXPECT_EQ(moves.Cost(MoveCapability::kCursorAddress, 4, 9), 7u);
  }
}

// Cells on the way may be written again where the test allows it: a byte
// each, shown as 'x'.
class RewriteFrom final : public Rewriting {
 public:
  explicit RewriteFrom(int first_allowed) : first_allowed_(first_allowed) {}
  std::optional<size_t> Cost(int, int from_column, int column) const override {
    if (from_column < first_allowed_) return std::nullopt;
    return static_cast<size_t>(column - from_column);
  }
  void Write(int, int from_column, int column, std::string& out) const override {
    out.append(static_cast<size_t>(column - from_column), 'x');
  }

 private:
  int first_allowed_;
};

// The cheapest way on the ANSI fallback, and what it costs is what it
// sends.
TEST(CursorMoves, TakesTheCheapestWayAndPricesItAtItsBytes) {
  // clang-format off
  const struct {
    const char* name;
    int from_column, from_row, column, row;
    int rewrite_from;  // Cells from this column on may be written again.
    const char* bytes;
  } kCases[] = {
      {"already there", 5, 3, 5, 3, 0, ""},
      {"from an unknown place to the top left: home", -1, -1, 0, 0, 99, "\033[H"},
      {"from an unknown place elsewhere: an address", -1, -1, 9, 4, 99, "\033[5;10H"},
      {"one row down: a line feed", 4, 3, 4, 4, 99, "\n"},
      {"three cells left: backspaces", 10, 3, 7, 3, 99, "\b\b\b"},
      {"eight cells left: a column address, the first of equal cost", 10, 3, 2, 3, 99, "\033[3G"},
      {"to the row's start: a carriage return", 10, 3, 0, 3, 99, "\r"},
      {"three cells right, cells written again", 3, 3, 6, 3, 0, "xxx"},
      {"three cells right, cells not to be written: a column address", 3, 3, 6, 3, 99, "\033[7G"},
      {"down and left: line feeds and backspaces", 5, 1, 4, 3, 99, "\n\n\b"},
      {"from the column unknown, a row down: feed, return", -1, 2, 0, 3, 99, "\n\r"},
      {"far up: a row address", 0, 20, 0, 2, 99, "\033[3d"},
  };
  // clang-format on
  const CursorMoves moves(AnsiFallbackCapabilities(true));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const RewriteFrom rewriting(test.rewrite_from);
    const CursorMoves::Way way =
        moves.Cheapest(test.from_column, test.from_row, test.column, test.row, rewriting);
    std::string out;
    moves.Write(way, test.row, rewriting, out);
    EXPECT_EQ(out, test.bytes);
    EXPECT_EQ(way.cost, out.size());
  }
}

}  // namespace
