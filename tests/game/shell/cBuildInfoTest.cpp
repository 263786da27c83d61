/*
 * Checks the product id of each edition and the values that a platform row supplies: screen and
 * device rectangles, folders and file prefix. The product id tests run in child processes and
 * report through the exit code, since the id cannot be built twice in one process. The row tests
 * stay in this process and destroy the singletons at both ends, so a row chosen in one test does
 * not reach the next.
 */
#include "shell/cBuildInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/cEditionFlags.h"
#include "support/OwnProcess.h"

// A test process that has built the id already would hand it to the children.
MV_OWN_PROCESS_SUITE(BuildInfoTest);

namespace {

bool SameScreenRect(const sBuildScreenRect& r, int width, int height) {
  return r.left == 0 && r.top == 0 && r.width == width && r.height == height;
}

// The id is built once per process: each edition is asked in a child of its own.
void ExitWithProductIdOf(int editionFlag, const char* expected) {
  // The flag has to be set before the first GetProductId call, because that call fixes the id for
  // the rest of the process.
  GetEditionFlags()->Set(editionFlag);
  std::exit(GetProductId() == expected && cBuildInfo::GetProductId() == expected ? 0 : 1);
}

}  // namespace

TEST(BuildInfoTest, CollectorsEditionProductId) {
  EXPECT_EXIT(ExitWithProductIdOf(1, "Morvantide2CE"), testing::ExitedWithCode(0), "");
}

TEST(BuildInfoTest, StandardEditionProductId) {
  EXPECT_EXIT(ExitWithProductIdOf(0, "Morvantide2"), testing::ExitedWithCode(0), "");
}

TEST(BuildInfoTest, ThisBuildIsThePcRow) {
  SingletoneBase::DestroyAll();
  cBuildInfo* info = GetBuildInfo();
  EXPECT_EQ(info->GetPlatformIndex(), 5);
  sBuildScreenRect screen, device;
  info->GetScreenRect(screen);
  info->GetDeviceRect(device);
  EXPECT_TRUE(SameScreenRect(screen, 1024, 768));
  EXPECT_TRUE(SameScreenRect(device, 1024, 768));
  EXPECT_EQ(info->GetDataFolder(), "../data");
  EXPECT_EQ(info->GetBuildFolder(), "../build");
  EXPECT_EQ(info->GetHiResPrefix(), "");
  EXPECT_EQ(cBuildInfo::GetVersion(), "1.0.0");
  SingletoneBase::DestroyAll();
}

TEST(BuildInfoTest, RetinaRowSharesTheIphoneDataAndKeepsTheBuildFolder) {
  SingletoneBase::DestroyAll();
  cBuildInfo* info = GetBuildInfo();
  // Set before the row changes, to show that SetPlatformIndex leaves it alone. The second and
  // fourth values are the vertical edges: 384 reads back as MaxY and -384 as MinY.
  info->SetSceneRect({-512, 384, 512, -384});
  ASSERT_TRUE(info->SetPlatformIndex(2));
  sBuildScreenRect screen, device;
  info->GetScreenRect(screen);
  info->GetDeviceRect(device);
  EXPECT_TRUE(SameScreenRect(screen, 960, 640));
  EXPECT_TRUE(SameScreenRect(device, 960, 640));
  EXPECT_EQ(info->GetDataFolder(), "../data_iphone");
  EXPECT_EQ(info->GetBuildFolder(), "../build");
  EXPECT_EQ(info->GetHiResPrefix(), "retina_");
  EXPECT_EQ(info->GetSceneRect().MinY(), -384) << "the scene rectangle is not the row's";
  EXPECT_EQ(info->GetSceneRect().MaxY(), 384);

  // 6 is one past the PC row 5.
  EXPECT_FALSE(info->SetPlatformIndex(6));
  EXPECT_FALSE(info->SetPlatformIndex(-1));
  EXPECT_EQ(info->GetPlatformIndex(), 2) << "a refused row changes nothing";
  SingletoneBase::DestroyAll();
}
