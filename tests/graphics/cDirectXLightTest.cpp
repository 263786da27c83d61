// Device lights: slot handling and what reaches the device.

#include <gtest/gtest.h>

#include <memory>

#include "graphics/cDirectXLight.h"
#include "graphics/cGraphics.h"
#include "platform/RecordingDevice.h"

using namespace platform;

namespace {

// Tests light slots without drawing, through a device that keeps the last values sent to each
// index and counts the sends. cLightGraphics makes that device the current one for as long as the
// fixture lives. Lights are then enabled, disabled and destroyed, and the tests compare the slot a
// light reports with what reached the recorder.
class cLightRecorder : public cRecordingDevice {
 public:
  cLightRecorder() : cRecordingDevice(sRdPresentParams{}) {}
  void SetLight(uint32_t index, const sRdLight& light) override {
    lights[index] = light;
    ++sent[index];
  }
  void LightEnable(uint32_t index, bool on) override { enabled[index] = on; }
  // Four entries, one per slot, and the index is not checked, so a light without a slot must never
  // reach the device.
  sRdLight lights[4];
  int sent[4] = {};
  bool enabled[4] = {};
};

class cLightGraphics : public cGraphics {
 public:
  explicit cLightGraphics(cRenderDevice* device) { SetDevice(device); }
  // Takes the device out again, so no pointer to it stays behind after the test.
  ~cLightGraphics() override { SetDevice(nullptr); }
};

class cDirectXLightTest : public ::testing::Test {
 protected:
  // Declared ahead of graphics, which holds its address, and so destroyed after it.
  cLightRecorder device;
  cLightGraphics graphics{&device};
};

TEST_F(cDirectXLightTest, AtMostFourLightsTakeSlots) {
  cDirectXLight lights[5];
  for (auto& l : lights) l.Enable();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lights[i].GetSlot(), i);
  // The fifth light gets -1 and is not counted, so Enable can run out of slots without an error.
  EXPECT_EQ(lights[4].GetSlot(), -1);
  EXPECT_EQ(cDirectXLight::GetEnabledCount(), 4);
}

TEST_F(cDirectXLightTest, AFreedSlotIsTheLowestFreeOne) {
  cDirectXLight l1, l2, l3, l4;
  l1.Enable();
  l2.Enable();
  l3.Enable();
  l1.Disable();
  EXPECT_FALSE(device.enabled[0]);
  // Slots 1 and 2 stay with their lights, so the new one takes the gap at 0 and not the unused
  // slot 3.
  l4.Enable();
  EXPECT_EQ(l4.GetSlot(), 0);
  EXPECT_EQ(l2.GetSlot(), 1);
  EXPECT_EQ(l3.GetSlot(), 2);
  EXPECT_EQ(cDirectXLight::GetEnabledCount(), 3);
}

TEST_F(cDirectXLightTest, EnablingAgainSendsTheValuesWithoutASecondSlot) {
  cDirectXLight l;
  l.Enable();
  // These setters change the light's own values and send nothing; the second Enable delivers them.
  // That is why the count is 2, one for each Enable.
  l.SetDiffuse(0.5f, 0.25f, 1, 1);
  cMatrix4 m;
  m.SetTranslation(1, 2, 3);
  l.SetFromMatrix(m);
  l.SetType(2);
  l.Enable();
  EXPECT_EQ(l.GetSlot(), 0);
  EXPECT_EQ(cDirectXLight::GetEnabledCount(), 1);
  EXPECT_EQ(device.sent[0], 2);
  EXPECT_FLOAT_EQ(device.lights[0].diffuse.g, 0.25f);
  EXPECT_FLOAT_EQ(device.lights[0].position[2], 3.0f);
  // The direction is the z axis of the matrix, still (0, 0, 1) because the matrix has just a
  // translation.
  EXPECT_FLOAT_EQ(device.lights[0].direction[2], 1.0f);
  EXPECT_EQ(device.lights[0].type, uint32_t(ltDirectional));
  EXPECT_TRUE(device.enabled[0]);
}

TEST_F(cDirectXLightTest, DestroyingAnEnabledLightFreesItsSlot) {
  {
    // The inner scope ends the light while it is enabled, so its destructor has to free the slot
    // and switch the light off on the device.
    auto l = std::make_unique<cDirectXLight>();
    l->Enable();
    EXPECT_EQ(cDirectXLight::GetEnabledCount(), 1);
  }
  EXPECT_EQ(cDirectXLight::GetEnabledCount(), 0);
  EXPECT_FALSE(device.enabled[0]);
  cDirectXLight fresh;
  EXPECT_EQ(fresh.GetLight().type, uint32_t(ltPoint));
  EXPECT_FLOAT_EQ(fresh.GetLight().range, 1000.0f);
  EXPECT_FLOAT_EQ(fresh.GetLight().attenuation0, 1.0f);
}

}  // namespace
