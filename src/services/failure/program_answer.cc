/*
 * Writes an answer to standard output and returns only when both write and flush succeed;
 * otherwise it reports why and ends the program.
 */
#include "services/failure/program_answer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "services/failure/program_end.h"
#include "services/process/posix_calls.h"

void WriteAnswer(std::string_view program, std::string_view answer) {
  const char* lost = nullptr;
  if (StandardDescriptorWasClosed(STDOUT_FILENO)) {
    lost = "closed when the program started";
  } else if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() ||
             std::fflush(stdout) != 0) {
    lost = std::strerror(errno);
  }
  if (lost == nullptr) return;
  std::fprintf(stderr, "%.*s: standard output: %s; the answer is lost\n",
               static_cast<int>(program.size()), program.data(), lost);
  EndProgram(kAnswerLostStatus);
}
