// What `swlmenu preview` is asked for on its command line.
#ifndef SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_
#define SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_

#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::string_view kPreviewUsage =
    "[--svg | --html] [--active N] [--origin 0|1] FILE.SWL";

enum class PreviewOutput {
  kByStandardOutput,  // On the terminal where standard output is one, else SVG.
  kSvg,
  kHtml,
};

struct PreviewRequest {
  std::string_view menu_name;
  PreviewOutput output = PreviewOutput::kByStandardOutput;
  int32_t active = 0;  // The option shown active, by its number.
  int origin = 0;      // The number of the host's first column and row.
};

// Reads the arguments after "preview": the options in any order, each
// number as the next word or after "=", and the menu's name. Anything
// outside the usage leaves kExitUsage pending with the reason.
PreviewRequest ReadPreviewArguments(std::span<const char* const> arguments);

#endif  // SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_
