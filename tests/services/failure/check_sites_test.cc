#include "services/failure/check_sites.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

// The rows of swledit(1)'s list of addresses, "SSSS:OOOO  step", in order.
std::vector<std::string> ManualRows() {
  std::ifstream manual(SWLEDIT_MANUAL_PATH);
  EXPECT_TRUE(manual.is_open()) << SWLEDIT_MANUAL_PATH;
  const std::regex row("[0-9A-F]{4}:[0-9A-F]{4}  .*");
  std::vector<std::string> rows;
  for (std::string line; std::getline(manual, line);) {
    if (std::regex_match(line, row)) rows.push_back(line);
  }
  return rows;
}

// An operator reads the step of an address in the manual: it lists every
// site of the table with its address and step, in the table's order, and
// nothing else.
TEST(CheckSites, TheManualListsEverySiteWithItsAddressAndStep) {
  std::vector<std::string> table;
  for (const CheckSiteRow& row : kCheckSites) {
    char address[sizeof "SSSS:OOOO"];
    std::snprintf(address, sizeof address, "%04X:%04X", row.address.segment, row.address.offset);
    table.push_back(std::string(address) + "  " + std::string(row.step));
  }
  EXPECT_EQ(ManualRows(), table);
}

}  // namespace
