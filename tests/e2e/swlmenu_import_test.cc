// swlmenu import end to end: strict about the text, and about the menu file
// as careful as the editor's delete. Every refusal leaves the menu file byte
// for byte as it was and nothing beside it.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "option_screen.h"
#include "support/menu_fixture.h"
#include "support/menu_text_fixture.h"
#include "swlmenu_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;

// The good option of OptionWith (support/menu_text_fixture.h) as a record.
const FixtureRecord kGoodRecord = {.x = 1,
                                   .y = 2,
                                   .option_text = "Chess",
                                   .active_color = 3,
                                   .inactive_color = 4,
                                   .cmd_key = "CK",
                                   .m_string = "chess.exe"};

class SwlmenuImport : public SwlmenuTest {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so the base's has to be called, and before the menu
    // file is written.
    SwlmenuTest::SetUp();
    records_ = DistinctRecords(3);
    WriteMenuFile(PathOf("MENU.SWL"), records_);
  }

  // Imports `text` into MENU.SWL.
  ProgramRun Import(const std::string& text, const std::string& menu = "MENU.SWL") {
    // Leaves menu.json in the directory, which is why the directory listings after an import
    // expect it beside the menu file.
    WriteFileBytes(PathOf("menu.json"), text);
    return Swlmenu({"import", "menu.json", menu});
  }

  std::vector<FixtureRecord> records_;
};

// A text that is no menu is told with its place, and ends swlmenu before
// anything is written: one fault in the parser's words, one in swlmenu's
// (the reader's every fault: tests/swlmenu/menu_text_reader_test.cc).
TEST_F(SwlmenuImport, RefusesWhatIsNotAMenuAndLeavesTheFileAsItWas) {
  // clang-format off
  const struct {
    const char* name;
    std::string text;
    std::string message;  // After "swlmenu: menu.json: ".
    bool parsers_words;   // The message begins so; the parser's words follow.
  } kCases[] = {
      {"not JSON", "{\n  \"format\": \"swl-menu\",\n  \"version\" 1\n}\n",
       "line 3, column 13: ", true},
      {"a field missing", MenuText(OptionWith("cmd_key")),
       "line 1, column 146: option 0: field \"cmd_key\" is missing", false},
  };
  // clang-format on
  const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const ProgramRun run = Import(test.text);
    EXPECT_EQ(run.status, Exited(65));
    EXPECT_EQ(run.out, "");
    const std::string line = "swlmenu: menu.json: " + test.message;
    if (test.parsers_words) {
      EXPECT_THAT(run.error, MatchesRegex(RegexEscaped(line) + "[^\n]+\n"));
      EXPECT_THAT(run.error, Not(HasSubstr("json.exception")));
    } else {
      EXPECT_EQ(run.error, line + "\n");
    }
    EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before);
    EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"MENU.SWL", "menu.json"}));
  }
}

TEST_F(SwlmenuImport, ReplacesTheRecordsOfAnExistingFile) {
  // The same values as records_[2], with a line break inside the object, which JSON allows between
  // fields.
  const std::string last = R"({"x": 12, "y": 7, "text": "Option number 2", "active_color": 2,
      "inactive_color": 7, "cmd_key": "C2", "mstring": "string 2"})";
  EXPECT_EQ(Import(MenuText(OptionWith() + ",\n" + last)), (ProgramRun{Exited(0), "", ""}));
  // Three records become two, 978 bytes become 652: nothing of the old, longer file may remain at
  // the end.
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords({kGoodRecord, records_[2]}));
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"MENU.SWL", "menu.json"}));
}

// An operator's notes in the text: comments of both kinds, anywhere
// between the tokens, are read as blanks.
TEST_F(SwlmenuImport, ReadsTheOperatorsCommentsAsBlanks) {
  const std::string text =
      "// The board's main menu.\n" +
      MenuText("/* games */ " + OptionWith("x", "/* column */ 1") + " // the only one\n") +
      "\n/* end */";
  EXPECT_EQ(Import(text), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecord(kGoodRecord));
}

// A long menu whose last option is written in a way only the full reading
// of the text takes (an escape in a field's name): the records that the
// quick reading wrote before it gave way are written over, each once.
TEST_F(SwlmenuImport, WritesEachRecordOnceWhereTheFullReadingTakesOver) {
  constexpr int kOptions = 700;
  std::string options;
  for (int n = 0; n < kOptions; ++n) {
    options += (n > 0 ? ",\n" : "") +
               (n + 1 == kOptions ? OptionWith("x", "", ", \"\\u0078\": 1") : OptionWith());
  }
  EXPECT_EQ(Import(MenuText(options)), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")),
            EncodeRecords(std::vector<FixtureRecord>(kOptions, kGoodRecord)));
  // The same, where the last one is not a menu's: nothing is written.
  const std::string before = ReadFileBytes(PathOf("MENU.SWL"));
  EXPECT_EQ(Import(MenuText(options + ", 7")).status, Exited(65));
  EXPECT_TRUE(ReadFileBytes(PathOf("MENU.SWL")) == before);
  EXPECT_EQ(DirectoryNames(Directory()), (std::vector<std::string>{"MENU.SWL", "menu.json"}));
}

