#pragma once
// The world of the tutorial and in-game menu tests: the game bench with a
// game profile, the real game panel (tests/fixtures/panel), help manager and
// objects manager, in the location "tutorial_room" of tests/fixtures/gui,
// with or without the tutorial window "arrow_help".

#include <gtest/gtest.h>

#include <string>

#include "gamepanel/cGamePanel.h"
#include "gui/InGameOptions.h"
#include "gui/cHelpManager.h"
#include "location/cGameObjectsManager.h"
#include "location/cLocationForm.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace helpmenutest {

inline testsupport::sBenchOptions HelpMenuBenchOptions(bool arrows) {
  const std::string fixtures = MV_FIXTURES_DIR;
  testsupport::sBenchOptions options;
  options.extraFolders = {fixtures + "/panel/shared", fixtures + "/panel/full", fixtures + "/gui/world"};
  if (arrows) options.extraFolders.push_back(fixtures + "/gui/arrows");
  options.profileCreator = &CreateGameProfile;
  return options;
}

class HelpMenuTest : public ::testing::Test {
 protected:
  explicit HelpMenuTest(bool arrows = true) : bench(HelpMenuBenchOptions(arrows)) {}

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    InstallGamePanelCreator();
    InstallHelpManagerCreator();
    sGameScreenCreators creators = GetGameScreenCreators();
    creators.objects = [] { return new cGameObjectsManager(); };
    SetGameScreenCreators(creators);
    room = bench.EnterLocation("tutorial_room");
    ASSERT_NE(room, nullptr);
    help = FindHelpManager();
    ASSERT_NE(help, nullptr);
    profile = GetCurrentGameProfile();
    for (const char* name : {"lock", "other"}) {
      cGameObject* object = room->FindObjectByPath(name);
      ASSERT_NE(object, nullptr) << name;
      object->SetVisible(true);
      SetClickEnable(object, true);
    }
    bench.Step();
  }

  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }

  cGameObject* Object(const std::string& name) { return room->FindObjectByPath(name); }
  // The middle of an object's "controls.label" shape (100 x 50 from its origin).
  testsupport::sScreenPoint LabelPoint(cGameObject* object) {
    const cVector3 at = object->GetTransform().m_world.GetTranslation();
    return bench.ScreenPointOfWorld(cVector3(at.x + 50.0f, at.y + 25.0f, at.z));
  }
  // The pointer rests there a frame before the click.
  void ClickOn(cGameObject* object) {
    bench.MoveMouse(LabelPoint(object));
    bench.Step();
    bench.Click(LabelPoint(object));
  }
  int SoundStarts(const std::string& name) const {
    int count = 0;
    for (const auto& entry : bench.Sounds()) count += entry.start && entry.name == name;
    return count;
  }

  testsupport::cGameBench bench;
  cLocationForm* room = nullptr;
  cHelpManager* help = nullptr;
  cGameProfile* profile = nullptr;
};

}  // namespace helpmenutest
