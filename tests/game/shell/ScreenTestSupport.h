#pragma once
// The screen-switching test world: the game bench on the bench folder with
// the message windows' scenes, tests/fixtures/screens and tests/fixtures/minigames, a game profile as
// the current player, the effect layer, a stand-in main menu, the game
// screen's members as doubles (a panel with a cursor, dialogs, diary,
// tutorials, music, minigames), location forms as FakeLocationForm, loaders
// building on the calling thread, and every write of the profile file
// counted in order with the location forms' destructions.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devtools/AutoPlayerConnector.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "frontend/cFormLoaderThread.h"
#include "minigame/MinigamesParentObject.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"
#include "support/FakeLocationForm.h"
#include "support/cGameBench.h"

namespace screentest {

// What happened, in order: "save" for each profile write, "destroyed X"
// for each location form, "deleted X" for each member double.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

struct FakeCursorManager : cCursorManagerBase {
  void DetachObject(cGameObject* object) override { ++detachAll; }
  void RequestCursorName(const std::string& name) override { cursorName = name; }
  void SetTooltip(const std::u16string& text) override { tooltip = text; }
  bool IsCursorShown() const override { return shown; }
  bool IsLocked() const override { return locked; }
  float GetMisclickTime() const override { return misclick; }
  int detachAll = 0;
  std::string cursorName;
  std::u16string tooltip = u"unset";
  bool shown = true;
  bool locked = false;
  float misclick = 0.0f;
};

// Counts its end; built detached, its attachment is posted once it is whole
// (PostedUnder), as a member posts its own at the end of its constructor.
template <class Base>
struct AttachedDouble : Base {
  AttachedDouble(const std::string& name, cGameObject*) : Base(name, nullptr) {}
  ~AttachedDouble() override { Events().push_back("deleted " + this->GetName()); }
};

template <class T>
T* PostedUnder(T* object, cGameObject* layer) {
  if (layer) GetSceneManager()->PostDeferred(object, layer, SharedPtr<cObjectHandler>());
  return object;
}

// A game screen member's creator (sGameScreenCreators): a `T` of that name,
// built detached and posted under its layer, noted in `made`.
template <class T>
auto PostedMember(T*& made, const char* name) {
  return [&made, name](cGameObject* layer) { return made = PostedUnder(new T(name, nullptr), layer); };
}

// The panel's minigame calls, in order, into the panel's call list.
struct FakeHintButton : cHintButtonBase {
  explicit FakeHintButton(std::vector<std::string>& log) : calls(log) {}
  void StartRecharge() override { calls.push_back("StartRecharge"); }
  void SetEnabled(bool enabled) override { calls.push_back(enabled ? "hint enabled" : "hint disabled"); }
  void Reset() override { calls.push_back("hint reset"); }
  cGameObject* GetHintPointer() override { return pointer; }
  cGameObject* GetButtonObject() const override { return button; }
  std::vector<std::string>& calls;
  cGameObject* pointer = nullptr;
  cGameObject* button = nullptr;
};

struct FakeMascot : cPanelMascotBase {
  explicit FakeMascot(std::vector<std::string>& log) : calls(log) {}
  void RestartHintCharge() override { calls.push_back("RestartHintCharge"); }
  void CompleteHintCharge() override { calls.push_back("CompleteHintCharge"); }
  std::vector<std::string>& calls;
};

struct FakeGamePanel : AttachedDouble<cGamePanelBase> {
  using AttachedDouble::AttachedDouble;
  void SetPanelType(int type, float duration, float delay) override {
    char text[64];
    std::snprintf(text, sizeof(text), "SetPanelType %d %g %g", type, duration, delay);
    calls.push_back(text);
  }
  void SetMinigameTitle(const std::string& key) override { calls.push_back("SetMinigameTitle " + key); }
  void PlayEndEffect() override { calls.push_back("PlayEndEffect"); }
  bool IsEffectPlaying() override { return effectPlaying; }
  float GetEffectProgress() override { return effectProgress; }
  cHintButtonBase* GetHintButton() override { return &hint; }
  cPanelMascotBase* GetMascot() override { return &mascot; }
  cCursorManagerBase* GetCursorManager() override { return &cursor; }
  bool IsInventoryFlightActive() override { return flying; }
  bool IsMenuOpen() override { return menuOpen; }
  bool IsOptionsMenuShown() override { return optionsShown; }
  bool IsArtifactAnimationPlaying() override { return artifact; }
  void SetHouseAndDiaryVisible(bool visible) override {
    houseAndDiary.push_back(visible);
    calls.push_back(visible ? "SetHouseAndDiaryVisible true" : "SetHouseAndDiaryVisible false");
  }
  void RefreshIspyControls() override { ++ispyRefreshes; }
  void LoadState() override { ++stateLoads; }
  void SetPanelShown(bool shown) override { ++panelShownCalls; }
  bool IsMouseOverInventory() override { return overInventory; }
  bool HasSelectedItem() override { return !selectedName.empty() && itemHeld; }
  std::string GetSelectedName() override { return selectedName; }
  bool IsIspyObject(cGameObject* object) override { return object && object == ispyObject; }
  bool HasIspyControls() const override { return ispyControls; }
  void AddInventoryRecord(const cItemRecord& record) override { records.push_back(record); }
  FakeCursorManager cursor;
  // The items given, in order.
  std::vector<cItemRecord> records;
  // The item on the cursor and whether it is still held.
  std::string selectedName;
  bool itemHeld = true;
  bool overInventory = false;
  cGameObject* ispyObject = nullptr;
  bool flying = false, menuOpen = false, optionsShown = false, artifact = false;
  std::vector<bool> houseAndDiary;
  int ispyRefreshes = 0, stateLoads = 0, panelShownCalls = 0;
  std::vector<std::string> calls;
  FakeHintButton hint{calls};
  FakeMascot mascot{calls};
  bool effectPlaying = false;
  bool ispyControls = false;
  float effectProgress = 0.0f;
};

struct FakeDialogManager : AttachedDouble<cDialogManagerBase> {
  using AttachedDouble::AttachedDouble;
  bool HasPendingPhrases() override { return pending; }
  bool IsWaiting() override { return waiting; }
  bool IsHeroineSpeaking() override { return heroine; }
  bool IsDollSpeaking() override { return doll; }
  bool IsOneLiner() override { return oneLiner; }
  void FinishPhrase() override { ++finished; }
  void ReadyToNextPhrase() override { ++readyToNext; }
  void StartDialog(const std::string& dialog, const std::string& phrase) override { shown.push_back(dialog + "/" + phrase); }
  void AddPhrase(const std::string& group, const std::string& speaker, const std::string& phrase) override {
    added.push_back(group + "/" + speaker + "/" + phrase);
  }
  const std::string& GetCurrentDialog() const override { return current; }
  void ClearPortraits() override { ++portraitClears; }
  bool HasPhrase(const std::string& group, const std::string& id) override { return knownPhrases.count(id) > 0; }
  bool pending = false, waiting = false, heroine = false, doll = false, oneLiner = false;
  int finished = 0, portraitClears = 0, readyToNext = 0;
  std::vector<std::string> shown;
  std::vector<std::string> added;
  std::set<std::string> knownPhrases;
  std::string current;
};

struct FakeDiary : AttachedDouble<cDiaryBase> {
  using AttachedDouble::AttachedDouble;
};

struct FakeHelpManager : AttachedDouble<cHelpManagerBase> {
  using AttachedDouble::AttachedDouble;
  bool IsTutorialActive() override { return active; }
  cGameObject* GetTutorialTarget() override { return target; }
  void ShowTutorial(const std::string& direction, const std::string& id, cGameObject* on, cGameObject* lock,
                    bool force) override {
    tutorials.push_back("show " + id + " " + direction + " " + (on ? on->GetName() : "-") + (lock ? " lock" : "") +
                        (force ? " force" : ""));
  }
  void ResetTutorialFor(const std::string& id) override { tutorials.push_back("reset " + id); }
  bool active = false;
  cGameObject* target = nullptr;
  std::vector<std::string> tutorials;
};

struct FakeMusicManager : cMusicManagerBase {
  FakeMusicManager() : cMusicManagerBase("music manager", nullptr) {}
  ~FakeMusicManager() override { Events().push_back("deleted music manager"); }
  void Load(cStream&) override { ++loads; }
  void Pause() override { ++pauses; }
  void Resume() override { ++resumes; }
  int loads = 0;
  int pauses = 0;
  int resumes = 0;
};

// Keeps minigames by id as the real manager does: made by the minigame
// factory under one minigames' parent below the scene camera (which owns it).
struct FakeObjectsManager : cObjectsManagerBase {
  void Clear() override { ++clears; }
  void SetPaused(bool paused) override {
    pausedCalls.push_back(paused);
    if (parent) parent->SetPaused(paused);
  }
  bool IsMinigameActive() override { return minigame || g_activeMinigame; }
  bool IsMinigameOpen() override { return minigame || closingMinigame || g_activeMinigame; }
  cMinigameBase* GetMinigame(const std::string& id) override {
    if (cMinigameBase* held = minigames[id]) return held;
    return minigames[id] = GetMinigameFactory()->Create(id, GetMinigamesParent());
  }
  // Made on first use.
  MinigamesParentObject* GetMinigamesParent() const override {
    if (!parent) parent = new MinigamesParentObject(MinigamesParentObject::kName, GetSceneManager()->GetDefaultCamera());
    return parent;
  }
  void RemoveMinigame(const std::string& name) override {
    if (minigames.erase(name) == 0) return;
    DK_LOG("Minigame \"%s\" removed from GameObjectManager", name.c_str());
  }
  int clears = 0;
  std::vector<bool> pausedCalls;
  bool minigame = false;
  bool closingMinigame = false;  // open but no longer active
  mutable MinigamesParentObject* parent = nullptr;
  std::map<std::string, cMinigameBase*> minigames;
};

// The game's main menu until it exists: the scene "main_menu".
struct FakeMainMenu : cGameForm, cMainMenuBase {
  FakeMainMenu(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {
    if (cSceneResource* scene = cSceneResource::Find("main_menu")) {
      Load(*scene->GetRootNode());
      cResourceManager::ReleaseResource(scene);
    }
  }
  void UpdateChapterButtons(bool ceMode) override { chapterModes.push_back(ceMode); }
  std::vector<bool> chapterModes;
};

// The bonus section and the guide: a closable screen.
struct FakeScreen : cClosableScreenBase {
  using cClosableScreenBase::cClosableScreenBase;
  void Close() { RaiseDone(); }
};

struct RecordingConnector : AutoPlayerConnector {
  bool IsConnected() const override { return connected; }
  void SendChangeLocation(const std::string& name) override { sent.push_back("change_location " + name); }
  void SendWait(float ms) override { sent.push_back("wait " + std::to_string(static_cast<int>(ms))); }
  void SendClick(const cVector3& p) override {
    sent.push_back("click " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)));
  }
  bool Connect() override {
    sent.push_back("connect");
    return true;
  }
  void Disconnect() override { sent.push_back("disconnect"); }
  void SendHintCoordinates(const cVector3& p) override {
    sent.push_back("hint " + std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y)));
  }
  std::vector<std::string> sent;
  bool connected = true;
};

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() = default;
  explicit ScreenTest(const std::string& waveFile) : bench(Options(waveFile)) {}
  explicit ScreenTest(const testsupport::sBenchOptions& options) : bench(options) {}

  // With a wave file, OpenAL writes the mix there (sounds really play).
  static testsupport::sBenchOptions Options(const std::string& waveFile = "") {
    testsupport::sBenchOptions options;
    const std::string fixtures = MV_FIXTURES_DIR;
    options.folder = fixtures + "/bench";
    options.extraFolders = {fixtures + "/frontend", fixtures + "/screens", fixtures + "/minigames"};
    options.profileCreator = &CreateGameProfile;
    options.realSound = !waveFile.empty();
    options.waveFile = waveFile;
    return options;
  }

  void SetUp() override {
    Events().clear();
    ASSERT_TRUE(bench.Start());
    profile = bench.StartGamePlayer();
    ASSERT_NE(profile, nullptr);
    cFormLoaderThread::SetBuildOnCallingThread(true);
    SetSafeWriteHook([](eSafeWriteStep step, const std::string& path) {
      if (step == eSafeWriteStep::kWritten && path.find(".profile") != std::string::npos) Events().push_back("save");
      return true;
    });
    testsupport::FakeLocationForm::onDestroyed = [](const std::string& name) {
      Events().push_back("destroyed " + name);
      // As the real form stores its state: the save after it must hold it.
      if (cGameProfile* current = GetCurrentGameProfile()) current->GetVariable(name + ".marker") = "stored";
    };
    GameMainForm::SetLocationCreator([](const std::string& name) -> cGameForm* {
      auto* form = new testsupport::FakeLocationForm(name);
      form->loadSucceeds = name != "broken";
      Events().push_back("built " + name);
      return form;
    });
    InstallMembers();
    forms = GetFormsManager();
    forms->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<FakeMainMenu>());
    forms->SetScreenCreator(FormsManager::kExtraContent, MakeFormCreator<FakeScreen>());
    forms->SetScreenCreator(FormsManager::kStrategyGuide, MakeFormCreator<FakeScreen>());
    for (preloadSteps = 1; !forms->PreloadStep() && preloadSteps < 10; ++preloadSteps) {
    }
    forms->ShowMainMenu();
    bench.Step();
  }

  void TearDown() override {
    SetSafeWriteHook(nullptr);
    SetAutoPlayerConnector(nullptr);
    testsupport::FakeLocationForm::onDestroyed = nullptr;
    GameMainForm::SetLocationCreator(nullptr);
    SetGameScreenCreators(sGameScreenCreators());
    cFormLoaderThread::SetBuildOnCallingThread(false);
  }

  void InstallMembers() {
    sGameScreenCreators creators;
    creators.panel = PostedMember(panel, "game_panel");
    creators.dialogs = PostedMember(dialogs, "dialogs");
    creators.diary = PostedMember(diary, "diary");
    creators.help = PostedMember(help, "help_manager");
    creators.music = [this] { return music = new FakeMusicManager(); };
    creators.objects = [this] { return objects = new FakeObjectsManager(); };
    SetGameScreenCreators(creators);
  }

  // From the menu into the game at that location; steps until the first
  // location runs.
  GameMainForm* EnterGame(const std::string& location) {
    forms->StartGame(location);
    for (int i = 0; i < 60 && !(GetGameMainForm() && GetGameMainForm()->GetPhase() == 0); ++i) bench.Step();
    return GetGameMainForm();
  }

  // Steps until the phase is reached (at most 20 frames); false otherwise.
  // Steps at least once; false when the screen went.
  bool StepUntilPhase(GameMainForm* game, int phase) {
    for (int i = 0; i < 20; ++i) {
      bench.Step();
      if (GetGameMainForm() != game) return false;
      if (game->GetPhase() == phase) return true;
    }
    return false;
  }

  int LogLinesStartingWith(const std::string& prefix) const {
    int count = 0;
    for (const std::string& line : bench.LogLines()) count += line.rfind(prefix, 0) == 0;
    return count;
  }

  testsupport::FakeLocationForm* Location(GameMainForm* game) {
    return dynamic_cast<testsupport::FakeLocationForm*>(game->GetCurrentLocation());
  }

  int SoundStarts(const std::string& name) const {
    int count = 0;
    for (const auto& entry : bench.Sounds()) count += entry.start && entry.name == name;
    return count;
  }

  testsupport::cGameBench bench{Options()};
  cGameProfile* profile = nullptr;
  FormsManager* forms = nullptr;
  int preloadSteps = 0;  // calls of PreloadStep until it gave true
  FakeGamePanel* panel = nullptr;
  FakeDialogManager* dialogs = nullptr;
  FakeDiary* diary = nullptr;
  FakeHelpManager* help = nullptr;
  FakeMusicManager* music = nullptr;
  FakeObjectsManager* objects = nullptr;
};

}  // namespace screentest
