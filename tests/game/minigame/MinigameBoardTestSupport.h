#pragma once
// The board minigames (plates, balls, bride grid) on the bench: a player
// made first, so that a win counts, then the minigame of the fixture
// folder's id shown; its state text and sounds right after Show are kept
// before it is stepped until it works.

#include <string>
#include <vector>

#include "MinigameArrangeTestSupport.h"

namespace minigametest {

template <class T>
class cBoardMinigameTest : public cArrangeMinigameTest<T> {
 protected:
  using Base = cArrangeMinigameTest<T>;
  explicit cBoardMinigameTest(const char* fixtures = "minigames") : Base(fixtures) {}
  void SetUp() override {
    ASSERT_TRUE(this->bench.Start());
    ASSERT_NO_FATAL_FAILURE(this->CreatePlayer());
    won = WonMinigames();
    this->game = dynamic_cast<T*>(this->bench.StartMinigame(T::kId));
    ASSERT_NE(this->game, nullptr);
    shownState = this->State();
    shownSounds = this->NewSounds();
    for (int i = 0; i < 60 && this->game->GetState() != gfsWorking; ++i) this->bench.Step();
    ASSERT_EQ(this->game->GetState(), gfsWorking);
  }
  // Stepped while the minigame's own state is one of `busy` (120 frames at most).
  void RunWhile(std::initializer_list<int> busy) {
    auto isBusy = [&] {
      for (int state : busy)
        if (this->game->GetBoardState() == state) return true;
      return false;
    };
    for (int i = 0; i < 120 && isBusy(); ++i) this->bench.Step();
  }
  // The part "key=..." of the state text, up to the next blank.
  std::string Part(const std::string& key) const {
    const std::string all = this->game->DescribeState();
    const size_t at = all.find(" " + key + "=");
    if (at == std::string::npos) return std::string();
    const size_t end = all.find(' ', at + 1);
    return all.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  }
  static bool Has(const std::vector<std::string>& sounds, const std::string& name) {
    for (const std::string& sound : sounds)
      if (sound == name) return true;
    return false;
  }

  int won = 0;
  std::string shownState;
  std::vector<std::string> shownSounds;
};

}  // namespace minigametest
