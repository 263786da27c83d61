/*
 * Reads, writes and installs bindings in a table keyed by interned id. Name-based calls turn the
 * name into an id first. Reads never insert an entry, while writing to an unbound id creates a
 * text holder whose text passes to the binding installed later.
 */
#include "foundation/PropertyBinding.h"

#include "foundation/TextEncoding.h"
#include "foundation/cPropertyNameTable.h"

void cPropertyBinding::Rebind(cBindingEntry& entry, const SharedPtr<cPropertyBinding>& binding) {
  std::string text;
  // Must run before the assignment below, which may drop the last reference to the old binding.
  // With "800" held as text and an int member being bound, the member becomes 800 here; with no
  // readable old binding, it keeps its own value.
  if (entry.binding && binding && entry.binding->Get(text)) binding->Set(text);
  entry.binding = binding;
}

const cBindingEntry* cBindingTable::Find(int id) const {
  auto it = m_entries.find(id);
  return it == m_entries.end() ? nullptr : &it->second;
}

cBindingEntry* cBindingTable::Find(int id) {
  auto it = m_entries.find(id);
  return it == m_entries.end() ? nullptr : &it->second;
}

cBindingEntry& cBindingTable::FindOrInsert(int id) { return m_entries[id]; }

bool cBindingTable::GetValue(const std::string& name, std::string& out) const {
  return GetValue(GetPropertyId(name), out);
}

bool cBindingTable::GetValue(int id, std::string& out) const {
  const cBindingEntry* entry = Find(id);
  return entry && entry->binding && entry->binding->Get(out);
}

void cBindingTable::SetValue(int id, const std::string& text) {
  cBindingEntry& entry = FindOrInsert(id);
  if (!entry.binding) entry.binding.Reset(new cTextBinding);
  entry.binding->Set(text);
}

void SetStringProperty(cBindingTable& table, const std::string& name, const std::string& text) {
  table.SetValue(GetPropertyId(name), text);
}

void InstallBinding(cBindingTable& table, const std::string& name, cPropertyBinding* binding) {
  cBindingEntry& entry = table.FindOrInsert(GetPropertyId(name));
  cPropertyBinding::Rebind(entry, SharedPtr<cPropertyBinding>(binding));
}

cWideCodec::Value cWideCodec::Parse(const std::string& text) { return StringToWide(text); }

std::string cWideCodec::Format(const Value& value) { return WideToString(value); }
