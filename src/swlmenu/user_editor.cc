/*
 * Builds the command line for the user's editor and runs it as a child process. EditorCommand
 * splits the settings with Words and asks TakesLineArgument about the first word. RunEditor needs
 * at least one word in its command, which EditorCommand guarantees. The child sends an exec
 * failure back through a pipe, so the parent can tell an editor that never started from one that
 * ran and failed.
 */
#include "swlmenu/user_editor.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "services/process/posix_calls.h"

namespace {

// Editors that open a file at line N when given "+N" before it.
constexpr std::string_view kLineArgumentEditors[] = {
    "vi",    "vim",         "nvim", "nvi",    "view",  "ex",    "elvis",
    "vis",   "nano",        "pico", "joe",    "jmacs", "jstar", "jpico",
    "emacs", "emacsclient", "mg",   "mcedit", "ne",    "micro", "kak",
};

std::vector<std::string> Words(const char* setting) {
  std::vector<std::string> words;
  if (setting == nullptr) return words;
  std::string word;
  for (const char* at = setting;; ++at) {
    // The closing NUL counts as a blank, so the last word is stored before the loop ends. Quotes
    // are ordinary characters; "emacs  -nw" gives "emacs" and "-nw", with no empty word between.
    if (*at == ' ' || *at == '\t' || *at == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*at == '\0') break;
    } else {
      word += *at;
    }
  }
  return words;
}

bool TakesLineArgument(std::string_view program) {
  // Only the last path component is compared, and in full: "/usr/bin/vim" counts as "vim".
  const size_t slash = program.rfind('/');
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  for (const std::string_view editor : kLineArgumentEditors) {
    if (program == editor) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> EditorCommand(const char* visual, const char* editor,
                                       const std::string& path, size_t line) {
  std::vector<std::string> command = Words(visual);
  if (command.empty()) command = Words(editor);
  if (command.empty()) command = {"vi"};
  if (line > 0 && TakesLineArgument(command.front())) {
    command.push_back("+" + std::to_string(line));
  }
  command.push_back(path);
  return command;
}

std::string RunEditor(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  // A failed exec reports its errno through this pipe; a successful one
  // closes it unwritten.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return std::string("could not be started: ") + strerror(errno);
  const SignalHandledAs interrupt(SIGINT, SIG_IGN);
  const SignalHandledAs quit(SIGQUIT, SIG_IGN);
  const pid_t child = fork();
  if (child == 0) {
    // Ignored signals stay ignored across an exec, so without this the editor would start deaf to
    // both keys.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    execvp(argv[0], argv.data());
    const int failure = errno;
    WriteAll(report[1], &failure, sizeof failure);
    _exit(127);
  }
  // Saved first, as closing the pipe end may change errno.
  const int fork_failure = errno;
  // While the parent held this end open, the read below would never see end of file.
  CloseDescriptor(report[1]);
  if (child < 0) {
    CloseDescriptor(report[0]);
    return std::string("could not be started: ") + strerror(fork_failure);
  }
  int exec_failure = 0;
  ssize_t got;
  do {
    got = read(report[0], &exec_failure, sizeof exec_failure);
  } while (got < 0 && errno == EINTR);
  CloseDescriptor(report[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Checked before the status, which would show only the child's 127.
  if (got == static_cast<ssize_t>(sizeof exec_failure)) {
    return "could not be started: " + std::string(strerror(exec_failure));
  }
  if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
  if (WEXITSTATUS(status) != 0) return "ended with status " + std::to_string(WEXITSTATUS(status));
  return "";
}
