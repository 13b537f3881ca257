#include "services/console_logic/renderer_pen.h"

#include <string_view>

namespace {

// The terminal colour of each PC palette number: the PC puts blue in bit 0
// and red in bit 2, ANSI the other way round. 8-15 are the bright versions.
constexpr int kTerminalColors[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Whether `text` is one Select Graphic Rendition sequence and nothing else:
// ESC [, numbers and semicolons, m.
bool IsPlainAttributes(std::string_view text) {
  return text.size() >= 3 && text.starts_with("\033[") && text.back() == 'm' &&
         text.substr(2, text.size() - 3).find_first_not_of("0123456789;") == std::string_view::npos;
}

// Appends attribute `sequence`. Where what was sent since `since` ends in a
// plain attribute sequence and `sequence` is one too, they go as one, their
// numbers in order ("\033[96m\033[40m" as "\033[96;40m"): a terminal reads
// them one after the other either way.
void AppendAttributes(std::string& out, size_t since, std::string_view sequence) {
  const size_t last = out.rfind("\033[");
  if (last == std::string::npos || last < since ||
      !IsPlainAttributes(std::string_view(out).substr(last)) || !IsPlainAttributes(sequence)) {
    out += sequence;
    return;
  }
  // An empty list of numbers means 0 (reset); joined, it is spelled out.
  // The earlier sequence is extended where it stands.
  const std::string_view later = sequence.substr(2, sequence.size() - 3);
  out.pop_back();
  if (out.size() == last + 2) out += '0';
  out += ';';
  out += later.empty() ? "0" : later;
  out += 'm';
}

}  // namespace

Pen::Pen(const TerminalCapabilities& capabilities)
    : color_count_(capabilities.color_count),
      set_foreground_(capabilities.set_foreground),
      set_background_(capabilities.set_background),
      bold_(capabilities.bold),
      reset_attributes_(capabilities.reset_attributes) {
  // A background that expands to nothing is no way to paint one.
  paint_background_ =
      color_count_ >= 8 && !set_foreground_.empty() && !Background(kTerminalColors[0]).empty();
}

void Pen::SetFor(const Cell& wanted, bool blank, PenState& state, std::string& out) const {
  if (blank) {
    SetBackground(BackgroundOf(wanted), state, out, out.size());
  } else {
    Set(wanted.Foreground(), BackgroundOf(wanted), state, out);
  }
}

void Pen::Set(int color, int background, PenState& state, std::string& out) const {
  if (state.color == color) {
    SetBackground(background, state, out, out.size());
    return;
  }
  const size_t since = out.size();
  const int terminal_color = kTerminalColors[color];
  if (color_count_ >= 16) {
    AppendAttributes(out, since, Foreground(terminal_color));
  } else {
    // Eight colours: the bright half is the base colour in bold, and only
    // sgr0 turns bold off again.
    const bool bright = terminal_color >= 8;
    if (state.bold && !bright) {
      Reset(state, out, since);
    }
    AppendAttributes(out, since, Foreground(terminal_color & 7));
    if (bright && !state.bold && !bold_.empty()) {
      AppendAttributes(out, since, bold_);
      state.bold = true;
    }
  }
  state.color = color;
  SetBackground(background, state, out, since);
}

void Pen::SetBackground(int background, PenState& state, std::string& out, size_t since) const {
  if (BackgroundIs(state, background)) {
    return;
  }
  AppendAttributes(out, since, Background(kTerminalColors[background]));
  state.background = background;
}

void Pen::Reset(PenState& state, std::string& out, size_t since) const {
  AppendAttributes(out, since, reset_attributes_);
  state.color = -1;
  state.bold = false;
  state.background = -1;
}

const std::string& Pen::Foreground(int color) const {
  std::optional<std::string>& bytes = foregrounds_[static_cast<size_t>(color)];
  if (!bytes) bytes = ExpandCapability(set_foreground_, color);
  return *bytes;
}

const std::string& Pen::Background(int color) const {
  std::optional<std::string>& bytes = backgrounds_[static_cast<size_t>(color)];
  if (!bytes) bytes = ExpandCapability(set_background_, color);
  return *bytes;
}
