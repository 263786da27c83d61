/*
 * Splits a mask into folder and pattern, asks the platform layer for the matches and sorts them
 * into folders and files. cDirectoryListing scans once when constructed and again on Refresh.
 * Between those calls its lists are a snapshot that does not follow changes on disk.
 */
#include "foundation/cDirectoryListing.h"

#include <algorithm>

#include "foundation/FileSystem.h"
#include "platform/PlatformFileSystem.h"

void ListFiles(std::vector<std::string>& folderNames, std::vector<cPath>& files,
               const std::string& mask, bool prefixWithWorkingFolder) {
  folderNames.clear();
  files.clear();
  std::string normalized = NormalizeSlashes(mask);
  std::string folder, pattern = normalized;
  size_t slash = normalized.rfind('/');
  if (slash != std::string::npos) {
    // For "/a*" the part before the slash is empty, the same as for a mask with no folder, so the
    // root is named outright.
    folder = slash == 0 ? "/" : normalized.substr(0, slash);
    pattern = normalized.substr(slash + 1);
  }
  std::vector<platform::DirEntry> entries;
  platform::ListFolder(folder, pattern, entries);
  // Byte order, so that scans (and duplicate resolution) never depend on the
  // order the file system returns.
  std::sort(entries.begin(), entries.end(),
            [](const platform::DirEntry& a, const platform::DirEntry& b) { return a.name < b.name; });

  // Goes on files alone; the folder part of the mask is not added to either list.
  std::string prefix;
  if (prefixWithWorkingFolder) {
    prefix = GetCurrentFolder();
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
  }
  for (const platform::DirEntry& e : entries) {
    if (e.isFolder)
      folderNames.push_back(e.name);
    else
      files.emplace_back(prefix + e.name);
  }
}

cDirectoryListing::cDirectoryListing(const std::string& mask, bool prefixWithWorkingFolder)
    : m_mask(mask), m_prefixWithWorkingFolder(prefixWithWorkingFolder) {
  Refresh();
}

void cDirectoryListing::Refresh() { ListFiles(m_folderNames, m_files, m_mask, m_prefixWithWorkingFolder); }
