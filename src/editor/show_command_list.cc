#include "editor/show_command_list.h"

#include "editor/checked_line.h"
#include "services/console/console.h"

namespace {

inline constexpr int kCommandColor = 1;  // Blue.

}  // namespace

// In the order the keys are listed; each line is a check site of its own.
void ShowCommandList() {
  SetTextColor(kCommandColor);
  WriteCheckedLine("(I)nsert an option", CheckSite::kDisplayInsertCommand);
  WriteCheckedLine("(D)elete CURRENT Item", CheckSite::kDisplayDeleteCommand);
  WriteCheckedLine("(]) Go FORWARD one item number", CheckSite::kDisplayForwardCommand);
  WriteCheckedLine("([) Go BACKWARD one item number", CheckSite::kDisplayBackwardCommand);
  WriteCheckedLine("(Q)uit", CheckSite::kDisplayQuitCommand);
}
