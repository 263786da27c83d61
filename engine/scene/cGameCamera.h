#pragma once
// Camera objects: "camera" (a perspective camera set by properties, or an
// orthographic one that copies the scene manager's default camera) and
// "camera_ex" (placed by its world matrix, with its own aspect and an extra
// projection, the eye of a "camera_screen"). Every object collected below a
// camera is drawn with its view; a picking camera turns the mouse into the
// scene's pick ray in the input pass, the last one visited winning.

#include "graphics/cCameraView.h"
#include "scene/cGameObject.h"

#include <string>

class cGameCamera : public cGameObject
{
public:
    cGameCamera(const std::string& name, cGameObject* parent);

    void OnLoaded() override;
    void PrepareInput() override;
    const char* GetTypeName() const override { return "camera"; }
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    void Update(float dt) override;

    cCameraView& GetView() { return m_view; }
    const cCameraView& GetView() const { return m_view; }
    bool IsPicking() const { return m_picking; }
    void SetPicking(bool on) { m_picking = on; }
    bool IsProjectionChanged() const { return m_projectionChanged; }
    const cMatrix4& GetOffset() const { return m_offset; }

    // Projection setters, as the properties reach them.
    void SetFov(const float& radians) { m_fov = radians; m_projectionChanged = true; }
    void SetZNear(const float& value) { m_znear = value; m_projectionChanged = true; }
    void SetZFar(const float& value) { m_zfar = value; m_projectionChanged = true; }
    void SetAspect(const float& value) { m_aspect = value; m_projectionChanged = true; }
    void SetOrtho(const bool& on) { m_ortho = on; m_projectionChanged = true; }
    bool IsOrtho() const { return m_ortho; }

    // "offset": twelve "%f" values, the first three columns of the four rows.
    std::string GetOffsetText() const;
    void SetOffsetText(const std::string& text);

protected:
    // offset x (world or local matrix) becomes the view's camera transform.
    void SetCameraMatrix();
    // With ortho set the default camera's whole view is copied; false otherwise.
    bool CopyDefaultView();
    // fov is kept in radians; the view takes degrees.
    void SetPerspective(float aspect);

    cCameraView m_view;
    cMatrix4 m_offset;
    float m_aspect = 4.0f / 3.0f;
    float m_fov = 1.5707964f;
    float m_znear = 1.0f;
    float m_zfar = 2000.0f;
    bool m_useWorldMatrix = false;
    bool m_picking = true;
    bool m_projectionChanged = false;
    bool m_ortho = false;

private:
    void SetZEnable(const bool& on) { m_view.SetDepthOverride(on, true); }
    void BindProperties();
};

class cGameCameraEx : public cGameCamera
{
public:
    cGameCameraEx(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "camera_ex"; }
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    void Update(float dt) override;

    // Multiplied onto the perspective projection (the screen camera's fitting).
    void SetExtraProjection(const cMatrix4& m) { m_extraProjection = m; }
    const cMatrix4& GetExtraProjection() const { return m_extraProjection; }
    // Rebuilds the projection now when a projection property changed.
    void UpdateProjection();

private:
    cMatrix4 m_extraProjection;
};
