/*
 * Runs a program on a new pseudo-terminal and plays the terminal for it. The constructor opens the
 * terminal and the pipes, then forks; after that the session has no thread of its own, so output
 * is taken in only during calls such as the waits. Pump reads what is ready into buffers, and
 * Advance feeds the terminal's share, pending_, to the emulated screen until a predicate holds.
 * Screen waits alternate the two, and output behind a match stays in pending_ for the next wait.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/terminfo_entry.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What an ISO-8859-1 terminal reads in `bytes`, as the UTF-8 that the
// emulator takes: each byte is the code point of its number.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes) {
    const auto code = static_cast<uint8_t>(byte);
    if (code < 0x80) {
      text.push_back(byte);
    } else {
      // Two bytes are enough, as no code point is above 0xFF: 0xE9 gives 0xC0 | 3 = 0xC3, then
      // 0x80 | 0x29 = 0xA9.
      text.push_back(static_cast<char>(0xC0 | (code >> 6)));
      text.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return text;
}

// A wait for something that sends no output looks again this often.
constexpr milliseconds kPollInterval{20};

// What fills a buffer that the program must find full.
constexpr char kFillerByte = 'f';

// The environment of the child: ours, with the terminal and locale settings
// replaced by the session's.
std::vector<std::string> ChildEnvironment(const std::string& term) {
  // These are matched as prefixes: "LC_" has no equals sign so that it covers the whole family,
  // while "LANG=" does not match LANGUAGE, which therefore has its own entry.
  constexpr std::array<std::string_view, 6> kReplaced = {
      "TERM=", "LANG=", "LANGUAGE=", "LC_", "LINES=", "COLUMNS="};
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (std::none_of(kReplaced.begin(), kReplaced.end(),
                     [&](std::string_view prefix) { return text.starts_with(prefix); })) {
      environment.emplace_back(text);
    }
  }
  if (!term.empty()) environment.push_back("TERM=" + term);
  environment.push_back("LANG=C.UTF-8");
  environment.push_back("LC_ALL=C.UTF-8");
  return environment;
}

// The pointers lead into the strings' own buffers, so the strings must outlive the result and stay
// unchanged. The closing null is what tells execve where the list ends.
std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

winsize WindowSize(int columns, int rows) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

// The child's side of the fork: only async-signal-safe calls from here on.
[[noreturn]] void StartChild(const PtyOptions& options, int slave_fd, int stdout_fd, int stderr_fd,
                             char* const* argv, char* const* environment) {
  // A process can take a controlling terminal only as a session leader that has none yet, so this
  // must come before TIOCSCTTY.
  setsid();
  if (options.attach_terminal) {
    ioctl(slave_fd, TIOCSCTTY, 0);
    dup2(slave_fd, STDIN_FILENO);
  } else {
    const int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, STDIN_FILENO);
  }
  // The descriptors passed in are close-on-exec, but a copy made by dup2 is not: the program keeps
  // the standard streams and loses the originals.
  dup2(stdout_fd, STDOUT_FILENO);
  dup2(stderr_fd, STDERR_FILENO);
  // A test runner may ignore or block signals; the program must start with
  // the defaults a shell would give it.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // execve does not search PATH, and it comes after chdir, so a relative argv[0] is resolved from
  // the working directory. It returns only on failure; a failed chdir or execve ends in the
  // message and exit status 127.
  if (chdir(options.working_directory.c_str()) == 0) execve(argv[0], argv, environment);
  constexpr char kFailed[] = "pty_session: cannot start the program\n";
  (void)!write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
  _exit(127);
}

// Writes filler to the non-blocking `fd` until it takes no more; returns how
// many bytes it took. A terminal that refuses a large write may still take a
// small one into a buffer it keeps spare, so smaller and smaller writes
// follow, down to single bytes.
size_t FillUntilFull(int fd) {
  const std::string filler(4096, kFillerByte);
  size_t total = 0;
  // `fd` must be non-blocking, or the last write would hang instead of ending the loop. A short
  // write does not end a round, only a refused one does: a pipe with room for 4096 bytes takes one
  // large chunk, then refuses all three sizes, and the total is 4096.
  for (const size_t chunk : {filler.size(), size_t{256}, size_t{1}}) {
    for (;;) {
      const ssize_t written = write(fd, filler.data(), chunk);
      if (written <= 0) break;
      total += static_cast<size_t>(written);
    }
  }
  return total;
}

// A pipe whose write end is full; the write end stays blocking, as the
// program's standard output would be. Returns the filler's length.
size_t MakeFullPipe(int write_fd) {
  // The smallest pipe the kernel makes: little to fill.
  fcntl(write_fd, F_SETPIPE_SZ, 4096);
  const int flags = fcntl(write_fd, F_GETFL);
  fcntl(write_fd, F_SETFL, flags | O_NONBLOCK);
  const size_t filled = FillUntilFull(write_fd);
  // The non-blocking flag belongs to the open file description, which the child shares after fork
  // and dup2. Left set, it would make the program's write fail with EAGAIN instead of blocking.
  fcntl(write_fd, F_SETFL, flags);
  return filled;
}

// Does a single read, so a pipe, which is blocking, must have been reported ready by poll first.
// At the end of the stream `fd` becomes -1, which makes poll pass over it and keeps the destructor
// from closing it twice.
void ReadInto(int& fd, std::string& out) {
  std::array<char, 65536> buffer;
  const ssize_t count = read(fd, buffer.data(), buffer.size());
  if (count > 0) {
    out.append(buffer.data(), static_cast<size_t>(count));
  } else if (count == 0 || errno != EAGAIN) {
    close(fd);
    fd = -1;
  }
}

// Drops from the front of `bytes` what is left of `filler` bytes that the
// session itself put ahead of the program's output.
void DropFiller(std::string& bytes, size_t& filler) {
  // The filler may arrive over several reads: with 5000 bytes outstanding, a read of 4096 is
  // dropped whole and leaves 904, and a following read of 1000 keeps its last 96.
  const size_t dropped = std::min(filler, bytes.size());
  bytes.erase(0, dropped);
  filler -= dropped;
}

}  // namespace

void PrintTo(const CursorPos& position, std::ostream* out) {
  *out << "column " << position.column << ", row " << position.row;
}

// A constructor cannot return an assertion result, so failures are recorded with ADD_FAILURE and
// leave a partly built session; the waits check child_.Watching() for that reason.
PtySession::PtySession(const PtyOptions& options)
    : deadline_(options.deadline),
      latin1_(options.latin1),
      stdout_held_(options.full_stdout),
      screen_(options.columns, options.rows,
              TerminalScreen::Kind{.bold_is_bright = options.bold_high_bright,
                                   .back_color_erase = TermHasBackColorErase(options.term)},
              [this](std::string_view reply) {
                (void)!write(master_fd_, reply.data(), reply.size());
              }) {
  // The terminal is not open yet and master_fd_ is still -1, so a reply that the setup bytes draw
  // from the screen is lost and does not end up in the program's input.
  screen_.Feed(options.terminal_setup);
  const winsize size =
      WindowSize(options.claimed_columns > 0 ? options.claimed_columns : options.columns,
                 options.claimed_rows > 0 ? options.claimed_rows : options.rows);
  if (openpty(&master_fd_, &slave_fd_, nullptr, nullptr, &size) != 0) {
    ADD_FAILURE() << "openpty: " << strerror(errno);
    return;
  }
  fcntl(master_fd_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_fd_, F_SETFD, FD_CLOEXEC);
  // Only the master's side becomes non-blocking; the program still sees an ordinary blocking
  // terminal on the slave.
  fcntl(master_fd_, F_SETFL, O_NONBLOCK);
  tcgetattr(slave_fd_, &settings_before_);
  if (!options.typed_ahead.empty()) {
    Send(options.typed_ahead);
    // The line discipline takes the bytes in on its own time: once the
    // slave is readable it has, with the settings it has now.
    pollfd taken = {.fd = slave_fd_, .events = POLLIN, .revents = 0};
    // A new terminal is in canonical mode, where the slave becomes readable only once a whole line
    // is in. The typed-ahead bytes therefore need a line end, such as a carriage return, or this
    // poll runs to the deadline.
    if (poll(&taken, 1, static_cast<int>(deadline_.count())) != 1) {
      ADD_FAILURE() << "the typed-ahead keys never reached the terminal's input";
    }
  }

  int stdout_pipe[2];
  int stderr_pipe[2];
  if (pipe2(stdout_pipe, O_CLOEXEC) != 0 || pipe2(stderr_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << strerror(errno);
    return;
  }
  if (options.full_stdout) stdout_filler_ = MakeFullPipe(stdout_pipe[1]);
  // With a wrapper, pid_ is the wrapper's process. PeakResidentKib, WaitForOpenFile and Kill then
  // act on the wrapper, unless it replaces itself with the program by exec.
  std::vector<std::string> arguments = options.wrapper;
  arguments.insert(arguments.end(), options.argv.begin(), options.argv.end());
  std::vector<std::string> environment = ChildEnvironment(options.term);
  // Both lists are built before the fork because allocating memory is not async-signal-safe and so
  // has no place in StartChild.
  const std::vector<char*> argv = PointersTo(arguments);
  const std::vector<char*> envp = PointersTo(environment);

  pid_ = fork();
  if (pid_ == 0) {
    StartChild(options, slave_fd_, stdout_pipe[1], stderr_pipe[1], argv.data(), envp.data());
  }
  // While the session held a write end open, the pipe would never report its end, even after the
  // program had gone.
  close(stdout_pipe[1]);
  close(stderr_pipe[1]);
  stdout_fd_ = stdout_pipe[0];
  stderr_fd_ = stderr_pipe[0];
  if (pid_ < 0) {
    ADD_FAILURE() << "fork: " << strerror(errno);
    return;
  }
  child_ = ChildWatch(pid_);
  if (!child_.Watching()) ADD_FAILURE() << "pidfd_open: " << strerror(errno);
}

PtySession::~PtySession() {
  for (int fd : {master_fd_, slave_fd_, stdout_fd_, stderr_fd_}) {
    if (fd >= 0) close(fd);
  }
}

// The master is non-blocking, so when the program leaves its input unread and the queue is full,
// this reports a failed or short write instead of hanging the test.
void PtySession::Send(std::string_view bytes) {
  const ssize_t written = write(master_fd_, bytes.data(), bytes.size());
  if (written != static_cast<ssize_t>(bytes.size())) {
    ADD_FAILURE() << "write to the terminal: " << written << " of " << bytes.size() << " bytes";
  }
}

::testing::AssertionResult PtySession::WaitForText(std::string_view text,
                                                   std::optional<milliseconds> deadline) {
  ::testing::AssertionResult found = WaitForScreen(
      [text](const PtySession& session) { return session.FindRow(text) >= 0; }, deadline);
  if (!found) found << "\nwaiting for the text \"" << text << "\"";
  return found;
}

::testing::AssertionResult PtySession::WaitForScreen(
    const std::function<bool(const PtySession&)>& predicate, std::optional<milliseconds> deadline) {
  if (!child_.Watching()) return ::testing::AssertionFailure() << "the session did not start";
  const milliseconds limit = deadline.value_or(deadline_);
  const Clock::time_point until = Clock::now() + limit;
  // The predicate is tried on the screen as it stands before anything is fed or read. Text left
  // over from an earlier step therefore satisfies a wait at once.
  while (!Advance(predicate)) {
    // The cast truncates, so 0.4 ms left counts as 0 and ends the wait. Pump thus gets at least 1
    // ms here, and never a negative timeout, which poll would take as no limit.
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left <= milliseconds::zero()) {
      return ::testing::AssertionFailure()
             << "the screen did not come within " << limit.count() << " ms; it shows:\n"
             << ScreenText();
    }
    Pump(left);
  }
  return ::testing::AssertionSuccess();
}

ExitStatus PtySession::WaitForExit(std::optional<milliseconds> deadline) {
  const Clock::time_point until = Clock::now() + deadline.value_or(deadline_);
  if (!child_.Watching()) return child_.Status();
  while (!child_.Reap()) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left <= milliseconds::zero()) return child_.Status();
    // Reading has to go on during the wait: a child that fills a pipe or the terminal's buffer
    // blocks in write and would never reach its exit.
    Pump(left);
  }
  // The child's last output may still sit in the kernel. Standard output that was held back
  // becomes readable now too, since ReadingStdout turns true once the child has ended.
  while (Pump(milliseconds::zero())) {
  }
  // A predicate that never holds makes Advance feed everything pending, so the screen shows the
  // final state.
  Advance([](const PtySession&) { return false; });
  return child_.Status();
}

void PtySession::Kill(int signal_number) {
  // Both checks matter: kill with -1 would signal every process it may reach, and the pid of a
  // child already reaped may belong to another process by now.
  if (pid_ > 0 && !child_.Reap()) kill(pid_, signal_number);
}

::testing::AssertionResult PtySession::SignalForeground(int signal_number) {
  // The kernel signals the group directly, so this works even when the program has turned off the
  // terminal's signal keys (ISIG), where a sent Ctrl-C would be plain input.
  if (ioctl(master_fd_, TIOCSIG, signal_number) != 0) {
    return ::testing::AssertionFailure() << "TIOCSIG: " << strerror(errno);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PtySession::StallTerminal() {
  if (!child_.Watching()) return ::testing::AssertionFailure() << "the session did not start";
  terminal_stalled_ = true;
  // Through a descriptor of the slave of its own, as another program on the
  // terminal would write: non-blocking, without touching the descriptor the
  // child shares. The kernel moves what it can to the master's input buffer
  // in the background, making room again: it is full once that buffer stops
  // growing and the slave takes nothing more.
  const int filler_fd = open(ptsname(master_fd_), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (filler_fd < 0) return ::testing::AssertionFailure() << "open the slave: " << strerror(errno);
  const Clock::time_point until = Clock::now() + deadline_;
  // FIONREAD never gives -1, so the first round cannot pass for a steady one; at least two rounds
  // are needed.
  int queued = -1;
  for (;;) {
    const size_t taken = FillUntilFull(filler_fd);
    // Counting written bytes works because output processing passes the filler character through
    // one for one. A newline could come out as two bytes and upset what DropFiller removes.
    terminal_filler_ += taken;
    pollfd slave = {filler_fd, POLLOUT, 0};
    // Returns at once if there is room again; otherwise it gives the kernel up to 20 ms to move
    // bytes across before the queue is measured.
    poll(&slave, 1, static_cast<int>(kPollInterval.count()));
    int now_queued = 0;
    ioctl(master_fd_, FIONREAD, &now_queued);
    if (taken == 0 && now_queued == queued && (slave.revents & POLLOUT) == 0) break;
    queued = now_queued;
    if (Clock::now() > until) {
      close(filler_fd);
      return ::testing::AssertionFailure() << "the terminal's output buffer did not fill";
    }
  }
  close(filler_fd);
  return ::testing::AssertionSuccess();
}

// terminal_filler_ keeps its count here; Pump works it off as the filler is read.
void PtySession::ResumeTerminal() { terminal_stalled_ = false; }

::testing::AssertionResult PtySession::WaitForSettings(const termios& expected,
                                                       std::optional<milliseconds> deadline) {
  ::testing::AssertionResult given_back =
      PollUntil([&] { return static_cast<bool>(SameTerminalSettings(expected, SettingsNow())); },
                "the terminal's settings", deadline);
  if (!given_back) given_back << "\n" << SameTerminalSettings(expected, SettingsNow()).message();
  return given_back;
}

::testing::AssertionResult PtySession::WaitForOpenFile(const std::filesystem::path& path,
                                                       std::optional<milliseconds> deadline) {
  // The links under /proc hold absolute, resolved paths, so the wanted path must have that form to
  // compare equal. The weak variant also accepts a file that does not exist yet.
  const std::filesystem::path wanted = std::filesystem::weakly_canonical(path);
  const std::filesystem::path descriptors = "/proc/" + std::to_string(pid_) + "/fd";
  return PollUntil(
      [&] {
        // The process may end, or a descriptor may close, between listing and reading. The error
        // code turns that into an empty directory or an empty path, which counts as not found,
        // instead of an exception.
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(descriptors, ignored)) {
          if (std::filesystem::read_symlink(entry.path(), ignored) == wanted) return true;
        }
        return false;
      },
      "the program to open " + path.string(), deadline);
}

::testing::AssertionResult PtySession::PollUntil(const std::function<bool()>& done,
                                                 std::string_view what,
                                                 std::optional<milliseconds> deadline) {
  const milliseconds limit = deadline.value_or(deadline_);
  const Clock::time_point until = Clock::now() + limit;
  while (!done()) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
    if (left <= milliseconds::zero()) {
      return ::testing::AssertionFailure() << "waited " << limit.count() << " ms for " << what;
    }
    // The short cap is needed because nothing wakes poll when the condition comes true: with 500
    // ms left it looks again after 20 at the latest, with 7 left after 7. Output read meanwhile
    // stays in pending_ and does not move the screen.
    Pump(std::min(left, kPollInterval));
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PtySession::Resize(int columns, int rows) {
  if (!child_.Watching()) return ::testing::AssertionFailure() << "the session did not start";
  // A terminal emulator has shown all it received before its window changed.
  Advance([](const PtySession&) { return false; });
  // The screen changes before the kernel is told, because SIGWINCH may make the program redraw at
  // once for the new size. The kernel sends that signal only if the size really differs.
  screen_.Resize(columns, rows);
  const winsize size = WindowSize(columns, rows);
  if (ioctl(master_fd_, TIOCSWINSZ, &size) != 0) {
    return ::testing::AssertionFailure() << "TIOCSWINSZ: " << strerror(errno);
  }
  return ::testing::AssertionSuccess();
}

std::string PtySession::RowText(int row) const { return screen_.RowText(row); }

std::string PtySession::ScreenText() const { return screen_.ScreenText(); }

int PtySession::FindRow(std::string_view text) const { return screen_.FindRow(text); }

int PtySession::ForegroundAt(int column, int row) const {
  return screen_.PcForeground(column, row);
}

bool PtySession::BoldAt(int column, int row) const { return screen_.Bold(column, row); }

int PtySession::BackgroundAt(int column, int row) const {
  return screen_.PcBackground(column, row);
}

CursorPos PtySession::CursorPosition() const {
  return {screen_.CursorColumn(), screen_.CursorRow()};
}

long PtySession::PeakResidentKib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    // For a line such as "VmHWM:     5120 kB", stol skips the blanks after the six-character label
    // and stops at the unit, giving 5120. A process that has ended has no such line or no file at
    // all, hence the -1 below.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

termios PtySession::SettingsNow() const {
  termios settings{};
  tcgetattr(slave_fd_, &settings);
  return settings;
}

// Takes at most one read from each ready descriptor, so callers loop. The end of a pipe counts as
// something received, but the child's end alone does not, which lets the draining loop in
// WaitForExit stop.
bool PtySession::Pump(milliseconds timeout) {
  // A negative descriptor is one that poll leaves out.
  std::array<pollfd, 4> fds = {pollfd{terminal_stalled_ ? -1 : master_fd_, POLLIN, 0},
                               pollfd{ReadingStdout() ? stdout_fd_ : -1, POLLIN, 0},
                               pollfd{stderr_fd_, POLLIN, 0},
                               pollfd{child_.EndDescriptor(), POLLIN, 0}};
  if (poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) <= 0) return false;
  bool received = false;
  if (fds[0].revents & POLLIN) {
    std::string bytes;
    ReadInto(master_fd_, bytes);
    // Set before the filler is dropped: a read of nothing but filler is still progress, and the
    // program's bytes may follow it.
    received = !bytes.empty();
    DropFiller(bytes, terminal_filler_);
    transcript_ += bytes;
    pending_ += latin1_ ? Latin1ToUtf8(bytes) : bytes;
  }
  // A pipe whose writers have all gone may report POLLHUP without POLLIN. ReadInto must run then
  // too, to see the end and close the descriptor; otherwise each later poll would return at once.
  if (fds[1].revents & (POLLIN | POLLHUP)) {
    std::string bytes;
    ReadInto(stdout_fd_, bytes);
    DropFiller(bytes, stdout_filler_);
    stdout_ += bytes;
    received = true;
  }
  if (fds[2].revents & (POLLIN | POLLHUP)) {
    ReadInto(stderr_fd_, stderr_);
    received = true;
  }
  if (fds[3].revents & POLLIN) child_.Reap();
  return received;
}

bool PtySession::Advance(const std::function<bool(const PtySession&)>& predicate) {
  if (predicate(*this)) return true;
  while (!pending_.empty()) {
    // The search starts at 1 because the text usually begins with an escape itself; from 0 it
    // would find that one, feed nothing and loop forever. "ab\x1b[1mcd\x1b[0m" is fed as "ab",
    // "\x1b[1mcd" and "\x1b[0m".
    const size_t end = std::min(pending_.find('\x1b', 1), pending_.size());
    screen_.Feed(std::string_view(pending_).substr(0, end));
    // Erased before the predicate is asked, so that returning on a match leaves exactly the unfed
    // rest and no piece is fed twice.
    pending_.erase(0, end);
    if (predicate(*this)) return true;
  }
  return false;
}

bool PtySession::ReadingStdout() const { return !stdout_held_ || child_.Ended(); }

::testing::AssertionResult SameTerminalSettings(const termios& expected, const termios& actual) {
  // Differences are gathered instead of stopping at the first, so one failure message shows every
  // field that is off; an empty text at the end means the settings are equal.
  std::ostringstream differences;
  const auto compare = [&](const char* name, unsigned long want, unsigned long got) {
    if (want != got) {
      differences << "\n  " << name << ": expected 0x" << std::hex << want << ", got 0x" << got
                  << std::dec;
    }
  };
  compare("c_iflag", expected.c_iflag, actual.c_iflag);
  compare("c_oflag", expected.c_oflag, actual.c_oflag);
  compare("c_cflag", expected.c_cflag, actual.c_cflag);
  compare("c_lflag", expected.c_lflag, actual.c_lflag);
  compare("input speed", cfgetispeed(&expected), cfgetispeed(&actual));
  compare("output speed", cfgetospeed(&expected), cfgetospeed(&actual));
  for (int i = 0; i < NCCS; ++i) {
    const std::string name = "c_cc[" + std::to_string(i) + "]";
    compare(name.c_str(), expected.c_cc[i], actual.c_cc[i]);
  }
  if (differences.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "terminal settings differ:" << differences.str();
}
