#pragma once
// "water2d": a model whose effect scrolls through the frames of a texture
// sheet (frames_per_line x frames_per_line cells, the first `frames` shown in
// row order, one cycle every `speed` seconds) through "g_BumpMatrix". With
// effects off the model has no effect and nothing is set.

#include "foundation/cMatrix4.h"
#include "graphics/cDirectXShaderVariable.h"
#include "scene/cGameGeometry.h"

#include <string>

class cEffect;

class cGameWater2d : public cGameGeometry
{
public:
    cGameWater2d(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "water2d"; }
    void Update(float dt) override;

    // The sheet matrix at a time within the cycle.
    cMatrix4 FrameMatrix(float time) const;
    float GetTime() const { return m_time; }

private:
    int m_frames = 60;
    int m_framesPerLine = 8;
    cEffect* m_lastEffect = nullptr;
    cDirectXShaderVariable m_bumpMatrix;
    float m_time = 0.0f;
    float m_speed = 2.0f;
};
