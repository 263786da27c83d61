// The logic settings store on tests/fixtures/hardcode/settings (every rule
// of the file) and wrong_root (the root spelled "LogicSettings").
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "foundation/StringUtils.h"
#include "hardcode/CustomLogicSettings.h"
#include "support/cGameBench.h"

namespace {

std::unique_ptr<testsupport::cGameBench> StartSettingsBench(const char* folder) {
  testsupport::sBenchOptions options;
  if (folder) options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/hardcode/" + folder};
  auto bench = std::make_unique<testsupport::cGameBench>(options);
  EXPECT_TRUE(bench->Start());
  return bench;
}

TEST(CustomLogicSettingsTest, SectionsEntriesAndMisses) {
  auto bench = StartSettingsBench("settings");
  const int errors = bench->ErrorCount();
  const CustomLogicSettings* settings = GetCustomLogicSettings();
  EXPECT_EQ(settings->GetVersion(), 3);
  // section, tag, id, value
  const struct {
    const char* section;
    const char* tag;
    const char* id;
    const char* value;
  } cases[] = {
      {"hc_shared", "sound", "open", "door_open"},
      {"hc_shared", "param", "rows", "7"},   // the "minigame" element of the same name
      {"hc_shared", "param", "speed", "4"},  // the later duplicate
      {"hc_shared", "param", "padded", "42"},  // the parser's text: " 42 " without its blanks
      {"l2_4_minigames_door.clock", "param", "hands", "2"},
      {"hc_shared", "param", "", ""},  // neither a missing nor an empty id is stored
      {"hc_shared", "param", "other", ""},  // an element that is no section
      {"", "param", "nameless", ""},
      {"", "param", "empty_name", ""},
      {"hc_shared", "Param", "speed", ""},
      {"hc_missing", "param", "speed", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(settings->GetValue(c.section, c.tag, c.id), c.value) << c.section << " " << c.tag << " " << c.id;
  EXPECT_EQ(ParseInt(settings->GetValue("hc_shared", "param", "padded")), 42);

  // Every miss is the one shared empty text, and asking creates nothing.
  const std::string& miss = settings->GetValue("hc_shared", "param", "absent");
  EXPECT_EQ(&miss, &settings->GetValue("nowhere", "sound", "x"));
  EXPECT_EQ(&miss, &settings->GetValue("hc_shared", "nothing", "x"));
  EXPECT_EQ(&miss, &settings->GetValue("hc_shared", "param", "absent"));
  EXPECT_EQ(bench->ErrorCount(), errors);
}

TEST(CustomLogicSettingsTest, AWrongRootIsOneErrorAndAnEmptyStore) {
  auto bench = StartSettingsBench("wrong_root");
  const int errors = bench->ErrorCount();
  EXPECT_EQ(GetCustomLogicSettings()->GetValue("hc_shared", "param", "speed"), "");
  EXPECT_EQ(GetCustomLogicSettings()->GetValue("hc_shared", "param", "speed"), "");
  EXPECT_EQ(bench->LogCount("Error loading XML config from \"logic_settings\": wrong root tag name"), 1);
  EXPECT_EQ(bench->ErrorCount(), errors + 1);
}

TEST(CustomLogicSettingsTest, WithoutTheResourceEveryLookupIsEmptyAndNothingIsLogged) {
  auto bench = StartSettingsBench(nullptr);
  const int errors = bench->ErrorCount();
  EXPECT_EQ(GetCustomLogicSettings()->GetValue("hc_shared", "sound", "open"), "");
  EXPECT_EQ(bench->ErrorCount(), errors);
  EXPECT_FALSE(bench->LogHas("logic_settings"));
}

// The loader thread may build the first puzzle while the main thread starts
// a minigame: both get the one store.
TEST(CustomLogicSettingsTest, TwoThreadsAskingFirstShareOneStore) {
  auto bench = StartSettingsBench("settings");
  CustomLogicSettings* seen[2] = {};
  std::thread loader([&] { seen[0] = GetCustomLogicSettings(); });
  seen[1] = GetCustomLogicSettings();
  loader.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0]->GetValue("hc_shared", "param", "speed"), "4");
}

}  // namespace
