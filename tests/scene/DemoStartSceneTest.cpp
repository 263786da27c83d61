// The demo's start menu as the game builds it: data/demo mounted, the engine
// started from its game_config, the "start" scene under the default camera,
// frames run on the recording device. Every object of the menu must come up
// and do its part: the banners sway on their skeletons, the arrow keys move
// the focus frame, Enter clicks, the panel draws as batches. On OpenGL the
// batched panel must look like the unbatched one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BootTestSupport.h"
#include "ObjectTestSupport.h"
#include "foundation/SharedPtr.h"
#include "foundation/cInputManager.h"
#include "graphics/cGraphics.h"
#include "graphics/cModelInstance.h"
#include "graphics/cSamplerState.h"
#include "graphics/cSkeletonController.h"
#include "movie/MovieTypes.h"
#include "particles/MagicEmitters.h"
#include "scene/cCursorSystem.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameFocusGroup.h"
#include "scene/cGameGeometry.h"
#include "scene/cGameTargetObject.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneResource.h"
#include "shell/SceneObjectTypes.h"

using namespace boottest;

namespace {

const std::string kDemo = std::string(MV_FIXTURES_DIR) + "/../../data/demo/";

class DemoStartSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartServices(false);
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
    cDirectXGraphics* graphics = GetGraphics();
    graphics->SetGameRect(0, 0, 1024, 768);
    cVideoSettings settings = graphics->GetSettings();
    settings.window = true;
    ASSERT_TRUE(graphics->CreateDevice(settings));
    manager = GetSceneManager();
    // The game's own types ("light" on the start button) come with the manager.
    RegisterSceneObjectTypes(manager->GetFactory());
    manager->GetRenderer().SetDevice(&m_device);
    if (!GetGraphicsTransforms()) m_transforms = std::make_unique<cGraphicsTransforms>();
    ResetInput();
    // The portal of the start scene is one of our emitter layer's objects.
    InitMagicEmitters();
    // The menu's intro plays on a "rect_movie_player", whose sound opens the
    // sound device: OpenAL Soft's null device, as no machine may have a card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    RegisterMovieTypes("movie_shader", false);

    GetResourceManager()->AddFile(kDemo + "data");
    GetResourceManager()->AddFile(kDemo + "localization");
    InitEngine("pc");
    BuildStartScene();
  }
  void TearDown() override {
    ResetInput();
    // Objects give their models back while the resources live.
    delete start;
    cCameraView::ForgetCurrent();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    m_transforms.reset();
    StopServices();
  }

  // As the game does it: the scene's root under the default camera.
  void BuildStartScene() {
    cSceneResource* resource = cSceneResource::Find("mainmenu");
    ASSERT_NE(resource, nullptr);
    start = manager->CreateObject(resource->GetRootNode(), manager->GetDefaultCamera());
    cResourceManager::ReleaseResource(resource);
    ASSERT_NE(start, nullptr);
  }

  static void ResetInput() {
    cInputManager* input = GetInputManager();
    for (int slot = 0; slot < cInputManager::kSlotCount; ++slot) {
      input->GetState(slot).Clear();
      input->GetAxes(slot) = cInputVector();
    }
  }

  // One frame of 1/60 s: the control (slot * 256 + index) goes down in this
  // frame and nothing else is held; then input, update and drawing.
  void Frame(int control = -1) {
    cInputManager* input = GetInputManager();
    for (int slot = 0; slot < 2; ++slot) {
      input->GetState(slot).Swap();
      std::fill_n(input->GetState(slot).Current(), cInputDeviceState::kMaxEntries, 0);
    }
    if (control >= 0) input->GetState(control / 256).Current()[control % 256] = 0x80;
    manager->ProcessInput();
    manager->Update(1.0f / 60.0f);
    manager->GetRenderer().Render(manager->GetRoot());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // A key press: down for one frame, then released.
  void Press(int control) {
    Frame(control);
    Frame();
  }

  template <class T>
  T* Find(const std::string& path) {
    return dynamic_cast<T*>(start->FindChildByPath(path));
  }
  cGameFocusGroup* Menu() { return Find<cGameFocusGroup>("menu"); }
  std::string Focused() {
    cGameObject* focused = Menu() ? Menu()->GetFocused() : nullptr;
    return focused ? focused->GetName() : "none";
  }
  // The alpha of each button's focus frame, in button order.
  std::vector<float> GlowAlphas() {
    std::vector<float> alphas;
    for (const char* button : {"start", "options_ce", "quit_ce"}) {
      cGameObject* glow = start->FindChildByPath(std::string("menu/") + button + "/glow");
      alphas.push_back(glow ? glow->GetTransform().GetAlpha() : -1.0f);
    }
    return alphas;
  }

  objtest::CameraApplyingDevice m_device;
  std::unique_ptr<cGraphicsTransforms> m_transforms;
  cSceneManager* manager = nullptr;
  cGameObject* start = nullptr;
};

