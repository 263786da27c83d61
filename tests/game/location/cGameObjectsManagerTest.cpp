// Minigames by name and popups of the game screen's objects manager.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/minigame/MinigameTestSupport.h"
#include "location/cGameObjectsManager.h"
#include "minigame/MinigamesParentObject.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

// Checks that the manager hands out minigames and popups by name: the same object comes back until
// it is removed, and an unknown name gives null. The popup double replaces PrepareMaterials with a
// counter, so a test can tell which popups a show has prepared. SetUp installs the creator before
// it builds the manager, and TearDown undoes both in the opposite order.
struct CountingPopup : cGameForm {
  using cGameForm::cGameForm;
  void PrepareMaterials() override { ++prepared; }
  int prepared = 0;
};

class GameObjectsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    // The creators are static and outlive a manager, so TearDown has to clear them: this one
    // captures the fixture and would be left with a dangling pointer. Its map lets tests reach the
    // popups by name.
    cGameObjectsManager::SetPopupCreators(nullptr, [this](const std::string& name) -> cGameForm* {
      auto* popup = new CountingPopup(name, bench.Scene()->GetRoot());
      popups[name] = popup;
      return popup;
    });
    manager = std::make_unique<cGameObjectsManager>();
  }
  void TearDown() override {
    // The manager goes while the bench and the creators still exist.
    manager.reset();
    cGameObjectsManager::SetPopupCreators(nullptr, nullptr);
  }

  testsupport::cGameBench bench{minigametest::BenchOptions()};
  std::unique_ptr<cGameObjectsManager> manager;
  std::map<std::string, CountingPopup*> popups;
};

TEST_F(GameObjectsManagerTest, MinigamesAreMadeOnceUntilRemovedAndUnknownIdsGiveNothing) {
  cMinigameBase* seal = manager->GetMinigame("l1_1_minigame");
  ASSERT_NE(seal, nullptr);
  EXPECT_EQ(seal->GetParent(), manager->GetMinigamesParent());
  EXPECT_EQ(manager->GetMinigame("l1_1_minigame"), seal);

  manager->RemoveMinigame("l1_1_minigame");
  EXPECT_TRUE(bench.LogHas("Minigame \"l1_1_minigame\" removed from GameObjectManager"));
  cMinigameBase* again = manager->GetMinigame("l1_1_minigame");
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, seal);

  EXPECT_EQ(manager->GetMinigame("nothing"), nullptr);
  // Asking twice shows that the failed first request left nothing behind under that name.
  EXPECT_EQ(manager->GetMinigame("nothing"), nullptr);
  manager->RemoveMinigame("missing");  // not held: no line
  EXPECT_FALSE(bench.LogHas("Minigame \"missing\" removed from GameObjectManager"));

  manager->SetPaused(true);
  EXPECT_TRUE(manager->GetMinigamesParent()->IsPaused());
}

// Active means appearing or working; open adds the fade-out.
TEST_F(GameObjectsManagerTest, AMinigameIsActiveWhileAppearingOrWorkingAndOpenWhileFadingOutToo) {
  cMinigameBase* seal = manager->GetMinigame("l1_1_minigame");
  ASSERT_NE(seal, nullptr);
  const struct {
    int state;
    bool active, open;
  } cases[] = {{gfsIdle, false, false},      {gfsAppear, true, true},       {gfsWorking, true, true},
               {gfsDisappear, false, true}, {gfsFinished, false, false}};
  for (const auto& row : cases) {
    // The qualified call skips overrides in the minigame classes, so the base form's state is set
    // alone.
    seal->cGameForm::SelectState(row.state);
    EXPECT_EQ(manager->IsMinigameActive(), row.active) << row.state;
    EXPECT_EQ(manager->IsMinigameOpen(), row.open) << row.state;
  }
}

TEST_F(GameObjectsManagerTest, OnlyAFullWindowPopupPreparesTheOthersAndOnlyOnce) {
  manager->AddWindowPopup("ispy_complete");
  manager->AddWindowPopup("note");
  manager->AddWindowPopup("note");
  ASSERT_EQ(popups.size(), 2u);

  EXPECT_EQ(manager->ShowWindowPopup("ispy_complete"), popups["ispy_complete"]);
  EXPECT_EQ(popups["note"]->prepared, 0);
  EXPECT_EQ(manager->ShowWindowPopup("note"), popups["note"]);
  EXPECT_EQ(manager->ShowWindowPopup("note"), popups["note"]);
  // Showing "ispy_complete" left this count at 0. The first show of "note" raised it to 1, the
  // popup shown included, and the second added nothing.
  EXPECT_EQ(popups["note"]->prepared, 1);
  EXPECT_EQ(popups["ispy_complete"]->prepared, 1);
  EXPECT_EQ(manager->ShowWindowPopup("missing"), nullptr);
  EXPECT_EQ(manager->ShowTextPopup("note"), nullptr);
}

}  // namespace
