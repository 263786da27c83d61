#pragma once
// Makes a scene object show one gscene model: maps the properties "shader",
// "filter", "model", "intensive" and "alpha_blend" onto the model's parts,
// drives the model's animation controller from the motion operations and
// draws the model with the owner's world matrix and colour. Motion
// operations answer 0, false or "" while the model has no controller.

#include "scene/cModelMotionComponent.h"

#include <cstdint>
#include <string>

class cDirectXTexture;

class cModelComponent : public cModelMotionComponent
{
public:
    // loadTexturesNow: resolve textures when the model is set even while the
    // scene manager defers them.
    explicit cModelComponent(bool loadTexturesNow = false);
    ~cModelComponent() override;

    bool SetProperty(int id, const std::string& text) override;
    void Play(const std::string& name) override;
    void Restart() override;
    void SetForward(bool forward) override;
    void SetProgress(float fraction) override;
    bool IsCurrent(const std::string& name) override;
    void SetOwner(cGameObject* owner) override;
    bool IsReserved() override;
    const std::string& GetCurrentName() override;
    bool IsForward() override;
    cModelInstance* GetModelInstance() override { return &m_model; }
    void* GetRenderInstance() override { return &m_model; }
    void Draw() override;
    void UpdateOwnerBounds() override;
    void SetModel(const std::string& name) override;
    void PrepareMaterials() override;

    // No shader resource of that name puts none on the parts.
    void SetShaderByName(const std::string& name);
    // 1 for "true" or "linear", 3 for "anisotropic", else 0; first part only.
    void SetFilterByName(const std::string& text);
    void UpdateBlendState();

    int32_t GetFilter() const { return m_filter; }
    bool IsAlphaBlend() const { return m_alphaBlend; }
    bool IsIntensive() const { return m_intensive; }
    // The tint of the outline overlay, fixed for the component's life.
    void GetOverlayColor(float rgba[4]) const;

    // The plain white texture of the outline overlay (made on first use).
    static cDirectXTexture* GetWhiteTexture();

private:
    void DrawOverlay(const cMatrix4& world);
    void DrawModel();

    int32_t m_filter = 0;
    bool m_loadTexturesNow;
    bool m_alphaBlend = true;
    bool m_intensive = false;
    uint32_t m_identity;
};

// Read as a bool property: true only for exactly "1" or "true".
bool ParseComponentBool(const std::string& text);
