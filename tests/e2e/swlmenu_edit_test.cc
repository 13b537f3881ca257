// swlmenu edit end to end, with a scripted editor: the menu's text is edited
// in a private file, checked, and put in place in one step; a fault is told
// and asked about on the terminal; whatever happens, the menu is the old one,
// whole, or the new one, and nothing of the private file stays behind.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/file_helpers.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

using ::testing::HasSubstr;

// The editor: named vi, as the one swlmenu starts where neither VISUAL nor
// EDITOR is set, found on PATH. Each run writes its arguments, the mode of
// the file and of its directory as a line of editor.log, then runs the next
// of the steps, a shell script given the file as $1.
constexpr std::string_view kScriptedEditor = R"sh(#!/bin/sh
for file; do :; done
count=$(($(wc -l < "$WORK/editor.log") + 1))
echo "$* $(stat -c %a "$file") $(stat -c %a "$(dirname "$file")")" >> "$WORK/editor.log"
set -- "$file"
. "$WORK/steps/$count"
)sh";

// A change of option 1's X in the text as export writes it, on its line 15.
const std::string kMoveOption1 = "sed -i 's/\"x\": 11,/\"x\": 40,/' \"$1\"\n";
const std::string kOption1OutOfRange = "sed -i 's/\"x\": 11,/\"x\": 99999,/' \"$1\"\n";
const std::string kMendOption1 = "sed -i 's/\"x\": 99999,/\"x\": 40,/' \"$1\"\n";
// Waits, as an operator at work does, until the test says stop.
const std::string kWorkOn =
    "touch \"$WORK/started\"; while [ ! -e \"$WORK/stop\" ]; do sleep 0.02; done\n";

class SwlmenuEdit : public SwlmenuTest {
 protected:
  void SetUp() override {
    SwlmenuTest::SetUp();
    records_ = DistinctRecords(2);
    WriteMenuFile(PathOf("MENU.SWL"), records_);
    before_ = ReadFileBytes(PathOf("MENU.SWL"));
    for (const char* folder : {"bin", "steps", "tmp"})
      std::filesystem::create_directory(PathOf(folder));
    WriteFileBytes(PathOf("bin/vi"), std::string(kScriptedEditor));
    std::filesystem::permissions(PathOf("bin/vi"), std::filesystem::perms(0755));
    WriteFileBytes(PathOf("editor.log"), "");
  }

  // The editor's runs do `steps`, one each.
  void EditorSteps(const std::vector<std::string>& steps) {
    for (size_t step = 0; step < steps.size(); ++step) {
      WriteFileBytes(PathOf("steps/" + std::to_string(step + 1)), steps[step]);
    }
  }

  // The options of a run of swlmenu edit with the scripted editor, VISUAL
  // and EDITOR set to `visual` and `editor` (unset where nullptr).
  PtyOptions EditOptions(const char* visual = nullptr, const char* editor = nullptr) {
    PtyOptions options;
    // clang-format off
    options.wrapper = {FindProgram("env"), "-u", "VISUAL", "-u", "EDITOR",
                       "PATH=" + PathOf("bin").string() + ":/usr/bin:/bin",
                       "TMPDIR=" + PathOf("tmp").string(), "WORK=" + Directory().string()};
    // clang-format on
    if (visual != nullptr) options.wrapper.push_back(std::string("VISUAL=") + visual);
    if (editor != nullptr) options.wrapper.push_back(std::string("EDITOR=") + editor);
    options.columns = 132;  // A fault's line in one row.
    return options;
  }

  std::unique_ptr<PtySession> StartEdit(PtyOptions options) {
    return StartProgram({SWLMENU_BINARY_PATH, "edit", "MENU.SWL"}, std::move(options));
  }

  // The editor's runs, a line each.
  std::vector<std::string> EditorRuns() {
    std::vector<std::string> runs;
    std::istringstream log(ReadFileBytes(PathOf("editor.log")));
    for (std::string line; std::getline(log, line);) runs.push_back(line);
    return runs;
  }

