/*
 * Turns mouse input into an integer and shows that integer as a button position and a clip
 * position. Loading finds the child parts and measures the travel. From then on input goes through
 * DraggedValue() into SetValue(), which alone stores the value and moves everything that shows it.
 * Bound changes pass through SetValue() too, so the value is clamped again.
 */
#include "scene/cGameSlider.h"

#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "scene/ControlHooks.h"
#include "scene/cGameButtonBase.h"
#include "scene/cSceneManager.h"

#include <algorithm>

namespace
{
// A box of the object's own space, or the fallback when there is no object.
// An empty box (a part without a model) is a point at the origin, so the
// travel is 0 rather than the difference of two infinities.
cBox3 LocalBox(cGameObject* object, const cBox3& fallback)
{
    const cBox3 box = object ? object->GetTransform().m_localBounds : fallback;
    return box.IsEmpty() ? cBox3(cVector3(), cVector3()) : box;
}

// min + share x (max - min), truncated.
int ValueAt(float share, int min, int max)
{
    return min + static_cast<int>(share * static_cast<float>(max - min));
}
} // namespace

cGameSlider::cGameSlider(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_model(std::make_unique<cModelComponent>())
{
    SetComponent(m_model.get());
    m_model->SetOwner(this);
    cBindingTable& b = GetProperties().GetBindings();
    BindIntPropertyMethods(b, "cur", this, &cGameSlider::GetValue, &cGameSlider::SetValue);
    BindIntPropertyMethods(b, "min", this, nullptr, &cGameSlider::SetMin);
    BindIntPropertyMethods(b, "max", this, nullptr, &cGameSlider::SetMax);
    BindBoolProperty(b, "vertical", m_vertical);
    BindStringPropertyMethods(b, "release_snd", this, nullptr, &cGameSlider::SetReleaseSound);
}

cGameSlider::~cGameSlider()
{
    // The bindings call into this slider and the base holds a plain pointer to the model, so both
    // let go before the model is freed.
    GetProperties().ClearBindings();
    m_releaseSound.Reset();
    SetComponent(nullptr);
    m_model.reset();
}

void cGameSlider::OnLoaded()
{
    PrepareMaterials();
    FindParts();
    // Clip and motion are stopped as soon as they start; SetValue() places them by the value's
    // fraction.
    GetAnimation().Play("fill");
    GetAnimation().Stop("fill");
    GetMotion().Play("fill");
    GetMotion().StopIfCurrent("fill");
}

void cGameSlider::FindParts()
{
    m_button = FindChildByProperty("object", "button");
    m_tracker = FindChildByProperty("object", "tracker");
    if (!m_tracker)
        LogLine(llInfo, __FILE__, __LINE__, "cGameSlider: Tracker object not found, check the model");
    m_trackerBox = LocalBox(m_tracker, GetTransform().m_localBounds);
    if (!m_button)
        LogLine(llInfo, __FILE__, __LINE__, "cGameSlider: Button object not found, check the model");
    const cBox3 buttonBox = LocalBox(m_button, m_trackerBox);
    // With a track from x = -100 to 100 and a button from -10 to 10, the start is -90 and the
    // range 200 - 10 = 190.
    m_start = m_trackerBox.min + buttonBox.max;
    m_range = m_trackerBox.max - m_trackerBox.min;
    m_range.x -= (buttonBox.max.x - buttonBox.min.x) * 0.5f;
    m_range.y -= (buttonBox.max.y - buttonBox.min.y) * 0.5f;
}

float cGameSlider::GetFraction() const
{
    if (m_max == m_min)
        return 0.0f;
    return static_cast<float>(m_cur - m_min) / static_cast<float>(m_max - m_min);
}

void cGameSlider::SetMin(int value)
{
    m_min = value;
    SetValue(m_cur);
}

void cGameSlider::SetMax(int value)
{
    m_max = value;
    SetValue(m_cur);
}

void cGameSlider::SetValue(int value)
{
    m_cur = value < m_min ? m_min : value > m_max ? m_max : value;
    const float t = GetFraction();
    const cVector3 offset = m_vertical ? cVector3(0.0f, -m_range.y * t, 0.0f) : cVector3(m_range.x * t, 0.0f, 0.0f);
    if (m_button)
    {
        cMatrix4 shift;
        // Only the difference from the last offset is applied, which keeps the button's own
        // placement. With a range of 190 and bounds 0 to 100, going from 50 to 60 changes the
        // offset from 95 to 114, a shift of 19.
        shift.SetTranslation(offset - m_lastOffset);
        cTransform& transform = m_button->GetTransform();
        transform.m_local = transform.m_local * shift;
        transform.m_worldDirty = true;
    }
    m_lastOffset = offset;
    if (!m_inChange)
    {
        // A handler may set the value again; the flag keeps that nested call from firing the event
        // without end.
        m_inChange = true;
        FireEvent("on_change");
        m_inChange = false;
    }
    GetAnimation().SetTime("fill", t);
    GetMotion().SetProgress("fill", t);
}

int cGameSlider::DraggedValue()
{
    const cRay ray = GetLocalPickRay();
    const float travel = m_vertical ? m_range.y : m_range.x;
    // No travel or no span: nothing to divide by, the value stays at min.
    if (!(travel > 0.0f) || m_max == m_min)
        return m_min;
    if (m_vertical)
    {
        // The vertical value grows as y falls, matching the negative offset in SetValue(). With
        // travel 200 and bounds 0 to 100, dy = 50 gives a share of 0.75 and the value 75.
        const float dy = std::clamp(ray.origin.y - m_start.y, 0.0f, travel);
        return ValueAt(1.0f - dy / travel, m_min, m_max);
    }
    const float dx = std::clamp(ray.origin.x - m_start.x, 0.0f, travel);
    // Truncation means max is reached only at full travel: with travel 190 and bounds 0 to 100, dx
    // = 100 gives 52.
    return m_min + static_cast<int>(dx * static_cast<float>(m_max - m_min) / travel);
}

bool cGameSlider::PressStartsDrag()
{
    if (!IsLeftButtonPressed())
        return false;
    // Each part is tested in its own space with its own pick ray. Without a tracker the slider's
    // own box takes the click.
    if (m_button && m_button->GetTransform().m_localBounds.IntersectRay(m_button->GetLocalPickRay()))
        return true;
    cGameObject* track = m_tracker ? m_tracker : this;
    return track->GetTransform().m_localBounds.IntersectRay(track->GetLocalPickRay());
}

void cGameSlider::SetDragging(bool dragging)
{
    // Input calls this repeatedly, so the sound and the modal switch must happen only on a real
    // change.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    if (!dragging)
        PlayControlSound(m_releaseSound);
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->SetModal(this, dragging);
}

bool cGameSlider::OnInput()
{
    if (m_dragging && IsLeftButtonDown())
    {
        const int value = DraggedValue();
        // A mouse held still must not fire "on_change" again.
        if (value != m_cur)
            SetValue(value);
        return false;
    }
    // A press only starts the drag; the value follows from the next input call. Once the button is
    // up there is no press, so the same line ends the drag.
    SetDragging(PressStartsDrag());
    return false;
}
