// The renderer's pen: the attributes later output shows in, and the
// shortest sequences that change them. The PC colour of a cell goes as the
// terminal's colour of the same look; on eight colours the bright half is
// the base colour in bold. The attributes of one pen change go as one
// sequence where the terminal's are plain SGR ones.
#ifndef SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PEN_H_
#define SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PEN_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "services/console_logic/screen_model.h"
#include "services/console_logic/terminal_capabilities.h"

// What the terminal's pen paints; copied to price a way before taking it.
struct PenState {
  int color = -1;  // PC colour glyphs show in; -1 after sgr0.
  bool bold = false;
  int background = -1;  // PC background (0-7) later output shows on; -1 after sgr0.
};

class Pen {
 public:
  explicit Pen(const TerminalCapabilities& capabilities);

  // The terminal has colours and a way to set its background that gives
  // bytes: blanks are painted black.
  bool PaintsBackground() const { return paint_background_; }
  // The background `cell` shows on this terminal: its own where the
  // terminal paints backgrounds, else black.
  int BackgroundOf(const Cell& cell) const { return paint_background_ ? cell.Background() : 0; }
  // Whether later output shows on `background`, or the terminal paints no
  // backgrounds at all.
  bool BackgroundIs(const PenState& state, int background) const {
    return !paint_background_ || state.background == background;
  }

  // Makes the pen write `wanted` as it looks: its colour on its background,
  // or for a blank just its background.
  void SetFor(const Cell& wanted, bool blank, PenState& state, std::string& out) const;
  // Makes later glyphs show in PC colour `color` (0-15) on PC background
  // `background` (0-7).
  void Set(int color, int background, PenState& state, std::string& out) const;
  // Makes later output, blanks included, show on PC background `background`
  // (0-7) where the terminal has colours. Attributes sent since `since` in
  // `out` are of the same pen change, and go as one sequence with these.
  void SetBackground(int background, PenState& state, std::string& out, size_t since) const;
  void Reset(PenState& state, std::string& out, size_t since) const;

 private:
  // The colour capabilities with terminal colour `color`, expanded the
  // first time each is asked for.
  const std::string& Foreground(int color) const;
  const std::string& Background(int color) const;

  int color_count_;
  std::string set_foreground_;
  std::string set_background_;
  std::string bold_;
  std::string reset_attributes_;
  bool paint_background_ = false;
  mutable std::array<std::optional<std::string>, 16> foregrounds_;
  mutable std::array<std::optional<std::string>, 16> backgrounds_;
};

#endif  // SWLEDIT_SERVICES_CONSOLE_LOGIC_RENDERER_PEN_H_
