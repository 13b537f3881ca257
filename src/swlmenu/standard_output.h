// What swlmenu prints: listings, menu text and findings go to standard
// output, through its buffer.
#ifndef SWLEDIT_SWLMENU_STANDARD_OUTPUT_H_
#define SWLEDIT_SWLMENU_STANDARD_OUTPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

// The name failures of standard output go by.
inline constexpr std::string_view kStandardOutputName = "standard output";

// Fails (with the code of a write to a closed descriptor, and a reason)
// where standard output was closed when swlmenu started: all that went there
// would be lost, so a command that prints checks this before it starts.
void RequireStandardOutput();

// Writes `bytes` to standard output; a failed write leaves its code pending.
void WriteStandardOutput(std::string_view bytes);

// Sends what the buffer still holds; a failed write leaves its code pending.
void FlushStandardOutput();

// A command's text goes out whenever this much of it is ready, so memory
// holds a piece of it, whatever the menu's size.
inline constexpr size_t kOutputChunk = 1 << 16;

// Writes `text` to standard output and empties it; a failed write stops
// swlmenu (CheckFailure).
void WriteOutAndClear(std::string& text);

#endif  // SWLEDIT_SWLMENU_STANDARD_OUTPUT_H_
