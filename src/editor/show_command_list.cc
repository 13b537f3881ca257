#include "editor/show_command_list.h"

#include "services/console.h"
#include "services/io_error.h"

namespace {

inline constexpr int kCommandColor = 1;  // Blue.

// In the order the keys are listed.
inline constexpr const char* kCommandLines[] = {
    "(I)nsert an option",
    "(D)elete CURRENT Item",
    "(]) Go FORWARD one item number",
    "([) Go BACKWARD one item number",
    "(Q)uit",
};

}  // namespace

void ShowCommandList() {
  SetTextColor(kCommandColor);
  for (const char* line : kCommandLines) {
    WriteText(line);
    CheckIoError();
    EndLine();
    CheckIoError();
  }
}
