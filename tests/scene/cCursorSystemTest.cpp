// The engine cursor: switching names, the window-cursor modes and their
// settings, the cursor scene, activation, and the cursor drawn by the device
// through the offscreen driver.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/TestFolders.h"
#include "BootTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cInputManager.h"
#include "gscene_writer/GSceneWriter.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"
#include "graphics/cGraphicsTransforms.h"
#include "foundation/cWin32Application.h"
#include "scene/cCursorAnimation.h"
#include "scene/cCursorSystem.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameObject.h"

using namespace boottest;

namespace {

// The offscreen driver makes no cursors at all, so the tests tell window
// cursors apart by stand-in handles: one per picture that exists in the
// fixture, and one for the arrow. SDL ignores handles it did not make.
char g_handles[200];
char g_arrow;

platform::CursorHandle FixturePicture(int id) {
  const std::string path = BootFixture("cursors/" + std::to_string(id) + ".png");
  return access(path.c_str(), R_OK) == 0 && id >= 0 && id < 200 ? &g_handles[id] : nullptr;
}
platform::CursorHandle FixtureArrow() { return &g_arrow; }

class cCursorSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    StartServices();
    cAppStartParams params;
    params.singleInstance = false;
    params.showCommand = 0;
    ASSERT_TRUE(GetWin32Application()->CreateMainWindow(params, "MvCursorTest", "Cursor"));
    cCursorSystem::SetWindowCursorMakers(&FixturePicture, &FixtureArrow);
    arrow = FixtureArrow();
    cursors = GetCursorSystem();
  }
  void TearDown() override {
    StopServices();
    cCursorSystem::SetWindowCursorMakers(nullptr, nullptr);
  }

  void Switch(const std::string& name) {
    cursors->SetCursor(name);
    cursors->Update(0.0f);
  }

  cCursorSystem* cursors = nullptr;
  platform::CursorHandle arrow = nullptr;
};

TEST_F(cCursorSystemTest, ModeChangeDropsAPendingSwitch) {
  Switch("cursor");
  cursors->SetCursor("finger");
  cursors->SetHardwareCursor(true);
  cursors->Update(0.0f);
  EXPECT_EQ(cursors->GetCurrentName(), "cursor");
  // An unchanged mode drops nothing.
  cursors->SetCursor("finger");
  cursors->SetHardwareCursor(true);
  cursors->Update(0.0f);
  EXPECT_EQ(cursors->GetCurrentName(), "finger");
}

TEST_F(cCursorSystemTest, UndefinedNameKeepsModelAndOffset) {
  cursors->DefineCursor("a", "cursors.g_cursor");
  cursors->SetCursorOffset("a", cVector3(1, 2, 3));
  cursors->DefineCursor("b", "cursors.g_finger");
  Switch("a");
  cModelInstance* model = cursors->GetCurrentModel();
  Switch("nowhere");
  EXPECT_EQ(cursors->GetCurrentName(), "nowhere");
  EXPECT_EQ(cursors->GetCurrentModel(), model);
  Switch("b");
  EXPECT_NE(cursors->GetCurrentModel(), model);
  EXPECT_EQ(cursors->GetCurrentOffset(), cVector3(1, 2, 3));
}

TEST_F(cCursorSystemTest, HardwareModeShowsPicturesOrTheArrow) {
  ASSERT_NE(arrow, nullptr);
  cursors->AddHardwareCursor("cursor", 102);
  cursors->AddHardwareCursor("cursor", 104);  // a second call does nothing
  cursors->AddHardwareCursor("lens", 105);    // no picture: a null handle
  cursors->SetHardwareCursor(true);
  cursors->SetVisible(true);

  Switch("cursor");
  platform::CursorHandle picture = cursors->GetWindowCursor();
  EXPECT_EQ(picture, &g_handles[102]);
  Switch("no_picture");
  EXPECT_EQ(cursors->GetWindowCursor(), arrow);
  Switch("lens");
  EXPECT_EQ(cursors->GetWindowCursor(), nullptr);
  Switch("cursor");
  EXPECT_EQ(cursors->GetWindowCursor(), picture);
  cursors->SetVisible(false);
  EXPECT_EQ(cursors->GetWindowCursor(), nullptr);
}

