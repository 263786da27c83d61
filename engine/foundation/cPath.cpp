/*
 * Splits a path once, in the constructor, so that the parts are stored strings. Backslashes are
 * converted first, which lets the later searches look for '/' alone.
 */
#include "foundation/cPath.h"

#include "foundation/FileSystem.h"
#include "foundation/TextEncoding.h"

std::string NormalizeSlashes(const std::string& path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

cPath::cPath(const std::string& path) : m_fullPath(NormalizeSlashes(path)) {
  // "a\b/File.TXT" gives directory "a/b", name "File" and extension "txt".
  size_t slash = m_fullPath.rfind('/');
  if (slash == std::string::npos) {
    m_fileName = m_fullPath;
  } else {
    m_directory = m_fullPath.substr(0, slash);
    m_fileName = m_fullPath.substr(slash + 1);
  }
  // Searching the file name alone keeps a dot in a folder name from starting an extension.
  size_t dot = m_fileName.rfind('.');
  if (dot == std::string::npos) {
    m_name = m_fileName;
  } else {
    m_name = m_fileName.substr(0, dot);
    m_extension = ToLowerNarrow(m_fileName.substr(dot + 1));
  }
  m_directoryAndName = m_directory + "/" + m_name;
}

std::string cPath::GetFullPath() const {
  // An absolute path ("/x") has an empty directory here but is already full.
  if (!m_directory.empty() || (!m_fullPath.empty() && m_fullPath[0] == '/')) return m_directoryAndName;
  const std::string& folder = GetCurrentFolder();
  if (!folder.empty() && folder.back() == '/') return folder + m_fullPath;
  return folder + "/" + m_fullPath;
}
