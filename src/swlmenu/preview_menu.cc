#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "swlmenu/failure.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/menu_picture.h"
#include "swlmenu/menu_screen.h"
#include "swlmenu/preview_arguments.h"
#include "swlmenu/preview_console.h"
#include "swlmenu/standard_output.h"

namespace {

// What the picture's title says after the menu's name: its active option.
std::string Title(const MenuLayout& layout, int32_t active,
                  const std::optional<MenuOption>& active_option) {
  if (!active_option) return "no option";
  return "active option " + DescribeActive(active, layout.options, *active_option);
}

}  // namespace

void PreviewMenu(const PreviewRequest& request) {
  const bool on_terminal =
      request.output == PreviewOutput::kByStandardOutput && isatty(STDOUT_FILENO) == 1;
  if (!on_terminal) {
    RequireStandardOutput();
    CheckFailure(kStandardOutputName);
  }
  RecordFile file;
  OpenMenuToRead(file, request.menu_name);
  MenuLayout layout(request.origin);
  // The terminal moves the active option over every one; a picture needs
  // only the one it shows active.
  std::vector<MenuOption> options;
  std::optional<MenuOption> active_option;
  ForEachMenuOption(file, request.menu_name, [&](int32_t number, const MenuOption& option) {
    layout.Add(option);
    if (on_terminal) options.push_back(option);
    if (number == request.active) active_option = option;
  });
  CloseRecordFile(file);
  CheckFailure(request.menu_name);
  // An empty menu previews as a blank screen with option 0, the default,
  // active; any other number names an option that is not there.
  if (!active_option && (layout.options > 0 || request.active != 0)) {
    EndRefused(kExitUsage,
               "--active " + std::to_string(request.active) + ": " +
                   std::string(request.menu_name) +
                   (layout.options > 0 ? " has options 0 to " + std::to_string(layout.options - 1)
                                       : std::string(" has no option")));
  }
  if (on_terminal) {
    PreviewOnConsole(layout, options, request.active);
    return;
  }
  const MenuCaption caption{request.menu_name, Title(layout, request.active, active_option),
                            layout.off_screen};
  const MenuScreen screen = active_option ? WithActive(layout, *active_option) : layout.screen;
  const PictureSink to_standard_output = [](std::string_view piece) {
    WriteStandardOutput(piece);
    CheckFailure(kStandardOutputName);
  };
  if (request.output == PreviewOutput::kHtml) {
    WriteMenuHtml(screen, caption, to_standard_output);
  } else {
    WriteMenuSvg(screen, caption, to_standard_output);
  }
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
}
