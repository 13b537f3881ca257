// The ISO-8859-1 locale that the build makes for the tests: LOCPATH names
// its folder.
#ifndef SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_
#define SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_

#include <string_view>

inline constexpr std::string_view kTestLocalePath = SWLEDIT_TEST_LOCALES;
inline constexpr std::string_view kLatin1Locale = "en_US.ISO-8859-1";

#endif  // SWLEDIT_TESTS_SUPPORT_LATIN1_LOCALE_H_
