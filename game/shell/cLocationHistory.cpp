#include "shell/cLocationHistory.h"

bool cLocationHistory::Push(const std::string& name) {
  if (name == m_current) return false;
  if (!m_earlier.empty() && m_earlier.back() == name) {
    m_earlier.pop_back();
    m_current = name;
    return true;
  }
  if (!m_current.empty()) m_earlier.push_back(m_current);
  m_current = name;
  return false;
}
