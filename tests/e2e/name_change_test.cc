// A menu whose name changes hands while the editor works on it: other
// programs rename another file over it, put another folder in its folder's
// stead, or swap a folder on the way for a link in the middle of a deletion.
// The editor acts only on the file it opened, in the folder it found it in,
// and changes nothing where the name no longer leads there.
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "end_to_end_test.h"
#include "option_screen.h"
#include "pty_session.h"
#include "support/menu_fixture.h"

namespace {

// strace holds the traced call this long, so the test's own steps take
// place while the editor waits in it.
constexpr std::string_view kHoldMicroseconds = "3000000";

// The process of the editor binary working in `directory`, or 0.
pid_t EditorIn(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = entry.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code link_error;
    const auto exe = std::filesystem::read_symlink(entry.path() / "exe", link_error);
    const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", link_error);
    if (exe == std::filesystem::path(SWLEDIT_BINARY_PATH) &&
        std::filesystem::equivalent(cwd, directory, link_error)) {
      return std::stoi(pid);
    }
  }
  return 0;
}

// Waits until the editor working in `directory` stands in the system call
// `number` (as /proc shows it while strace holds the call). False where it
// never does within the deadline.
bool WaitForCall(const std::filesystem::path& directory, long number) {
  const auto deadline = std::chrono::steady_clock::now() + kDefaultDeadline;
  const std::string wanted = std::to_string(number) + " ";
  while (std::chrono::steady_clock::now() < deadline) {
    if (const pid_t pid = EditorIn(directory); pid > 0) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
      std::string line;
      if (std::getline(in, line) && line.starts_with(wanted)) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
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
      "sub/M", TracedBy(strace, {"-o", "/dev/null", "-e", "trace=fsync", "-e",
                                 "inject=fsync:delay_enter=" + std::string(kHoldMicroseconds) +
                                     ":when=1"}));
  session->Send("]");
  ASSERT_TRUE(WaitForOption(*session, 1, records_[1]));
  session->Send("D");
  ASSERT_TRUE(WaitForCall(Directory(), SYS_fsync));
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

}  // namespace
