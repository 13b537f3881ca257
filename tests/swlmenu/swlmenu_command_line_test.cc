// swlmenu's command line, read: each command's options in any order among
// its files and in either spelling, and every word outside its usage
// refused with a reason that names the help to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/failure/io_error.h"
#include "swlmenu/swlmenu_main.h"

namespace {

// The words begin with the command, without the program's name: {"check", "-q", "A.SWL"} is
// swlmenu check -q A.SWL. A refusal comes back in usage_error, which is empty when the words were
// accepted.
CommandLine Read(const std::vector<const char*>& words) {
  return ReadCommandLine(std::span<const char* const>(words.data(), words.size()));
}

// An option left out gives kByStandardOutput, active 0 or origin 0. The start of a long name is
// enough: --act 7 sets active to 7 as --active would, while --activate, which is no name's
// beginning, is refused further down.
TEST(SwlmenuCommandLine, ReadsPreviewsOptionsInAnyOrder) {
  // clang-format off
  const struct {
    std::vector<const char*> words;
    PreviewOutput output;
    int32_t active;
    int origin;
  } kCases[] = {
      {{"preview", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 0, 0},
      {{"preview", "--svg", "MENU.SWL"}, PreviewOutput::kSvg, 0, 0},
      {{"preview", "MENU.SWL", "--html"}, PreviewOutput::kHtml, 0, 0},
      {{"preview", "--active", "12", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 12, 0},
      {{"preview", "--active=32766", "--origin=1", "MENU.SWL"},
       PreviewOutput::kByStandardOutput,
       32766,
       1},
      {{"preview", "--origin", "1", "--html", "--active", "3", "MENU.SWL"},
       PreviewOutput::kHtml,
       3,
       1},
      {{"preview", "--origin", "0", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 0, 0},
      {{"preview", "--act", "7", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 7, 0},
      {{"preview", "--", "MENU.SWL"}, PreviewOutput::kByStandardOutput, 0, 0},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.words));
    const CommandLine line = Read(test.words);
    EXPECT_EQ(line.usage_error, "");
    EXPECT_EQ(line.preview.output, test.output);
    EXPECT_EQ(line.preview.active, test.active);
    EXPECT_EQ(line.preview.origin, test.origin);
    // The same in each row, wherever the file stands: an option's value such as the 12 after
    // --active, or the -- that ends the options, would show here if it were taken for the file.
    EXPECT_EQ(line.preview.menu_name, "MENU.SWL");
    EXPECT_FALSE(line.help);
  }
}

// After -- a word is a file even with a dash in front, so {"export", "--", "-q"} names the file -q
// and leaves quiet false. A lone - is a file without it.
TEST(SwlmenuCommandLine, ReadsChecksAndShowsOptions) {
  // clang-format off
  const struct {
    std::vector<const char*> words;
    bool quiet;
    int origin;
    bool case_sensitive;
    bool diff;
    // In the order given, which import needs to tell its source from its target. An option's value
    // is not among them: the 1 after --origin leaves A.SWL as the only file.
    std::vector<std::string_view> files;
  } kCases[] = {
      {{"check", "A.SWL"}, false, 0, false, false, {"A.SWL"}},
      {{"check", "-q", "A.SWL"}, true, 0, false, false, {"A.SWL"}},
      {{"check", "A.SWL", "--quiet", "--origin", "1"}, true, 1, false, false, {"A.SWL"}},
      {{"check", "--case-sensitive", "--origin=0", "-"}, false, 0, true, false, {"-"}},
      {{"show", "--diff", "A.SWL"}, false, 0, false, true, {"A.SWL"}},
      {{"import", "-", "A.SWL"}, false, 0, false, false, {"-", "A.SWL"}},
      {{"export", "--", "-q"}, false, 0, false, false, {"-q"}},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(testing::PrintToString(test.words));
    const CommandLine line = Read(test.words);
    EXPECT_EQ(line.usage_error, "");
    // Checked for show, import and export too: their rows expect what a check without options has,
    // quiet false and origin 0.
    EXPECT_EQ(line.check.quiet, test.quiet);
    EXPECT_EQ(line.check.rules.origin, test.origin);
    EXPECT_EQ(line.check.rules.keys_case_sensitive, test.case_sensitive);
    EXPECT_EQ(line.diff, test.diff);
    EXPECT_EQ(line.files, test.files);
  }
}

// Asking for help lifts the demand for the right files: import x.json alone is refused for its
// missing second file, yet passes with --help. Help is also found in a group of short options, as
// in -qh, and by the start of its name, as in --he.
TEST(SwlmenuCommandLine, TakesHelpAnywhereAmongACommandsWords) {
  // The loop keeps this temporary list alive until it ends, so the reference to each row stays
  // valid.
  for (const std::vector<const char*>& words :
       std::vector<std::vector<const char*>>{{"check", "--help"},
                                             {"check", "-h", "A.SWL", "B.SWL"},
                                             {"check", "-qh"},
                                             {"preview", "--svg", "--he"},
                                             {"import", "x.json", "--help"}}) {
    SCOPED_TRACE(testing::PrintToString(words));
    const CommandLine line = Read(words);
    EXPECT_EQ(line.usage_error, "");
    EXPECT_TRUE(line.help);
  }
}

// Each command knows its own options: --svg is refused by check and --diff by preview. A value
// left out differs from an empty one: --active as the last word "needs a value", while --active=
// gives "" and is refused as no number. The word after --active is its value even with a dash in
// front, so -1 is told as a bad value and not as an unknown option.
TEST(SwlmenuCommandLine, RefusesWhatIsOutsideTheUsage) {
  // clang-format off
  const struct {
    std::vector<const char*> words;
    // The whole reason, compared in full. Its end names the help of the program where no command
    // is recognized, and otherwise that command's own. For -qx it names -x alone, since check
    // takes -q.
    std::string reason;
  } kCases[] = {
      {{}, "no command; swlmenu --help tells the commands"},
      {{"list"}, "no command is named \"list\"; swlmenu --help tells the commands"},
      {{"preview"},
       "usage: swlmenu preview [OPTION]... FILE.SWL; swlmenu preview --help tells the options"},
      {{"preview", "--svg"},
       "usage: swlmenu preview [OPTION]... FILE.SWL; swlmenu preview --help tells the options"},
      {{"preview", "A.SWL", "B.SWL"},
       "usage: swlmenu preview [OPTION]... FILE.SWL; swlmenu preview --help tells the options"},
      {{"preview", "--svg", "--html", "A.SWL"},
       "one of --svg and --html, once; swlmenu preview --help tells the options"},
      {{"preview", "--svg", "--svg", "A.SWL"},
       "one of --svg and --html, once; swlmenu preview --help tells the options"},
      {{"preview", "--active", "-1", "A.SWL"},
       "--active takes an option's number, 0 or more, not \"-1\"; swlmenu preview --help tells "
       "the options"},
      {{"preview", "--active", "1x", "A.SWL"},
       "--active takes an option's number, 0 or more, not \"1x\"; swlmenu preview --help tells "
       "the options"},
      {{"preview", "--active=", "A.SWL"},
       "--active takes an option's number, 0 or more, not \"\"; swlmenu preview --help tells the "
       "options"},
      {{"preview", "--active", "2147483648", "A.SWL"},
       "--active takes an option's number, 0 or more, not \"2147483648\"; swlmenu preview --help "
       "tells the options"},
      {{"preview", "A.SWL", "--active"},
       "--active needs a value; swlmenu preview --help tells the options"},
      {{"preview", "--origin", "2", "A.SWL"},
       "--origin takes 0 or 1, not \"2\"; swlmenu preview --help tells the options"},
      {{"preview", "--activate", "A.SWL"},
       "no option --activate; swlmenu preview --help tells the options"},
      {{"preview", "-x", "A.SWL"}, "no option -x; swlmenu preview --help tells the options"},
      {{"preview", "--diff", "A.SWL"},
       "no option --diff; swlmenu preview --help tells the options"},
      {{"check", "-qx", "A.SWL"}, "no option -x; swlmenu check --help tells the options"},
      {{"check", "--quiet=yes", "A.SWL"},
       "--quiet takes no value; swlmenu check --help tells the options"},
      {{"check", "--help=all"}, "--help takes no value; swlmenu check --help tells the options"},
      {{"check", "--origin"}, "--origin needs a value; swlmenu check --help tells the options"},
      {{"check", "--svg", "A.SWL"}, "no option --svg; swlmenu check --help tells the options"},
      {{"show", "--diff=1", "A.SWL"},
       "--diff takes no value; swlmenu show --help tells the options"},
      {{"import", "-q", "a.json", "A.SWL"},
       "no option -q; swlmenu import --help tells the options"},
      {{"import", "a.json"},
       "usage: swlmenu import [OPTION]... FILE.json FILE.SWL; swlmenu import --help tells the "
       "options"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    // Prints all the words, as one row has none and front() would have nothing to give.
    SCOPED_TRACE(testing::PrintToString(test.words));
    const CommandLine line = Read(test.words);
    EXPECT_EQ(line.usage_error, test.reason);
    // A usage error is no failure of a file: nothing is left pending.
    EXPECT_EQ(TakeIoError(), 0) << PendingIoReason();
  }
}

}  // namespace