  // Whether `done` comes to hold, looking again every few milliseconds for
  // at most the sessions' deadline: for what no output announces.
  static ::testing::AssertionResult Eventually(const std::function<bool()>& done,
                                               std::string_view what) {
    const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        return ::testing::AssertionFailure() << what << " did not come";
      }
      usleep(5000);
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult EditorStarted() {
    return Eventually([&] { return std::filesystem::exists(PathOf("started")); },
                      "the editor's start");
  }
  // After a kill, the guard removes the private place once it has seen
  // swlmenu end.
  ::testing::AssertionResult PrivatePlaceEmpties() {
    return Eventually([&] { return DirectoryNames(PathOf("tmp")).empty(); },
                      "an empty private place");
  }

  // A faulty text of kOption1OutOfRange, discarded after one run of the
  // editor: the reason on standard error, the menu as it was, nothing left
  // in the private place.
  void ExpectDiscardedAfterOneRun(PtySession& session) {
    EXPECT_EQ(session.WaitForExit(), Exited(65));
    EXPECT_EQ(session.Stderr(),
              "swlmenu: MENU.json: line 15, column 12: option 1, x: 99999 is outside "
              "-32768..32767; discarded, MENU.SWL is as it was\n");
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
    EXPECT_EQ(EditorRuns().size(), 1u);
    EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  }

  std::vector<FixtureRecord> records_;
  std::string before_;
};

TEST_F(SwlmenuEdit, PutsAValidChangeInPlaceAndLeavesNothingBehind) {
  EditorSteps({kMoveOption1});
  struct stat before;
  ASSERT_EQ(stat(PathOf("MENU.SWL").c_str(), &before), 0);
  auto session = StartEdit(EditOptions());
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(session->Stderr(), "");
  records_[1].x = 40;
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  // The editor had the text in a file of the menu's name, mode 0600, alone
  // in a directory of mode 0700 under TMPDIR.
  const std::vector<std::string> runs = EditorRuns();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_THAT(runs[0], ::testing::MatchesRegex(RegexEscaped(PathOf("tmp").string()) +
                                               "/swlmenu-[0-9a-f]+/MENU\\.json 600 700"));
  EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  EXPECT_EQ(DirectoryNames(Directory()),
            (std::vector<std::string>{"MENU.SWL", "bin", "editor.log", "steps", "tmp"}));
}

