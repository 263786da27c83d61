#pragma once
// The drawable-object render tests: the graphics device on OpenGL through the
// offscreen driver, the "box" model with its "quadrants" texture (white,
// red, green, blue from the top left), scene fixtures of tests/fixtures/objects
// and pixels read back from the back buffer.

#include "ObjectTestSupport.h"
#include "graphics/cResourceTexture.h"

#include <array>
#include <cstdlib>

namespace objtest
{
class RenderSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_scenes.Add("box", gscene::MakeBoxScene());
        m_texture.reset(cResourceTexture::Create(
            "quadrants", cResourceSource(std::string(MV_FIXTURES_DIR) + "/gscene/quadrants.png", false)));
        m_texture->Register();
        cDirectXGraphics::SetDeviceFactory(nullptr);
        cDirectXGraphics::SetDisplayInfoSource(nullptr);
        graphics = GetGraphics();
        graphics->SetGameRect(0, 0, 1024, 768);
        cVideoSettings settings = graphics->GetSettings();
        settings.window = true;
        settings.widescreen = false;
        ASSERT_TRUE(graphics->CreateDevice(settings));
        graphics->SetLighting(false);
        if (!GetGraphicsTransforms())
            m_transforms = std::make_unique<cGraphicsTransforms>();
        manager = GetSceneManager();
        manager->GetRenderer().SetDevice(&m_device);
    }
    void TearDown() override
    {
        delete scene;
        scene = nullptr;
        // The views die with their objects; the device must not keep one.
        cCameraView::ForgetCurrent();
        m_texture->Unregister();
        m_texture.reset();
        m_transforms.reset();
    }

    cGameObject* Load(const std::string& fixture)
    {
        delete scene;
        m_resource = scenetest::CompileText(ReadFixture(fixture));
        scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
        return scene;
    }
    // One frame of the whole tree; `draw` runs inside it before the pixels are read.
    template <class Draw>
    std::vector<std::array<int, 3>> Frame(const std::vector<std::pair<int, int>>& points, Draw draw)
    {
        manager->Update(0.0f);
        graphics->BeginFrame();
        draw();
        std::vector<std::array<int, 3>> out;
        for (auto [x, y] : points)
        {
            std::vector<uint8_t> px;
            EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, x, y, 1, 1, px));
            out.push_back({px[2], px[1], px[0]});
        }
        graphics->EndFrame();
        return out;
    }
    std::vector<std::array<int, 3>> Frame(const std::vector<std::pair<int, int>>& points)
    {
        return Frame(points, [this] { manager->Render(); });
    }
    // The centre of the game viewport, offset by (dx, dy) pixels.
    std::pair<int, int> Centre(int dx = 0, int dy = 0) const
    {
        const platform::sRdViewport v = graphics->GetGameViewport();
        return {int(v.x + v.width / 2) + dx, int(v.y + v.height / 2) + dy};
    }

    gscenetest::cScenes m_scenes;
    std::unique_ptr<cResource> m_texture;
    std::unique_ptr<cGraphicsTransforms> m_transforms;
    CameraApplyingDevice m_device;
    cDirectXGraphics* graphics = nullptr;
    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> m_resource;
    cGameObject* scene = nullptr;
};
} // namespace objtest
