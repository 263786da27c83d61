// The game's own XML tables as the game reads them from loose files of its
// data: a location's script (read by the script cache when its location
// opens, then run), the dialog table "dialogs" (read by the dialog manager,
// then every dialog started and skipped through) and "logic_settings" (read
// once, then its numbers taken by the puzzles that read them).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTarget.h"
#include "gui/cDialogManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "hardcode/HcCeL1_2Codelock.h"
#include "hardcode/HcL2Cashbox.h"
#include "hardcode/HcL2_4Classics.h"
#include "hardcode/HcL3_1Lock.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/cScenarioManager.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

constexpr const char* kFuzzLocation = "fuzz_location";
// Frames a script runs: enough for rules, delays of a frame and called
// states to be tried.
constexpr int kScriptFrames = 8;
// Dialogs started per input.
constexpr size_t kDialogsTried = 16;

}  // namespace

MV_FUZZ_TARGET(location_script) {
  if (!fuzz::GamePlayer()) return;
  fuzz::cInputResource input("xml", data, size, fuzz::eSource::kLooseFile, kFuzzLocation);
  {
    auto form = std::make_unique<cLocationForm>(kFuzzLocation, nullptr);
    form->SelectState(gfsWorking);
    cGameLogic& logic = form->GetLogic();
    if (logic.LoadScript()) {
      cScenarioManager& scenario = logic.GetScenario();
      scenario.RunOnRun();
      for (int frame = 0; frame < kScriptFrames; ++frame) {
        scenario.Update();
        fuzz::Bench().Step();
      }
      // Leaving saves the script's threads into the player's record.
      scenario.OnLocationLeave();
    }
  }
  GetScenarioScriptStorage()->Clear();
}

MV_FUZZ_TARGET(dialog_table) {
  testsupport::cGameBench& bench = fuzz::Bench();
  fuzz::cInputResource input("xml", data, size, fuzz::eSource::kLooseFile, "dialogs");
  auto* manager = new cDialogManager(nullptr);
  manager->Show();
  std::vector<std::pair<std::string, std::string>> dialogs;
  for (const auto& [group, entries] : manager->GetDialogs())
    for (const auto& [name, entry] : entries)
      if (dialogs.size() < kDialogsTried) dialogs.emplace_back(group, name);
  for (const auto& [group, name] : dialogs) {
    manager->StartDialog(group, name);
    bench.Step();
    manager->SkipPhrases();
    bench.Step();
  }
  manager->DeleteLater();
  bench.Step();
}

MV_FUZZ_TARGET(logic_settings) {
  fuzz::Bench();
  fuzz::cInputResource input("xml", data, size, fuzz::eSource::kLooseFile, "logic_settings");
  // The game reads the table once per run: read afresh for every input.
  CustomLogicSettings* settings = GetCustomLogicSettings();
  settings->Reload();
  settings->GetVersion();
  cGameObject* camera = GetSceneManager()->GetDefaultCamera();
  std::vector<cGameObject*> puzzles = {
      new HcCeL1_2Codelock("codelock", camera), new HcL8Codelock("codelock", camera),
      new HcL3_1Lock("lock", camera),           new HcL2_4Classics("classics", camera),
      new HcL2Cashbox("cashbox", camera),
  };
  fuzz::Bench().Step();
  for (cGameObject* puzzle : puzzles) puzzle->DeleteLater();
  fuzz::Bench().Step();
}
