#pragma once
// Serves objects that draw their subtree into a texture and then show that
// texture: BeginTarget / BeginPooledTarget select and clear the target (with
// an optional own viewport), EndTarget / EndPooledTarget return to the
// previous one and draw the picture. The picture holds premultiplied colour,
// so it is blended with (ONE, INVSRCALPHA) and faded by scaling all four
// channels with the colour's alpha. Draw itself does nothing: the owner draws
// through these operations. With a model of its own the picture is mapped
// onto that model instead of a screen quad.

#include "foundation/SharedPtr.h"
#include "foundation/cColorRGBA.h"
#include "graphics/cBlendState.h"
#include "platform/RenderDevice.h"
#include "scene/cModelMotionComponent.h"

#include <cstdint>
#include <string>

class cDirectXTexture;
class cMaterial;

class cRenderTargetComponent : public cModelMotionComponent
{
public:
    cRenderTargetComponent();
    ~cRenderTargetComponent() override;

    void Play(const std::string& name) override;
    void SetProgress(float) override {}
    bool IsCurrent(const std::string&) override { return false; }
    void SetOwner(cGameObject* owner) override;
    const std::string& GetCurrentName() override;
    void Draw() override {}
    void UpdateOwnerBounds() override;
    void SetModel(const std::string& name) override;

    // texture null: a pooled target pushed on the device's stack.
    void BeginTarget(uint32_t fillArgb, cDirectXTexture* texture);
    void BeginPooledTarget(uint32_t fillArgb) { BeginTarget(fillArgb, nullptr); }
    // texture null: EndPooledTarget.
    void EndTarget(cDirectXTexture* texture);
    void EndPooledTarget();
    void DrawPicture(cDirectXTexture* texture);
    void SetColour(float r, float g, float b, float a);
    cColorRGBA GetColour() const { return {m_colour[0], m_colour[1], m_colour[2], m_colour[3]}; }
    // Width or height 0: no own viewport.
    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ);
    const platform::sRdViewport& GetViewport() const { return m_viewport; }
    const SharedPtr<cMaterial>& GetMaterial() const { return m_material; }
    // The first part's stage-0 texture of the own model, as the model set it.
    cDirectXTexture* GetModelTexture() const { return m_modelTexture; }
    // The premultiplied-alpha blend of the picture.
    static const cBlendState& PictureBlend();

private:
    void OnFilterChanged(const std::string& text);
    bool HasOwnViewport() const { return m_viewport.width != 0 && m_viewport.height != 0; }
    void DrawQuad(cDirectXTexture* texture, float a);
    void DrawOnModel(cDirectXTexture* texture, float a);

    cDirectXTexture* m_modelTexture = nullptr;
    float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SharedPtr<cMaterial> m_material;
    platform::sRdViewport m_viewport{0, 0, 0, 0, 0.0f, 1.0f};
    platform::sRdViewport m_savedViewport;
};
