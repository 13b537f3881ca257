/*
 * Builds the rows and lines that tests expect from the editor, as literal text with the values put
 * in. The small row builders feed OptionRows, which lays out one option, and CommandScreenRows
 * adds the menu lines below it. Stored strings go in unchanged, neither escaped nor cut to the
 * screen's width.
 */
#include "support/editor_texts.h"

#include <cstdio>

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string ClosingLine(std::string_view file_name) {
  return "File Closed.   Saved under \"" + std::string(file_name) + "\".";
}

std::string CommandRow(int number) { return "Command #" + std::to_string(number); }

std::string CmdKeyRow(std::string_view shown) {
  return "CMDKEY to Execute if Selected : " + Quoted(std::string(shown));
}

std::string MStringRow(std::string_view shown) {
  return "MString (optional)            : " + Quoted(std::string(shown));
}

std::string OptionTextRow(std::string_view shown) {
  return "Option says...                : " + Quoted(std::string(shown));
}

std::vector<std::string> OptionRows(int number, const FixtureRecord& option) {
  return {
      CommandRow(number),
      "",
      "X - " + std::to_string(option.x),
      "Y - " + std::to_string(option.y),
      "",
      "Active   Color : " + std::to_string(option.active_color),
      "INActive Color : " + std::to_string(option.inactive_color),
      "",
      CmdKeyRow(option.cmd_key),
      MStringRow(option.m_string),
      OptionTextRow(option.option_text),
      "",
  };
}

std::vector<std::string> CommandScreenRows(int number, const FixtureRecord& option) {
  std::vector<std::string> rows = OptionRows(number, option);
  rows.insert(rows.end(), kMenuLines.begin(), kMenuLines.end());
  return rows;
}

std::string RuntimeErrorLine(int code, CheckSite site) {
  const CheckSiteAddress address = AddressOf(site);
  // A three-digit code and four-digit address parts make 33 characters and the closing null, which
  // 40 bytes hold; snprintf would cut a longer line.
  char line[40];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.\r\n", code, address.segment,
                address.offset);
  return line;
}