// A menu file that does not exist is made, from a file or from standard
// input, and holds the options alone.
TEST_F(SwlmenuImport, MakesAMenuFileThatDoesNotExist) {
  // clang-format off
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    PtyOptions options;
  } kCases[] = {
      {"from a file", {"import", "menu.json", "NEW.SWL"}, {}},
      {"from standard input", {"import", "-", "NEW.SWL"}, WithInput("menu.json")},
  };
  // clang-format on
  WriteFileBytes(PathOf("menu.json"), MenuText(OptionWith()));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // Without this the second case would replace the file of the first instead of making one.
    // Removing a file that is not there is no error.
    std::filesystem::remove(PathOf("NEW.SWL"));
    EXPECT_EQ(Swlmenu(test.arguments, test.options), (ProgramRun{Exited(0), "", ""}));
    EXPECT_EQ(ReadFileBytes(PathOf("NEW.SWL")), EncodeRecord(kGoodRecord));
    EXPECT_EQ(DirectoryNames(Directory()),
              (std::vector<std::string>{"MENU.SWL", "NEW.SWL", "menu.json"}));
    // umask can only be read by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // A new menu file gets the mode of any ordinarily created file: with a umask of 022, 0666
    // becomes 0644. A private mode left over from a temporary file would fail here.
    EXPECT_EQ(std::filesystem::status(PathOf("NEW.SWL")).permissions(),
              std::filesystem::perms(0666 & ~mask));
  }
}

