// The option display as the operator reads it, and waits for whole screens:
// what the stepping and appending tests compare each screen against.
#ifndef SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_
#define SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "pty_session.h"

// The twelve rows that show `option` under "Command #" `number`, for options
// whose lines each fit in one row of 80 columns.
std::vector<std::string> OptionRows(int number, const FixtureRecord& option);

// The command screen: the option's rows, then the five menu lines.
std::vector<std::string> CommandScreenRows(int number, const FixtureRecord& option);

// Waits for "Command #`number`" at the top and `option`'s text in quotes on
// some row: enough to tell the options of a fixture apart.
::testing::AssertionResult WaitForOption(PtySession& session, int number,
                                         const FixtureRecord& option);

// Waits until the rows from `first_row` on read exactly `expected`; on
// failure names the first row that differs and shows the screen.
::testing::AssertionResult WaitForRows(PtySession& session, int first_row,
                                       const std::vector<std::string>& expected);

#endif  // SWLEDIT_TESTS_E2E_OPTION_SCREEN_H_
