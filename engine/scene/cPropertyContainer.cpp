/*
 * Resolves a property id for reads and writes in the same order, and derives the effective flags
 * from the object's own and its parent's.
 */
#include "scene/cPropertyContainer.h"

#include "scene/cGameObject.h"

namespace
{
// An entry may exist without a binding; it gets a text binding on first use, so callers can
// dereference the result.
cPropertyBinding& TextHolder(cBindingEntry& entry)
{
    if (!entry.binding)
        entry.binding.Reset(new cTextBinding);
    return *entry.binding;
}
} // namespace

bool cPropertyContainer::SetProperty(int id, const std::string& text)
{
    if (cBindingEntry* entry = m_bindings.Find(id))
    {
        TextHolder(*entry).Set(text);
        return true;
    }
    if (m_owner && m_owner->SetProperty(id, text))
        return true;
    TextHolder(m_bindings.FindOrInsert(id)).Set(text);
    return true;
}

bool cPropertyContainer::GetProperty(int id, std::string& text)
{
    // Set-only bindings leave the text alone: they read as empty.
    text.clear();
    if (cBindingEntry* entry = m_bindings.Find(id))
        return TextHolder(*entry).Get(text);
    if (m_owner && m_owner->GetProperty(id, text))
        return true;
    // Even a read inserts an entry, so from then on this id is answered by the table and the owner
    // is not asked again.
    return TextHolder(m_bindings.FindOrInsert(id)).Get(text);
}

void cPropertyContainer::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_owner)
        m_owner->OnEnabledChanged();
}

void cPropertyContainer::UpdateEffective(const cPropertyContainer* parent)
{
    // Reads the parent's effective flags, so parents must be updated before their children.
    m_effectiveVisible = m_visible && (!parent || parent->m_effectiveVisible);
    m_effectiveEnabled = m_enabled && (!parent || parent->m_effectiveEnabled);
}
