#pragma once
// What a location record needs of a "magic_emitter" object to keep its run
// across visits: the particle library's opaque state bytes and the run
// flags. The particle layer's emitter object implements it; the record finds
// it on objects of that type. Every call is made between LockLibrary and
// UnlockLibrary, the particle library's one global lock (re-entrant).

class cMemoryStream;

class ISavedEmitter {
 public:
  virtual ~ISavedEmitter() = default;

  virtual void LockLibrary() = 0;
  virtual void UnlockLibrary() = 0;

  virtual void SaveState(cMemoryStream& stream) = 0;
  // Reads from the stream's position.
  virtual void LoadState(cMemoryStream& stream) = 0;
  // Playing, and not yet started or inside its emission interval.
  virtual bool IsActive() = 0;
  virtual void Restart() = 0;
  // The library's loop mode is 1.
  virtual bool IsLoopMode() = 0;
  virtual void SetLoopMode(bool loop) = 0;
  virtual bool IsInterrupted() = 0;
  virtual void Interrupt(bool interrupt) = 0;
};

// Holds the particle library's lock of one emitter for its scope.
class cSavedEmitterLock {
 public:
  explicit cSavedEmitterLock(ISavedEmitter& emitter) : m_emitter(emitter) { m_emitter.LockLibrary(); }
  ~cSavedEmitterLock() { m_emitter.UnlockLibrary(); }
  cSavedEmitterLock(const cSavedEmitterLock&) = delete;
  cSavedEmitterLock& operator=(const cSavedEmitterLock&) = delete;

 private:
  ISavedEmitter& m_emitter;
};
