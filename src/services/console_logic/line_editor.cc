#include "services/console_logic/line_editor.h"

#include <algorithm>

namespace {

constexpr uint8_t kCtrlA = 1;
constexpr uint8_t kCtrlD = 4;
constexpr uint8_t kCtrlF = 6;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kCtrlS = 19;
constexpr uint8_t kEsc = 27;

}  // namespace

LineEditor::LineEditor(ScreenModel& screen, std::span<const uint8_t> previous_line)
    : screen_(screen), previous_line_(previous_line) {}

bool LineEditor::Feed(Key key) {
  if (ended_) {
    return true;
  }
  switch (key.character) {
    case 0: break;  // Function, cursor and Alt keys have no place in a line.
    case kEnter:
      screen_.EndLine();
      ended_ = true;
      break;
    case kBackspace:
    case kCtrlS: EraseLast(); break;
    case kEsc:
    case kCtrlA:
      while (length_ > 0) {
        EraseLast();
      }
      break;
    case kCtrlD:
      if (static_cast<size_t>(length_) < previous_line_.size()) {
        Append(previous_line_[static_cast<size_t>(length_)]);
      }
      break;
    case kCtrlF:
      while (length_ < kMaxLineLength && static_cast<size_t>(length_) < previous_line_.size()) {
        Append(previous_line_[static_cast<size_t>(length_)]);
      }
      break;
    default:
      // Other control keys, Ctrl-Z too, are ignored.
      if (key.character >= 32) {
        Append(key.character);
      }
      break;
  }
  return ended_;
}

void LineEditor::Append(uint8_t character) {
  if (length_ == kMaxLineLength) {
    return;
  }
  // The cell the character fills, also where a shrink left the cursor past
  // the terminal's width.
  screen_.WrapPastWidth();
  echoes_[static_cast<size_t>(length_)] = {screen_.CursorColumn(), screen_.CursorRow(),
                                           screen_.ScrollCount()};
  text_[static_cast<size_t>(length_)] = character;
  ++length_;
  screen_.Write(character);
}

void LineEditor::EraseLast() {
  if (length_ == 0) {
    return;
  }
  --length_;
  const EchoPosition& echo = echoes_[static_cast<size_t>(length_)];
  // The terminal's rows have moved up by this since the echo (down, where it
  // is negative: a terminal grown back shows rows further up again).
  const int64_t moved = static_cast<int64_t>(screen_.ScrollCount() - echo.scroll_count);
  // A character scrolled off the top of what is kept has no cell left to
  // blank (Put ignores the row); the cursor then stops on the top row.
  constexpr int64_t kFarAbove = -(int64_t{1} << 30);
  const int row =
      static_cast<int>(std::clamp<int64_t>(echo.row - moved, kFarAbove, screen_.Rows()));
  screen_.Put(echo.column, row, ' ');
  screen_.MoveCursor(echo.column, row);
}
