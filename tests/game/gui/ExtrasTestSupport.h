#pragma once
// The world of the add-inventory window, goals page and menu extras tests:
// the screen tests' game (doubles for the panel, dialogs and location) over
// tests/fixtures/extras (the window "ispy_complete", the item pictures
// "inventory", the goals pages, an options window, a text table) and the
// white texture of tests/fixtures/forms/shared.

#include <string>

#include "game/shell/ScreenTestSupport.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace extrastest {

class ExtrasTest : public screentest::ScreenTest {
 protected:
  ExtrasTest() : ScreenTest(ExtrasOptions()) {}

  static testsupport::sBenchOptions ExtrasOptions() {
    testsupport::sBenchOptions options = Options();
    const std::string fixtures = MV_FIXTURES_DIR;
    options.extraFolders.push_back(fixtures + "/forms/shared");
    options.extraFolders.push_back(fixtures + "/extras");
    return options;
  }

  void SetUp() override {
    ScreenTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("extras_texts"), "pc"));
    game = EnterGame("A");
    ASSERT_NE(game, nullptr);
    location = Location(game);
    ASSERT_NE(location, nullptr);
    bench.Step();
  }

  GameMainForm* game = nullptr;
  testsupport::FakeLocationForm* location = nullptr;
};

}  // namespace extrastest
