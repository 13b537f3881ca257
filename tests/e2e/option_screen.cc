/*
 * Turns an expected option or block of rows into a condition on the screen, which the session
 * waits to see met.
 */
#include "option_screen.h"

#include "end_to_end_test.h"

::testing::AssertionResult WaitForOption(PtySession& session, int number,
                                         const FixtureRecord& option) {
  const std::string command = CommandRow(number);
  const std::string text = Quoted(option.option_text);
  return session.WaitForScreen([&](const PtySession& screen) {
    // Both must hold on one screen, so a new number above the old text does not pass.
    return screen.RowText(0) == command && screen.FindRow(text) >= 0;
  });
}

::testing::AssertionResult WaitForRows(PtySession& session, int first_row,
                                       const std::vector<std::string>& expected) {
  const bool shown = session.WaitForScreen([&](const PtySession& screen) {
    for (size_t i = 0; i < expected.size(); ++i) {
      if (screen.RowText(first_row + static_cast<int>(i)) != expected[i]) return false;
    }
    return true;
  });
  // The wait says only yes or no; on failure RowsAre compares afresh and its result is returned.
  if (shown) return ::testing::AssertionSuccess();
  return RowsAre(session, first_row, expected);
}
