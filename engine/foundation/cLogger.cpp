#include "foundation/cLogger.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cFileStream.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformLog.h"

namespace {

void LoggerSink(int level, const char* file, int line, const char* message) {
  // The front end's lines arrive formatted; position and text stay together.
  // A line racing the logger's destruction must not create a new logger.
  if (cLogger* logger = cLogger::Existing())
    logger->WriteLine(level, file, line, message);
  else
    platform::WriteDebugOutput(std::string(message) + "\n");
}

std::string TimeWithoutLineFeed() {
  std::string time = GetTimeString();
  if (!time.empty() && time.back() == '\n') time.pop_back();
  return time;
}

bool FolderExists(const std::string& folder) {
  return !cDirectoryListing(folder).GetFolderNames().empty();
}

}  // namespace

cLogger::cLogger() { SetLogSink(&LoggerSink); }

cLogger::~cLogger() {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  SetLogSink(nullptr);
  WriteFooter();
  m_file.reset();
}

void cLogger::WriteFooter() {
  if (!m_opened) return;
  WriteRaw("\n======== " + m_shortName + " Log end: " + TimeWithoutLineFeed() + " ========\n");
}

void cLogger::Log(int level, const char* file, int line, const char* format, ...) {
  char message[kLogMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  WriteLine(level, file, line, message);
}

void cLogger::SetLocation(int level, const char* file, int line) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  m_pendingLevel = level;
  m_pendingFile = file;
  m_pendingLine = line;
}

void cLogger::Print(const char* format, ...) {
  char message[kLogMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  int level, line;
  const char* file;
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    level = m_pendingLevel;
    file = m_pendingFile;
    line = m_pendingLine;
  }
  WriteLine(level, file, line, message);
}

std::string cLogger::BuildLine(int level, const char* file, int line, const char* message) const {
  std::string text;
  if (m_timestamps) {
    char ms[16];
    std::snprintf(ms, sizeof ms, "%8d", platform::GetMonotonicMilliseconds());
    text = platform::FormatLocalTime("%H:%M:%S ") + ms;
  }
  char thread[32];
  std::snprintf(thread, sizeof thread, " > %i > ", platform::GetThreadId());
  text += thread;
  std::string position = std::string(file ? file : "") + "(" + std::to_string(line) + "): ";
  switch (level) {
    case llWarning: text += "Warning: "; break;
    case llError: text += position + "Error: "; break;
    case llFatal: text += position + "PROGRAM ABORTING! "; break;
    default: break;
  }
  return text + message;
}

void cLogger::WriteLine(int level, const char* file, int line, const char* message) {
  std::string cut(message ? message : "");
  if (cut.size() > kLogMessageSize - 1) cut.resize(kLogMessageSize - 1);
  {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (level < llInfo || level > llFatal) {
      platform::WriteDebugOutput(cut);
      return;
    }
    std::string text = BuildLine(level, file, line, cut.c_str()) + "\n";
    WriteRaw(text);
    platform::WriteDebugOutput(text);
  }
  // Out of the lock: exit destroys the logger, which writes the footer.
  if (level == llFatal) std::exit(kExitCodeFatal);
}

bool cLogger::OpenFile(const std::string& path) {
  m_fileName = path;
  // A fresh file, as the safe writes make their temporaries: whatever stands
  // at the name (a link planted there too) is unlinked, never written
  // through, and "create new" refuses what appears there meanwhile.
  RemoveFile(path);
  m_file = std::make_unique<cFileStream>(path, 1, 6, 2);
  return m_file->IsOpen();
}

void cLogger::Open(bool fileLogging, bool useLogFolder, bool timestamps) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (m_opened) return;
  m_fileLogging = fileLogging;
  m_timestamps = timestamps;
  if (fileLogging) {
    std::string folder = GetLogDirectory();
    GetApplicationConfig()->GetValues().GetValue("short_name", m_shortName);
    bool opened = !useLogFolder && OpenFile("./" + RotateLogFiles(m_shortName));
    // Rotating in a missing folder would rename files in the working folder
    // instead; without the folder there is simply no log file.
    if (!opened && !folder.empty() && FolderExists(folder))
      OpenFile(folder + "/" + RotateLogFiles(m_shortName, folder));
  }
  m_opened = true;
  WriteRaw("======== " + m_shortName + " Log: " + TimeWithoutLineFeed() + " ========\n\n");
}

void cLogger::WriteRaw(const std::string& text) {
  std::lock_guard<std::recursive_mutex> hold(m_lock);
  if (text.empty() || !m_opened || !m_fileLogging) return;
  if (m_file) {
    m_file->Write(text.data(), static_cast<uint32_t>(text.size()));
    return;
  }
  if (m_fileName.empty()) return;
  cFileStream once(m_fileName, 2, 6, 2);
  once.Seek(0, cStream::soEnd);
  once.Write(text.data(), static_cast<uint32_t>(text.size()));
}

cLogger* GetLogger() { return cLogger::Instance(); }

std::string RotateLogFiles(const std::string& shortName, const std::string& folder) {
  std::string prefix = folder.empty() ? std::string() : folder + "/";
  // The listing is sorted by byte order, so the oldest log comes first.
  cDirectoryListing listing(prefix + shortName + "_*.txt");
  // A link is never a log: not counted, moved or removed (its target may be
  // anything).
  std::vector<cPath> files;
  for (const cPath& file : listing.GetFiles())
    if (!platform::IsLink(prefix + file.GetFileName())) files.push_back(file);
  size_t count = files.size();
  if (count > 4) {
    RemoveFile(prefix + files[0].GetFileName());
    for (size_t i = 1; i < count; ++i)
      RenameFile(prefix + files[i].GetFileName(), prefix + files[i - 1].GetFileName());
    count -= 1;
  }
  return shortName + "_" + std::to_string(count) + ".txt";
}

std::string GetLogDirectory() {
  std::string folder;
  GetApplicationConfig()->GetValues().GetValue("log_directory", folder);
  return folder;
}

std::string GetTimeString() { return platform::GetCtimeText(); }
