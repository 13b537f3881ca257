// Menu files through swlmenu's text and back, end to end: export, then
// import into a new file, gives back every record byte for byte, and export
// of that file gives the same text again.
#include <string>
#include <vector>

#include "support/menu_fixture.h"
#include "swlmenu_run.h"

namespace {

// Every byte value in every string, spread over 128 records: the texts start
// one byte further on each, the CMDKEYs take two bytes each, the MStrings
// run on from one record to the next.
std::vector<FixtureRecord> EveryByteInEveryString() {
  std::vector<FixtureRecord> records(128);
  for (int n = 0; n < 128; ++n) {
    for (int i = 0; i < 255; ++i) records[n].option_text += static_cast<char>(n + i);
    records[n].cmd_key = {static_cast<char>(2 * n), static_cast<char>(2 * n + 1)};
    for (int i = 0; i < 60; ++i) records[n].m_string += static_cast<char>(60 * n + i);
  }
  return records;
}

// A record of every field given, the strings short.
FixtureRecord Numbers(int16_t x, int16_t y, uint8_t active_color, uint8_t inactive_color) {
  return {.x = x,
          .y = y,
          .option_text = "numbers",
          .active_color = active_color,
          .inactive_color = inactive_color,
          .cmd_key = "N",
          .m_string = ""};
}

std::vector<FixtureRecord> ExtremeNumbers() {
  return {Numbers(-32768, 32767, 0, 255), Numbers(32767, -32768, 255, 0), Numbers(-1, -1, 1, 254)};
}

std::vector<FixtureRecord> FullAndEmptyStrings() {
  return {
      {.x = 0,
       .y = 0,
       .option_text = std::string(255, 'T'),
       .active_color = 0,
       .inactive_color = 0,
       .cmd_key = "CK",
       .m_string = std::string(60, 'M')},
      {},
  };
}

class SwlmenuRoundTrip : public SwlmenuTest {};

TEST_F(SwlmenuRoundTrip, ExportThenImportGivesBackEveryRecordAndTheSameText) {
  FixtureRecord default_option;
  default_option.option_text = kDefaultOptionText;
  // clang-format off
  const struct {
    const char* name;
    std::vector<FixtureRecord> records;
  } kCases[] = {
      {"the default option alone", {default_option}},
      {"every byte value in every string", EveryByteInEveryString()},
      {"negative and extreme numbers", ExtremeNumbers()},
      {"full and empty strings", FullAndEmptyStrings()},
      {"32,767 records", DistinctRecords(32767)},
  };
  // clang-format on
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    const std::string bytes = EncodeRecords(test.records);
    WriteFileBytes(PathOf("MENU.SWL"), bytes);
    const ProgramRun exported = Swlmenu({"export", "MENU.SWL"});
    ASSERT_EQ(exported.status, Exited(0)) << exported.error;
    EXPECT_EQ(exported.error, "");
    WriteFileBytes(PathOf("menu.json"), exported.out);

    std::filesystem::remove(PathOf("COPY.SWL"));
    const ProgramRun imported = Swlmenu({"import", "menu.json", "COPY.SWL"});
    ASSERT_EQ(imported, (ProgramRun{Exited(0), "", ""}));
    EXPECT_TRUE(ReadFileBytes(PathOf("COPY.SWL")) == bytes);
    const ProgramRun again = Swlmenu({"export", "COPY.SWL"});
    EXPECT_TRUE(again.out == exported.out);
  }
}

}  // namespace
