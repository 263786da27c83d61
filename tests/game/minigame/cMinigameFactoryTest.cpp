/*
 * Checks how the factory turns an id into a row and a row into a form, and how it answers ids and
 * rows it does not have. The expected ids stand in row order, so an index into the list is also
 * the row asked of the factory. The last test runs the bench's click-to-win minigame, which other
 * tests rely on.
 */
#include "minigame/cMinigameFactory.h"

#include "MinigameTestSupport.h"

namespace {

using minigametest::MinigameTest;

// The order is part of the check: moving an entry changes the row expected for it.
const char* const kMinigameIds[] = {
    "l1_4_minigames_box",      "l1_1_minigame",           "l2_2_minigames_wire",        "l2_1_minigames_needles",
    "l2_4_minigames_door",     "l3_2_minigames_animals",  "l4_1_minigames_differences", "l4_1_minigames_coloring",
    "l4_1_minigames_keys",     "l4_2_minigame",           "l5_1_minigames_fire",        "l5_3_minigame",
    "l7_1_minigames_mask",     "l7_4_minigames_vertebral", "l8_4_minigames_projector",  "l8_5_minigames_shards",
    "l9_2_minigames_bridal",   "ce_l1_3_minigame_wire",   "ce_l2_3_minigames_coloring", "ce_l3_2_minigames_balls",
    "ce_l4_1_minigame_caskets", "ce_l4_3_minigames_fangs",
};

TEST_F(MinigameTest, EveryIdHasItsRowAndCreatesAFormOfItsNameUnderTheParent) {
  cMinigameFactory* factory = GetMinigameFactory();
  // An added or removed row stops the build until the list follows.
  static_assert(std::size(kMinigameIds) == cMinigameFactory::kMinigameCount);
  for (int row = 0; row < cMinigameFactory::kMinigameCount; ++row) {
    const std::string id = kMinigameIds[row];
    SCOPED_TRACE(id);
    EXPECT_EQ(factory->FindIndex(id), row);
    cMinigameBase* minigame = factory->CreateByIndex(row, id, Camera());
    ASSERT_NE(minigame, nullptr);
    EXPECT_EQ(minigame->GetName(), id);
    EXPECT_EQ(minigame->GetParent(), Camera());
    // The animal tiles and the rotating disks keep the scene object's type name.
    const bool plainType = id == "l3_2_minigames_animals" || id == "ce_l4_3_minigames_fangs";
    EXPECT_STREQ(minigame->GetTypeName(), plainType ? "object" : id.c_str());
    // The form hangs under the camera, so it is deleted before the next row adds its own.
    delete minigame;
  }
}

TEST_F(MinigameTest, UnknownIdsAndIndicesGiveNull) {
  cMinigameFactory* factory = GetMinigameFactory();
  for (const char* id : {"", "xyz"}) {
    EXPECT_EQ(factory->FindIndex(id), -1) << id;
    EXPECT_EQ(factory->Create(id, Camera()), nullptr) << id;
  }
  // A valid id does not make up for a bad row; -1 and the count itself are the first values
  // outside either end.
  EXPECT_EQ(factory->CreateByIndex(-1, "l1_1_minigame", Camera()), nullptr);
  EXPECT_EQ(factory->CreateByIndex(cMinigameFactory::kMinigameCount, "l1_1_minigame", Camera()), nullptr);
}

TEST_F(MinigameTest, TheBenchMinigameWinsOnAClickWhileItWorks) {
  cMinigameBase* minigame = bench.StartClickToWinMinigame("frame_test");
  ASSERT_NE(minigame, nullptr);
  // The click is sent only once the form works, and the empty result shows that nothing has won it
  // earlier.
  bench.Run(0.5);
  ASSERT_EQ(minigame->GetState(), gfsWorking);
  EXPECT_EQ(minigame->GetResult(), "");
  bench.Click(512, 384);
  bench.Step();
  EXPECT_EQ(minigame->GetResult(), "win");
}

}  // namespace
