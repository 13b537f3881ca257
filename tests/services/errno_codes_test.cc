/*
 * Runs a table of errno values through IoCodeOfErrno and compares each result with the expected
 * 16-bit code; several errno values may share one code, as EMFILE and ENFILE share 4.
 */
#include "services/errno_codes.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(IoCodeOfErrno, MapsEachFailureOntoItsCode) {
  const struct {
    const char* name;
    // Zero is in the table too and expects 162, so the result alone cannot tell success from a
    // general failure.
    int error_number;
    uint16_t code;
  } kCases[] = {
      {"ENOENT", ENOENT, 2},     {"ENOTDIR", ENOTDIR, 3},     {"EMFILE", EMFILE, 4},
      {"ENFILE", ENFILE, 4},     {"EACCES", EACCES, 5},       {"EPERM", EPERM, 5},
      {"EISDIR", EISDIR, 5},     {"EEXIST", EEXIST, 5},       {"ENOTEMPTY", ENOTEMPTY, 5},
      {"EXDEV", EXDEV, 17},      {"ENOSPC", ENOSPC, 101},     {"EDQUOT", EDQUOT, 101},
      {"EFBIG", EFBIG, 101},     {"EROFS", EROFS, 150},       {"ENXIO", ENXIO, 152},
      {"ENODEV", ENODEV, 152},   {"ENOMEDIUM", ENOMEDIUM, 152}, {"EIO", EIO, 162},
      {"ELOOP", ELOOP, 5},
      // Anything the table does not name is a general failure.
      {"EINVAL", EINVAL, 162},   {"ENAMETOOLONG", ENAMETOOLONG, 162},
      {"EBADF", EBADF, 162},     {"none", 0, 162},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row.
    EXPECT_EQ(IoCodeOfErrno(test.error_number), test.code);
  }
}