void ExpectNear(const cVector3& got, const cVector3& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3) << what;
}

constexpr int kDemoKeyUp = cGameFocusGroup::kKeyUp, kDemoKeyDown = cGameFocusGroup::kKeyDown;
constexpr int kDemoEnter = cGameFocusGroup::kAcceptEnter;

TEST_F(DemoStartSceneTest, EveryObjectIsBuiltWithoutErrors) {
  Frames(2);
  for (const auto& [level, line] : Lines()) EXPECT_LT(level, llError) << line;

  const std::pair<const char*, const char*> objects[] = {
      {"title", "text"},
      {"title_glint", "flash"},
      {"panel", "target_object"},
      {"menu", "focus_group"},
      {"menu/start", "button"},
      {"menu/start/start_light", "light"},
      {"menu/options_ce", "button"},
      {"menu/quit_ce", "button"},
      {"menu/quit_ce/glow", "geometry"},
      {"menu/banner_left", "geometry"},
      {"menu/banner_right", "geometry"},
      {"hint", "text"},
      {"decor", "subscene"},
      // Built by the subscene from the second scene file.
      {"decor/banner_glint_left", "flash"},
      {"decor/banner_glint_right", "flash"},
      {"decor/footer", "text"},
  };
  for (const auto& [path, type] : objects) {
    cGameObject* object = start->FindChildByPath(path);
    ASSERT_NE(object, nullptr) << path;
    EXPECT_STREQ(object->GetTypeName(), type) << path;
  }
  EXPECT_EQ(Find<cGameObject>("panel")->GetChildren().size(), 7u);
  // Every model named by the scenes exists.
  for (const char* path : {"title_glint", "menu/start/glow", "menu/banner_left", "panel/body", "panel/gem_top_left"}) {
    cModelComponent* model = dynamic_cast<cModelComponent*>(start->FindChildByPath(path)->GetComponent());
    ASSERT_NE(model, nullptr) << path;
    EXPECT_NE(model->GetModelInstance()->GetMeshObject(), nullptr) << path;
  }
}

TEST_F(DemoStartSceneTest, BannersSwayOnTheirSkeletons) {
  cGameGeometry* banner = Find<cGameGeometry>("menu/banner_left");
  ASSERT_NE(banner, nullptr);
  cModelInstance* model = banner->GetModelComponent().GetModelInstance();
  ASSERT_NE(dynamic_cast<cSkeletonController*>(model->GetController()), nullptr);
  // The menu's "normal" state starts the clip; it loops for as long as the menu stands.
  EXPECT_TRUE(banner->GetModelComponent().IsAnyPlaying());
  auto tipX = [&] {  // the lower left corner of the cloth
    float x = 0;
    std::memcpy(&x, model->GetOwnVertexBuffer()->GetData() + 20 * 16, sizeof x);
    return x;
  };
  std::vector<float> seen;
  for (int step = 0; step < 4; ++step) {
    Frames(18);  // 0.3 s
    seen.push_back(tipX());
  }
  EXPECT_TRUE(banner->GetModelComponent().IsAnyPlaying());
  const auto [low, high] = std::minmax_element(seen.begin(), seen.end());
  EXPECT_GT(*high - *low, 5.0f) << "the tail moves";
  EXPECT_LT(*high - *low, 120.0f) << "and stays near its place";
}

