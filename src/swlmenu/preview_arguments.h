// What `swlmenu preview` is asked for on its command line
// (swlmenu/swlmenu_main.h reads it).
#ifndef SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_
#define SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_

#include <cstdint>
#include <string_view>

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

#endif  // SWLEDIT_SWLMENU_PREVIEW_ARGUMENTS_H_
