#include "swlmenu/input_text.h"

#include <array>
#include <cerrno>
#include <cstdio>

#include "services/errno_codes.h"

namespace {

constexpr std::string_view kStandardInput = "-";

}  // namespace

std::string_view InputName(std::string_view name) {
  return name == kStandardInput ? "standard input" : name;
}

std::string ReadInputText(std::string_view name) {
  std::FILE* input = name == kStandardInput ? stdin : std::fopen(std::string(name).c_str(), "rb");
  if (input == nullptr) {
    FailWithErrno(errno);
    return {};
  }
  std::string text;
  std::array<char, 1 << 16> buffer;
  for (size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), input)) > 0;) {
    text.append(buffer.data(), count);
  }
  const int error_number = errno;
  const bool failed = std::ferror(input) != 0;
  if (input != stdin) std::fclose(input);
  if (failed) FailWithErrno(error_number);
  return text;
}
