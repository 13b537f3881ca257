// What makes a text that swlmenu reads no menu text: where the fault is and
// what it is, a value that its reader hands back to the command that asked.
// The pending error code (services/failure/io_error.h) carries the failures
// of files and of the operating system alone; a fault of the text is neither.
#ifndef SWLEDIT_SWLMENU_TEXT_FAULT_H_
#define SWLEDIT_SWLMENU_TEXT_FAULT_H_

#include <cstddef>
#include <string>
#include <string_view>

// A place in a text: line and column (in bytes), both counted from 1.
struct TextPlace {
  size_t line = 0;
  size_t column = 0;
};

struct TextFault {
  // Where the fault is; line 0 for one met as the bytes come in, before
  // they are read as lines (a NUL byte, too many bytes), whose reason says
  // where.
  TextPlace place;
  std::string reason;  // What is wrong there, without the text's name.
};

// How swlmenu tells `fault` of the text it names `name`:
// "NAME: line L, column C: REASON", or "NAME: REASON" for one of no place.
std::string FaultLine(std::string_view name, const TextFault& fault);

#endif  // SWLEDIT_SWLMENU_TEXT_FAULT_H_