// A menu file that is a link into a shared folder: the file it leads to
// takes the new records, keeping its owner, group and mode, and the link
// stays a link.
TEST_F(SwlmenuImport, ReplacesTheFileALinkLeadsToKeepingOwnerGroupAndMode) {
  std::filesystem::create_directory(PathOf("shared"));
  WriteMenuFile(PathOf("shared/REAL.SWL"), records_);
  // The target is relative to the directory the link stands in, not to the one the program runs
  // in; here the two are the same.
  std::filesystem::create_symlink("shared/REAL.SWL", PathOf("LINK.SWL"));
  constexpr uid_t kNobody = 65534;
  // Only root may give a file to another user. For others the owner and group checks below still
  // run, on the user's own file.
  const bool root = geteuid() == 0;
  // As root the file is another user's, as the host's menu often is.
  if (root) {
    ASSERT_EQ(chown(PathOf("shared/REAL.SWL").c_str(), kNobody, kNobody), 0);
  }
  // 0640 differs from the 0644 that a new file gets under the common umask of 022, so a mode that
  // was not carried over shows.
  ASSERT_EQ(chmod(PathOf("shared/REAL.SWL").c_str(), 0640), 0);
  // Taken after chown and chmod and before the import, so it holds the owner, group and inode
  // number that the import finds.
  struct stat before;
  ASSERT_EQ(stat(PathOf("shared/REAL.SWL").c_str(), &before), 0);

  EXPECT_EQ(Import(MenuText(OptionWith()), "LINK.SWL"), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("shared/REAL.SWL")), EncodeRecord(kGoodRecord));
  // read_symlink gives the link's own text; it would fail if the new file had taken the link's
  // place.
  EXPECT_EQ(std::filesystem::read_symlink(PathOf("LINK.SWL")), "shared/REAL.SWL");
  // The new records may not leave a temporary file in the folder that the link leads to.
  EXPECT_EQ(DirectoryNames(PathOf("shared")), std::vector<std::string>{"REAL.SWL"});
  struct stat after;
  ASSERT_EQ(stat(PathOf("shared/REAL.SWL").c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written over";
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  // The mask takes away the file type bits and keeps the permissions with the set-id and sticky
  // bits, so none of those may have been added.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// What the editor's delete refuses, import refuses too, before any write.
TEST_F(SwlmenuImport, RefusesNamesThatAreNoPlainMenuFile) {
  // clang-format off
  const struct {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing and get the path as their
    // argument.
    void (*make)(const std::filesystem::path&);
    std::string message;
  } kCases[] = {
      {"a file of two names",
       [](const std::filesystem::path& path) {
         WriteMenuFile(path, DistinctRecords(2));
         std::filesystem::create_hard_link(path, path.parent_path() / "OTHER.SWL");
       },
       "has other names (hard links), which a new file would part; left as it is"},
      {"a directory",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       "is not a plain file (a device, a pipe or a directory); left as it is"},
      {"a link to nothing",
       [](const std::filesystem::path& path) { std::filesystem::create_symlink("gone.SWL", path); },
       "exists, but could not be opened; left as it is"},
  };
  // clang-format on
  WriteFileBytes(PathOf("menu.json"), MenuText(OptionWith()));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    const std::filesystem::path target = Directory() / "cases" / "NAME.SWL";
    // Each case starts with an empty folder, so the second name or the link of one case is not
    // there for the next. On the first pass there is nothing to remove, which is no error.
    std::filesystem::remove_all(target.parent_path());
    std::filesystem::create_directory(target.parent_path());
    test.make(target);
    // Listed after make and before the import: the hard link case has two names here, the others
    // one.
    const std::vector<std::string> entries = DirectoryNames(target.parent_path());
    const auto bytes = [&] {
      // The directory and the link to nothing have no bytes to read and count as empty.
      // is_regular_file follows links, so if the import made the file that the link names, the
      // result would change.
      return std::filesystem::is_regular_file(target) ? ReadFileBytes(target) : "";
    };
    const std::string before = bytes();
    EXPECT_EQ(Swlmenu({"import", "menu.json", "cases/NAME.SWL"}),
              (ProgramRun{Exited(5), "", "swlmenu: cases/NAME.SWL: " + test.message + "\n"}));
    // Would also show a gone.SWL made through the dangling link, or a temporary file.
    EXPECT_EQ(DirectoryNames(target.parent_path()), entries);
    EXPECT_EQ(bytes(), before);
  }
}

// While an editor has the menu file, import is refused under any name of it,
// the file untouched; once the editor has quit, the import goes through.
TEST_F(SwlmenuImport, IsRefusedWhileTheEditorHasTheFile) {
  std::filesystem::create_symlink("MENU.SWL", PathOf("LINK.SWL"));
  WriteFileBytes(PathOf("menu.json"), MenuText(OptionWith()));
  auto editor = OpenEditor("MENU");
  // The editor has surely opened the file once its first option shows; an import started earlier
  // could come before it and go through.
  ASSERT_TRUE(WaitForOption(*editor, 0, records_[0]));
  // The file's own name, a link to it and another spelling of its path: the refusal has to depend
  // on the file, not on the name given.
  for (const std::string name : {"MENU.SWL", "LINK.SWL", "./MENU.SWL"}) {
    SCOPED_TRACE(name);
    const ProgramRun refused = Swlmenu({"import", "menu.json", name});
    EXPECT_EQ(refused.status, Exited(5));
    EXPECT_EQ(refused.out, "");
    // MatchesRegex has to match the whole message. The name is escaped because its dots would
    // otherwise match any character; the process number differs from run to run.
    EXPECT_THAT(refused.error, MatchesRegex("swlmenu: " + RegexEscaped(name) +
                                            ": another process \\(pid [0-9]+\\) is editing it\n"));
    EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  }
  // The editor must go on working after the refusals: it still steps to the next record of the
  // untouched file.
  editor->Send("]");
  EXPECT_TRUE(WaitForOption(*editor, 1, records_[1]));
  editor->Send("Q");
  EXPECT_EQ(editor->WaitForExit(), Exited(0));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  // The same import as before, now under the link's name, so only the editor's end can have made
  // the difference.
  EXPECT_EQ(Swlmenu({"import", "menu.json", "LINK.SWL"}), (ProgramRun{Exited(0), "", ""}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecord(kGoodRecord));
}

// A file system with no room for the new records: an existing menu file
// stays as it was, and one the import was making is gone again.
TEST_F(SwlmenuImport, AFullFileSystemLeavesTheMenuAsItWas) {
  // clang-format off
  const struct {
    const char* what;
    std::vector<FixtureRecord> before;  // Empty: no file.
  } kCases[] = {
      {"an existing file", DistinctRecords(2)},
      {"a new file", {}},
  };
  // clang-format on
  std::string options = OptionWith();
  // Twenty options make 20 * 326 = 6520 bytes, more than the 4096 of the file system, while the
  // two records of the first case, 652 bytes, fit.
  for (int n = 1; n < 20; ++n) options += ", " + OptionWith();
  WriteFileBytes(PathOf("menu.json"), MenuText(options));
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.what);
    // One page: twenty records do not fit in it.
    const ScopedTmpfs small(PathOf("m"), "4k");
    // GTEST_SKIP leaves the whole test, so where the file system cannot be mounted neither case
    // runs.
    if (!small.mounted()) GTEST_SKIP() << small.reason();
    if (!test.before.empty()) WriteMenuFile(PathOf("m/NAME.SWL"), test.before);
    const ProgramRun full = Swlmenu({"import", "menu.json", "m/NAME.SWL"});
    // The cut write is reported with status 101 in both cases, whether or not a menu file was
    // there before.
    EXPECT_EQ(full, (ProgramRun{Exited(101), "",
                                "swlmenu: m/NAME.SWL: disk full (a write was cut short)\n"}));
    // With no file before, the folder has to be empty again: neither a partial menu nor a
    // temporary file may stay.
    if (test.before.empty()) {
      EXPECT_EQ(DirectoryNames(PathOf("m")), std::vector<std::string>{});
    } else {
      EXPECT_EQ(ReadFileBytes(PathOf("m/NAME.SWL")), EncodeRecords(test.before));
      EXPECT_EQ(DirectoryNames(PathOf("m")), std::vector<std::string>{"NAME.SWL"});
    }
  }
}