// A text left as it was, or changed only where no record changes (a
// comment), writes nothing: the menu file is the very same file.
TEST_F(SwlmenuEdit, WritesNothingForATextThatChangesNoRecord) {
  for (const std::string step : {"true\n", "sed -i '1s|^|// the main menu\\n|' \"$1\"\n"}) {
    SCOPED_TRACE(step);
    EditorSteps({step});
    WriteFileBytes(PathOf("editor.log"), "");
    struct stat before, after;
    ASSERT_EQ(stat(PathOf("MENU.SWL").c_str(), &before), 0);
    auto session = StartEdit(EditOptions());
    EXPECT_EQ(session->WaitForExit(), Exited(0));
    EXPECT_EQ(session->Stderr(), "");
    ASSERT_EQ(stat(PathOf("MENU.SWL").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
    EXPECT_EQ(EditorRuns().size(), 1u);
    EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  }
}

// A fault is told on the terminal with its place; "e" opens the editor
// again at the faulty line, and the mended text is put in place.
TEST_F(SwlmenuEdit, AsksAfterAFaultAndOpensTheEditorAgainAtItsLine) {
  EditorSteps({kOption1OutOfRange, kMendOption1});
  auto session = StartEdit(EditOptions());
  ASSERT_TRUE(session->WaitForText(
      "swlmenu: MENU.json: line 15, column 12: option 1, x: 99999 is outside -32768..32767"));
  ASSERT_TRUE(session->WaitForText("(e)dit again, (d)iscard?"));
  // An answer of neither kind is asked again.
  session->Send("x\r");
  ASSERT_TRUE(session->WaitForScreen([](const PtySession& screen) {
    return screen.FindRow("(e)dit again, (d)iscard? x") >= 0 &&
           screen.RowText(screen.FindRow("(e)dit again, (d)iscard? x") + 1) ==
               "(e)dit again, (d)iscard?";
  })) << session->ScreenText();
  EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
  session->Send("e\r");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  EXPECT_EQ(session->Stderr(), "");
  records_[1].x = 40;
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  const std::vector<std::string> runs = EditorRuns();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_THAT(runs[0], ::testing::StartsWith(PathOf("tmp").string()));
  EXPECT_THAT(runs[1], ::testing::StartsWith("+15 " + PathOf("tmp").string()));
  EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
}

TEST_F(SwlmenuEdit, DiscardLeavesTheMenuByteForByteAsItWas) {
  EditorSteps({kOption1OutOfRange});
  auto session = StartEdit(EditOptions());
  ASSERT_TRUE(session->WaitForText("(e)dit again, (d)iscard?"));
  session->Send("d\r");
  ExpectDiscardedAfterOneRun(*session);
}

// With no terminal to ask on (a job run from cron, say), a text that is not
// a menu is discarded at once, with the reason.
TEST_F(SwlmenuEdit, DiscardsAFaultyTextWhereThereIsNoTerminalToAsk) {
  EditorSteps({kOption1OutOfRange});
  PtyOptions options = EditOptions();
  options.attach_terminal = false;
  auto session = StartEdit(options);
  ExpectDiscardedAfterOneRun(*session);
}

// A NUL byte, which no menu text holds, is asked about as any fault is:
// "e" opens the editor again (at no line: the fault has none), "d" gives
// the text up; the operator's work is never dropped without asking.
TEST_F(SwlmenuEdit, AsksAfterANulByteInTheText) {
  const std::string add_nul = "wc -c < \"$1\" > \"$WORK/size\"; printf '\\000' >> \"$1\"\n";
  const std::string drop_nul = "tr -d '\\000' < \"$1\" > \"$1.new\"; mv \"$1.new\" \"$1\"\n";
  // clang-format off
  const struct {
    const char* answer;
    ExitStatus status;
    bool moved;  // Option 1 moved: the mended text put in place.
    const char* after;  // After the fault's line on standard error.
  } kCases[] = {
      {"e", Exited(0), true, nullptr},
      {"d", Exited(65), false, "; discarded, MENU.SWL is as it was\n"},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.answer);
    WriteMenuFile(PathOf("MENU.SWL"), records_);
    WriteFileBytes(PathOf("editor.log"), "");
    EditorSteps({add_nul, drop_nul + kMoveOption1});
    auto session = StartEdit(EditOptions());
    ASSERT_TRUE(session->WaitForText("(e)dit again, (d)iscard?"));
    const std::string size = ReadFileBytes(PathOf("size"));
    const std::string fault = "swlmenu: MENU.json: a NUL byte at byte " +
                              size.substr(0, size.find('\n')) + "; menu text holds none";
    EXPECT_GE(session->FindRow(fault), 0) << session->ScreenText();
    session->Send(std::string(test.answer) + "\r");
    EXPECT_EQ(session->WaitForExit(), test.status);
    EXPECT_EQ(session->Stderr(), test.after == nullptr ? "" : fault + test.after);
    std::vector<FixtureRecord> expected = records_;
    if (test.moved) expected[1].x = 40;
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(expected));
    const std::vector<std::string> runs = EditorRuns();
    ASSERT_EQ(runs.size(), test.moved ? 2u : 1u);
    if (test.moved) {
      EXPECT_THAT(runs[1], ::testing::StartsWith(PathOf("tmp").string()));
    }
    EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  }
}

