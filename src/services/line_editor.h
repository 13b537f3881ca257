// Typing a line: the console's line input, pure over the screen model.
//
// Codes 32 to 255 are stored and echoed, at most 126 to a line, more ignored.
// Backspace (8) or Ctrl-S erases the last character, Esc or Ctrl-A the whole
// line; Ctrl-D and Ctrl-F recall one or all remaining characters of the
// previous line. Enter (13) ends the line with the cursor at column 1 of the
// next line. Other keys below 32, and keys without a character, are ignored.
#ifndef SWLEDIT_SERVICES_LINE_EDITOR_H_
#define SWLEDIT_SERVICES_LINE_EDITOR_H_

#include <array>
#include <cstdint>
#include <span>

#include "services/key_decoder.h"
#include "services/screen_model.h"

inline constexpr int kMaxLineLength = 126;

class LineEditor {
 public:
  // Echoes into `screen` from its cursor; `previous_line` is what Ctrl-D and
  // Ctrl-F recall from.
  LineEditor(ScreenModel& screen, std::span<const uint8_t> previous_line);

  // Takes one key; true once Enter has ended the line.
  bool Feed(Key key);
  std::span<const uint8_t> Text() const { return {text_.data(), static_cast<size_t>(length_)}; }

 private:
  ScreenModel& screen_;
  std::span<const uint8_t> previous_line_;
  std::array<uint8_t, kMaxLineLength> text_{};
  int length_ = 0;
  // ... implementation state (echo positions) is the implementer's.
};

#endif  // SWLEDIT_SERVICES_LINE_EDITOR_H_
