#pragma once
// Serves objects that draw their subtree into a texture and then show that
// texture: BeginTarget / BeginPooledTarget select and clear the target (with
// an optional own viewport), EndTarget / EndPooledTarget return to the
// previous one and draw the picture. The picture holds premultiplied colour,
// so it is blended with (ONE, INVSRCALPHA) and faded by scaling all four
// channels with the colour's alpha. Draw itself does nothing: the owner draws
// through these operations.

#include "foundation/SharedPtr.h"
#include "graphics/cBlendState.h"
#include "graphics/cModelInstance.h"
#include "platform/RenderDevice.h"
#include "scene/cGameComponent.h"

#include <cstdint>
#include <string>

class cMaterial;
class cModelAnimController;
class cRenderTexture;

class cRenderTargetComponent : public cGameComponent
{
public:
    cRenderTargetComponent();
    ~cRenderTargetComponent() override;

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& name) override;
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float seconds) override;
    void SetProgress(float) override {}
    void Stop() override;
    bool IsAnyPlaying() override;
    bool IsPlaying(const std::string& name) override;
    bool IsCurrent(const std::string&) override { return false; }
    void SetOwner(cGameObject* owner) override;
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    void Draw() override {}
    void Update(float dt) override;
    void UpdateOwnerBounds() override;
    void SetModel(const std::string& name) override;
    void SetSpeed(const std::string& name, float value) override;
    void SetTextureOffset(float u, float v) override;

    // texture null: a pooled target pushed on the device's stack.
    void BeginTarget(uint32_t fillArgb, cRenderTexture* texture);
    void BeginPooledTarget(uint32_t fillArgb) { BeginTarget(fillArgb, nullptr); }
    // texture null: EndPooledTarget.
    void EndTarget(cRenderTexture* texture);
    void EndPooledTarget();
    void DrawPicture(cRenderTexture* texture);
    void SetColour(float r, float g, float b, float a);
    // Width or height 0: no own viewport.
    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ);
    const platform::sRdViewport& GetViewport() const { return m_viewport; }
    const SharedPtr<cMaterial>& GetMaterial() const { return m_material; }
    // The premultiplied-alpha blend of the picture.
    static const cBlendState& PictureBlend();

private:
    cModelAnimController* Controller() const { return m_model.GetController(); }
    void OnFilterChanged(const std::string& text);
    bool HasOwnViewport() const { return m_viewport.width != 0 && m_viewport.height != 0; }
    void DrawQuad(cRenderTexture* texture, float a);

    cModelInstance m_model;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SharedPtr<cMaterial> m_material;
    platform::sRdViewport m_viewport{0, 0, 0, 0, 0.0f, 1.0f};
    platform::sRdViewport m_savedViewport;
};
