/*
 * Reads a menu file record by record, gathers lines about foreign bytes, layout, a trailing
 * fragment and a file without records, and ends the program with kExitFindings if there were any.
 * The lines collect in one string, which pass_on writes out or, when quiet, drops; the two counts
 * alone decide the ending.
 */
#include <array>
#include <string>

#include "services/failure/io_error.h"
#include "services/failure/program_end.h"
#include "swlmenu/counted.h"
#include "swlmenu/failure.h"
#include "swlmenu/foreign_bytes.h"
#include "swlmenu/layout_check.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_file_access.h"
#include "swlmenu/standard_output.h"

namespace {

// The bytes after the last whole record. Reading a record there gets them
// alone and falls short, which is the one failure this read expects.
int64_t FragmentBytes(RecordFile& file, std::string_view menu_name) {
  const int32_t count = RecordCount(file);
  CheckFailure(menu_name);
  SeekRecord(file, count);
  CheckFailure(menu_name);
  std::array<uint8_t, kMenuOptionSize> rest;
  ReadRecord(file, rest);
  // Takes the short read alone; another failure stays pending and ends the program at the next
  // check.
  if (PendingIoError() == kIoShortRead) TakeIoError();
  CheckFailure(menu_name);
  // With 2 whole records and 10 bytes after them, the position ends at 2 * kMenuOptionSize + 10,
  // which gives 10.
  return file.position - int64_t{count} * kMenuOptionSize;
}

}  // namespace

void CheckMenu(std::string_view menu_name, const CheckOptions& options) {
  // Quiet, it prints nothing, so nothing is lost where standard output is.
  if (!options.quiet) RequireStandardOutput();
  CheckFailure(kStandardOutputName);
  RecordFile file;
  OpenMenuToRead(file, menu_name);
  std::string findings;
  int found = 0;
  int warnings = 0;
  int32_t records = 0;
  LayoutCheck layout(options.rules);
  // Quiet, the findings are counted and dropped.
  const auto pass_on = [&] {
    if (options.quiet) {
      findings.clear();
    } else {
      WriteOutAndClear(findings);
    }
  };
  ForEachMenuOption(file, menu_name, [&](int32_t number, const MenuOption& option) {
    found += AppendForeignBytes(option, number, findings);
    warnings += layout.Append(option, number, findings);
    // Numbers start at 0, so this is the count so far, and the fragment's offset below builds on
    // it.
    records = number + 1;
    if (findings.size() >= kOutputChunk) pass_on();
  });
  if (const int64_t fragment = FragmentBytes(file, menu_name); fragment > 0) {
    findings += "byte " + std::to_string(int64_t{records} * kMenuOptionSize) +
                " on: " + Counted(fragment, "byte") + ", a fragment of a record\n";
    ++found;
  }
  // A file of 10 bytes, less than a record, gets this line and the fragment's, so found is 2.
  if (records == 0) {
    findings += "no whole record, which the editor cannot open\n";
    ++found;
  }
  pass_on();
  if (found + warnings == 0) return;
  if (options.quiet) EndProgram(kExitFindings);
  // The findings must be out before the summary: a failed write ends with its own code here, not
  // with kExitFindings.
  FlushStandardOutput();
  CheckFailure(kStandardOutputName);
  std::string summary;
  if (found > 0) summary = Counted(found, "thing") + " the editor never writes";
  if (found > 0 && warnings > 0) summary += ", ";
  if (warnings > 0) summary += Counted(warnings, "layout warning");
  EndRefused(kExitFindings, std::string(menu_name) + ": " + summary);
}
