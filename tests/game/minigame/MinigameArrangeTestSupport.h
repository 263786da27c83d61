#pragma once
// The arrangement minigames (needles, animal tiles, masks, vertebrae) on the
// bench: the minigame of the fixture folder's id shown and working, clicks
// on its objects, and the folder of bad data mounted in place of the good.

#include <string>

#include "MinigameTestSupport.h"

namespace minigametest {

template <class T>
class cArrangeMinigameTest : public ::testing::Test, protected cMinigameInput {
 protected:
  // `fixtures`: the folder of tests/fixtures mounted where "minigames" is.
  explicit cArrangeMinigameTest(const char* fixtures = "minigames") : cMinigameInput(bench), bench(Options(fixtures)) {}
  static testsupport::sBenchOptions Options(const char* fixtures) {
    testsupport::sBenchOptions options = BenchOptions();
    options.extraFolders.back() = std::string(MV_FIXTURES_DIR) + "/" + fixtures;
    // Sounds really play, frame by frame: "not while it still plays" holds.
    options.steppedSound = true;
    return options;
  }
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    game = StartWorkingMinigame<T>(bench, T::kId, T::kId);
    ASSERT_NE(game, nullptr);
    SkipSounds();
  }
  // The current player, whose statistics count won minigames.
  void CreatePlayer() {
    ASSERT_NE(bench.StartManager(), nullptr);
    ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  }
  cGameObject* Object(const std::string& name) const { return game->FindChildRecursive(name); }
  // A click on the object's origin as the last frame placed it.
  void ClickObject(cGameObject* object) {
    ClickAt(bench.ScreenPointOfWorld(object->GetTransform().m_world.GetTranslation()));
  }
  void ClickObject(const std::string& name) { ClickObject(Object(name)); }
  static cVector3 Position(const cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }
  // The minigame's own part of its state text (after "result=... ").
  std::string State() const {
    const std::string all = game->DescribeState();
    return all.substr(all.find(' ') + 1);
  }

  testsupport::cGameBench bench;
  T* game = nullptr;
};

}  // namespace minigametest
