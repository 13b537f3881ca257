// The line editor on arbitrary key streams, against a plain model of its
// rules.
//
// Bytes: screen columns and rows, the cursor's start column and row, the
// previous line's length and characters, then keys as (character, scan code)
// pairs.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "services/console_logic/line_editor.h"
#include "services/console_logic/screen_model.h"

namespace {

// Takes the next byte of the input, 0 once it is used up.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  uint8_t Next() { return position_ < bytes_.size() ? bytes_[position_++] : 0; }
  std::span<const uint8_t> Take(size_t count) {
    const size_t taken = std::min(count, bytes_.size() - position_);
    const std::span<const uint8_t> part = bytes_.subspan(position_, taken);
    position_ += taken;
    return part;
  }
  std::span<const uint8_t> Rest() { return Take(bytes_.size() - position_); }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// The line as the editor's rules make it: what a key does to `line`, true
// once Enter has ended it.
bool ApplyKey(Key key, std::span<const uint8_t> previous, std::vector<uint8_t>& line) {
  const auto add = [&line](uint8_t character) {
    if (line.size() < static_cast<size_t>(kMaxLineLength)) line.push_back(character);
  };
  switch (key.character) {
    case 0: return false;
    case 13: return true;
    case 8:
    case 19:
      if (!line.empty()) line.pop_back();
      return false;
    case 27:
    case 1: line.clear(); return false;
    case 4:
      if (line.size() < previous.size()) add(previous[line.size()]);
      return false;
    case 6:
      while (line.size() < static_cast<size_t>(kMaxLineLength) && line.size() < previous.size()) {
        add(previous[line.size()]);
      }
      return false;
    default:
      if (key.character >= 32) add(key.character);
      return false;
  }
}

// With nothing scrolled, the screen (blank at the start) holds the line from
// the start cell on, row after row, and blanks everywhere else.
void CheckEcho(const ScreenModel& screen, int start_cell, const std::vector<uint8_t>& line) {
  for (int row = 0; row < screen.Rows(); ++row) {
    for (int column = 0; column < screen.Columns(); ++column) {
      const int index = row * screen.Columns() + column - start_cell;
      const uint8_t expected = index >= 0 && index < static_cast<int>(line.size())
                                   ? line[static_cast<size_t>(index)]
                                   : ' ';
      FuzzCheck(screen.At(column, row).character == expected,
                "the screen shows the line and no more");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader input(std::span<const uint8_t>(data, size));
  const int columns = 1 + input.Next() % 100;
  const int rows = 1 + input.Next() % 30;
  ScreenModel screen(columns, rows);
  const int start_column = input.Next() % columns;
  const int start_row = input.Next() % rows;
  screen.MoveCursor(start_column, start_row);
  // Longer than a line can be, to see the recall stop at the limit.
  const std::span<const uint8_t> previous = input.Take(input.Next() % 201);
  const std::span<const uint8_t> keys = input.Rest();

  const int start_cell = start_row * columns + start_column;
  const uint64_t start_scrolls = screen.ScrollCount();
  LineEditor editor(screen, previous);
  std::vector<uint8_t> line;
  bool ended = false;
  for (size_t i = 0; i + 1 < keys.size(); i += 2) {
    const Key key{keys[i], keys[i + 1]};
    const int row_before = screen.CursorRow();
    const bool was_ended = ended;
    if (!ended) ended = ApplyKey(key, previous, line);
    FuzzCheck(editor.Feed(key) == ended, "the line ends at Enter and stays ended");
    const std::span<const uint8_t> text = editor.Text();
    FuzzCheck(text.size() <= static_cast<size_t>(kMaxLineLength), "at most 126 characters");
    FuzzCheck(std::equal(text.begin(), text.end(), line.begin(), line.end()),
              "the text is what the keys make of the line");
    FuzzCheck(screen.CursorColumn() >= 0 && screen.CursorColumn() < screen.Columns() &&
                  screen.CursorRow() >= 0 && screen.CursorRow() < screen.Rows(),
              "the cursor is on the screen");
    if (ended && !was_ended) {
      FuzzCheck(screen.CursorColumn() == 0 &&
                    screen.CursorRow() == std::min(row_before + 1, screen.Rows() - 1),
                "Enter leaves the cursor at the start of the next line");
    }
    if (!ended && screen.ScrollCount() == start_scrolls) {
      const int cursor_cell = screen.CursorRow() * screen.Columns() + screen.CursorColumn();
      FuzzCheck(cursor_cell == start_cell + static_cast<int>(line.size()),
                "the cursor follows the last character");
    }
  }
  // Once, not after every key: a whole screen per key would slow the
  // fuzzer more than it adds.
  if (screen.ScrollCount() == start_scrolls) CheckEcho(screen, start_cell, line);
  return 0;
}
