/*
 * Turns the words after the preview command into a PreviewRequest, in one pass from left to right.
 * The first refusal leaves an I/O error pending, which ends the loop, so the caller has to check
 * for one before using the request.
 */
#include "swlmenu/preview_arguments.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "services/io_error.h"
#include "swlmenu/failure.h"

namespace {

void Refuse(const std::string& why) {
  SetIoError(kExitUsage, why + "; usage: swlmenu preview " + std::string(kPreviewUsage));
}

// The decimal number that is all of `word`, 0 to `most`.
std::optional<int32_t> WholeNumber(std::string_view word, int32_t most) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // from_chars stops at the first character that is no digit, so "3x" is refused by where it
  // ended. It also reads a minus sign, hence the test for negative values.
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || value < 0 ||
      value > most) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

PreviewRequest ReadPreviewArguments(std::span<const char* const> arguments) {
  PreviewRequest request;
  bool named = false;
  bool output_chosen = false;
  for (size_t index = 0; index < arguments.size() && PendingIoError() == 0; ++index) {
    std::string_view word = arguments[index];
    if (word == "--svg" || word == "--html") {
      if (output_chosen) {
        Refuse("one of --svg and --html, once");
        break;
      }
      output_chosen = true;
      request.output = word == "--svg" ? PreviewOutput::kSvg : PreviewOutput::kHtml;
      continue;
    }
    if (word.starts_with("--active") || word.starts_with("--origin")) {
      // Both names are 8 characters long, so index 8 is where "=" stands in "--active=3".
      const std::string_view option = word.substr(0, 8);
      std::string_view value;
      if (word.size() > 8 && word[8] == '=') {
        value = word.substr(9);
      } else if (word.size() == 8 && index + 1 < arguments.size()) {
        // The next word is the value whatever it starts with; where there is none, the value stays
        // empty and WholeNumber refuses it.
        value = arguments[++index];
      } else if (word.size() != 8) {
        Refuse("no option is named \"" + std::string(word) + "\"");
        break;
      }
      if (option == "--active") {
        const std::optional<int32_t> number =
            WholeNumber(value, std::numeric_limits<int32_t>::max());
        if (!number) Refuse("--active takes an option's number, 0 or more");
        request.active = number.value_or(0);
      } else {
        const std::optional<int32_t> origin = WholeNumber(value, 1);
        if (!origin) Refuse("--origin takes 0 or 1, the number of the host's first column");
        request.origin = origin.value_or(0);
      }
      continue;
    }
    // A lone "-" is no option and goes on as the menu's name.
    if (word.starts_with("-") && word != "-") {
      Refuse("no option is named \"" + std::string(word) + "\"");
      break;
    }
    if (named) {
      Refuse("one menu file");
      break;
    }
    named = true;
    // A view of the argument itself, which must outlive the request.
    request.menu_name = word;
  }
  if (PendingIoError() == 0 && !named) Refuse("no menu file");
  return request;
}
