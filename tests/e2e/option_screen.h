// Waits for the option display and for whole screens: what the stepping and
// appending tests compare each screen against.
#ifndef SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_
#define SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty_session.h"
#include "support/editor_texts.h"
#include "support/menu_fixture.h"

// Waits for "Command #`number`" at the top and `option`'s text in quotes on
// some row: enough to tell the options of a fixture apart.
::testing::AssertionResult WaitForOption(PtySession& session, int number,
                                         const FixtureRecord& option);

// Waits until the rows from `first_row` on read exactly `expected`; on
// failure names the first row that differs and shows the screen.
::testing::AssertionResult WaitForRows(PtySession& session, int first_row,
                                       const std::vector<std::string>& expected);

#endif  // SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_
