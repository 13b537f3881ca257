/* The least a program does for a step of the editor, the reference of the
 * key path's figure: it waits for a key with poll, reads it, reads a record
 * of the menu file with pread and answers with one write of as many bytes as
 * the editor's redraw of that step. "Q" ends it.
 *   swledit_key_step_loop MENU_FILE RECORDS BYTES...
 * The answers take BYTES in turn. Once the terminal is in raw mode, as the
 * editor puts it, "ready" is written. */
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

enum { kRecordSize = 326, kMaxAnswer = 65536, kMaxAnswers = 16, kFailureStatus = 127 };

static char answer[kMaxAnswer];

int main(int argc, char** argv) {
  if (argc < 4 || argc - 3 > kMaxAnswers) return kFailureStatus;
  const int file = open(argv[1], O_RDONLY | O_CLOEXEC);
  const long records = atol(argv[2]);
  if (file < 0 || records <= 0) return kFailureStatus;
  const int answers = argc - 3;
  size_t lengths[kMaxAnswers];
  for (int n = 0; n < answers; ++n) {
    const long length = atol(argv[3 + n]);
    if (length <= 0 || length > kMaxAnswer) return kFailureStatus;
    lengths[n] = (size_t)length;
  }
  struct termios raw;
  if (tcgetattr(STDIN_FILENO, &raw) != 0) return kFailureStatus;
  cfmakeraw(&raw);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return kFailureStatus;
  memset(answer, 'x', sizeof answer);
  if (write(STDOUT_FILENO, "ready", 5) != 5) return kFailureStatus;
  long position = 0;
  for (int step = 0;; ++step) {
    struct pollfd keyboard = {STDIN_FILENO, POLLIN, 0};
    if (poll(&keyboard, 1, -1) != 1) return kFailureStatus;
    char keys[64];
    const ssize_t count = read(STDIN_FILENO, keys, sizeof keys);
    if (count <= 0) return kFailureStatus;
    if (memchr(keys, 'Q', (size_t)count) != NULL) return 0;
    char record[kRecordSize];
    if (pread(file, record, sizeof record, position * kRecordSize) != kRecordSize) {
      return kFailureStatus;
    }
    position = (position + 1) % records;
    const size_t length = lengths[step % answers];
    if (write(STDOUT_FILENO, answer, length) != (ssize_t)length) return kFailureStatus;
  }
}
