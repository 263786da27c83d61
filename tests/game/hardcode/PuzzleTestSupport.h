#pragma once
// The puzzle tests' world: the game bench on tests/fixtures/hardcode/data
// (puzzle scenes, their logic settings and sounds) with a game profile, a
// panel double whose hint button and cursor record what they are asked, and
// the dialog manager double. Scene units are pixels of the picture, centred,
// y up.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/shell/ScreenTestSupport.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "hardcode/cHardcodeLogic.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace puzzletest {

struct sPuzzleHint {
  int type;
  cVector3 position;
  std::string item;
};

struct sScheduledEffect {
  cVector3 position;
  float delay;
};

struct PuzzleHintButton : cHintButtonBase {
  void ShowHintAt(int type, const cVector3& position, const std::string& item) override {
    hints.push_back({type, position, item});
  }
  void AddMoveTarget(const cVector3& position, float delay) override { effects.push_back({position, delay}); }
  void RemovePositionMoveTargets() override { ++positionRemovals; }
  std::vector<sPuzzleHint> hints;
  std::vector<sScheduledEffect> effects;
  int positionRemovals = 0;
};

struct PuzzleCursor : cCursorManagerBase {
  void RequestCursorName(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

// Records what the puzzles take out of it, as "name#count".
struct PuzzleInventory : cInventoryManagerBase {
  void RemoveItem(const std::string& name, int count) override {
    removed.push_back(name + "#" + std::to_string(count));
  }
  std::vector<std::string> removed;
};

struct PuzzleGamePanel : cGamePanelBase {
  using cGamePanelBase::cGamePanelBase;
  cHintButtonBase* GetHintButton() override { return &hint; }
  cCursorManagerBase* GetCursorManager() override { return &cursor; }
  std::string GetSelectedName() override { return selected; }
  cInventoryManagerBase* GetActiveInventory() const override { return &inventory; }
  PuzzleHintButton hint;
  PuzzleCursor cursor;
  // The item on the cursor.
  std::string selected;
  mutable PuzzleInventory inventory;
};

// A diary the test opens and closes.
struct PuzzleDiary : screentest::FakeDiary {
  using FakeDiary::FakeDiary;
  bool IsOpen() override { return open; }
  bool open = false;
};

// Scene units (centred, y up) to pixels.
inline testsupport::sScreenPoint ScenePixel(int x, int y) { return {512 + x, 384 - y}; }

class PuzzleBenchTest : public ::testing::Test {
 protected:
  void SetUp() override { StartBench({"hardcode/data"}); }
  void TearDown() override {
    SetGameScreenCreators(sGameScreenCreators());
    bench.reset();
  }
  void StartBench(std::initializer_list<const char*> folders) {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions(folders));
    ASSERT_TRUE(bench->Start());
    sGameScreenCreators creators;
    creators.panel = screentest::PostedMember(panel, "game_panel");
    creators.dialogs = screentest::PostedMember(dialogs, "dialog_manager");
    if (withDiary) creators.diary = screentest::PostedMember(diary, "diary");
    SetGameScreenCreators(creators);
    bench->StartManager();
    bench->CreatePlayer(u"Bench");
  }
  // A fresh bench on the same folders, as a new run would start.
  void Restart() {
    TearDown();
    SetUp();
  }
  // The location entered with these variables already in the profile
  // ("location.name"), then one frame.
  cHardcodeLogic* Enter(const std::string& location, const std::string& puzzle,
                        const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    for (const auto& [name, value] : variables) GetCurrentGameProfile()->GetVariable(name) = value;
    room = bench->EnterLocation(location);
    if (!room) return nullptr;
    logic = dynamic_cast<cHardcodeLogic*>(room->FindChildRecursive(puzzle));
    bench->Step();
    return logic;
  }
  // Leaves for the location (the current one is saved and goes) and waits
  // until it works in the scene tree.
  cLocationForm* GoTo(const std::string& location) {
    GameMainForm* screen = GetGameMainForm();
    screen->GoToLocation(location, "");
    for (int frame = 0; frame < 180; ++frame) {
      bench->Step();
      cLocationForm* current = screen->GetCurrentLocation();
      if (screen->GetPhase() == 0 && current && current->GetName() == location && current->GetParent())
        return room = current;
    }
    ADD_FAILURE() << "location \"" << location << "\" did not come up";
    return nullptr;
  }
  cHardcodeLogic* Find(const std::string& puzzle) {
    return logic = dynamic_cast<cHardcodeLogic*>(room->FindChildRecursive(puzzle));
  }
  std::string& Variable(const std::string& name) { return room->GetRecord()->m_variables[name]; }
  // The puzzle's own text of its saved state, saved now.
  std::string SavedText() {
    logic->SaveState();
    const std::string saved = Variable(logic->GetStateVariableName());
    return saved.substr(saved.find('\t') + 1);
  }
  bool HasEvent(const std::string& event) { return GetCurrentGameProfile()->HasEvent(room->GetName(), event); }
  size_t SoundStarts(const std::string& name) const {
    const auto& sounds = bench->Sounds();
    return std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.start && s.name == name; });
  }
  bool FingerRequested() const {
    const auto& names = panel->cursor.names;
    return std::find(names.begin(), names.end(), "finger") != names.end();
  }
  // The cursor rests there for two frames (the logic picks the puzzle).
  void Hover(testsupport::sScreenPoint at) {
    bench->MoveMouse(at);
    bench->Step();
    bench->Step();
  }
  // A press and a release, then the 0.1 s clips of the fixtures end.
  void Tap(testsupport::sScreenPoint at) {
    bench->Click(at);
    bench->Run(0.2);
  }
  // A press and a release, nothing more.
  void QuickTap(testsupport::sScreenPoint at) {
    bench->Click(at);
    bench->Step();
  }
  cGameObject* Object(const std::string& name) const { return room->FindChildRecursive(name); }
  bool Plays(const std::string& object, const std::string& clip) const {
    cGameObject* found = Object(object);
    return found && found->GetAnimation().IsPlaying(clip);
  }
  // The object's clip is the current one, at its end.
  bool PosedAtEnd(const std::string& object, const std::string& clip) const {
    cGameObject* found = Object(object);
    return found && found->GetAnimation().IsCurrent(clip) && found->GetAnimation().GetProgress(clip) >= 0.999f;
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  PuzzleGamePanel* panel = nullptr;
  screentest::FakeDialogManager* dialogs = nullptr;
  // Set before SetUp: the game screen gets the diary double.
  bool withDiary = false;
  PuzzleDiary* diary = nullptr;
  cLocationForm* room = nullptr;
  cHardcodeLogic* logic = nullptr;
};

}  // namespace puzzletest
