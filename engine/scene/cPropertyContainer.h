#pragma once
// Values of a scene object by property id, its flags and its visible and
// enabled flags. Object types bind their named properties into GetBindings()
// with the binding functions of foundation/PropertyBinding.h.

#include "foundation/PropertyBinding.h"

#include <cstdint>
#include <string>

class cGameObject;

// Object flags.
enum eObjectFlags : uint32_t
{
    ofAlwaysCollect = 0x1, // enters the render queue without a component
    ofHidden = 0x2,        // object and subtree neither collected nor drawn
    ofLightRec = 0x4,      // lit by enabled scene lights
    ofNoBatching = 0x8,    // drawn one by one by geometry batching
    ofOpaque = 0x10,       // sorted before translucent entries at effective alpha 1
};

class cPropertyContainer
{
public:
    explicit cPropertyContainer(cGameObject* owner) : m_owner(owner) {}

    // Binding first; else the owner's slot; what nobody handles is kept as text.
    bool SetProperty(int id, const std::string& text);
    bool SetPropertyFromCString(int id, const char* text) { return SetProperty(id, text ? text : ""); }
    // Binding, else the owner's slot, else the stored text ("" when none).
    bool GetProperty(int id, std::string& text);

    cBindingTable& GetBindings() { return m_bindings; }
    void ClearBindings() { m_bindings.Clear(); }

    uint32_t GetFlags() const { return m_flags; }
    bool HasFlag(uint32_t bits) const { return (m_flags & bits) != 0; }
    void SetFlag(uint32_t bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }

    bool IsVisible() const { return m_visible; }
    // Plain assignment; the effective value follows at the next propagation.
    void SetVisible(bool visible) { m_visible = visible; }
    bool IsEffectiveVisible() const { return m_effectiveVisible; }
    bool IsEnabled() const { return m_enabled; }
    // Calls the owner's OnEnabledChanged.
    void SetEnabled(bool enabled);
    bool IsEffectiveEnabled() const { return m_effectiveEnabled; }

    // Effective = own and the parent's effective (the own value without parent).
    void UpdateEffective(const cPropertyContainer* parent);

private:
    cGameObject* m_owner;
    cBindingTable m_bindings;
    uint32_t m_flags = ofNoBatching;
    bool m_visible = true;
    bool m_effectiveVisible = true;
    bool m_enabled = true;
    bool m_effectiveEnabled = true;
};
