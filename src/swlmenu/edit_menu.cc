#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"
#include "swlmenu/failure.h"
#include "swlmenu/input_text.h"
#include "swlmenu/menu_commands.h"
#include "swlmenu/menu_records.h"
#include "swlmenu/menu_text_reader.h"
#include "swlmenu/menu_text_writer.h"
#include "swlmenu/private_text_file.h"
#include "swlmenu/text_fault.h"
#include "swlmenu/user_editor.h"

namespace {

// The name of the private copy: the menu's own name, its directory and
// ".SWL" dropped, with ".json", so the editor knows the kind of text.
std::string TextNameOf(std::string_view menu_name) {
  std::string name(menu_name.substr(menu_name.rfind('/') + 1));
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return (name.empty() ? "menu" : name) + ".json";
}

enum class Answer { kEditAgain, kDiscard };

// Tells the operator on the terminal what is wrong with the text and asks
// what to do, until one answer is given. With no terminal to ask, or at its
// end of input, the text is discarded.
Answer AskAfterFault(std::string_view reason) {
  int terminal = OpenRetried("/dev/tty", O_RDWR | O_NOCTTY);
  if (terminal < 0) return Answer::kDiscard;
  const std::string fault = "swlmenu: " + std::string(reason) + "\n";
  WriteAll(terminal, fault.data(), fault.size());
  Answer answer = Answer::kDiscard;
  for (;;) {
    constexpr std::string_view kQuestion = "(e)dit again, (d)iscard? ";
    WriteAll(terminal, kQuestion.data(), kQuestion.size());
    std::string line;
    char byte;
    ssize_t got;
    while ((got = read(terminal, &byte, 1)) == 1 && byte != '\n') line += byte;
    if (got <= 0 && line.empty()) break;
    if (line == "e" || line == "E") {
      answer = Answer::kEditAgain;
      break;
    }
    if (line == "d" || line == "D") break;
  }
  CloseDescriptor(terminal);
  return answer;
}

}  // namespace

void EditMenu(std::string_view menu_name) {
  RecordFile menu;
  // Claimed from here to the replacement: no other program changes the menu
  // while its text is being edited.
  OpenClaimedMenu(menu, menu_name);
  const std::vector<MenuOption> options = ReadWholeMenu(menu, menu_name);
  const std::vector<uint8_t> records = EncodeMenuRecords(options);
  const std::string exported = MenuTextOf(options);

  PrivateTextFile copy;
  MakePrivateTextFile(copy, TextNameOf(menu_name), exported);
  CheckFailure(menu_name);
  // Each failure from here removes the copy before swlmenu ends.
  const auto check = [&](std::string_view name) {
    if (PendingIoError() != 0) RemovePrivateTextFile(copy);
    CheckFailure(name);
  };

  size_t line = 0;  // Where the editor opens the text: at a fault found.
  for (;;) {
    const std::vector<std::string> command =
        EditorCommand(std::getenv("VISUAL"), std::getenv("EDITOR"), copy.path, line);
    const std::string editor_failure = RunEditor(command);
    if (!editor_failure.empty()) {
      RemovePrivateTextFile(copy);
      EndRefused(kExitNoEdit, "the editor " + command.front() + " " + editor_failure + "; " +
                                  std::string(menu_name) + " is as it was");
    }
    const InputText edited_text = ReadPrivateTextFile(copy);
    check(copy.name);
    // A NUL byte or too many bytes is a fault of the text like any other:
    // the operator's work is not given up without asking.
    std::optional<TextFault> fault = edited_text.fault;
    if (!fault) {
      if (edited_text.text == exported) break;
      const MenuTextReading edited = ReadMenuText(edited_text.text);
      if (!edited.fault) {
        const std::vector<uint8_t> edited_records = EncodeMenuRecords(edited.options);
        if (edited_records != records) ReplaceMenuRecords(menu, menu_name, edited_records);
        check(menu_name);
        break;
      }
      fault = edited.fault;
    }
    // A text that is no menu: the operator mends it or gives it up.
    const std::string fault_line = PrintableReason(FaultLine(copy.name, *fault));
    if (AskAfterFault(fault_line) == Answer::kDiscard) {
      RemovePrivateTextFile(copy);
      EndRefused(kExitNotAMenu,
                 fault_line + "; discarded, " + std::string(menu_name) + " is as it was");
    }
    line = fault->place.line;  // 0, the editor's own choice, for a fault of no place.
  }
  RemovePrivateTextFile(copy);
}
