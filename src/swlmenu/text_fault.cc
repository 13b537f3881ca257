/*
 * Puts the text's name before a fault's reason, with the place between them unless its line is 0.
 */
#include "swlmenu/text_fault.h"

std::string FaultLine(std::string_view name, const TextFault& fault) {
  std::string line = std::string(name) + ": ";
  if (fault.place.line != 0) {
    line += "line " + std::to_string(fault.place.line) + ", column " +
            std::to_string(fault.place.column) + ": ";
  }
  return line + fault.reason;
}
