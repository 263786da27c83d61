#pragma once
// Plays a texture animation ("texure_animation" resource) on its owner: the
// resource's sprite mesh drawn with the current frame's texture, stepping
// through the frames of the named animation at most one step per update.
// The current frame's box is the owner's pick box.

#include "foundation/SharedPtr.h"
#include "graphics/cCustomShape.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cResourceTextureAnimation.h"
#include "scene/cGameComponent.h"

#include <cstdint>
#include <string>
#include <vector>

class cMaterial;

class cTextureAnimationComponent : public cGameComponent, public cCustomShape
{
public:
    cTextureAnimationComponent();
    ~cTextureAnimationComponent() override;

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& name) override;
    void Restart() override;
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float seconds) override;
    void SetProgress(float fraction) override;
    void Stop() override { m_playing = false; }
    bool IsAnyPlaying() override { return m_playing; }
    bool IsPlaying(const std::string& name) override;
    bool IsCurrent(const std::string& name) override;
    // The owner picks by this component's shape while it is attached.
    void SetOwner(cGameObject* owner) override;
    const std::string& GetCurrentName() override { return m_name; }
    bool IsLooping() override { return m_loop; }
    void Draw() override;
    void Update(float dt) override;
    void UpdateOwnerBounds() override {}
    // Takes the named resource (none when absent) and its textures; resets the play state.
    void SetModel(const std::string& name) override;
    // value = the named animation's new length in seconds.
    void SetSpeed(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}

    // The pick shape: the current frame's box.
    const cBox3* GetBox() override;
    bool HitTest(const cRay& ray) override;
    bool IntersectRay(const cRay& ray, cVector3& point) override;

    cResourceTextureAnimation* GetResource() const { return m_resource.Get(); }
    uint32_t GetFrame() const { return m_frame; }
    uint32_t GetStep() const { return m_step; }
    float GetTimeLeft() const { return m_timeLeft; }
    const std::vector<cTextureRef>& GetTextures() const { return m_textures; }

private:
    void ApplyFrame();

    cTextureAnimationRef m_resource;
    uint32_t m_frame = 0;
    uint32_t m_step = 0;
    std::string m_name;
    bool m_forward = true;
    bool m_playing = false;
    bool m_loop = false;
    float m_time = 0.0f;
    float m_timeLeft = 0.0f;
    std::vector<cTextureRef> m_textures;
    std::vector<SharedPtr<cMaterial>> m_materials;  // one per texture, made with the textures
    const sTextureAnimation* m_current = nullptr;
    cBox3 m_box;
};
