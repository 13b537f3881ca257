// The answer a program gives to --help or --version, in both programs: an
// answer that cannot reach standard output is a failure, so a script that
// asks for the version never reads an empty one as success.
#ifndef SWLEDIT_SERVICES_FAILURE_PROGRAM_ANSWER_H_
#define SWLEDIT_SERVICES_FAILURE_PROGRAM_ANSWER_H_

#include <string_view>

// The status of an answer that could not be written on standard output.
inline constexpr int kAnswerLostStatus = 1;

// Writes `answer` on standard output and sends it. Where it cannot go there
// (closed when the program started, and stood in for by /dev/null; full;
// failing), "PROGRAM: standard output: REASON; the answer is lost" goes to
// standard error and the program ends with kAnswerLostStatus; otherwise it
// returns.
void WriteAnswer(std::string_view program, std::string_view answer);

#endif  // SWLEDIT_SERVICES_FAILURE_PROGRAM_ANSWER_H_
