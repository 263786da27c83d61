/*
 * Keeps a current name and uses a list as a stack of the names left before it.
 */
#include "shell/cLocationHistory.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "shell/cStateReader.h"

void cLocationHistory::Clear() {
  m_earlier.clear();
  m_current.clear();
}

bool cLocationHistory::Push(const std::string& name) {
  if (name == m_current) return false;
  // After A, B, C the list is A, B. Pushing B takes it off and leaves A, while pushing A instead
  // appends C, since only the last entry is compared.
  if (!m_earlier.empty() && m_earlier.back() == name) {
    m_earlier.pop_back();
    m_current = name;
    return true;
  }
  // The first name after Clear has no predecessor to list.
  if (!m_current.empty()) m_earlier.push_back(m_current);
  m_current = name;
  return false;
}

void cLocationHistory::Write(cStream& stream) const {
  StreamWriteString(stream, m_current);
  StreamWriteStringList(stream, m_earlier);
}

bool cLocationHistory::Read(cStream& stream) {
  m_earlier.clear();
  // Same order as Write.
  if (StreamReadString(stream, m_current) && StreamReadStringList(stream, m_earlier)) return true;
  DK_ERROR("cLocationHistory: the saved history is cut short");
  return false;
}

bool cLocationHistory::Read(cStateReader& reader) {
  m_earlier.clear();
  return reader.String(m_current) && reader.StringList(m_earlier);
}
