// Typing a line: the console's line input, pure over the screen model.
//
// Codes 32 to 255 are stored and echoed, the first 126 of a line.
// Backspace (8) or Ctrl-S erases the last character, Esc or Ctrl-A the whole
// line; Ctrl-D and Ctrl-F recall one or all remaining characters of the
// previous line. Enter (13) ends the line with the cursor at column 1 of the
// next line. Other keys below 32, and keys without a character, are ignored.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_LINE_EDITOR_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_LINE_EDITOR_H_

#include <array>
#include <cstdint>
#include <span>

#include "services/console_logic/key_decoder.h"
#include "services/console_logic/screen_model.h"

inline constexpr int kMaxLineLength = 126;

class LineEditor {
 public:
  // Echoes into `screen` from its cursor; `previous_line` is what Ctrl-D and
  // Ctrl-F recall from.
  LineEditor(ScreenModel& screen, std::span<const uint8_t> previous_line);

  // Takes one key; true once Enter has ended the line (later keys are then
  // ignored).
  bool Feed(Key key);
  std::span<const uint8_t> Text() const { return {text_.data(), static_cast<size_t>(length_)}; }

 private:
  // Where a character was echoed, and the screen's scroll count then: each
  // scroll since moves it one row up.
  struct EchoPosition {
    int column = 0;
    int row = 0;
    uint64_t scroll_count = 0;
  };

  // Stores and echoes one character; ignored once the line is full.
  void Append(uint8_t character);
  // Takes back the last character and blanks it where it was echoed.
  void EraseLast();

  ScreenModel& screen_;
  std::span<const uint8_t> previous_line_;
  std::array<uint8_t, kMaxLineLength> text_{};
  int length_ = 0;
  std::array<EchoPosition, kMaxLineLength> echoes_{};  // One per stored character.
  bool ended_ = false;                                 // Enter has been typed.
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_LINE_EDITOR_H_
