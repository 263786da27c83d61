// The demo's fonts through the game's path: data/demo mounted, the engine
// started from its game_config, the "start" scene built, and its "text"
// objects drawn on the OpenGL device through the offscreen driver. Every
// text lights pixels inside the box its layout gives and nowhere else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/TestFolders.h"
#include "BootTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceFont.h"
#include "graphics/cTextRenderer.h"
#include "graphics/cTextureStage.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

const std::string kTextDemoDir = std::string(MV_FIXTURES_DIR) + "/../../data/demo/";

struct sScreenBox {
  int x0, y0, x1, y1;  // screen pixels, y up, end exclusive
};

class cGameTextDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_home = testfolders::MakeProcessFolder("text-demo-home");
    setenv("XDG_DATA_HOME", m_home.c_str(), 1);
    boottest::StartServices(false);
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    GetApplicationConfig()->SetString("short_name", "textdemo");
    GetApplicationConfig()->Load();
    graphics = GetGraphics();
    graphics->SetGameRect(0, 0, 1024, 768);
    cVideoSettings s = graphics->GetSettings();
    s.widescreen = false;
    ready = graphics->CreateDevice(s);
    GetResourceManager()->AddFile(kTextDemoDir + "data");
    GetResourceManager()->AddFile(kTextDemoDir + "localization");
    InitEngine("pc");
  }
  void TearDown() override {
    delete m_scene;
    cCameraView::ForgetCurrent();
    boottest::StopServices();
    std::filesystem::remove_all(m_home);
  }

  // The screen box of a text's quads as its draw places them: alignment
  // inside the text area, the area's corner, the object's world position.
  static sScreenBox BoxOf(cGameText& text) {
    cTextComponent& component = text.GetTextComponent();
    cTextVertexBuffer& geometry = component.GetGeometry();
    const cBox3& area = component.GetBox();
    cTextRenderer* renderer = GetTextRenderer();
    renderer->SetLayoutRect(sTextRect{0, 0, int(area.max.x - area.min.x), int(area.max.y - area.min.y)});
    const cVector3 shift = renderer->GetAlignmentShift(geometry);
    const cVector3 at = text.GetTransform().m_world.GetTranslation() + area.min + shift + cVector3(512, 384, 0);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const sTextBatch& batch : geometry.GetBatches())
      for (int i = 0; i < batch.triangles * 2; ++i) {
        const sTextVertex& v = geometry.GetVertices()[batch.firstVertex + i];
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
      }
    // One pixel of slack for filtering at the glyph edges.
    return {int(at.x + x0) - 1, int(at.y + y0) - 1, int(at.x + x1) + 2, int(at.y + y1) + 2};
  }

  std::string m_home;
  cDirectXGraphics* graphics = nullptr;
  bool ready = false;
  cGraphicsTransforms m_transforms;
  cGameObject* m_scene = nullptr;
};

TEST_F(cGameTextDemoTest, StartSceneTextsDrawWithTheDemoFonts) {
  ASSERT_TRUE(ready);
  // Every font of game_config resolves all its atlases.
  for (int id = 0; id < 3; ++id) {
    cResourceFont* font = GetTextRenderer()->GetFont(id);
    ASSERT_NE(font, nullptr) << id;
    font->AddRef();
    for (cResource* texture : font->GetTextures()) {
      ASSERT_NE(cTextureStage::DeviceTextureOf(texture), nullptr) << font->GetName();
      EXPECT_GT(cTextureStage::DeviceTextureOf(texture)->GetRect().right, 0) << font->GetName();
    }
    font->Release();
  }

  cSceneResource* start = cSceneResource::Find("mainmenu");
  ASSERT_NE(start, nullptr);
  cSceneManager* manager = GetSceneManager();
  m_scene = manager->CreateObject(start->GetRootNode(), manager->GetRoot());
  cResourceManager::ReleaseResource(start);
  ASSERT_NE(m_scene, nullptr);
  std::vector<cGameText*> texts;
  for (cGameObject* child : m_scene->GetChildren())
    if (auto* text = dynamic_cast<cGameText*>(child)) texts.push_back(text);
  ASSERT_FALSE(texts.empty());
  manager->Update(0.0f);

  graphics->BeginFrame();
  ASSERT_TRUE(graphics->CheckDevice());
  cCameraView view;
  // The game's scene camera: scene units centred on the screen, y up.
  view.SetOrtho(-512, -384, 1024, 768, 1, 2000);
  cMatrix4 camera;
  camera.SetTranslation(0, 0, -1000);
  view.SetCameraMatrix(camera);
  view.Apply();
  for (cGameText* text : texts) text->GetTextComponent().Draw();
  std::vector<uint8_t> px;
  ASSERT_TRUE(cGraphics::Device()->ReadPixels(0, 0, 0, 1024, 768, px));
  graphics->EndFrame();

  auto lit = [&](int x, int y) {
    const uint8_t* p = &px[(size_t(767 - y) * 1024 + size_t(x)) * 4];
    return std::max({p[0], p[1], p[2]}) > 64;
  };
  std::vector<sScreenBox> boxes;
  for (cGameText* text : texts) {
    ASSERT_GT(text->GetTextComponent().GetGeometry().GetQuadCount(), 0) << text->GetName();
    const sScreenBox b = BoxOf(*text);
    boxes.push_back(b);
    int inside = 0;
    for (int y = std::max(b.y0, 0); y < std::min(b.y1, 768); ++y)
      for (int x = std::max(b.x0, 0); x < std::min(b.x1, 1024); ++x) inside += lit(x, y);
    EXPECT_GT(inside, 50) << text->GetName() << " box " << b.x0 << "," << b.y0 << " - " << b.x1 << "," << b.y1;
  }
  int outside = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      bool covered = false;
      for (const sScreenBox& b : boxes) covered |= x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
      outside += !covered && lit(x, y);
    }
  EXPECT_EQ(outside, 0);
}

}  // namespace