// VISUAL before EDITOR before vi, each a command line of words; an editor
// that fails, or that cannot start, changes nothing.
TEST_F(SwlmenuEdit, RunsTheUsersEditorAndChangesNothingWhereItFails) {
  WriteFileBytes(PathOf("bin/other"), "#!/bin/sh\necho \"other $*\" >> \"$WORK/editor.log\"\n");
  std::filesystem::permissions(PathOf("bin/other"), std::filesystem::perms(0755));
  EditorSteps({"exit 3\n"});
  // clang-format off
  const struct {
    const char* name;
    const char* visual;
    const char* editor;
    int status;
    std::string error;
    std::string run;  // The editor's line in editor.log, its path left out.
  } kCases[] = {
      {"VISUAL first", "other -a", "vi", 0, "", "other -a "},
      {"EDITOR where VISUAL is empty", "", "other -b", 0, "", "other -b "},
      {"vi where neither is set", nullptr, nullptr, 69,
       "swlmenu: the editor vi ended with status 3; MENU.SWL is as it was\n", ""},
      {"an editor that is not there", "no-such-editor", nullptr, 69,
       "swlmenu: the editor no-such-editor could not be started: No such file or directory; "
       "MENU.SWL is as it was\n",
       ""},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    WriteFileBytes(PathOf("editor.log"), "");
    auto session = StartEdit(EditOptions(test.visual, test.editor));
    EXPECT_EQ(session->WaitForExit(), Exited(test.status));
    EXPECT_EQ(session->Stderr(), test.error);
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
    if (!test.run.empty()) {
      ASSERT_EQ(EditorRuns().size(), 1u);
      EXPECT_THAT(EditorRuns()[0], ::testing::StartsWith(test.run + PathOf("tmp").string()));
    }
    EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  }
}

TEST_F(SwlmenuEdit, RefusesAMenuThatAnEditorHasOpen) {
  EditorSteps({kMoveOption1});
  auto editor = OpenEditor("MENU");
  auto session = StartEdit(EditOptions());
  EXPECT_EQ(session->WaitForExit(), Exited(5));
  EXPECT_THAT(session->Stderr(), HasSubstr("MENU.SWL"));
  EXPECT_TRUE(EditorRuns().empty());
  EXPECT_TRUE(DirectoryNames(PathOf("tmp")).empty());
  editor->Send("Q");
  EXPECT_EQ(editor->WaitForExit(), Exited(0));
  EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
}

// The claim is held while the text is in the editor: another swlmenu that
// would change the menu is refused meanwhile.
TEST_F(SwlmenuEdit, HoldsTheMenuWhileItsTextIsEdited) {
  EditorSteps({kWorkOn + kMoveOption1});
  auto session = StartEdit(EditOptions());
  ASSERT_TRUE(EditorStarted());
  EXPECT_EQ(Swlmenu({"set", "MENU.SWL", "0", "y=1"}).status, Exited(5));
  WriteFileBytes(PathOf("stop"), "");
  EXPECT_EQ(session->WaitForExit(), Exited(0));
  records_[1].x = 40;
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
}

// A kill, whatever its signal, while the editor has the text or while
// swlmenu asks about a fault, leaves the old menu whole, no private file,
// and the menu free for the next one.
TEST_F(SwlmenuEdit, AKillAtAnyMomentLeavesTheOldMenuAndNoPrivateFile) {
  // clang-format off
  const struct {
    const char* name;
    std::string step;
    int signal_number;
  } kCases[] = {
      {"SIGKILL in the editor", kWorkOn + kMoveOption1, SIGKILL},
      {"SIGTERM in the editor", kWorkOn + kMoveOption1, SIGTERM},
      {"SIGHUP in the editor", kWorkOn + kMoveOption1, SIGHUP},
      {"SIGKILL at the question", kOption1OutOfRange + "touch \"$WORK/started\"\n", SIGKILL},
      {"SIGINT at the question", kOption1OutOfRange + "touch \"$WORK/started\"\n", SIGINT},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    std::filesystem::remove(PathOf("started"));
    std::filesystem::remove(PathOf("stop"));
    WriteFileBytes(PathOf("editor.log"), "");
    EditorSteps({test.step});
    auto session = StartEdit(EditOptions());
    ASSERT_TRUE(EditorStarted());
    if (test.step.starts_with("sed")) {
      ASSERT_TRUE(session->WaitForText("(e)dit again"));
    }
    session->Kill(test.signal_number);
    EXPECT_EQ(session->WaitForExit(), Signalled(test.signal_number));
    WriteFileBytes(PathOf("stop"), "");
    EXPECT_TRUE(PrivatePlaceEmpties());
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before_);
    EXPECT_EQ(Swlmenu({"set", "MENU.SWL", "0", "y=5"}).status, Exited(0));
    WriteMenuFile(PathOf("MENU.SWL"), records_);
    EXPECT_EQ(DirectoryNames(Directory()),
              (std::vector<std::string>{"MENU.SWL", "bin", "editor.log", "started", "steps", "stop",
                                        "tmp"}));
  }
}

