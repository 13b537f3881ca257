// What the editor writes, as the operator reads it: the start-up texts, the
// command list, the closing line and the rows that show an option.
#ifndef SWLEDIT_TESTS_SUPPORT_EDITOR_TEXTS_H_
#define SWLEDIT_TESTS_SUPPORT_EDITOR_TEXTS_H_

#include <string>
#include <string_view>
#include <vector>

#include "services/failure/check_sites.h"
#include "support/menu_fixture.h"

inline constexpr std::string_view kTitleLine =
    "Glintrow Menu Selection Program (we suggest running from your GFiles directory)";
inline constexpr std::string_view kBannerLine =
    "Editor of .SWL menu files: insert, delete and step through options";
inline constexpr std::string_view kPrompt = "Filename to load [8 characters max] : ";
inline constexpr std::string_view kNotFoundLine =
    "File Not Found.  Opening New Glintrow Menu File.";
inline constexpr std::string_view kFoundLine = "File Found! Opening...";
inline const std::vector<std::string> kMenuLines = {
    "(I)nsert an option",
    "(D)elete CURRENT Item",
    "(]) Go FORWARD one item number",
    "([) Go BACKWARD one item number",
    "(Q)uit",
};

// The line after a save, and the refusal to delete the only option.
inline constexpr std::string_view kSavedLine = "New Option Saved!";
inline constexpr std::string_view kRefusalLine = "Last Option! Go Delete The File!!";

// `text` between double quotes, as the display shows a stored string.
std::string Quoted(const std::string& text);

// The line that closes a run after "Q".
std::string ClosingLine(std::string_view file_name);

// The first row of an option's display, "Command #" and its number.
std::string CommandRow(int number);

// The rows of an option's three strings, each `shown` between double quotes
// after its label, as the terminal shows the stored bytes.
std::string CmdKeyRow(std::string_view shown);
std::string MStringRow(std::string_view shown);
std::string OptionTextRow(std::string_view shown);

// The twelve rows that show `option` under "Command #" `number`, for options
// whose lines each fit in one row of 80 columns.
std::vector<std::string> OptionRows(int number, const FixtureRecord& option);

// The command screen: the option's rows, then the five menu lines.
std::vector<std::string> CommandScreenRows(int number, const FixtureRecord& option);

// The run-time error line of a stop with `code` at `site`, CR LF included,
// spelled out apart from the program's own formatting of it.
std::string RuntimeErrorLine(int code, CheckSite site);

#endif  // SWLEDIT_TESTS_SUPPORT_EDITOR_TEXTS_H_
