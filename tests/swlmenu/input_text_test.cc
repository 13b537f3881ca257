// How much import reads: the text of the largest menu there can be fits, and
// a byte more than the bound is refused.
#include "swlmenu/input_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "menu_data/menu_option.h"
#include "services/failure/io_error.h"
#include "services/record_files/record_file_fixture.h"
#include "support/file_helpers.h"
#include "swlmenu/menu_text_writer.h"

namespace {

// The most menu records a host counts.
constexpr int32_t kLargestMenuOptions = 32767;

// An option whose every number takes the most characters and whose every
// string is full of `byte`.
MenuOption FullOption(uint8_t byte) {
  MenuOption option;
  option.X = -32768;
  option.Y = -32768;
  option.ActiveColor = 255;
  option.InactiveColor = 255;
  option.OptionText.Assign(std::string(255, static_cast<char>(byte)));
  option.CmdKey.Assign(std::string(2, static_cast<char>(byte)));
  option.MString.Assign(std::string(60, static_cast<char>(byte)));
  return option;
}

// The text of the largest menu: every option the longest that any byte
// makes it, counted without building the whole text.
TEST(InputText, TheLargestMenusTextFitsWithinTheBound) {
  size_t longest_first = 0;
  size_t longest_next = 0;
  for (int byte = 0; byte < 256; ++byte) {
    std::string first;
    AppendMenuTextOption(FullOption(static_cast<uint8_t>(byte)), 0, first);
    std::string next;
    AppendMenuTextOption(FullOption(static_cast<uint8_t>(byte)), 1, next);
    longest_first = std::max(longest_first, first.size());
    longest_next = std::max(longest_next, next.size());
  }
  std::string frame;
  AppendMenuTextStart(frame);
  AppendMenuTextEnd(kLargestMenuOptions, frame);
  const size_t largest = frame.size() + longest_first + (kLargestMenuOptions - 1) * longest_next;
  // The figure that the manual gives.
  EXPECT_EQ(largest, 67'762'218u);
  EXPECT_LT(largest, kMaxInputTextBytes);
}

class InputTextFile : public TemporaryDirectoryTest {
 protected:
  // A file of `size` blanks; its name.
  std::string Blanks(size_t size) {
    const std::string name = PathOf("blanks.json");
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const std::string chunk(1 << 20, ' ');
    for (size_t left = size; left > 0;) {
      const size_t count = std::min(left, chunk.size());
      out.write(chunk.data(), static_cast<std::streamsize>(count));
      left -= count;
    }
    return name;
  }
};

// Exactly the bound is read whole; one byte more is refused, with nothing
// kept, as the text's fault: no failure of the file is pending.
TEST_F(InputTextFile, ReadsUpToTheBoundAndNoFurther) {
  const std::string at_bound = Blanks(kMaxInputTextBytes);
  const InputText whole = ReadInputText(at_bound);
  EXPECT_EQ(whole.text.size(), kMaxInputTextBytes);
  EXPECT_FALSE(whole.fault);
  EXPECT_EQ(PendingIoError(), 0);
  const InputText past = ReadInputText(Blanks(kMaxInputTextBytes + 1));
  EXPECT_EQ(past.text, "");
  ASSERT_TRUE(past.fault);
  EXPECT_EQ(past.fault->reason, "more than 128 MiB, more than the largest menu's text");
  EXPECT_EQ(past.fault->place.line, 0u);
  EXPECT_EQ(PendingIoError(), 0);
}

// A NUL byte ends the reading where it is met, told by its offset, in the
// first read or a later one.
TEST_F(InputTextFile, RefusesANulByteAtItsOffset) {
  for (const size_t at : {size_t{0}, size_t{165}, size_t{(1 << 16) + 5}}) {
    SCOPED_TRACE(at);
    const std::string name = PathOf("nul.json");
    const std::string text = std::string(at, ' ') + std::string("\0junk", 5);
    WriteBytes(name, Bytes(text.begin(), text.end()));
    const InputText read = ReadInputText(name);
    EXPECT_EQ(read.text, "");
    ASSERT_TRUE(read.fault);
    EXPECT_EQ(read.fault->reason,
              "a NUL byte at byte " + std::to_string(at) + "; menu text holds none");
    EXPECT_EQ(read.fault->place.line, 0u);
    EXPECT_EQ(PendingIoError(), 0);
  }
}

}  // namespace
