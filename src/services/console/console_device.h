// The terminal behind the console, as the console services see it: a screen
// that is brought up to date from the screen model, a keyboard that yields
// bytes as typed (Ctrl-\ among them: the console makes it Ctrl-Break), a
// clock to wait on and the stops that signals ask for. The real
// controlling terminal is one device, the in-memory test terminal another.
#ifndef SWLEDIT_SERVICES_CONSOLE_CONSOLE_DEVICE_H_
#define SWLEDIT_SERVICES_CONSOLE_CONSOLE_DEVICE_H_

#include <cstdint>
#include <memory>

#include "services/console_logic/key_decoder.h"
#include "services/console_logic/screen_model.h"
#include "services/process/signal_notes.h"

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  // The terminal's size in cells.
  virtual int Columns() const = 0;
  virtual int Rows() const = 0;
  // Takes in what happened to the terminal since the last call: a stop from
  // outside (the terminal is restored, the process stops, and on continuing
  // the terminal is set up again) or a resize. After either, the next
  // Present repaints all of it. True when the size changed.
  virtual bool TakeTerminalChanges() = 0;

  // How the keyboard's bytes are to be decoded.
  virtual KeyDecoder::Options KeyOptions() const = 0;

  // Makes the terminal show `screen`, in one write. True when the terminal took
  // it, or when a stop came meanwhile (a terminal that hung up among them),
  // which the console acts on; false when the terminal failed to take it.
  virtual bool Present(const ScreenModel& screen) = 0;
  // Waits up to `timeout_milliseconds` (-1: without limit, 0: returns at once)
  // for keyboard bytes; returns how many it stored in `buffer`, 0 when the
  // time ran out, -1 when a signal came first (the caller presents and waits
  // again).
  virtual int ReadInput(uint8_t* buffer, int capacity, int timeout_milliseconds) = 0;
  // Whether the console is to look at the keyboard now, at a screen write or
  // at a key wait that need not wait: keyboard bytes may have come that no
  // ReadInput has taken yet. Costs no system call, so the console asks at
  // every screen write; a true answer may still find nothing to read.
  virtual bool KeyboardLookDue() = 0;
  // Waits, leaving the keyboard's bytes for ReadInput; returns the milliseconds
  // left when a signal cut the wait short, else 0.
  virtual int Sleep(int milliseconds) = 0;
  // Drops every byte typed and not yet read.
  virtual void FlushInput() = 0;

  virtual ConsoleStop PendingStop() const = 0;

  // Shows `screen` a last time (where the terminal is still there), resets
  // the attributes, shows the cursor and restores the terminal's settings. A
  // failed write is let go: the terminal is being left.
  virtual void Close(const ScreenModel& screen) = 0;
};

// Makes `device` the console's terminal: a screen model of its size, an
// empty key queue, no previous line. A console still open is closed first.
// Returns the console's screen model, which lives as long as the program.
const ScreenModel& OpenConsoleOn(std::unique_ptr<ConsoleDevice> device);

#endif  // SWLEDIT_SERVICES_CONSOLE_CONSOLE_DEVICE_H_
