// A menu whose name changes hands while the editor works on it: other
// programs rename another file over it, put another folder in its folder's
// stead, or swap a folder on the way for a link in the middle of a deletion.
// The editor acts only on the file it opened, in the folder it found it in,
// and changes nothing where the name no longer leads there.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "call_trace.h"
#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/append_dialogue.h"
#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

// strace holds the traced call this long, so the test's own steps take
// place while the editor waits in it.
constexpr std::string_view kHoldMicroseconds = "3000000";

// The whole content of the open file `descriptor`, whatever name it has now.
std::string ContentOf(int descriptor) {
  std::string content;
  char buffer[4096];
  for (off_t offset = 0;;) {
    const ssize_t count = pread(descriptor, buffer, sizeof buffer, offset);
    if (count <= 0) break;
    content.append(buffer, static_cast<size_t>(count));
    offset += count;
  }
  return content;
}

class NameChangeTest : public EndToEndTest {
 protected:
  const std::vector<FixtureRecord> records_ = DistinctRecords(3);
  const std::string menu_ = EncodeRecords(records_);
  const std::string without_record_1_ = EncodeRecords({records_[0], records_[2]});
};

// The deletion's folder swapped for a link to another folder while the new
// set goes to the disk, after every check: the new set still takes the name
// in the folder the editor opened, and the other folder's file of the same
// name is never touched.
TEST_F(NameChangeTest, AFolderSwappedForALinkDuringADeletionSteersNothing) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
  std::filesystem::create_directory(PathOf("sub"));
  std::filesystem::create_directory(PathOf("victim"));
  WriteFileBytes(PathOf("sub/M.SWL"), menu_);
  const std::string victim = EncodeRecords(DistinctRecords(5));
  WriteFileBytes(PathOf("victim/M.SWL"), victim);
  // The first flush of the run is the new set's, before it takes a name.
  auto session = OpenEditor(
      "sub/M",
      TracedBy(strace, {"-o", "/dev/null", "-e", "trace=fsync", "-e",
                        "inject=fsync:delay_enter=" + std::string(kHoldMicroseconds) + ":when=1"}));
  session->Send("]");
  ASSERT_TRUE(WaitForOption(*session, 1, records_[1]));
  session->Send("D");
  ASSERT_TRUE(WaitForHeldCall(Directory(), SYS_fsync));
  std::filesystem::rename(PathOf("sub"), PathOf("sub.old"));
  std::filesystem::create_directory_symlink("victim", PathOf("sub"));
  ASSERT_TRUE(WaitForOption(*session, 0, records_[0]));
  session->Send("Q");
  EXPECT_EQ(session->WaitForExit(), Exited(0)) << session->ScreenText();
  EXPECT_EQ(ReadFileBytes(PathOf("victim/M.SWL")), victim);
  EXPECT_EQ(DirectoryNames(PathOf("victim")), std::vector<std::string>{"M.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("sub.old/M.SWL")), without_record_1_);
  EXPECT_EQ(DirectoryNames(PathOf("sub.old")), std::vector<std::string>{"M.SWL"});
}

// What the operator does while another program replaces the menu.
enum class Command {
  kAppend,  // "I": the name changes hands while the option is typed.
  kDelete,  // "]" then "D": it changed hands before the key.
};

struct ReplacedCase {
  const char* what;
  std::string typed;  // The name typed at the prompt.
  std::string bound;  // The name the editor binds, which its reason names.
  Command command;
  CheckSite site;  // The step that finds the name changed.
  // Puts another file, or another folder, under the name; `other` is the
  // content of the file the name then leads to.
  std::function<void(const std::filesystem::path& directory, const std::string& other)> replace;
};

// The name given to another file (a checkout, rsync, mv over it) or the
// folder put in another's stead: the command changes nothing in either file
// and stops with code 5, its reason on standard error.
TEST_F(NameChangeTest, ACommandOnAMenuWhoseNameChangedHandsChangesNothing) {
  const auto rename_over = [](const std::filesystem::path& menu) {
    return [menu](const std::filesystem::path& directory, const std::string& other) {
      WriteFileBytes(directory / "theirs", other);
      std::filesystem::rename(directory / "theirs", directory / menu);
    };
  };
  const auto replace_folder = [](const std::filesystem::path& directory, const std::string& other) {
    std::filesystem::rename(directory / "sub", directory / "sub.old");
    std::filesystem::create_directory(directory / "sub");
    WriteFileBytes(directory / "sub/M.SWL", other);
  };
  // clang-format off
  const ReplacedCase kCases[] = {
      {"a file renamed over it during the append", "NAME", "NAME.SWL", Command::kAppend,
       CheckSite::kInsertUnderNameBeforeWrite, rename_over("NAME.SWL")},
      {"a file renamed over it before the delete", "NAME", "NAME.SWL", Command::kDelete,
       CheckSite::kDeleteUnderName, rename_over("NAME.SWL")},
      {"its folder replaced during the append", "sub/M", "sub/M.SWL", Command::kAppend,
       CheckSite::kInsertUnderNameBeforeWrite, replace_folder},
      {"its folder replaced before the delete", "sub/M", "sub/M.SWL", Command::kDelete,
       CheckSite::kDeleteUnderName, replace_folder},
  };
  // clang-format on
  for (const ReplacedCase& test : kCases) {
    SCOPED_TRACE(test.what);
    for (const auto& entry : std::filesystem::directory_iterator(Directory())) {
      std::filesystem::remove_all(entry.path());
    }
    if (test.bound.starts_with("sub/")) std::filesystem::create_directory(PathOf("sub"));
    WriteFileBytes(PathOf(test.bound), menu_);
    // The editor's file, read again through its own descriptor when its name
    // has gone to the other.
    const int opened = open(PathOf(test.bound).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(opened, 0);
    // The other file holds the same records where its folder is replaced,
    // so only the folder tells them apart.
    const std::string other =
        test.bound.starts_with("sub/") ? menu_ : EncodeRecords(DistinctRecords(2));
    auto session = OpenEditor(test.typed);
    if (test.command == Command::kAppend) {
      session->Send("I");
      ASSERT_TRUE(session->WaitForText(kPrompts[0].text));
      test.replace(Directory(), other);
      session->Send("Added\r1\r2\r3\r4\rAK\rstring\r");
      ASSERT_TRUE(session->WaitForText(kPrompts[kQuestion].text));
      session->Send("Y");
    } else {
      session->Send("]");
      ASSERT_TRUE(WaitForOption(*session, 1, records_[1]));
      test.replace(Directory(), other);
      session->Send("D");
    }
    EXPECT_EQ(session->WaitForExit(), Exited(5)) << session->ScreenText();
    EXPECT_TRUE(WroteRuntimeError(*session, 5, test.site));
    EXPECT_EQ(session->Stderr(),
              "swledit: " + test.bound + " was replaced by another program; nothing changed\n");
    EXPECT_EQ(session->FindRow(kSavedLine), -1) << session->ScreenText();
    EXPECT_EQ(ContentOf(opened), menu_);
    close(opened);
    EXPECT_EQ(ReadFileBytes(PathOf(test.bound)), other);
    const std::filesystem::path folder = PathOf(test.bound).parent_path();
    EXPECT_EQ(DirectoryNames(folder), std::vector<std::string>{PathOf(test.bound).filename()});
  }
}

class ImportNameChangeTest : public SwlmenuTest {};

// The same swap during an import into the menu, while its new records go to
// the disk: they take the name in the folder the import found, and the
// other folder's file is never touched.
TEST_F(ImportNameChangeTest, AFolderSwappedForALinkDuringAnImportSteersNothing) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup.sh installs it)";
  std::filesystem::create_directory(PathOf("sub"));
  std::filesystem::create_directory(PathOf("victim"));
  WriteFileBytes(PathOf("sub/M.SWL"), EncodeRecords(DistinctRecords(3)));
  const std::string victim = EncodeRecords(DistinctRecords(5));
  WriteFileBytes(PathOf("victim/M.SWL"), victim);
  const std::string imported = EncodeRecords(DistinctRecords(2));
  WriteFileBytes(PathOf("source.SWL"), imported);
  const ProgramRun exported = Swlmenu({"export", "source.SWL"});
  ASSERT_EQ(exported.status, Exited(0)) << exported.error;
  WriteFileBytes(PathOf("in.json"), exported.out);
  // The first flush of the import is the new records', before they take a
  // name.
  auto session = StartProgram(
      {SWLMENU_BINARY_PATH, "import", "in.json", "sub/M.SWL"},
      TracedBy(strace, {"-o", "/dev/null", "-e", "trace=fsync", "-e",
                        "inject=fsync:delay_enter=" + std::string(kHoldMicroseconds) + ":when=1"}));
  ASSERT_TRUE(WaitForHeldCall(Directory(), SYS_fsync, SWLMENU_BINARY_PATH));
  std::filesystem::rename(PathOf("sub"), PathOf("sub.old"));
  std::filesystem::create_directory_symlink("victim", PathOf("sub"));
  EXPECT_EQ(session->WaitForExit(), Exited(0)) << session->Stderr();
  EXPECT_EQ(ReadFileBytes(PathOf("victim/M.SWL")), victim);
  EXPECT_EQ(DirectoryNames(PathOf("victim")), std::vector<std::string>{"M.SWL"});
  EXPECT_EQ(ReadFileBytes(PathOf("sub.old/M.SWL")), imported);
  EXPECT_EQ(DirectoryNames(PathOf("sub.old")), std::vector<std::string>{"M.SWL"});
}

}  // namespace
