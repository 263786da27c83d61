#include "foundation/cPropertyNameTable.h"

int cPropertyNameTable::GetId(const std::string& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto [it, added] = m_ids.try_emplace(name, 0);
  if (added) it->second = static_cast<int>(m_ids.size());
  return it->second;
}

void cPropertyNameTable::SetFixedId(const std::string& name, int id) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_ids[name] = id;
}

int cPropertyNameTable::Count() {
  std::lock_guard<std::mutex> hold(m_lock);
  return static_cast<int>(m_ids.size());
}

int cPropertyNameTable::Find(const std::string& name) {
  std::lock_guard<std::mutex> hold(m_lock);
  auto it = m_ids.find(name);
  return it == m_ids.end() ? -1 : it->second;
}

cPropertyNameTable* GetPropertyNameTable() {
  // Loader threads may intern the very first name; creation must happen once.
  // Never destroyed: destructors that run at exit may still intern names.
  static std::mutex* creation = new std::mutex;
  std::lock_guard<std::mutex> hold(*creation);
  return cPropertyNameTable::Instance();
}

int GetPropertyId(const std::string& name) { return GetPropertyNameTable()->GetId(name); }
