#pragma once
// "slider": an integer value between "min" and "max" shown by a child
// "button" object moved along a child "tracker" object (children found by
// their property "object"), and by the clip and motion "fill" positioned at
// the value's fraction. Dragging the button or clicking the tracker moves the
// value; while dragged the slider is the modal object, so it alone receives
// input. With min = max or a tracker without travel the value stays at min.

#include <memory>
#include <string>

#include "foundation/cBox3.h"
#include "foundation/cVector3.h"
#include "scene/cGameForm.h"
#include "scene/cGameObject.h"
#include "scene/cModelComponent.h"

class cGameSlider : public cGameObject
{
public:
    cGameSlider(const std::string& name, cGameObject* parent);
    ~cGameSlider() override;

    using cGameObject::GetProperty;
    using cGameObject::SetProperty;

    void OnLoaded() override;
    bool OnInput() override;  // always false
    const char* GetTypeName() const override { return "slider"; }

    // Clamps to [min, max], moves the button and "fill", fires "on_change".
    void SetValue(int value);
    int GetValue() const { return m_cur; }
    // Store the bound and re-apply the current value.
    void SetMin(int value);
    void SetMax(int value);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    // The value's place between min and max, 0 when they are equal.
    float GetFraction() const;
    bool IsDragging() const { return m_dragging; }
    bool IsVertical() const { return m_vertical; }
    void SetReleaseSound(const std::string& name) { m_releaseSound.SetByName(name); }

    cGameObject* GetTracker() const { return m_tracker; }
    cGameObject* GetButton() const { return m_button; }
    const cVector3& GetStart() const { return m_start; }
    const cVector3& GetRange() const { return m_range; }
    const cVector3& GetLastOffset() const { return m_lastOffset; }

private:
    void FindParts();
    // The value under the mouse while dragging.
    int DraggedValue();
    bool PressStartsDrag();
    void SetDragging(bool dragging);

    std::unique_ptr<cModelComponent> m_model;
    cGameObject* m_tracker = nullptr;
    cGameObject* m_button = nullptr;
    cVector3 m_start;
    cVector3 m_range;
    cVector3 m_lastOffset;
    bool m_inChange = false;
    int m_cur = 0;
    int m_min = 0;
    int m_max = 100;
    cBox3 m_trackerBox;
    bool m_vertical = false;
    bool m_dragging = false;
    cFormSoundRef m_releaseSound;
};
