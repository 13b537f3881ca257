#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "swlmenu/failure.h"
#include "swlmenu/input_text.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_records.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/text_fault.h"

namespace {

// The records read go to the new file a run at a time, so memory holds the
// text and one run, whatever the menu's size.
class RecordRuns : public MenuOptionSink {
 public:
  explicit RecordRuns(RecordFile& file) : file_(file) { run_.reserve(kRunBytes); }

  bool Take(const MenuOption& option) override {
    const size_t at = run_.size();
    run_.resize(at + kMenuOptionSize);
    EncodeMenuOption(option, MenuOptionBytes(run_.data() + at, kMenuOptionSize));
    ++count_;
    return run_.size() < kRunBytes || Flush();
  }

  // The full reading after a quick one that gave way: the records go again
  // from the first. The full one takes no fewer options than the quick one
  // took, so it writes over every record written before.
  void Restart() override {
    run_.clear();
    count_ = 0;
    SeekRecord(file_, 0);
  }

  // Writes what the run holds; false with the failure pending.
  bool Flush() {
    WriteRecord(file_, run_);
    run_.clear();
    return PendingIoError() == 0;
  }

  int32_t count() const { return count_; }

 private:
  static constexpr size_t kRunBytes = size_t{kMenuOptionSize} * 256;
  RecordFile& file_;
  std::vector<uint8_t> run_;
  int32_t count_ = 0;
};

}  // namespace

void ImportMenu(std::string_view text_name, std::string_view menu_name) {
  RecordFile menu;
  BindMenuFile(menu, menu_name);
  InputText input = ReadInputText(text_name);
  CheckFailure(InputName(text_name));
  if (input.fault) EndRefused(kExitNotAMenu, FaultLine(InputName(text_name), *input.fault));

  // The new records go to a file of their own beside the menu file, which
  // other programs meet only once it is complete, and which then takes the
  // menu file's name in one step, claimed before it has the name. A text
  // that is no menu ends swlmenu before that, and the file goes with it.
  RecordFileReplacement replacement;
  OpenRecordFile(menu, kMenuOptionSize);
  // A missing file is the one failure taken here: it is made, and from its
  // first moment under the name it is complete.
  const bool missing = PendingIoError() == kIoFileNotFound;
  if (missing) {
    TakeIoError();
    BeginNewMenu(menu, menu_name, replacement);
  } else {
    CheckFailure(menu_name);
    // The editor's claim is respected: a file being edited is refused.
    ClaimRecordFile(menu);
    CheckFailure(menu_name);
    BeginMenuReplacement(menu, menu_name, replacement);
  }
  RecordRuns records(replacement.file);
  if (const std::optional<TextFault> fault = ReadMenuTextInto(input.text, records)) {
    EndRefused(kExitNotAMenu, FaultLine(InputName(text_name), *fault));
  }
  CheckFailure(menu_name);  // Where the records' writes stopped the reading.
  records.Flush();
  CheckFailure(menu_name);
  std::string().swap(input.text);
  // Each record written once, none left from a reading that gave way.
  if (RecordCount(replacement.file) != records.count()) SetIoError(kIoShortWrite);
  CheckFailure(menu_name);
  if (missing) {
    FinishNewMenu(menu, menu_name, replacement);
  } else {
    FinishMenuReplacement(menu, menu_name, replacement);
  }
}
