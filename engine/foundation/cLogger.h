#pragma once
// The program's one log. Every line goes to the debugger output (standard
// error) and, once Open has run with file logging on, to a numbered log file
// in the per-user folder; at most five log files are kept. A fatal line ends
// the program with exit code 3 through the normal exit path, so the footer
// is still written. The logger installs itself behind the log front end
// (foundation/Log.h) when it is created.

#include <memory>
#include <mutex>
#include <string>

#include "foundation/SingletoneBase.h"

class cFileStream;

class cLogger : public cSingleton<cLogger> {
 public:
  static constexpr int kExitCodeFatal = 3;

  cLogger();
  ~cLogger() override;

  // Writes one line (level, source position and message together under one
  // hold of the lock, so lines of several threads never mix).
  void Log(int level, const char* file, int line, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  // The same with the message already formatted (cut to kLogMessageSize - 1 bytes).
  void WriteLine(int level, const char* file, int line, const char* message);

  // The two-call form: SetLocation stores the position that the next Print
  // of this logger uses. Kept for callers written that way; Log is preferred.
  void SetLocation(int level, const char* file, int line);
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Starts file logging: the "log_directory" folder of the configuration
  // when `useLogFolder`, else the working folder first. Writes the header.
  void Open(bool fileLogging, bool useLogFolder, bool timestamps);
  // Appends the text to the log file unchanged; nothing before Open, with
  // file logging off or for an empty text.
  void WriteRaw(const std::string& text);

  const std::string& GetFileName() const { return m_fileName; }
  bool IsOpened() const { return m_opened; }

 private:
  std::string BuildLine(int level, const char* file, int line, const char* message) const;
  bool OpenFile(const std::string& path);
  void WriteFooter();

  std::string m_shortName;
  std::string m_fileName;
  bool m_opened = false;
  bool m_fileLogging = false;
  bool m_timestamps = false;
  std::unique_ptr<cFileStream> m_file;
  int m_pendingLevel = 0;
  const char* m_pendingFile = "";
  int m_pendingLine = 0;
  std::recursive_mutex m_lock;
};

cLogger* GetLogger();

// Keeps at most four old logs of the short name in the folder (the working
// folder when empty): with five or more, the oldest is deleted and the rest
// move down one number. Links are no logs and are left alone. Returns the
// name (without folder) for the new log, which the logger makes as a fresh
// file.
std::string RotateLogFiles(const std::string& shortName, const std::string& folder = std::string());
// The configuration value "log_directory".
std::string GetLogDirectory();
// The local time in the ctime layout, with its line feed.
std::string GetTimeString();
