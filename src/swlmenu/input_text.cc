/*
 * Reads a whole menu text into memory, from a named file or from standard input. ReadInputText
 * picks the stream, ReadOpenText collects it piece by piece, and only a stream opened here is
 * closed here. A fault in the text comes back in the result, while a failed open or read is left
 * pending, so a caller has to look at both.
 */
#include "swlmenu/input_text.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "services/failure/errno_codes.h"
#include "services/failure/io_error.h"
#include "services/process/posix_calls.h"

namespace {

constexpr std::string_view kStandardInput = "-";

}  // namespace

std::string_view InputName(std::string_view name) {
  return name == kStandardInput ? "standard input" : name;
}

InputText ReadInputText(std::string_view name) {
  const bool standard_input = name == kStandardInput;
  if (standard_input && StandardDescriptorWasClosed(STDIN_FILENO)) {
    SetIoError(IoCodeOfErrno(EBADF),
               "standard input: closed when swlmenu started; there is nothing to import");
    return {};
  }
  std::FILE* input = standard_input ? stdin : std::fopen(std::string(name).c_str(), "rb");
  if (input == nullptr) {
    StoreErrnoAndReturnFalse(errno);
    return {};
  }
  InputText read = ReadOpenText(input);
  if (!standard_input) std::fclose(input);
  return read;
}

InputText ReadOpenText(std::FILE* input) {
  std::string text;
  // A plain file's text is held at its size from the start: growing it
  // would hold the old and the new copy at once, half as much again.
  const int64_t size = SizeOfOpenFile(fileno(input));
  if (size > 0 && static_cast<uint64_t>(size) <= kMaxInputTextBytes) {
    text.reserve(static_cast<size_t>(size));
  }
  std::array<char, 1 << 16> buffer;
  for (size_t count; (count = std::fread(buffer.data(), 1, buffer.size(), input)) > 0;) {
    if (const void* nul = std::memchr(buffer.data(), '\0', count); nul != nullptr) {
      // Counted from 0 over the whole input, not this piece: a NUL at index 10 of the second full
      // piece is at byte 65536 + 10 = 65546.
      const size_t at =
          text.size() + static_cast<size_t>(static_cast<const char*>(nul) - buffer.data());
      return {{},
              TextFault{{}, "a NUL byte at byte " + std::to_string(at) + "; menu text holds none"}};
    }
    // Written as a subtraction because the text never exceeds the limit, so it can't wrap. Exactly
    // 134,217,728 bytes still pass; one more is a fault.
    if (count > kMaxInputTextBytes - text.size()) {
      return {{},
              TextFault{{},
                        "more than " + std::to_string(kMaxInputTextBytes >> 20) +
                            " MiB, more than the largest menu's text"}};
    }
    text.append(buffer.data(), count);
  }
  // fread gives 0 both at the end and on an error. What was read before an error is still
  // returned, without a fault, so only the pending code tells that it is incomplete.
  if (std::ferror(input) != 0) StoreErrnoAndReturnFalse(errno);
  // Moved out, never copied: it may be most of the memory.
  return {std::move(text), std::nullopt};
}