TEST_F(cCursorSystemTest, SystemModeShowsTheArrowAndHidesTheObject) {
  InitEngine("pc");
  cursors->LoadCursorScene(true);
  ASSERT_NE(cursors->GetSceneRoot(), nullptr);
  for (cGameObject* child : cursors->GetSceneRoot()->GetChildren()) EXPECT_FALSE(child->IsVisible());
  cursors->SetSystemCursor(true);
  Switch("finger");
  ASSERT_NE(cursors->GetCurrentObject(), nullptr);
  EXPECT_EQ(cursors->GetCurrentObject()->GetName(), "finger");
  cursors->SetVisible(true);
  EXPECT_EQ(cursors->GetWindowCursor(), arrow);
  EXPECT_FALSE(cursors->GetCurrentObject()->IsVisible());
  cGraphics::ResetCounters();
  cursors->Draw();
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 0);

  // Back to the drawn cursor: the object shows, the window cursor hides.
  cursors->SetSystemCursor(false);
  EXPECT_TRUE(cursors->GetCurrentObject()->IsVisible());
  EXPECT_EQ(cursors->GetWindowCursor(), nullptr);
}

TEST_F(cCursorSystemTest, SceneCursorFollowsThePickRayWithItsOffset) {
  InitEngine("pc");
  cursors->LoadCursorScene(true);
  cursors->SetVisible(true);
  GetSceneManager()->SetPickRay(cRay(cVector3(300, 568, -1000), cVector3(0, 0, 1)));
  Switch("cursor");
  cGameObject* object = cursors->GetCurrentObject();
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->IsVisible());
  const cVector3 at = object->GetTransform().m_world.GetTranslation();
  EXPECT_EQ(at, cVector3(303, 564, 1));
  // Switching hides the previous object.
  Switch("finger");
  EXPECT_FALSE(object->IsVisible());
  EXPECT_TRUE(cursors->GetCurrentObject()->IsVisible());
}

TEST_F(cCursorSystemTest, ActivationShowsTheArrowOnlyInSoftwareMode) {
  cWin32Application* app = GetWin32Application();
  cursors->SetVisible(true);
  EXPECT_EQ(cursors->GetWindowCursor(), nullptr);
  app->BroadcastActive(false);
  EXPECT_EQ(cursors->GetWindowCursor(), arrow);
  app->BroadcastActive(true);
  EXPECT_EQ(cursors->GetWindowCursor(), nullptr);

  cursors->SetSystemCursor(true);
  app->BroadcastActive(true);  // system mode: left alone
  EXPECT_EQ(cursors->GetWindowCursor(), arrow);
}

TEST_F(cCursorSystemTest, ObjectNameDropsTheFirstTenCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"cursors.g_arrow", "arrow"}, {"abcdefghijXY", "XY"}, {"0123456789", ""}, {"short", ""}, {"", ""}};
  for (const auto& [model, object] : cases) {
    cursors->DefineCursor(model, model);
    EXPECT_EQ(cursors->GetCursorObjectName(model), object) << model;
  }
}

TEST(cCursorSystemSettings, ConfiguredModesHoldFromConstruction) {
  StartServices(false);
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("hardware_cursor", "true");
  config->SetString("system_cursor", "yes");
  cCursorSystem* cursors = GetCursorSystem();
  EXPECT_TRUE(cursors->IsHardwareCursor());
  EXPECT_FALSE(cursors->IsSystemCursor());
  EXPECT_EQ(config->GetString("hardware_cursor"), "true");
  EXPECT_EQ(config->GetString("system_cursor"), "false");
  config->SetString("system_cursor", "1");
  EXPECT_TRUE(cursors->IsSystemCursor());
  const auto& saved = config->GetSavedNames();
  EXPECT_NE(std::find(saved.begin(), saved.end(), "hardware_cursor"), saved.end());
  EXPECT_NE(std::find(saved.begin(), saved.end(), "system_cursor"), saved.end());
  StopServices();
}

// A playing controller advances; a stopped one only rewrites its pose once
// its own vertices came back empty from a device reset.
TEST(cCursorAnimation, AdvancesPlayingAndRepairsLostPoses) {
  StartServices(false);
  const std::filesystem::path folder = std::filesystem::path(MV_BINARY_DIR) / "cursor-animation";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(gscene::WriteGSceneFile(gscene::MakeSampleScene(), (folder / "sample.gscene").string()));
  GetResourceManager()->AddFile(folder.string());
  cCursorAnimation::Update(nullptr, 1.0f);  // nothing to do

  cModelInstance model;
  model.SetModel("sample.morph", false);
  cModelAnimController* controller = model.GetController();
  ASSERT_NE(controller, nullptr);
  cCursorAnimation::Update(&model, 0.25f);  // stopped, nothing lost
  EXPECT_EQ(controller->GetTime(), 0.0f);
  cPlayRequest request;
  request.name = "loop";
  controller->Play(0, request);
  cCursorAnimation::Update(&model, 0.5f);
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.5f);

  controller->Stop(0);
  cDirectXVertexBuffer* own = model.GetOwnVertexBuffer();
  ASSERT_NE(own, nullptr);
  own->OnResetDevice();
  ASSERT_TRUE(own->IsContentLost());
  cCursorAnimation::Update(&model, 0.5f);
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.5f);
  // The pose was written again (into a fresh copy of the vertices).
  ASSERT_NE(model.GetOwnVertexBuffer(), nullptr);
  EXPECT_FALSE(model.GetOwnVertexBuffer()->IsContentLost());
  cCursorAnimation::Update(&model, 0.5f);  // nothing lost any more
  EXPECT_FLOAT_EQ(controller->GetTime(), 0.5f);
  StopServices();
}

