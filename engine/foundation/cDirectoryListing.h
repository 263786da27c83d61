#pragma once
// Listing of a folder by a wildcard mask ('*' and '?' in the last path part,
// case-sensitive; "*.*" matches every name). Results are sorted by byte order
// so that scans do not depend on the file system's order. A mask without
// wildcards is the existence test for a file or folder.

#include <string>
#include <vector>

#include "foundation/cPath.h"

// Fills the folder names and the files (prefix + name; the prefix is the
// working folder and "/" when `prefixWithWorkingFolder`). Both lists are
// cleared first; no match or a missing folder leaves them empty.
void ListFiles(std::vector<std::string>& folderNames, std::vector<cPath>& files,
               const std::string& mask, bool prefixWithWorkingFolder);

class cDirectoryListing {
 public:
  explicit cDirectoryListing(const std::string& mask, bool prefixWithWorkingFolder = false);
  ~cDirectoryListing() = default;

  void Refresh();

  const std::string& GetMask() const { return m_mask; }
  const std::vector<std::string>& GetFolderNames() const { return m_folderNames; }
  const std::vector<cPath>& GetFiles() const { return m_files; }
  // Files and folders together.
  size_t Count() const { return m_folderNames.size() + m_files.size(); }
  bool IsEmpty() const { return Count() == 0; }

 private:
  std::string m_mask;
  std::vector<std::string> m_folderNames;
  std::vector<cPath> m_files;
  bool m_prefixWithWorkingFolder;
};
