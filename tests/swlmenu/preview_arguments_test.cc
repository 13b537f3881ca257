// The command line of swlmenu preview: its options in any order and either
// spelling, and every word outside its usage refused with a reason.
#include "swlmenu/preview_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/io_error.h"
#include "swlmenu/failure.h"

namespace {

// The span borrows the words from the vector, and an empty vector gives a span of no words, as the
// first refusal below needs. The words are string literals, so they outlive the vector and the
// request.
PreviewRequest Read(const std::vector<const char*>& words) {
  return ReadPreviewArguments(std::span<const char* const>(words.data(), words.size()));
}

TEST(PreviewArguments, ReadsTheOptionsInAnyOrder) {
  const struct {
    std::vector<const char*> words;
    PreviewOutput output;
    int32_t active;
    int origin;
  } kCases[] = {
      {{"MENU.SWL"}, PreviewOutput::kByStandardOutput, 0, 0},
      {{"--svg", "MENU.SWL"}, PreviewOutput::kSvg, 0, 0},
      {{"MENU.SWL", "--html"}, PreviewOutput::kHtml, 0, 0},
      {{"--active", "12", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 12, 0},
      {{"--active=32766", "--origin=1", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 32766, 1},
      {{"--origin", "1", "--html", "--active", "3", "MENU.SWL"}, PreviewOutput::kHtml, 3, 1},
      {{"--origin", "0", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 0, 0},
      {{"-", "--svg"}, PreviewOutput::kSvg, 0, 0},
  };
  for (const auto& test : kCases) {
    // front() needs at least one word, which each row here has. The refusals below include a row
    // of none and are traced by their reason instead.
    SCOPED_TRACE(test.words.front());
    const PreviewRequest request = Read(test.words);
    EXPECT_EQ(TakeIoError(), 0) << PendingIoReason();
    EXPECT_EQ(request.output, test.output);
    EXPECT_EQ(request.active, test.active);
    EXPECT_EQ(request.origin, test.origin);
    // The table has no column for the name, so either name passes in any row. The row with "-"
    // shows that a lone dash is read as the menu's name, while -x below is refused as an unknown
    // option.
    EXPECT_TRUE(request.menu_name == "MENU.SWL" || request.menu_name == "-");
  }
}

TEST(PreviewArguments, RefusesWhatIsOutsideItsUsage) {
  const struct {
    std::vector<const char*> words;
    // A beginning shared by several faults: -1, 1x, an empty word and 2147483648, one past the
    // largest int32_t, are all told as "--active takes", and so is a missing value.
    const char* reason;  // How the reason begins.
  } kCases[] = {
      {{}, "no menu file"},
      {{"--svg"}, "no menu file"},
      {{"A.SWL", "B.SWL"}, "one menu file"},
      {{"--svg", "--html", "A.SWL"}, "one of --svg and --html, once"},
      {{"--svg", "--svg", "A.SWL"}, "one of --svg and --html, once"},
      {{"--active", "-1", "A.SWL"}, "--active takes"},
      {{"--active", "1x", "A.SWL"}, "--active takes"},
      {{"--active", "", "A.SWL"}, "--active takes"},
      {{"--active", "2147483648", "A.SWL"}, "--active takes"},
      {{"A.SWL", "--active"}, "--active takes"},
      {{"--origin", "2", "A.SWL"}, "--origin takes 0 or 1"},
      {{"--origin=", "A.SWL"}, "--origin takes 0 or 1"},
      {{"--activate", "A.SWL"}, "no option is named \"--activate\""},
      {{"-x", "A.SWL"}, "no option is named \"-x\""},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.reason);
    // The request is dropped, since the refusal is read from the pending error.
    Read(test.words);
    // Copied while the error is still pending, because TakeIoError comes next and the checks after
    // it still need the words.
    const std::string reason(PendingIoReason());
    EXPECT_EQ(TakeIoError(), kExitUsage);
    EXPECT_TRUE(reason.starts_with(test.reason)) << reason;
    // The usage may stand anywhere in the reason, while the row's own words must open it.
    EXPECT_NE(reason.find("usage: swlmenu preview " + std::string(kPreviewUsage)),
              std::string::npos)
        << reason;
  }
}

}  // namespace