// The device on OpenGL through the offscreen driver, as the game starts it.
class cCursorRenderTest : public cCursorSystemTest {
 protected:
  void SetUp() override {
    const std::string home = testfolders::MakeProcessFolder("cursor-render-home");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    cCursorSystemTest::SetUp();
    cApplicationConfig* config = GetApplicationConfig();
    config->SetString("short_name", "cursorrender");
    ASSERT_TRUE(config->Load());
    ASSERT_TRUE(GetInputManager()->Init(false));
    cDirectXGraphics* g = GetGraphics();
    g->SetGameRect(0, 0, 1024, 768);
    cVideoSettings settings = g->GetSettings();
    settings.widescreen = false;
    ASSERT_TRUE(g->CreateDevice(settings));
    g->SetLighting(false);
    // The device does not own the transform state yet.
    if (!GetGraphicsTransforms()) transforms = std::make_unique<cGraphicsTransforms>();
    cursors->InitScreenCamera();
    InitEngine("pc");
  }
  void TearDown() override {
    transforms.reset();
    cCursorSystemTest::TearDown();
  }

  void MoveMouse(int x, int y) {
    platform::sEvent motion;
    motion.type = platform::eEventType::MouseMotion;
    motion.x = x;
    motion.y = y;
    ASSERT_TRUE(platform::PushEvent(motion));
    GetWin32Application()->PumpEvents();
    GetInputManager()->Update(0.0f);
  }

  // r, g, b of the back buffer at a point, rows from the top.
  std::array<int, 3> Pixel(uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, x, y, 1, 1, px));
    if (px.size() < 4) return {-1, -1, -1};
    return {px[2], px[1], px[0]};
  }

  std::unique_ptr<cGraphicsTransforms> transforms;
};

TEST_F(cCursorRenderTest, ModelCursorIsDrawnAtTheMouseWithItsOffset) {
  cursors->LoadCursorScene(false);
  cursors->SetVisible(true);
  MoveMouse(300, 200);
  Switch("cursor");  // offset 3, -4: right and down
  cDirectXGraphics* g = GetGraphics();
  g->BeginFrame();
  ASSERT_TRUE(g->CheckDevice());
  cursors->Draw();
  // The magenta square's corner is the mouse point plus the offset.
  EXPECT_EQ(Pixel(304, 205), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(Pixel(334, 235), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(Pixel(301, 201), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(Pixel(338, 238), (std::array<int, 3>{0, 0, 0}));
  g->EndFrame();
}

TEST_F(cCursorRenderTest, SceneCursorIsDrawnAtTheMouseWithItsOffset) {
  cursors->LoadCursorScene(true);
  cursors->SetVisible(true);
  MoveMouse(300, 200);
  // The game's view of the scene camera: the cursor is drawn with it, and
  // the camera turns the mouse into the pick ray in the input pass.
  SetSceneCameraView(GetSceneManager()->GetDefaultCamera()->GetView(), 1024, 768);
  GetSceneManager()->ProcessInput();
  Switch("cursor");
  ASSERT_NE(cursors->GetCurrentObject(), nullptr);
  cDirectXGraphics* g = GetGraphics();
  g->BeginFrame();
  ASSERT_TRUE(g->CheckDevice());
  // The scene left its colour and the nearest depth everywhere: the cursor
  // still shows, because it is drawn without the depth test.
  g->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xff204060, 0.0f, 0);
  cursors->Draw();
  EXPECT_EQ(Pixel(304, 205), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(Pixel(334, 235), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(Pixel(301, 201), (std::array<int, 3>{0x20, 0x40, 0x60}));
  EXPECT_EQ(Pixel(338, 238), (std::array<int, 3>{0x20, 0x40, 0x60}));
  g->EndFrame();
}

}  // namespace
