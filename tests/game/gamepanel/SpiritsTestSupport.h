#pragma once
// The spirits game's test world: the bench with a game profile, the real game
// panel of tests/fixtures/spirits ("panel": the spirits part with three
// slots; "nopanel": without it) and the location "hall" entered for real,
// with the close-up "hall_ispy_spirits" opened through its close-up list.
// The panel effects play "fly_effect" from a psys file written here.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/cXmlDocument.h"
#include "game/gamepanel/IspyTestSupport.h"
#include "gamepanel/SpiritsInventoryManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cIspyControl.h"
#include "gamepanel/cIspyManager.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "particle_writer/PsysWriter.h"
#include "scenario/cCommand.h"
#include "scenario/cCommandFactory.h"
#include "shell/LocationFormProfile.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace spiritstest {

constexpr const char* kCloseUp = "hall_ispy_spirits";
constexpr const char* kEnableSpirits = "<ispy><item name=\"enable\" type=\"spirits\"/></ispy>";
constexpr const char* kDisableSpirits = "<ispy><item name=\"disable\"/></ispy>";

// "fly": one dot every 0.05 s for 0.6 s, played once.
inline const std::string& SpiritsPsysFolder() {
  static const std::string folder = [] {
    const std::string made = testfolders::MakeProcessFolder("spirits-effects");
    cParticleSystemDesc d =
        psyswriter::EmittingPsys({.count = 1, .interval = 0.05f, .length = 2, .lifetime = 0.25f, .size = 8});
    d.m_colorKeys = {{0, 1, 1, 1, 1}};
    d.m_modes = {{"play", 0.6f, false}};
    psyswriter::WritePsysFileTo(d, made + "/fly.psys");
    psyswriter::WritePsysFileTo(d, made + "/spark.psys");
    psyswriter::WritePsysFileTo(d, made + "/bare.psys");
    return made;
  }();
  return folder;
}

inline testsupport::sBenchOptions SpiritsBenchOptions(const std::string& panel) {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions({"spirits", "panel/shared", "panel/effects"});
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/spirits/" + panel);
  options.extraFolders.push_back(SpiritsPsysFolder());
  return options;
}

class SpiritsTest : public ispytest::PanelWorldTest {
 protected:
  explicit SpiritsTest(const std::string& panelVariant = "panel")
      : PanelWorldTest(SpiritsBenchOptions(panelVariant)) {}

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    EnterWithPanel("hall", hall);
  }

  // Opens the close-up and lets it appear.
  cLocationForm* OpenCloseUp() { return closeUp = OpenCloseUpOf(hall, kCloseUp); }
  // A command parsed from its element text, run once with the close-up as
  // its context.
  using PanelWorldTest::RunCommand;
  void RunCommand(const std::string& xml) {
    cCommand* command = Command(xml, closeUp);
    ASSERT_NE(command, nullptr);
    RunCommand(command);
  }
  // The close-up open, its spirits list enabled and the three shadows given.
  void StartSpirits() {
    ASSERT_NE(OpenCloseUp(), nullptr);
    RunCommand(kEnableSpirits);
    bench.Run(1.0);
    for (const char* name : {"spirit_a", "spirit_b", "spirit_c"}) Inventory()->AddItem(Shadow(name));
  }

  static cItemRecord Shadow(const std::string& name) {
    cItemRecord record;
    record.name = name;
    record.count = 1;
    record.style = "shadow";
    return record;
  }
  static cItemRecord Unit(const std::string& name, int count = 1, bool fly = true) {
    cItemRecord record;
    record.name = name;
    record.count = count;
    record.fly = fly;
    record.startMatrix.SetTranslation(100.0f, 50.0f, 0.0f);
    return record;
  }

  SpiritsInventoryManager* Inventory() const {
    return closeUp ? static_cast<SpiritsInventoryManager*>(closeUp->GetSpiritsInventory()) : nullptr;
  }
  LocationFormProfile* Record() const { return profile->FindLocation(kCloseUp); }
  // The close-up record's count of the name; 0 without an entry.
  int RecordCount(const std::string& name) const {
    if (!Record()) return 0;
    for (const auto& [item, count] : Record()->m_countedItems)
      if (item == name) return count;
    return 0;
  }
  cInventoryObject* Slot(const std::string& name) const { return Inventory()->FindItem(name); }
  int LogCount(const std::string& text) const {
    int count = 0;
    for (const std::string& line : bench.LogLines()) count += line.find(text) != std::string::npos;
    return count;
  }
  // Frames until no unit flies (at most 10 s).
  void LetUnitsArrive() {
    for (int i = 0; i < 600 && Inventory()->IsAnyItemFlying(); ++i) bench.Step();
    bench.Step();
  }

  cLocationForm* hall = nullptr;
  cLocationForm* closeUp = nullptr;
};

}  // namespace spiritstest