// A kill at each step of putting the edited menu in place, after the
// editor has ended: the menu file is the old menu or the new one, whole,
// old up to the step that gives the name and new from it on, and nothing of
// the private text stays behind.
TEST_F(SwlmenuEdit, AKillWhilePuttingTheTextInPlaceLeavesTheOldMenuOrTheNewOne) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  // The editor's own steps make no call of these, so each lands in swlmenu.
  EditorSteps({"sed 's/\"x\": 11,/\"x\": 40,/' \"$1\" > \"$1.new\"; cat \"$1.new\" > \"$1\"\n"});
  std::vector<FixtureRecord> edited = records_;
  edited[1].x = 40;
  const struct {
    const char* call;
    int occurrence;
  } kSteps[] = {{"fsync", 1},    {"linkat", 1},    {"rename", 1},
                {"renameat", 1}, {"renameat2", 1}, {"fsync", 2}};
  std::string outcomes;  // 'o' for the old menu, 'n' for the new, step by step.
  int killed = 0;
  for (const auto& step : kSteps) {
    SCOPED_TRACE(std::string(step.call) + " #" + std::to_string(step.occurrence));
    WriteMenuFile(PathOf("MENU.SWL"), records_);
    WriteFileBytes(PathOf("editor.log"), "");
    PtyOptions options =
        TracedBy(strace, {"-o", "/dev/null", "-e", "trace=" + std::string(step.call), "-e",
                          "inject=" + std::string(step.call) +
                              ":signal=KILL:when=" + std::to_string(step.occurrence)});
    const PtyOptions edit = EditOptions();
    options.wrapper.insert(options.wrapper.end(), edit.wrapper.begin(), edit.wrapper.end());
    options.columns = edit.columns;
    auto session = StartEdit(options);
    const ExitStatus status = session->WaitForExit();
    EXPECT_TRUE(PrivatePlaceEmpties());
    const std::string menu = ReadFileBytes(PathOf("MENU.SWL"));
    if (status == Exited(0)) {  // This build makes no such call.
      EXPECT_EQ(menu, EncodeRecords(edited));
      continue;
    }
    EXPECT_EQ(status, Signalled(SIGKILL));
    ++killed;
    ASSERT_TRUE(menu == EncodeRecords(records_) || menu == EncodeRecords(edited));
    outcomes += menu == EncodeRecords(records_) ? 'o' : 'n';
    // Between its link and its rename the complete new file has a name of
    // its own beside the menu, as the editor's delete leaves it there.
    for (const std::string& entry : DirectoryNames(Directory())) {
      if (!entry.starts_with(".")) continue;
      EXPECT_TRUE(entry.starts_with(".MENU.SWL.swledit-")) << entry;
      EXPECT_EQ(ReadFileBytes(PathOf(entry)), EncodeRecords(edited)) << entry;
      EXPECT_TRUE(std::string(step.call).starts_with("rename")) << entry;
      std::filesystem::remove(PathOf(entry));
    }
    EXPECT_EQ(DirectoryNames(Directory()),
              (std::vector<std::string>{"MENU.SWL", "bin", "editor.log", "steps", "tmp"}));
  }
  RecordProperty("outcomes", outcomes);
  EXPECT_GE(killed, 3);
  EXPECT_TRUE(std::regex_match(outcomes, std::regex("o+n+"))) << outcomes;
}

}  // namespace