// Input that no menu needs is refused as it comes, without being read
// whole: a NUL byte at once (endless ones from /dev/zero, in an address
// space far smaller than the text's bound), and text beyond the largest
// menu's.
TEST_F(SwlmenuImport, RefusesInputNoMenuNeedsAsItComes) {
  const std::string prlimit = FindProgram("prlimit");
  if (prlimit.empty()) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  PtyOptions small_memory;
  // AddressSanitizer reserves more address space than any limit leaves.
  if (!kSanitizedBuild) small_memory.wrapper = {prlimit, "--as=67108864", "--"};
  EXPECT_EQ(Swlmenu({"import", "/dev/zero", "MENU.SWL"}, small_memory),
            (ProgramRun{Exited(65), "",
                        "swlmenu: /dev/zero: a NUL byte at byte 0; menu text holds none\n"}));
  // A valid menu's start, then blanks without end.
  PtyOptions endless;
  endless.wrapper = {FindProgram("sh"), "-c",
                     "{ printf '{\"format\": \"swl-menu\", '; yes ' '; } | exec \"$0\" \"$@\""};
  EXPECT_EQ(Swlmenu({"import", "-", "MENU.SWL"}, endless),
            (ProgramRun{Exited(65), "",
                        "swlmenu: standard input: more than 128 MiB, more than the largest menu's "
                        "text\n"}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
  EXPECT_EQ(DirectoryNames(Directory()), std::vector<std::string>{"MENU.SWL"});
}

TEST_F(SwlmenuImport, TellsOfAnInputItCannotRead) {
  // A missing input ends in status 2 with the input's name in the message, not the menu's, and the
  // menu keeps its three records.
  EXPECT_EQ(Swlmenu({"import", "missing.json", "MENU.SWL"}),
            (ProgramRun{Exited(2), "", "swlmenu: missing.json: no such file\n"}));
  EXPECT_EQ(ReadFileBytes(PathOf("MENU.SWL")), EncodeRecords(records_));
}

}  // namespace

namespace {

// A new menu file takes its name only complete: killed at any of its steps
// (the write of its records, its claim, the link that names it), the import
// leaves either no file at all or the complete one, never an empty or a
// partial file under the name.
TEST_F(SwlmenuImport, ANewMenuIsNeverSeenIncomplete) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed";
  WriteFileBytes(PathOf("menu.json"), MenuText(OptionWith()));
  const std::string complete = [&] {
    EXPECT_EQ(Swlmenu({"import", "menu.json", "NEW.SWL"}).status, Exited(0));
    const std::string bytes = ReadFileBytes(PathOf("NEW.SWL"));
    std::filesystem::remove(PathOf("NEW.SWL"));
    return bytes;
  }();
  ASSERT_FALSE(complete.empty());
  const std::vector<std::string> entries = DirectoryNames(Directory());
  for (const char* call : {"pwrite64", "fsync", "flock", "linkat"}) {
    SCOPED_TRACE(call);
    const ProgramRun run = Swlmenu(
        {"import", "menu.json", "NEW.SWL"},
        TracedBy(strace,
                 {"-o", "/dev/null", "-e", std::string("inject=") + call + ":signal=KILL:when=1"}));
    EXPECT_EQ(run.status, Signalled(SIGKILL));
    if (Exists(PathOf("NEW.SWL"))) {
      EXPECT_EQ(ReadFileBytes(PathOf("NEW.SWL")), complete);
    }
    std::filesystem::remove(PathOf("NEW.SWL"));
    EXPECT_EQ(DirectoryNames(Directory()), entries);
  }
}

}  // namespace
