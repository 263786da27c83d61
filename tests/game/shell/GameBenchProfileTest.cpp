// Profiles on the game test bench: a player made by the test's own creator,
// saved through the real files in the player's folder, and read back by the
// game started again on that folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "frontend/MessageBoxes.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cProfileManager.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;
using testsupport::TestProfile;

TEST(GameBenchProfileTest, APlayerSavedInOneRunIsReadByTheNext) {
  testsupport::sBenchOptions options;
  int made = 0;
  options.profileCreator = [&made] {
    ++made;
    return std::make_unique<TestProfile>();
  };
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.StartManager(), nullptr);
  EXPECT_EQ(bench.CurrentProfile(), nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  EXPECT_EQ(bench.CreatePlayer(u"anna"), nullptr) << "a name taken in another case";
  EXPECT_EQ(made, 1);
  bench.CurrentTestProfile()->data = "at the gate";
  bench.SharedData().data = "scores";
  ASSERT_TRUE(bench.SaveProfiles());

  const std::string folder = bench.ProfileFolder();
  EXPECT_EQ(folder.rfind(std::string(getenv("XDG_DATA_HOME")) + "/", 0), 0u) << folder;
  EXPECT_TRUE(std::filesystem::exists(folder + "6511011097.profile"));
  EXPECT_TRUE(std::filesystem::exists(folder + "profiles.data"));

  cProfileManager* fresh = bench.RestartManager();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(made, 2);
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Anna");
  EXPECT_EQ(bench.CurrentTestProfile()->data, "at the gate");
  EXPECT_EQ(bench.SharedData().data, "scores");
  // The game runs on: its windows were built anew.
  bench.Step();
  ASSERT_NE(GetMessageWindows().ok, nullptr);
  EXPECT_FALSE(GetMessageWindows().ok->IsVisible());
}

}  // namespace
