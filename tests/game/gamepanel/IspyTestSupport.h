#pragma once
// The hidden-object tests' world: the bench with a game profile, the real
// game panel (tests/fixtures/panel "full" and "shared": the list lines, the
// found effect, the list sounds) and the location "room" of
// tests/fixtures/ispy entered for real, with the text table "ispy_texts".
// Close-ups are opened through the location's close-up list; script
// commands are parsed from text and run with the form as their context.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/cXmlDocument.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyControl.h"
#include "gamepanel/cIspyItemFlight.h"
#include "gamepanel/cIspyManager.h"
#include "gamepanel/cTextIspyControl.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scenario/cCommand.h"
#include "scenario/cCommandFactory.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace ispytest {

inline testsupport::sBenchOptions IspyBenchOptions() {
  testsupport::sBenchOptions options;
  const std::string fixtures = MV_FIXTURES_DIR;
  options.extraFolders = {fixtures + "/ispy", fixtures + "/panel/shared", fixtures + "/panel/full"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

// "enable" "text", every item of the shelf listed, "cup" interactive.
constexpr const char* kFillShelf =
    "<ispy><item name=\"enable\" type=\"text\"/>"
    "<item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\" d=\"ring\" e=\"lamp@2\" f=\"box\" g=\"vase\"/>"
    "<item name=\"add_interactive\" a=\"cup\"/></ispy>";

class IspyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    SetUpWorld();
  }
  // The game in the room; again after the bench restarted its services.
  void SetUpWorld() {
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    InstallGamePanelCreator();
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("ispy_texts"), "pc"));
    room = bench.EnterLocation("room");
    ASSERT_NE(room, nullptr);
    panel = FindGamePanel();
    ASSERT_NE(panel, nullptr);
    profile = GetCurrentGameProfile();
  }
  void TearDown() override { commands.clear(); }

  // Opens the close-up (of the room, or of `parent`) and lets it appear.
  cLocationForm* OpenCloseUp(const std::string& name, cLocationForm* parent = nullptr) {
    cSublocationList& list = (parent ? parent : room)->GetSublocations();
    cLocationForm* form = list.GetOrCreate(name);
    EXPECT_NE(form, nullptr) << name;
    if (!form) return nullptr;
    list.Open(form);
    bench.Run(2.0);
    return form;
  }
  cLocationForm* OpenShelf() { return shelf = OpenCloseUp("room_ispy_shelf"); }

  // A command parsed from its element text, with the form as its context.
  cCommand* Command(const std::string& xml, cLocationForm* form) {
    cXmlDocument document;
    EXPECT_TRUE(document.ParseText(xml)) << xml;
    cCommand* command = GetCommandFactory()->Create(document.GetRoot().GetName());
    if (!command) return nullptr;
    command->Parse(document.GetRoot());
    auto& context = contexts.emplace_back(std::make_unique<ScriptContext>());
    context->locationName = form ? form->GetName() : std::string();
    context->form = form;
    command->SetContextRecursive(context.get());
    commands.emplace_back(command);
    return command;
  }
  // Runs it once as a script thread would; its answer.
  CommandStatus RunCommand(cCommand* command) {
    cCommand* waiting = nullptr;
    return command->Run(waiting);
  }
  // Opens the shelf and lists every item in it (the list opens 0.7 s later).
  void StartShelfList() {
    ASSERT_NE(OpenShelf(), nullptr);
    RunCommand(Command(kFillShelf, shelf));
    bench.Run(1.0);
  }

  cIspyManager* Manager() { return panel->GetIspyManager(); }
  cIspyControl* Control() {
    return Manager()->GetControlCount() ? Manager()->GetControls().front().get() : nullptr;
  }
  cIspyState* Record() { return profile->FindIspyRecord("room_ispy_shelf"); }
  cGameObject* ShelfObject(const std::string& path) { return shelf ? shelf->FindObjectByPath(path) : nullptr; }
  // The last logged argument of that type (6: visibility) for the path in
  // the form's record (the shelf's by default); "none" when never logged.
  std::string LastLogged(const std::string& path, int type = 6, cLocationForm* form = nullptr) {
    LocationFormProfile* record = (form ? form : shelf) ? (form ? form : shelf)->GetRecord() : nullptr;
    if (!record) return "no record";
    std::string last = "none";
    for (const auto& command : record->m_commands)
      if (command.type == type && command.path == path && !command.args.empty()) last = command.args[0];
    return last;
  }
  // Clicks a point of a shelf object's label shape (offset from its origin
  // in its units; the centre by default) in one frame, lets go in the next.
  void ClickItem(const std::string& path, float dx = 50.0f, float dy = 25.0f) {
    cGameObject* object = ShelfObject(path);
    ASSERT_NE(object, nullptr) << path;
    bench.MoveMouse(bench.ScreenPointOfWorld(object->GetTransform().m_world.TransformPoint(cVector3(dx, dy, 0.0f))));
    bench.Step();
    bench.Press();
    bench.Step();
    bench.Release();
    bench.Step();
  }
  cTextIspyControl* TextList() { return dynamic_cast<cTextIspyControl*>(Control()); }
  bool HasArrivalAhead() {
    cTextIspyControl* list = TextList();
    if (!list) return false;
    for (const auto& flight : list->GetFlights())
      if (flight->arrivalTime != cIspyItemFlight::kReported) return true;
    return false;
  }
  // Frames until every flight has reported its arrival (at most 6 s).
  void RunToArrivals() {
    for (int frame = 0; frame < 360 && HasArrivalAhead(); ++frame) bench.Step();
  }
  // Frames until every flight has ended (at most 6 s).
  void RunToFlightsEnd() {
    for (int frame = 0; frame < 360 && TextList() && !TextList()->GetFlights().empty(); ++frame) bench.Step();
  }
  int SoundCount(const std::string& name) const {
    int count = 0;
    for (const auto& sound : bench.Sounds()) count += sound.start && sound.name == name;
    return count;
  }

  testsupport::cGameBench bench{IspyBenchOptions()};
  cLocationForm* room = nullptr;
  cLocationForm* shelf = nullptr;
  cGamePanel* panel = nullptr;
  cGameProfile* profile = nullptr;
  std::vector<std::unique_ptr<ScriptContext>> contexts;
  std::vector<std::unique_ptr<cCommand>> commands;
};

}  // namespace ispytest
