/*
 * Builds expected screen texts from plain values, so tests can compare whole rows;
 * CommandScreenRows stacks the fixed menu lines under what OptionRows gives.
 */
#include "support/editor_texts.h"

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ClosingLine(std::string_view file_name) {
  return "File Closed.   Saved under \"" + std::string(file_name) + "\".";
}

// Labels, padding and blank rows must match the screen character for character. Strings go in
// unescaped, and an empty one still shows as a pair of quotes.
std::vector<std::string> OptionRows(int number, const FixtureRecord& option) {
  return {
      "Command #" + std::to_string(number),
      "",
      "X - " + std::to_string(option.x),
      "Y - " + std::to_string(option.y),
      "",
      "Active   Color : " + std::to_string(option.active_color),
      "INActive Color : " + std::to_string(option.inactive_color),
      "",
      "CMDKEY to Execute if Selected : " + Quoted(option.cmd_key),
      "MString (optional)            : " + Quoted(option.m_string),
      "Option says...                : " + Quoted(option.option_text),
      "",
  };
}

std::vector<std::string> CommandScreenRows(int number, const FixtureRecord& option) {
  std::vector<std::string> rows = OptionRows(number, option);
  rows.insert(rows.end(), kMenuLines.begin(), kMenuLines.end());
  return rows;
}
