// Brings a terminal up to date with the screen model: it remembers what the
// terminal shows and sends only the cells that changed, as one string for one
// write(). It places the cursor itself, so late wrapping and the last cell
// need no care; a scroll of the model is sent as a scroll.
#ifndef SWLEDIT_SERVICES_RENDERER_H_
#define SWLEDIT_SERVICES_RENDERER_H_

#include <string>

#include "services/screen_model.h"
#include "services/terminal_capabilities.h"

class Renderer {
 public:
  explicit Renderer(TerminalCapabilities capabilities);

  // The bytes that make the terminal show `screen`, cursor included; empty
  // when nothing changed. The renderer then takes the terminal to show it.
  std::string Render(const ScreenModel& screen);

  // The terminal's content is unknown (start, resize, resume): the next
  // Render repaints everything.
  void Invalidate();

  // The bytes that leave the terminal in its own state at exit: attributes
  // reset, cursor visible, at the model's cursor.
  std::string Reset(const ScreenModel& screen);

  const TerminalCapabilities& Capabilities() const { return capabilities_; }

 private:
  TerminalCapabilities capabilities_;
  // The remaining state (what the terminal shows) is the implementer's.
};

#endif  // SWLEDIT_SERVICES_RENDERER_H_
