// The item-picture holder: its instance drawn with the caller's colour, its
// place on the device-reset list for exactly its lifetime.

#include <gtest/gtest.h>

#include <memory>

#include "GSceneTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cDeviceModel.h"
#include "graphics/cDirectXGraphics.h"

namespace {

// Registers the box model under the name the tests use and sets up a recording device, so that
// draws can be read back as text. TearDown takes out the device factory and the display source
// again, so they do not reach later tests.
class DeviceModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes.AddFile("box", gscenetest::ModelFixture("box.gscene"));
    ASSERT_NE(gfxtest::CreateRecordingGraphics(), nullptr);
  }
  void TearDown() override {
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  gscenetest::cScenes scenes;
};

TEST_F(DeviceModelTest, DrawsItsInstanceWithTheColourAndLeavesTheResetListWhenDestroyed) {
  // Held by pointer so that the test can end its lifetime halfway and look at the list afterwards.
  auto model = std::make_unique<cDeviceModel>("box");
  ASSERT_TRUE(model->HasModel());
  cDeviceResource* entry = model.get();
  EXPECT_TRUE(cDeviceResourceList::Contains(entry));

  gfxtest::Recorder()->ClearCalls();
  model->Draw(1, 0.5f, 0.25f, 0.75f);
  EXPECT_TRUE(gfxtest::Recorder()->Has("DrawIndexedPrimitive(4,0,0,4,0,2)"));
  const float* colour = GetGraphics()->GetCurrentColor();
  // The four values are exact in binary, so plain equality is enough.
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 0.5f);
  EXPECT_EQ(colour[2], 0.25f);
  EXPECT_EQ(colour[3], 0.75f);

  // A lost and a reset device leave the picture as it was.
  entry->OnLostDevice();
  entry->OnResetDevice();
  EXPECT_TRUE(model->HasModel());

  model.reset();
  // The object is gone by now; its address serves only as a key to look up.
  EXPECT_FALSE(cDeviceResourceList::Contains(entry));
}

TEST_F(DeviceModelTest, AModelTextNamingNoObjectDrawsNothing) {
  cDeviceModel missing("nosuch.object");
  EXPECT_FALSE(missing.HasModel());
  // Being on the list does not depend on having found a model.
  EXPECT_TRUE(cDeviceResourceList::Contains(&missing));
  gfxtest::Recorder()->ClearCalls();
  missing.Draw(1, 1, 1, 1);
  EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 0);
}

}  // namespace