TEST_F(DemoStartSceneTest, ArrowKeysMoveTheFocusFrameAndEnterClicks) {
  Frames(2);
  EXPECT_EQ(Focused(), "start");
  EXPECT_EQ(GlowAlphas(), (std::vector<float>{1, 0, 0}));

  Press(kDemoKeyDown);
  EXPECT_EQ(Focused(), "options_ce");
  EXPECT_EQ(GlowAlphas(), (std::vector<float>{0, 1, 0}));
  Press(kDemoKeyDown);
  Press(kDemoKeyDown);
  EXPECT_EQ(Focused(), "start") << "the menu wraps around";
  Press(kDemoKeyUp);
  EXPECT_EQ(Focused(), "quit_ce");
  // The banners are never focused.
  Press(kDemoKeyUp);
  Press(kDemoKeyUp);
  EXPECT_EQ(Focused(), "start");

  int clicks = 0;
  Find<cGameObject>("menu/start")->SetEventHandler(
      "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) { ++clicks; })));
  Press(kDemoEnter);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(Find<cGameObject>("menu/start/glow")->GetTransform().m_color.r, 0.9f) << "the frame darkens while pushed";
  Frames(30);
  EXPECT_EQ(GlowAlphas(), (std::vector<float>{1, 0, 0}));
  EXPECT_EQ(clicks, 1);
}

// The panel's seven pieces draw as three batches (body, trims, gems), their
// vertices where the pieces themselves would put them.
TEST_F(DemoStartSceneTest, PanelDrawsAsBatchesInPlace) {
  Frames(2);
  cGameTargetObject* panel = Find<cGameTargetObject>("panel");
  ASSERT_NE(panel, nullptr);
  const cTargetGeometry& geometry = panel->GetGeometry();
  ASSERT_EQ(geometry.GetBatches().size(), 3u);
  const uint32_t counts[] = {6, 12, 24};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(geometry.GetBatches()[i].object, nullptr) << i;
    EXPECT_EQ(geometry.GetBatches()[i].indexCount, counts[i]) << i;
  }
  ASSERT_EQ(geometry.GetUsedVertices(), 28u);

  const cVector3 origin = panel->GetTransform().m_world.GetTranslation();
  const uint8_t* vertices = geometry.GetVertexBuffer().GetData();
  const uint32_t stride = geometry.GetVertexBuffer().GetStride();
  const std::vector<cGameObject*>& pieces = panel->GetChildren();
  for (size_t piece = 0; piece < pieces.size(); ++piece) {
    cTransform& transform = pieces[piece]->GetTransform();
    transform.UpdateWorldBounds();
    cBox3 box;
    for (size_t k = 0; k < 4; ++k) {
      const uint8_t* v = vertices + (piece * 4 + k) * stride;
      float p[3];
      uint32_t colour = 0;
      std::memcpy(p, v, sizeof p);
      std::memcpy(&colour, v + 12, sizeof colour);
      EXPECT_EQ(colour, 0xffffffffu) << pieces[piece]->GetName();
      box.Grow(cVector3(p[0] + origin.x, p[1] + origin.y, p[2] + origin.z));
    }
    ExpectNear(box.min, transform.m_worldBounds.min, pieces[piece]->GetName());
    ExpectNear(box.max, transform.m_worldBounds.max, pieces[piece]->GetName());
  }
}

// ---------------------------------------------------------------- OpenGL

