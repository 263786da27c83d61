#pragma once
// The dialog tests' world: the screen tests' game (tests/game/shell) with
// the real dialog manager, the fixtures of tests/fixtures/dialogs (one
// shadow-form variant: "shadow", "shadow_no_ctc" or "" for none), their
// text table, and the location "loc" built from "dialog_location". The
// manager is shown as the location form shows it.

#include <string>

#include "FormTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "gui/DialogShadowForm.h"
#include "gui/cDialogManager.h"
#include "scene/cTextComponent.h"
#include "foundation/TextEncoding.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace dialogtest {

class DialogTest : public screentest::ScreenTest {
 protected:
  explicit DialogTest(const std::string& shadow = "shadow", bool pixels = false)
      : ScreenTest(DialogOptions(shadow, pixels)) {}

  static testsupport::sBenchOptions DialogOptions(const std::string& shadow, bool pixels) {
    testsupport::sBenchOptions options = Options();
    options.pixels = pixels;
    const std::string fixtures = MV_FIXTURES_DIR;
    options.extraFolders.push_back(fixtures + "/forms/shared");
    options.extraFolders.push_back(fixtures + "/dialogs/common");
    if (!shadow.empty()) options.extraFolders.push_back(fixtures + "/dialogs/" + shadow);
    return options;
  }

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    // A platform group is named, so "common" is read as the root of chapters.
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("dialog_texts"), "pc"));
    sGameScreenCreators creators = GetGameScreenCreators();
    creators.dialogs = [](cGameObject* layer) -> cDialogManagerBase* { return new cDialogManager(layer); };
    SetGameScreenCreators(creators);
    GameMainForm::SetLocationCreator([](const std::string& name) -> cGameForm* {
      auto* form = new testsupport::FakeLocationForm(name);
      if (cSceneResource* scene = cSceneResource::Find("dialog_location")) {
        form->Load(*scene->GetRootNode());
        cResourceManager::ReleaseResource(scene);
      }
      return form;
    });
    game = EnterGame("loc");
    ASSERT_NE(game, nullptr);
    manager = GetDialogManager();
    ASSERT_NE(manager, nullptr);
    manager->Show();
    bench.Step();
    shadow = manager->GetShadow();
  }

  // Steps (at most `frames`) until the condition holds; false otherwise.
  template <class Condition>
  bool StepUntil(Condition condition, int frames = 180) {
    for (int i = 0; i < frames; ++i) {
      if (condition()) return true;
      bench.Step();
    }
    return condition();
  }

  // Until the front phrase is on screen and the player may continue.
  bool StepToPhrase(size_t queuedAfter) {
    return StepUntil([&] { return manager->GetCurrentSpeaker() && manager->GetQueue().size() == queuedAfter && !manager->IsReadyToNext(); });
  }

  // A press away from every fixture object, after the input guard.
  void PressAway() {
    bench.Run(0.25);
    bench.Click(512, 100);
    bench.Step();
  }

  bool StepToStop() { return StepUntil([&] { return manager->GetCurrentDialog().empty() && !manager->HasPendingPhrases(); }); }

  static std::string TextOf(cGameObject* object) { return formtest::TextOf(object); }

  GameMainForm* game = nullptr;
  cDialogManager* manager = nullptr;
  DialogShadowForm* shadow = nullptr;
};

}  // namespace dialogtest
