// Every record-file operation made to fail, one errno class at a time, by
// strace's fault injection on the real binary: the run ends with the mapped
// code in the run-time error line and as the exit status, and the menu file
// holds what it held before, or the whole new set of a deletion that got past
// its replacing rename, with nothing left beside it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/menu_fixture.h"

namespace {

// strace and a sanitizer build together are slow to start and to stop.
constexpr std::chrono::milliseconds kTracedDeadline{60000};

constexpr std::string_view kTypedNew = "NEW";
constexpr std::string_view kNewFile = "NEW.SWL";
constexpr std::string_view kTypedMenu = "NAME";
constexpr std::string_view kMenuFile = "NAME.SWL";

// What the operator does; the fault comes during the last of it.
enum class Scenario {
  kStartNew,  // Types the name of a file that does not exist.
  kStartOld,  // Types the name of the three-record menu.
  kStep,      // Then "]".
  kAppend,    // Then "I", a whole option typed ahead, and "Y".
  kDelete,    // Then "]" and "D": record 1 goes.
};

// What the menu file holds when the run has ended.
enum class FileAfter {
  kAbsent,          // NEW.SWL was never made.
  kDefaultRecord,   // NEW.SWL with its one default option.
  kUnchanged,       // NAME.SWL byte for byte as before.
  kWithoutRecord1,  // NAME.SWL without its former record 1.
  kAppended         // NAME.SWL as before, then the typed option as record 3.
};

// One strace injection: `fault` ("error=EIO", "retval=0") on the calls of
// `syscall` that `when` counts ("2": the second, "1+": every one), counting
// only the calls that touch the row's paths (every call where it names none).
struct Injection {
  std::string syscall;
  std::string fault;
  std::string when;
};

struct FaultCase {
  const char* name;
  Scenario scenario;
  std::vector<std::string> paths;  // Relative to the working directory; "." is it.
  std::vector<Injection> injections;
  int code;                       // 0: no stop; the run then ends with "Q".
  std::optional<CheckSite> site;  // The step that stops, where one does.
  FileAfter file_after;
  std::string_view shown = {};  // A text the screen shows at the end.
  // What standard error says, where the failure comes after a change:
  // what the menu file holds.
  std::string_view reason = {};
};

// One row per operation and errno class where the pair can happen. A short
// write is a pwrite that moves fewer bytes than asked and no error: 0 of
// them, since a bogus larger count would claim bytes that never reached the
// file.
// clang-format off
const FaultCase kFaultCases[] = {
    // A new menu file is made without a name in its directory (the fourth
    // open there: after the start's lookup of the name, the failed open and
    // the lookup of the name for the new file), given its one record, its
    // rights, the disk and the claim, and only then linked in under the name.
    // Until then nothing is under the name, so every failure leaves no file.
    {"CreateAccessDenied", Scenario::kStartNew, {"."}, {{"openat", "error=EACCES", "4"}}, 5,
     CheckSite::kStartUpNewFileMade, FileAfter::kAbsent},
    {"CreateReadOnlyFileSystem", Scenario::kStartNew, {"."}, {{"openat", "error=EROFS", "4"}},
     150, CheckSite::kStartUpNewFileMade, FileAfter::kAbsent},
    {"CreateNoSpace", Scenario::kStartNew, {"."}, {{"openat", "error=ENOSPC", "4"}}, 101,
     CheckSite::kStartUpNewFileMade, FileAfter::kAbsent},
    {"CreateTooManyFiles", Scenario::kStartNew, {"."}, {{"openat", "error=EMFILE", "4"}}, 4,
     CheckSite::kStartUpNewFileMade, FileAfter::kAbsent},
    // Creating, only the directory itself can be missing.
    {"CreateNotFound", Scenario::kStartNew, {"."}, {{"openat", "error=ENOENT", "4"}}, 3,
     CheckSite::kStartUpNewFileMade, FileAfter::kAbsent},
    // The new file has no name to follow: every call counts.
    {"NewRecordNoSpace", Scenario::kStartNew, {}, {{"pwrite64", "error=ENOSPC", "1"}}, 101,
     CheckSite::kStartUpNewFileRecordWrite, FileAfter::kAbsent},
    {"NewRecordTooBig", Scenario::kStartNew, {}, {{"pwrite64", "error=EFBIG", "1"}}, 101,
     CheckSite::kStartUpNewFileRecordWrite, FileAfter::kAbsent},
    {"NewRecordShortWrite", Scenario::kStartNew, {}, {{"pwrite64", "retval=0", "1"}}, 101,
     CheckSite::kStartUpNewFileRecordWrite, FileAfter::kAbsent},
    {"NewRecordIoError", Scenario::kStartNew, {}, {{"pwrite64", "error=EIO", "1"}}, 162,
     CheckSite::kStartUpNewFileRecordWrite, FileAfter::kAbsent},
    {"NewRightsDenied", Scenario::kStartNew, {}, {{"fchmod", "error=EPERM", "1"}}, 5,
     CheckSite::kStartUpNewFileNamed, FileAfter::kAbsent},
    {"NewFlushIoError", Scenario::kStartNew, {}, {{"fsync", "error=EIO", "1"}}, 162,
     CheckSite::kStartUpNewFileNamed, FileAfter::kAbsent},
    {"NewClaimIoError", Scenario::kStartNew, {}, {{"flock", "error=EIO", "1"}}, 162,
     CheckSite::kStartUpNewFileNamed, FileAfter::kAbsent},
    {"NewLinkNoSpace", Scenario::kStartNew, {}, {{"linkat", "error=ENOSPC", "1"}}, 101,
     CheckSite::kStartUpNewFileNamed, FileAfter::kAbsent},
    {"NewLinkNameTaken", Scenario::kStartNew, {}, {{"linkat", "error=EEXIST", "1"}}, 5,
     CheckSite::kStartUpNewFileNamed, FileAfter::kAbsent},
    // Once linked in, the file is complete under its name, whatever stops.
    {"NewDirectoryFlushIoError", Scenario::kStartNew, {}, {{"fsync", "error=EIO", "2"}}, 162,
     CheckSite::kStartUpNewFileNamed, FileAfter::kDefaultRecord, {},
     "swledit: NEW.SWL: holds the new records, but the disk may not keep the change\n"},
    {"NewReopenTooManyFiles", Scenario::kStartNew, {"NEW.SWL"},
     {{"openat", "error=EMFILE", "2"}}, 4,
     CheckSite::kStartUpNewFileOpen, FileAfter::kDefaultRecord},
    {"NewReopenNotFound", Scenario::kStartNew, {"NEW.SWL"}, {{"openat", "error=ENOENT", "2"}}, 2,
     CheckSite::kStartUpNewFileOpen, FileAfter::kDefaultRecord},
    {"NewReadIoError", Scenario::kStartNew, {"NEW.SWL"}, {{"pread64", "error=EIO", "1"}}, 162,
     CheckSite::kStartUpNewFileRecordRead, FileAfter::kDefaultRecord},
    // A failed first open only chooses the new-file path; the create then
    // refuses the file that is there.
    {"OpenNotFound", Scenario::kStartOld, {"NAME.SWL"}, {{"openat", "error=ENOENT", "1"}}, 5,
     CheckSite::kStartUpNewFileMade, FileAfter::kUnchanged, kNotFoundLine},
    {"OpenAccessDenied", Scenario::kStartOld, {"NAME.SWL"}, {{"openat", "error=EACCES", "1"}}, 5,
     CheckSite::kStartUpNewFileMade, FileAfter::kUnchanged, kNotFoundLine},
    {"OpenTooManyFiles", Scenario::kStartOld, {"NAME.SWL"}, {{"openat", "error=EMFILE", "1"}}, 5,
     CheckSite::kStartUpNewFileMade, FileAfter::kUnchanged, kNotFoundLine},
    // The claim on the opened file: a system without locks for it.
    {"ClaimNoLocks", Scenario::kStartOld, {}, {{"flock", "error=ENOLCK", "1"}}, 162,
     CheckSite::kStartUpClaim, FileAfter::kUnchanged},
    {"ReadRecordZeroIoError", Scenario::kStartOld, {"NAME.SWL"}, {{"pread64", "error=EIO", "1"}},
     162, CheckSite::kStartUpFoundRecordRead, FileAfter::kUnchanged, kFoundLine},
    {"StepReadIoError", Scenario::kStep, {"NAME.SWL"}, {{"pread64", "error=EIO", "2"}}, 162,
     CheckSite::kForwardRead, FileAfter::kUnchanged},
    // The append's reopen, then the write of the new record.
    {"AppendReopenTooManyFiles", Scenario::kAppend, {"NAME.SWL"},
     {{"openat", "error=EMFILE", "2"}}, 4, CheckSite::kInsertReopen, FileAfter::kUnchanged},
    {"AppendReopenNotFound", Scenario::kAppend, {"NAME.SWL"}, {{"openat", "error=ENOENT", "2"}},
     2, CheckSite::kInsertReopen, FileAfter::kUnchanged},
    {"AppendReopenAccessDenied", Scenario::kAppend, {"NAME.SWL"},
     {{"openat", "error=EACCES", "2"}}, 5, CheckSite::kInsertReopen, FileAfter::kUnchanged},
    {"AppendNoSpace", Scenario::kAppend, {"NAME.SWL"}, {{"pwrite64", "error=ENOSPC", "1"}}, 101,
     CheckSite::kInsertWrite, FileAfter::kUnchanged},
    {"AppendTooBig", Scenario::kAppend, {"NAME.SWL"}, {{"pwrite64", "error=EFBIG", "1"}}, 101,
     CheckSite::kInsertWrite, FileAfter::kUnchanged},
    {"AppendShortWrite", Scenario::kAppend, {"NAME.SWL"}, {{"pwrite64", "retval=0", "1"}}, 101,
     CheckSite::kInsertWrite, FileAfter::kUnchanged},
    {"AppendIoError", Scenario::kAppend, {"NAME.SWL"}, {{"pwrite64", "error=EIO", "1"}}, 162,
     CheckSite::kInsertWrite, FileAfter::kUnchanged},
    {"AppendReadOnlyFileSystem", Scenario::kAppend, {"NAME.SWL"},
     {{"pwrite64", "error=EROFS", "1"}}, 150, CheckSite::kInsertWrite, FileAfter::kUnchanged},
    // The new option goes to the disk before it is reported saved; a
    // failure after its write says what the file holds.
    {"AppendFlushIoError", Scenario::kAppend, {"NAME.SWL"}, {{"fsync", "error=EIO", "1"}}, 162,
     CheckSite::kInsertFlush, FileAfter::kAppended, {},
     "swledit: NAME.SWL: the new option is in the file, but may not be on the disk\n"},
    {"AppendFlushNoSpace", Scenario::kAppend, {"NAME.SWL"}, {{"fsync", "error=ENOSPC", "1"}},
     101, CheckSite::kInsertFlush, FileAfter::kAppended, {},
     "swledit: NAME.SWL: the new option is in the file, but may not be on the disk\n"},
    {"AppendSavedReadIoError", Scenario::kAppend, {"NAME.SWL"},
     {{"pread64", "error=EIO", "2"}}, 162,
     CheckSite::kInsertRecordZeroRead, FileAfter::kAppended, kSavedLine,
     "swledit: NAME.SWL: the new option is saved; record 0 could not be read again\n"},
    {"AppendSavedReopenTooManyFiles", Scenario::kAppend, {"NAME.SWL"},
     {{"openat", "error=EMFILE", "3"}}, 4,
     CheckSite::kInsertReopenAfterWrite, FileAfter::kAppended, kSavedLine,
     "swledit: NAME.SWL: the new option is saved; the file could not be opened again\n"},
    // The deletion's reopen has no check of its own: the count after it
    // stops with "not open".
    {"DeleteReopenNotFound", Scenario::kDelete, {"NAME.SWL"}, {{"openat", "error=ENOENT", "2"}},
     103, CheckSite::kDeleteReopenAndCount, FileAfter::kUnchanged},
    // The replacement is made as a file without a name in the menu's
    // directory, held since the start: the sixth open there, after the
    // start's lookup of the name, the first open, the claim's lookup, the
    // deletion's reopen and its lookup of the name.
    {"ReplacementAccessDenied", Scenario::kDelete, {"."}, {{"openat", "error=EACCES", "6"}}, 5,
     CheckSite::kDeleteNewFileMade, FileAfter::kUnchanged},
    {"ReplacementReadOnlyFileSystem", Scenario::kDelete, {"."},
     {{"openat", "error=EROFS", "6"}}, 150, CheckSite::kDeleteNewFileMade, FileAfter::kUnchanged},
    {"ReplacementNoSpace", Scenario::kDelete, {"."}, {{"openat", "error=ENOSPC", "6"}}, 101,
     CheckSite::kDeleteNewFileMade, FileAfter::kUnchanged},
    {"ReplacementTooManyFiles", Scenario::kDelete, {"."}, {{"openat", "error=EMFILE", "6"}}, 4,
     CheckSite::kDeleteNewFileMade, FileAfter::kUnchanged},
    // A file system without such files: the replacement has a name of its
    // own beside the menu from the start, and the deletion completes; a stop
    // during the copy removes it.
    {"NamedReplacement", Scenario::kDelete, {"."}, {{"openat", "error=EOPNOTSUPP", "6"}}, 0, {},
     FileAfter::kWithoutRecord1},
    {"NamedReplacementCopyNoSpace", Scenario::kDelete, {"NAME.SWL", "."},
     {{"openat", "error=EOPNOTSUPP", "6"}, {"copy_file_range", "error=ENOSPC", "1"}}, 101,
     CheckSite::kDeleteCopyBefore, FileAfter::kUnchanged},
    // The copy: the kernel's copy of the records before the deleted one,
    // then of those after it.
    {"CopyNoSpace", Scenario::kDelete, {"NAME.SWL"}, {{"copy_file_range", "error=ENOSPC", "1"}},
     101, CheckSite::kDeleteCopyBefore, FileAfter::kUnchanged},
    {"CopyTooBig", Scenario::kDelete, {"NAME.SWL"}, {{"copy_file_range", "error=EFBIG", "2"}}, 101,
     CheckSite::kDeleteCopyAfter, FileAfter::kUnchanged},
    {"CopyIoError", Scenario::kDelete, {"NAME.SWL"}, {{"copy_file_range", "error=EIO", "2"}}, 162,
     CheckSite::kDeleteCopyAfter, FileAfter::kUnchanged},
    // Without the kernel's copy the records go through a buffer. The
    // replacement has no name to follow, so every call counts: the run
    // writes no record before these.
    {"BufferCopyNoSpace", Scenario::kDelete, {},
     {{"copy_file_range", "error=ENOSYS", "1+"}, {"pwrite64", "error=ENOSPC", "1"}}, 101,
     CheckSite::kDeleteCopyBefore, FileAfter::kUnchanged},
    {"BufferCopyShortWrite", Scenario::kDelete, {},
     {{"copy_file_range", "error=ENOSYS", "1+"}, {"pwrite64", "retval=0", "2"}}, 101,
     CheckSite::kDeleteCopyAfter, FileAfter::kUnchanged},
    // The replacement takes the menu's rights, goes to the disk, is claimed,
    // gets a name of its own beside the menu, then takes the menu's name.
    {"KeepRightsAccessDenied", Scenario::kDelete, {}, {{"fchmod", "error=EPERM", "1"}}, 5,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    // The menu's attributes are read, and a list the replacement took from
    // its folder is dropped, before the replacement goes to the disk.
    {"ReadAttributesIoError", Scenario::kDelete, {}, {{"flistxattr", "error=EIO", "1"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"DropFolderListIoError", Scenario::kDelete, {}, {{"fremovexattr", "error=EIO", "1"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"FlushIoError", Scenario::kDelete, {}, {{"fsync", "error=EIO", "1"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"FlushNoSpace", Scenario::kDelete, {}, {{"fsync", "error=ENOSPC", "1"}}, 101,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"ClaimOfTheReplacementIoError", Scenario::kDelete, {}, {{"flock", "error=EIO", "2"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"LinkNoSpace", Scenario::kDelete, {}, {{"linkat", "error=ENOSPC", "1"}}, 101,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"LinkReadOnlyFileSystem", Scenario::kDelete, {}, {{"linkat", "error=EROFS", "1"}}, 150,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    // A failed rename leaves the replacement's own name behind it removed.
    {"RenameAccessDenied", Scenario::kDelete, {}, {{"renameat", "error=EACCES", "1"}}, 5,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"RenameReadOnlyFileSystem", Scenario::kDelete, {}, {{"renameat", "error=EROFS", "1"}}, 150,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    {"RenameIoError", Scenario::kDelete, {}, {{"renameat", "error=EIO", "1"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kUnchanged},
    // After the replacing rename the menu file holds the new set, whatever
    // stops the rest.
    {"DirectoryFlushIoError", Scenario::kDelete, {"."}, {{"fsync", "error=EIO", "1"}}, 162,
     CheckSite::kDeleteReplace, FileAfter::kWithoutRecord1, {},
     "swledit: NAME.SWL: holds the new records, but the disk may not keep the change\n"},
    {"FinalReopenTooManyFiles", Scenario::kDelete, {"NAME.SWL"},
     {{"openat", "error=EMFILE", "3"}}, 4, CheckSite::kDeleteReopen, FileAfter::kWithoutRecord1, {},
     "swledit: NAME.SWL: the option is deleted; the file could not be opened again\n"},
    {"FinalReadIoError", Scenario::kDelete, {"NAME.SWL"}, {{"pread64", "error=EIO", "3"}}, 162,
     CheckSite::kDeleteRecordZeroRead, FileAfter::kWithoutRecord1, {},
     "swledit: NAME.SWL: the option is deleted; record 0 could not be read again\n"},
};
// clang-format on

void PrintTo(const FaultCase& test, std::ostream* out) { *out << test.name; }

std::vector<FixtureRecord> Records() {
  std::vector<FixtureRecord> records;
  for (int n = 0; n < 3; ++n) {
    records.push_back({.x = static_cast<int16_t>(n),
                       .y = static_cast<int16_t>(2 * n),
                       .option_text = "Record " + std::to_string(n),
                       .active_color = 14,
                       .inactive_color = 6,
                       .cmd_key = "K" + std::to_string(n),
                       .m_string = "text " + std::to_string(n)});
  }
  return records;
}

class FaultMatrix : public EndToEndTest, public ::testing::WithParamInterface<FaultCase> {
 protected:
  // Where strace writes the calls it saw; outside the working directory,
  // whose files the test checks.
  std::filesystem::path TracePath() const { return Directory().string() + ".strace"; }

  void TearDown() override {
    std::filesystem::remove(TracePath());
    EndToEndTest::TearDown();
  }

  // strace around the editor: writing the calls to TracePath(), following
  // only the calls on the row's paths (by name and by descriptor, so both
  // spellings are given) and injecting the row's faults.
  PtyOptions Traced(const std::string& strace, const FaultCase& test) const {
    std::vector<std::string> strace_options = {"-o", TracePath().string()};
    for (const std::string& path : test.paths) {
      strace_options.insert(
          strace_options.end(),
          {"-P", path, "-P", std::filesystem::weakly_canonical(Directory() / path).string()});
    }
    for (const Injection& injection : test.injections) {
      strace_options.insert(strace_options.end(),
                            {"-e", "inject=" + injection.syscall + ":" + injection.fault +
                                       ":when=" + injection.when});
    }
    PtyOptions options = TracedBy(strace, strace_options);
    options.deadline = kTracedDeadline;
    return options;
  }

  // Runs the scenario up to its last keys.
  static void Operate(PtySession& session, Scenario scenario) {
    const bool new_file = scenario == Scenario::kStartNew;
    session.Send(std::string(new_file ? kTypedNew : kTypedMenu) + std::string(kEnter));
    if (scenario == Scenario::kStartNew || scenario == Scenario::kStartOld) return;
    ASSERT_TRUE(session.WaitForText(kMenuLines.back()));
    switch (scenario) {
      case Scenario::kStep: session.Send("]"); break;
      case Scenario::kAppend:
        // Typed ahead: the console keeps the keys until the dialogue asks.
        session.Send("I");
        session.Send("Added\r1\r2\r3\r4\rAK\rstring\rY");
        break;
      case Scenario::kDelete:
        session.Send("]");
        ASSERT_TRUE(session.WaitForText(CommandRow(1)));
        session.Send("D");
        break;
      default: break;
    }
  }

  std::string FileBytesExpected(FileAfter file_after) const {
    switch (file_after) {
      case FileAfter::kDefaultRecord: return DefaultRecordBytes();
      case FileAfter::kUnchanged: return EncodeRecords(Records());
      case FileAfter::kWithoutRecord1: {
        std::vector<FixtureRecord> records = Records();
        records.erase(records.begin() + 1);
        return EncodeRecords(records);
      }
      case FileAfter::kAppended:
      case FileAfter::kAbsent: break;
    }
    return "";
  }
};

TEST_P(FaultMatrix, EndsWithTheMappedCodeAndTheMenuFileWhole) {
  const FaultCase& test = GetParam();
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
  const bool new_file = test.scenario == Scenario::kStartNew;
  if (!new_file) WriteMenuFile(PathOf(kMenuFile), Records());
  // The trace of an earlier try would pass for this one's.
  std::filesystem::remove(TracePath());

  auto session = StartEditor(Traced(strace, test));
  Operate(*session, test.scenario);
  if (test.code == 0) {
    ASSERT_TRUE(WaitForOption(*session, 0, Records()[0]));
    session->Send("Q");
  }
  EXPECT_EQ(session->WaitForExit(), Exited(test.code)) << session->ScreenText();
  if (test.code == 0) {
    EXPECT_EQ(session->Stdout(), "");
  } else {
    ASSERT_TRUE(test.site.has_value()) << "a stop without its step";
    EXPECT_TRUE(WroteRuntimeError(*session, test.code, *test.site));
  }
  if (!test.shown.empty()) {
    EXPECT_GE(session->FindRow(test.shown), 0) << session->ScreenText();
  }
  // strace's own notes come before the editor's line.
  if (!test.reason.empty()) {
    EXPECT_TRUE(session->Stderr().ends_with(test.reason)) << session->Stderr();
  }
  EXPECT_TRUE(SameTerminalSettings(session->SettingsBefore(), session->SettingsNow()));
  // Each fault reached the program: strace marks the calls it failed.
  const std::string trace = ReadFileBytes(TracePath());
  for (const Injection& injection : test.injections) {
    EXPECT_TRUE(std::regex_search(
        trace, std::regex("(^|\n)[0-9]+ +" + injection.syscall + "\\(.*\\(INJECTED\\)")))
        << injection.syscall << " was never failed; the trace:\n"
        << trace;
  }

  const std::filesystem::path menu = PathOf(new_file ? kNewFile : kMenuFile);
  if (test.file_after == FileAfter::kAbsent) {
    EXPECT_FALSE(Exists(menu));
  } else if (test.file_after == FileAfter::kAppended) {
    // The typed option's bytes after its texts are those of the option
    // shown before; its fields show in the listing of the screen tests.
    const std::string bytes = ReadFileBytes(menu);
    const std::string before = EncodeRecords(Records());
    EXPECT_EQ(bytes.size(), before.size() + DefaultRecordBytes().size());
    EXPECT_EQ(bytes.substr(0, before.size()), before);
    EXPECT_NE(bytes.find("Added"), std::string::npos);
  } else {
    EXPECT_EQ(ReadFileBytes(menu), FileBytesExpected(test.file_after));
  }
  // Nothing but the menu file is left in its directory, whatever stopped.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, test.file_after == FileAfter::kAbsent
                      ? std::vector<std::string>{}
                      : std::vector<std::string>{menu.filename().string()});
}

INSTANTIATE_TEST_SUITE_P(Operations, FaultMatrix, ::testing::ValuesIn(kFaultCases),
                         ::testing::PrintToStringParamName());

}  // namespace