// The menu drawn on OpenGL as the game sets the device up and draws its
// frames (scene, then cursor): the batched panel looks exactly like the same
// pieces under a plain object.
class DemoStartSceneRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    StartServices(false);
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    graphics = GetGraphics();
    graphics->SetGameRect(0, 0, 1024, 768);
    cSamplerState::SetDefaultFilter(1);
    cVideoSettings settings = graphics->GetSettings();
    settings.widescreen = false;
    ASSERT_TRUE(graphics->CreateDevice(settings));
    graphics->SetLighting(false);
    graphics->SetDepthWriteOffByDefault(true);
    graphics->SetPixelOffset(true);
    if (!GetGraphicsTransforms()) m_transforms = std::make_unique<cGraphicsTransforms>();
    // The renderer keeps its own device, as in the game.
    manager = GetSceneManager();
    GetResourceManager()->AddFile(kDemo + "data");
    GetResourceManager()->AddFile(kDemo + "localization");
    InitEngine("pc");
    cCursorSystem* cursor = GetCursorSystem();
    cursor->LoadCursorScene(true);
    cursor->SetCursor("cursor");
    cursor->InitScreenCamera();
    cursor->SetVisible(true);
    SetSceneCameraView(manager->GetDefaultCamera()->GetView(), 1024, 768);
  }
  void TearDown() override {
    cSamplerState::SetDefaultFilter(0);
    cCameraView::ForgetCurrent();
    m_transforms.reset();
    StopServices();
  }

  // The scene text built under the default camera, run for half a second
  // (the flashes are still in their first dark spell), one frame read back.
  std::vector<uint8_t> Draw(const std::string& sceneText) {
    std::unique_ptr<cSceneResource> resource = scenetest::CompileText(sceneText, "start_variant");
    std::unique_ptr<cGameObject> scene(manager->CreateObject(resource->GetRootNode(), manager->GetDefaultCamera()));
    EXPECT_NE(scene, nullptr);
    std::vector<uint8_t> pixels;
    for (int frame = 0; frame < 30; ++frame) {
      manager->Update(1.0f / 60.0f);
      GetCursorSystem()->Update(1.0f / 60.0f);
      if (frame < 28) continue;
      // The game's frame: the scene, then the cursor over it.
      graphics->BeginFrame();
      manager->Render();
      GetCursorSystem()->Draw();
      EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, 0, 0, cGraphics::Device()->BackBufferWidth(),
                                                  cGraphics::Device()->BackBufferHeight(), pixels));
      graphics->EndFrame();
    }
    return pixels;
  }

  cDirectXGraphics* graphics = nullptr;
  cSceneManager* manager = nullptr;
  std::unique_ptr<cGraphicsTransforms> m_transforms;
};

std::string ReadStartScene() {
  std::ifstream in(kDemo + "data/scenes/mainmenu.rscene");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Without its "emitter" lines. Entries of equal sort keys and depth keep no
// particular order, and one entry more reorders the start scene's tied
// objects differently in the batched and the plain variant; particles are
// random besides, so the comparison leaves them out.
std::string WithoutEmitters(const std::string& text) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find("<emitter ") == std::string::npos) kept += line + "\n";
  return kept;
}

TEST_F(DemoStartSceneRenderTest, BatchedPanelLooksLikeThePlainOne) {
  const std::string text = WithoutEmitters(ReadStartScene());
  ASSERT_NE(text.find("<target_object name=\"panel\""), std::string::npos);
  const std::vector<uint8_t> batched = Draw(text);
  const std::vector<uint8_t> plain = Draw(Replaced(text, "target_object", "object"));
  ASSERT_EQ(batched.size(), plain.size());
  ASSERT_FALSE(batched.empty());
  int differing = 0, lit = 0;
  for (size_t i = 0; i < batched.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(int(batched[i + c]) - int(plain[i + c])) > 2) {
        ++differing;
        break;
      }
    if (batched[i] + batched[i + 1] + batched[i + 2] > 90) ++lit;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(lit, int(batched.size() / 4 / 8)) << "panel, buttons and banners are drawn";
}

}  // namespace
