// The two readings of menu text on arbitrary bytes: where the quick reading
// takes a text, the full one takes it too, as the same options; where the
// full one refuses a text, it says where, and a refused text leaves no
// options behind; a text taken is read to its end; a sink that stops the reading has its own failure kept.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "swlmenu/failure.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/quick_menu_text_reader.h"

namespace {

constexpr std::string_view kSource = "menu.json";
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
  TextPlace place;
  const bool fully = ReadMenuTextFully(text, kSource, full, &place);
  if (fully) {
    FuzzCheck(PendingIoError() == 0, "a text taken leaves no failure");
    FuzzCheck(!full.options.empty(), "a menu text has at least one option");
    // The whole text was read: a token after it is refused.
    Collected longer;
    FuzzCheck(!ReadMenuTextFully(std::string(text) + "\n0", kSource, longer),
              "nothing but blanks and comments follows a menu text taken");
    TakeIoError();
  } else {
    FuzzCheck(TakeIoError() == kExitNotAMenu, "a text refused leaves kExitNotAMenu");
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    FuzzCheck(place.line >= 1 && place.line <= lines && place.column >= 1 &&
                  place.column <= text.size() + 1,
              "the fault's place is in the text");
  }
  if (quickly) {
    FuzzCheck(fully, "the full reading takes what the quick one takes");
    FuzzCheck(quick.options == full.options, "the quick reading gives the full one's options");
  }

  // The reading import makes: the full reading's answer, whatever the quick
  // one took before it gave way.
  const std::vector<MenuOption> read = ReadMenuText(text, kSource);
  FuzzCheck(read == full.options || (!fully && read.empty()),
            "the reading gives the full one's options, none for a text refused");
  FuzzCheck((PendingIoError() == 0) == fully, "the reading fails where the full one does");
  TakeIoError();

  // A sink that stops the reading at its last option, or at its first.
  if (fully) {
    for (const size_t stop_at : {full.options.size() - 1, size_t{0}}) {
      Collected stopping(stop_at);
      FuzzCheck(!ReadMenuTextInto(text, kSource, stopping), "a sink that stops fails the reading");
      FuzzCheck(TakeIoError() == kSinkFailure, "the sink's failure is the one pending");
      FuzzCheck(stopping.options.size() == stop_at, "the reading stops where the sink stopped it");
    }
  }
  return 0;
}
