// The one way a fuzz target reports a broken invariant: a message and an
// abort, which libFuzzer keeps as a crash and the corpus replay as a failure.
#ifndef SWLEDIT_TESTS_FUZZ_FUZZ_CHECK_H_
#define SWLEDIT_TESTS_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* invariant) {
  if (!holds) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", invariant);
    std::abort();
  }
}

#endif  // SWLEDIT_TESTS_FUZZ_FUZZ_CHECK_H_
