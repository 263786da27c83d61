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
#include <utility>
#include <vector>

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
  return testsupport::GamePlayerOptions({"ispy", "panel/shared", "panel/full"});
}

// "enable" "text", every item of the shelf listed, "cup" interactive.
constexpr const char* kFillShelf =
    "<ispy><item name=\"enable\" type=\"text\"/>"
    "<item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\" d=\"ring\" e=\"lamp@2\" f=\"box\" g=\"vase\"/>"
    "<item name=\"add_interactive\" a=\"cup\"/></ispy>";

// The real game panel over a location entered for real; script commands
// parsed from text and run with a form as their context.
class PanelWorldTest : public ::testing::Test {
 protected:
  explicit PanelWorldTest(testsupport::sBenchOptions options) : bench(std::move(options)) {}
  void TearDown() override { commands.clear(); }

  // The location entered with the real game panel, into `form`.
  void EnterWithPanel(const std::string& location, cLocationForm*& form) {
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    InstallGamePanelCreator();
    form = bench.EnterLocation(location);
    ASSERT_NE(form, nullptr);
    panel = FindGamePanel();
    ASSERT_NE(panel, nullptr);
    profile = GetCurrentGameProfile();
  }
  // Opens the owner's close-up of that name and lets it appear.
  cLocationForm* OpenCloseUpOf(cLocationForm* owner, const std::string& name) {
    cSublocationList& list = owner->GetSublocations();
    cLocationForm* form = list.GetOrCreate(name);
    EXPECT_NE(form, nullptr) << name;
    if (!form) return nullptr;
    list.Open(form);
    bench.Run(2.0);
    return form;
  }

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

  cIspyManager* Manager() const { return panel->GetIspyManager(); }
  cIspyControl* Control() const {
    return Manager()->GetControlCount() ? Manager()->GetControls().front().get() : nullptr;
  }

  testsupport::cGameBench bench;
  cGamePanel* panel = nullptr;
  cGameProfile* profile = nullptr;
  std::vector<std::unique_ptr<ScriptContext>> contexts;
  std::vector<std::unique_ptr<cCommand>> commands;
};

class IspyTest : public PanelWorldTest {
 protected:
  IspyTest() : PanelWorldTest(IspyBenchOptions()) {}
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    SetUpWorld();
  }
  // The game in the room; again after the bench restarted its services.
  void SetUpWorld() {
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("ispy_texts"), "pc"));
    EnterWithPanel("room", room);
  }

  // Opens the close-up (of the room, or of `parent`) and lets it appear.
  cLocationForm* OpenCloseUp(const std::string& name, cLocationForm* parent = nullptr) {
    return OpenCloseUpOf(parent ? parent : room, name);
  }
  cLocationForm* OpenShelf() { return shelf = OpenCloseUp("room_ispy_shelf"); }

  // Opens the shelf and lists every item in it (the list opens 0.7 s later).
  void StartShelfList() {
    ASSERT_NE(OpenShelf(), nullptr);
    RunCommand(Command(kFillShelf, shelf));
    bench.Run(1.0);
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

  cLocationForm* room = nullptr;
  cLocationForm* shelf = nullptr;
};

}  // namespace ispytest
