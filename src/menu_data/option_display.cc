/*
 * Lays out one menu option as labelled lines for display. Two helpers build the number and
 * quoted-text lines, and default-constructed entries give the blank ones.
 */
#include "menu_data/option_display.h"

namespace {

using Kind = OptionDisplayLine::Kind;

OptionDisplayLine NumberLine(std::string_view label, int32_t number) {
  return {.kind = Kind::kNumber, .label = label, .number = number, .text = {}};
}

// Holds only views, so nothing is copied; the label and the characters must outlive the line.
OptionDisplayLine QuotedLine(std::string_view label, std::span<const uint8_t> text) {
  return {.kind = Kind::kQuoted, .label = label, .number = 0, .text = text};
}

}  // namespace

// Keep `option` alive and unmoved while the lines are in use. The list must match
// kOptionDisplayLineCount: an extra entry fails to compile, while a missing one silently becomes
// an empty line at the end.
std::array<OptionDisplayLine, kOptionDisplayLineCount> OptionDisplayLines(const MenuOption& option,
                                                                          int32_t number) {
  // The colour labels are both 17 characters and the string labels 32, so
  // the values of each group start in one column.
  return {
      NumberLine("Command #", number),
      OptionDisplayLine{},
      NumberLine("X - ", option.X),
      NumberLine("Y - ", option.Y),
      OptionDisplayLine{},
      NumberLine("Active   Color : ", option.ActiveColor),
      NumberLine("INActive Color : ", option.InactiveColor),
      OptionDisplayLine{},
      QuotedLine("CMDKEY to Execute if Selected : ", option.CmdKey.Value()),
      QuotedLine("MString (optional)            : ", option.MString.Value()),
      QuotedLine("Option says...                : ", option.OptionText.Value()),
      OptionDisplayLine{},
  };
}
