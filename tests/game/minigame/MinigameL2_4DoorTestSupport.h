#pragma once
// The door minigame on tests/fixtures/minigames ("l2_4_minigames_door": 40 x
// 40 click quads in door units = pixels, y up; see the fixture's README),
// without a game screen: started through the bench, played by screen points
// of door positions, read back through its state text, its sounds and its
// clips.

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "devtools/CheatMode.h"
#include "minigame/MinigameL2_4Door.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"

namespace doortest {

inline constexpr float kDoorDepth = minigametest::kMinigameDepth;

class DoorTest : public ::testing::Test, protected minigametest::cMinigameInput {
 protected:
  DoorTest() : cMinigameInput(bench) {}
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  void TearDown() override { SetCheatMode(false); }
  void CreatePlayer() {
    ASSERT_NE(bench.StartManager(), nullptr);
    ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  }
  // Shown and stepped until it works; the real id through the bench, other
  // scenes as the same class.
  MinigameL2_4Door* StartDoor(const std::string& scene = "l2_4_minigames_door") {
    door = minigametest::StartWorkingMinigame<MinigameL2_4Door>(bench, "l2_4_minigames_door", scene);
    SkipSounds();
    return door;
  }
  cGameObject* Object(const std::string& name) { return door->FindChildRecursive(name); }
  static cVector3 Position(const cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }
  testsupport::sScreenPoint At(float x, float y) { return bench.ScreenPointOfWorld(cVector3(x, y, kDoorDepth)); }
  testsupport::sScreenPoint At(const std::string& name) {
    const cVector3 t = Position(Object(name));
    return At(t.x, t.y);
  }
  // The point at clock position `value`, `radius` from "centre".
  testsupport::sScreenPoint AtClock(float value, float radius = 100.0f) {
    const cVector3 c = Position(Object("centre"));
    const float angle = value / 12.0f * 2.0f * 3.14159265f;
    return At(c.x + radius * std::sin(angle), c.y + radius * std::cos(angle));
  }
  // Press on `from`, move to each point in turn, release at the last.
  void Drag(testsupport::sScreenPoint from, std::initializer_list<testsupport::sScreenPoint> path) {
    PressAt(from);
    testsupport::sScreenPoint last = from;
    for (const auto& p : path) {
      MoveTo(p);
      last = p;
    }
    ReleaseAt(last);
  }
  // The part of the state text that begins with `key`= (up to the next blank).
  std::string Part(const std::string& key) {
    const std::string text = door->DescribeState();
    const size_t at = text.find(" " + key + "=");
    if (at == std::string::npos) return "?";
    const size_t end = text.find(' ', at + 1);
    return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
  }
  // The last start or stop of the sound was a stop.
  bool LastWasStop(const std::string& name) {
    bool stopped = false;
    for (const auto& entry : bench.Sounds())
      if (entry.name == name) stopped = !entry.start;
    return stopped;
  }
  // The clock value of hand i (0 hour, 1 minute, 2 second) in the state text.
  float Hand(int i) {
    std::string values = Part("hands").substr(6);
    for (int k = 0; k < i; ++k) values = values.substr(values.find(',') + 1);
    return std::stof(values);
  }
  std::string Cursor() { return GetCursorSystem()->GetRequestedCursor(); }
  // Out of its rest place, ready: a click, then "move_place" to its end.
  void BringOut(int ball) {
    ClickAt(At("ball_" + std::to_string(ball)));
    bench.Run(0.35);
  }
  // The ready ball onto the spring's seat.
  void Seat(int ball) {
    ClickAt(At("ball_" + std::to_string(ball)));
    ClickAt(At("click"));
  }
  // Pull the spring `pull` units down and let go.
  void Pull(float pull) {
    const cVector3 s = Position(Object("spring_1"));
    Drag(At(s.x, s.y), {At(s.x, s.y - pull)});
  }
  // Out, seated, shot with that pull, and everything over (1.5 s).
  void Shoot(int ball, float pull) {
    BringOut(ball);
    Seat(ball);
    Pull(pull);
    bench.Run(1.5);
  }
  MinigameL2_4Door* door = nullptr;
  // Sounds play on the frame-mixed device, so that a stage sees whether
  // one still plays.
  static testsupport::sBenchOptions Options() {
    testsupport::sBenchOptions options = minigametest::BenchOptions();
    options.steppedSound = true;
    return options;
  }
  testsupport::cGameBench bench{Options()};
};

using Sounds = std::vector<std::string>;

}  // namespace doortest
