#pragma once
// A path split into its parts. Both '\' and '/' separate folders; every part
// is stored with '/'.

#include <string>

class cPath {
 public:
  cPath() = default;
  explicit cPath(const std::string& path);

  const std::string& GetPath() const { return m_fullPath; }
  // Lower case, without the dot.
  const std::string& GetExtension() const { return m_extension; }
  const std::string& GetDirectory() const { return m_directory; }
  // File name without its extension.
  const std::string& GetName() const { return m_name; }
  // Directory + "/" + name (the slash is there even without a directory).
  const std::string& GetDirectoryAndName() const { return m_directoryAndName; }
  const std::string& GetFileName() const { return m_fileName; }

  // Directory and name when there is a directory, else the working folder +
  // "/" + the path.
  std::string GetFullPath() const;

  bool operator==(const cPath& other) const { return m_fullPath == other.m_fullPath; }

 private:
  std::string m_fullPath;
  std::string m_extension;
  std::string m_directory;
  std::string m_name;
  std::string m_directoryAndName;
  std::string m_fileName;
};

// Replaces every '\' with '/'.
std::string NormalizeSlashes(const std::string& path);
