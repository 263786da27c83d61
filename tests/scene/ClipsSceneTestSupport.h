#pragma once
// The animator fixture folder mounted with the scene services, its models
// written with the gscene writer, and clips.rscene built as a tree without
// parent (see tests/fixtures/animator/README.md).

#include "AnimationTestSupport.h"
#include "graphics/GSceneTestSupport.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace clipstest
{
inline std::string Folder()
{
    return std::string(MV_FIXTURES_DIR) + "/animator";
}

// The box quad with one texture-frame motion of that name and length.
inline gscene::sSceneDescription MakeFrameMotionScene(const std::string& motion, float seconds)
{
    gscene::sSceneDescription s = gscene::MakeBoxScene();
    gscene::sMesh& mesh = s.meshes[0];
    mesh.controllerKind = gscene::ckTextureFrames;
    mesh.controllerIndex = uint32_t(s.atlases.size());
    s.atlases.push_back(gscene::sAtlas{0.25f, 0.25f, 16, 4});
    mesh.clips = {uint32_t(s.clips.size()), uint32_t(s.clips.size() + 1)};
    s.clips.push_back(gscene::sClip{s.String(motion), 0, 15, seconds, 0});
    return s;
}

// "opener": the box quad with a texture-frame motion "open" of 3 s.
inline gscene::sSceneDescription MakeOpenerScene()
{
    return MakeFrameMotionScene("open", 3);
}

class ClipsSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scenes.Add("anim", animtest::MakeAnimScene());
        m_scenes.Add("opener", MakeOpenerScene());
        Open(Folder(), "clips");
    }
    // Mounts the folder and builds its scene as a tree without parent.
    void Open(const std::string& folder, const std::string& scene)
    {
        GetSceneManager();
        GetResourceManager()->AddFile(folder);
        ASSERT_TRUE(m_clips.SetByName(scene));
        m_root = std::make_unique<cGameObject>(scene, nullptr);
        m_root->Load(*m_clips->GetRootNode());
    }
    void TearDown() override
    {
        m_root.reset();
        m_clips.Reset();
    }

    // Fails the test when the fixture lacks the object.
    cGameObject* Find(const std::string& name)
    {
        cGameObject* object = m_root->FindChildRecursive(name);
        EXPECT_NE(object, nullptr) << name;
        return object;
    }

    gscenetest::cScenes m_scenes; // first made, last gone: it ends every service
    cModelRef m_clips;
    std::unique_ptr<cGameObject> m_root;
};
} // namespace clipstest
