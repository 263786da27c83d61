#pragma once
// The drawable-object tests: the recording device behind the graphics device,
// the scene manager, the "box" and "sample" models and a scene fixture of
// tests/fixtures/objects loaded below the root.

#include "SceneFileTestSupport.h"
#include "graphics/GSceneTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cGraphicsTransforms.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace objtest
{
// The renderer's device with entry cameras applied.
class CameraApplyingDevice : public iSceneRenderDevice
{
public:
    bool GetLighting() override { return cGraphics::Current() && cGraphics::Current()->GetLighting(); }
    void SetLighting(bool on) override
    {
        if (cGraphics::Current())
            cGraphics::Current()->SetLighting(on);
    }
    void ApplyCamera(cCameraView* camera) override
    {
        if (camera)
            camera->Apply();
    }
};

inline std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/objects/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeviceSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scenes.Add("box", gscene::MakeBoxScene());
        m_scenes.Add("sample", gscene::MakeSampleScene());
        graphics = gfxtest::CreateRecordingGraphics();
        ASSERT_NE(graphics, nullptr);
        manager = GetSceneManager();
        manager->GetRenderer().SetDevice(&m_device);
        // Until the graphics device carries its own transform state.
        if (!GetGraphicsTransforms())
            m_transforms = std::make_unique<cGraphicsTransforms>();
    }
    void TearDown() override
    {
        // Objects give their models back while the resources live.
        delete scene;
        scene = nullptr;
        // The views die with their objects; the device must not keep one.
        cCameraView::ForgetCurrent();
        cDirectXGraphics::SetDeviceFactory(nullptr);
        cDirectXGraphics::SetDisplayInfoSource(nullptr);
        m_transforms.reset();
    }

    cGameObject* Load(const std::string& fixture)
    {
        m_resource = scenetest::CompileText(ReadFixture(fixture));
        scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
        return scene;
    }
    template <class T>
    T* Find(const std::string& path)
    {
        return dynamic_cast<T*>(scene->FindChildByPath(path));
    }
    static platform::cRecordingDevice& Recorder() { return *gfxtest::Recorder(); }
    static long IndexOf(const std::string& call, long from = 0)
    {
        const auto& calls = Recorder().Calls();
        if (from < 0 || from > static_cast<long>(calls.size()))
            return -1;
        auto it = std::find(calls.begin() + from, calls.end(), call);
        return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
    }

    gscenetest::cScenes m_scenes;
    std::unique_ptr<cGraphicsTransforms> m_transforms;
    CameraApplyingDevice m_device;
    cDirectXGraphics* graphics = nullptr;
    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> m_resource;
    cGameObject* scene = nullptr;
};
} // namespace objtest
