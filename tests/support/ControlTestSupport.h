#pragma once
// The controls' test world: the "controls" models written with the gscene
// writer, scene files of tests/fixtures/controls, a camera that makes the
// world a 1024 x 1024 screen with y down (world units are mouse pixels), and
// input fed frame by frame through the input manager's per-frame state. The
// camera turns the mouse position into the scene's pick ray, so controls
// hit-test their real models and collision shapes.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "scene/FakeSound.h"
#include "scene/SceneFileTestSupport.h"
#include "foundation/cInputManager.h"
#include "graphics/GSceneTestSupport.h"
#include "graphics/cGraphics.h"
#include "graphics/cResourceTexture.h"
#include "graphics/cModelInstance.h"
#include "scene/ControlHooks.h"
#include "scene/cGameComponent.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"

namespace ctltest
{
// The screen the fixtures' camera maps to world units.
constexpr float kScreen = 1024.0f;

struct Point
{
    float x, y;
    bool down;
};

using scenetest::FakeSound;

// Every sound, report, link and prompt the controls ask for, as text.
class RecordingFrontEnd : public IFormSounds, public IControlHooks
{
public:
    RecordingFrontEnd()
    {
        SetFormSounds(this);
        SetControlHooks(this);
    }
    ~RecordingFrontEnd() override
    {
        SetFormSounds(nullptr);
        SetControlHooks(nullptr);
    }
    void PlaySound(cResource* s, bool loop, float fadeIn, float volume) override
    {
        calls.push_back("sound " + (s ? s->GetName() : std::string("-")) +
                        (loop || fadeIn != 0 || volume != 1 ? " odd" : ""));
    }
    void PlayMusic(cResource*, float, float, bool) override { calls.push_back("music"); }
    void ReportEvent(int token, const std::string& p) override
    {
        calls.push_back("event " + std::to_string(token) + " " + p);
    }
    void Report(int token) override { calls.push_back("report " + std::to_string(token)); }
    void OpenLink(int id) override { calls.push_back("link " + std::to_string(id)); }
    bool ShowRatePrompt(const std::u16string& text, RateCallback callback, int limit) override
    {
        calls.push_back("rate '" + std::string(text.begin(), text.end()) + "' " + std::to_string(limit));
        rate = std::move(callback);
        return true;
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    RateCallback rate;
};

// Resource "controls" (see tools/gscene_writer/GSceneWriter.h).
inline gscene::sSceneDescription MakeControlModels() { return gscene::MakeControlScene(); }

// "controls" in a file named by the caller: tests run in parallel processes.
inline void AddControlModels(gscenetest::cScenes& scenes, const std::string& tag)
{
    const std::string path = gscenetest::Folder() + "/controls_" + tag + ".gscene";
    ASSERT_TRUE(gscene::WriteGSceneFile(MakeControlModels(), path));
    scenes.AddFile("controls", path);
}

inline std::string ReadControlFixture(const std::string& name)
{
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/controls/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The atlas offset of every part of the object's model: the offset when all
// agree, else (-1, -1).
inline std::pair<float, float> AtlasOffset(cGameObject* object)
{
    cGameComponent* component = object ? object->GetComponent() : nullptr;
    cModelInstance* model = component ? component->GetModelInstance() : nullptr;
    if (!model || model->GetParts().empty())
        return {-1.0f, -1.0f};
    const cVector3 first = model->GetParts().front().GetTextureOffset();
    for (const cMaterialController& part : model->GetParts())
        if (part.GetTextureOffset().x != first.x || part.GetTextureOffset().y != first.y)
            return {-1.0f, -1.0f};
    return {first.x, first.y};
}

class ControlSceneTest : public scenetest::SceneFolderTest
{
protected:
    void SetUp() override
    {
        SceneFolderTest::SetUp();
        ASSERT_EQ(cGraphics::Current(), nullptr) << "the pick ray assumes no game viewport";
        m_models = std::make_unique<gscenetest::cScenes>();
        AddModel("controls", MakeControlModels());
        for (const char* atlas : {"atlas_2x2", "atlas_4x2"})
        {
            m_textures.emplace_back(cResourceTexture::Create(
                atlas, cResourceSource(std::string(MV_FIXTURES_DIR) + "/controls/" + atlas + ".png", false)));
            m_textures.back()->Register();
        }
        scenetest::LogCapture::Start();
        for (const char* name : {"button_select", "button_click", "slide_end"})
        {
            m_sounds.push_back(std::make_unique<FakeSound>(name));
            m_sounds.back()->Register();
        }
        manager = GetSceneManager();
        front = std::make_unique<RecordingFrontEnd>();
        GetInputManager()->GetState(cInputManager::kMouse).Clear();
    }
    void TearDown() override
    {
        front.reset();
        // Objects give their models back while the resources live.
        delete scene;
        scene = nullptr;
        EXPECT_EQ(scenetest::LogCapture::Errors(), 0) << "the controls load and run without errors";
        SingletoneBase::DestroyAll();
        for (auto& t : m_textures)
            t->Unregister();
        m_textures.clear();
        m_models.reset();
        for (auto& s : m_sounds)
            s->Unregister();
        SceneFolderTest::TearDown();
    }

    // A model resource written into the test's own folder (tests run in
    // parallel processes).
    void AddModel(const std::string& name, const gscene::sSceneDescription& description)
    {
        const std::string path = (m_root / (name + ".gscene")).string();
        ASSERT_TRUE(gscene::WriteGSceneFile(description, path));
        m_models->AddFile(name, path);
    }
    // The fixture's scene below the root, in place of the last one.
    cGameObject* Load(const std::string& fixture)
    {
        delete scene;
        scene = nullptr;
        m_resource = scenetest::CompileText(ReadControlFixture(fixture));
        scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
        manager->Update(0);
        return scene;
    }
    template <class T>
    T* Find(const std::string& path)
    {
        return scene ? dynamic_cast<T*>(scene->FindChildByPath(path)) : nullptr;
    }
    // One frame: the mouse at world (x, y) with the left button as given,
    // the input pass, then the update.
    void Frame(float x, float y, bool down, float dt = 0.0f)
    {
        cInputManager* input = GetInputManager();
        input->GetPosition(cInputManager::kMousePosition) = {x / kScreen, y / kScreen, 0};
        cInputDeviceState& mouse = input->GetState(cInputManager::kMouse);
        mouse.Swap();
        mouse.Current()[0] = down ? 0x80 : 0;
        manager->ProcessInput();
        manager->Update(dt);
    }
    void Click(float x, float y)
    {
        Frame(x, y, true);
        Frame(x, y, false);
    }
    // Appends "name:event" to `fired` for each event.
    void Record(cGameObject* object, const std::vector<std::string>& events)
    {
        for (const std::string& e : events)
            object->SetEventHandler(e, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                           [this, e](cGameObject* o) { fired.push_back(o->GetName() + ":" + e); })));
    }

    cSceneManager* manager = nullptr;
    std::unique_ptr<RecordingFrontEnd> front;
    cGameObject* scene = nullptr;
    std::vector<std::string> fired;

private:
    std::unique_ptr<gscenetest::cScenes> m_models;
    std::vector<std::unique_ptr<FakeSound>> m_sounds;
    std::vector<std::unique_ptr<cResource>> m_textures;
    std::unique_ptr<cSceneResource> m_resource;
};
} // namespace ctltest
