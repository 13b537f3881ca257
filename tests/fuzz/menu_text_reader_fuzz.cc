// The two readings of menu text on arbitrary bytes: where the quick reading
// takes a text, the full one takes it too, as the same options; where the
// full one refuses a text, it says where and why, as a fault it hands back
// (no failure left pending), and a refused text leaves no options behind; a
// text taken is read to its end; a sink that stops the reading has its own
// failure kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/quick_menu_text_reader.h"

namespace {

// The failure of a sink that stops the reading: any code the reading does
// not leave itself.
constexpr uint16_t kSinkFailure = kIoWriteProtected;

// The options a reading gives since its last restart; stops the reading at
// the option `stop_at` (counted from 0), with its own failure pending.
class Collected : public MenuOptionSink {
 public:
  explicit Collected(size_t stop_at = SIZE_MAX) : stop_at_(stop_at) {}
  bool Take(const MenuOption& option) override {
    if (options.size() == stop_at_) {
      SetIoError(kSinkFailure);
      return false;
    }
    options.push_back(option);
    return true;
  }
  void Restart() override { options.clear(); }
  std::vector<MenuOption> options;

 private:
  size_t stop_at_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Collected quick;
  const bool quickly = ReadMenuTextQuickly(text, quick);
  FuzzCheck(PendingIoError() == 0, "the quick reading leaves no failure of its own");

  Collected full;
  const std::optional<TextFault> fault = ReadMenuTextFully(text, full);
  // A fault of the text is the reading's answer, never a failure pending.
  FuzzCheck(PendingIoError() == 0, "the full reading leaves no failure of its own");
  if (!fault) {
    FuzzCheck(!full.options.empty(), "a menu text has at least one option");
    // The whole text was read: a token after it is refused.
    Collected longer;
    FuzzCheck(ReadMenuTextFully(std::string(text) + "\n0", longer).has_value(),
              "nothing but blanks and comments follows a menu text taken");
  } else {
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    FuzzCheck(fault->place.line >= 1 && fault->place.line <= lines && fault->place.column >= 1 &&
                  fault->place.column <= text.size() + 1,
              "the fault's place is in the text");
    FuzzCheck(!fault->reason.empty(), "a fault has a reason");
    // Its ids lead the parser's messages; the text's own words may hold
    // anything, quoted.
    FuzzCheck(!fault->reason.starts_with("[json.exception"),
              "the parser's own ids stay out of the reason");
  }
  if (quickly) {
    FuzzCheck(!fault, "the full reading takes what the quick one takes");
    FuzzCheck(quick.options == full.options, "the quick reading gives the full one's options");
  }

  // The reading edit makes: the full reading's answer, whatever the quick
  // one took before it gave way.
  const MenuTextReading read = ReadMenuText(text);
  FuzzCheck(read.options == full.options || (fault && read.options.empty()),
            "the reading gives the full one's options, none for a text refused");
  FuzzCheck(read.fault.has_value() == fault.has_value() &&
                (!fault || (read.fault->reason == fault->reason &&
                            read.fault->place.line == fault->place.line &&
                            read.fault->place.column == fault->place.column)),
            "the reading finds the full one's fault");
  FuzzCheck(PendingIoError() == 0, "the reading leaves no failure of its own");

  // A sink that stops the reading at its last option, or at its first.
  if (!fault) {
    for (const size_t stop_at : {full.options.size() - 1, size_t{0}}) {
      Collected stopping(stop_at);
      FuzzCheck(!ReadMenuTextInto(text, stopping), "a sink that stops tells of no fault");
      FuzzCheck(TakeIoError() == kSinkFailure, "the sink's failure is the one pending");
      FuzzCheck(stopping.options.size() == stop_at, "the reading stops where the sink stopped it");
    }
  }
  return 0;
}
