// Players made by the game's own creator on the game test bench: the game
// profile's settings reach the configuration, the scripts and the chapter
// mode's main menu buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/cApplicationConfig.h"
#include "frontend/cProfile.h"
#include "scenario/IScriptProfile.h"
#include "shell/FormsManager.h"
#include "shell/GameScreenBases.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// The main menu's chapter buttons, as the screen manager tells them.
struct ChapterButtonsMenu : cGameForm, cMainMenuBase {
  using cGameForm::cGameForm;
  // Keeps the calls in order, so a test can check how often the menu was told as well as what it
  // was told.
  void UpdateChapterButtons(bool ceMode) override { told.push_back(ceMode); }
  std::vector<bool> told;
};

// Only the profile creator differs from the bench's defaults; GetCurrentGameProfile in the tests
// relies on players of the game's own type.
testsupport::sBenchOptions GameProfileOptions() {
  testsupport::sBenchOptions options;
  options.profileCreator = &CreateGameProfile;
  return options;
}

TEST(GameProfileBenchTest, ANewPlayerGetsTheGameVolumesAndAnswersTheScripts) {
  cGameBench bench(GameProfileOptions());
  ASSERT_TRUE(bench.Start());
  FormsManager* forms = GetFormsManager();
  // Has to be registered before the preload, which builds the screens from their creators.
  forms->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<ChapterButtonsMenu>());
  // PreloadStep returns false while work is left, so the loop runs until the menu exists and can
  // be told about the new player.
  while (!forms->PreloadStep()) {
  }
  auto* menu = dynamic_cast<ChapterButtonsMenu*>(forms->GetScreen(FormsManager::kMainMenu));
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(bench.StartManager(), nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);

  // The configuration keeps numbers as text with six decimals, so a volume of 0.75 reads
  // "0.750000".
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.750000");
  EXPECT_EQ(GetApplicationConfig()->GetString("music_volume"), "0.600000");
  cGameProfile* profile = GetCurrentGameProfile();
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(GetScriptProfile(), static_cast<IScriptProfile*>(profile));
  // Creating the player tells the menu exactly once, with the mode off.
  EXPECT_EQ(menu->told, std::vector<bool>{false});

  profile->GetVariable("global.ce_mode") = "true";
  // Writing the variable alone does not reach the menu; applying the settings adds the second
  // entry, true.
  profile->ApplySettings(false);
  EXPECT_EQ(menu->told, (std::vector<bool>{false, true})) << "the menu hears IsCeMode";
  bench.Step();
}

TEST(GameProfileBenchTest, TouchPlatformsTurnTheSystemCursorOn) {
  cGameBench bench(GameProfileOptions());
  ASSERT_NE(bench.StartManager(), nullptr);
  // Indexed by platform: 0 and 5 leave the system cursor off, 1 to 4 turn it on. The table needs
  // an entry for each index below kPlatformCount.
  const char* const expected[] = {"false", "true", "true", "true", "true", "false"};
  for (int platform = 0; platform < cBuildInfo::kPlatformCount; ++platform) {
    ASSERT_TRUE(GetBuildInfo()->SetPlatformIndex(platform));
    // The setting is written when a player is created, so each platform gets a new one, named
    // "Player 0", "Player 1" and so on to keep the names distinct.
    ASSERT_NE(bench.CreatePlayer(u"Player " + std::u16string(1, char16_t(u'0' + platform))), nullptr);
    EXPECT_EQ(GetApplicationConfig()->GetString("system_cursor"), expected[platform]) << platform;
  }
}

}  // namespace
