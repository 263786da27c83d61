#pragma once
// Single instance of the program: an flock on "<name>.lock" in a private
// folder, and a FIFO "<name>.raise" beside it through which a second copy asks
// the first to come forward.

#include <string>

namespace platform {

class cInstanceLock {
 public:
  enum eResult {
    kAcquired,     // this copy is the only one
    kHeldByOther,  // another copy runs (it was asked to come forward)
    kFailed,       // no lock could be made; LastError tells why
  };

  cInstanceLock() = default;
  ~cInstanceLock() { Release(); }
  cInstanceLock(const cInstanceLock&) = delete;
  cInstanceLock& operator=(const cInstanceLock&) = delete;

  // `folder` must exist, belong to this user and be writable by nobody else
  // (see MakePrivateFolder in PlatformFileSystem.h).
  eResult Acquire(const std::string& folder, const std::string& name);
  void Release();
  bool IsHeld() const { return m_lockFd >= 0; }

  // True when another copy asked to come forward since the last call; drains
  // every pending request. Never blocks.
  bool TakeRaiseRequest();

  const std::string& LastError() const { return m_error; }

 private:
  bool OpenRaiseFifo(const std::string& path);
  static void SendRaiseRequest(const std::string& path);

  int m_lockFd = -1;
  int m_fifoFd = -1;
  std::string m_lockPath;
  std::string m_error;
};

}  // namespace platform
