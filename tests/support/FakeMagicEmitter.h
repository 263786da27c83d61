#pragma once
// A "magic_emitter" object whose run is a few flags and opaque state bytes,
// recording every call it gets, in order, with the library lock's takes and
// releases ("lock", "load", "restart", "loop 1", "interrupt 0", "unlock").
// Stands for the particle layer's emitter object in the record tests.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cMemoryStream.h"
#include "scene/ISavedEmitter.h"
#include "scene/cGameObject.h"

namespace testsupport {

class FakeMagicEmitter : public cGameObject, public ISavedEmitter {
 public:
  FakeMagicEmitter(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {}

  const char* GetTypeName() const override { return "magic_emitter"; }

  void LockLibrary() override { Note("lock"); ++lockDepth; }
  void UnlockLibrary() override { Note("unlock"); --lockDepth; }
  void SaveState(cMemoryStream& stream) override {
    Note("save");
    stream.Write(state.data(), static_cast<uint32_t>(state.size()));
  }
  void LoadState(cMemoryStream& stream) override {
    Note("load");
    state.assign(stream.GetSize() - stream.Tell(), 0);
    if (!state.empty()) stream.Read(state.data(), static_cast<uint32_t>(state.size()));
  }
  bool IsActive() override { return active; }
  void Restart() override { Note("restart"); active = true; }
  bool IsLoopMode() override { return loop; }
  void SetLoopMode(bool on) override { Note(on ? "loop 1" : "loop 0"); loop = on; }
  bool IsInterrupted() override { return interrupted; }
  void Interrupt(bool on) override { Note(on ? "interrupt 1" : "interrupt 0"); interrupted = on; }

  std::vector<uint8_t> state;
  bool active = false;
  bool loop = false;
  bool interrupted = false;
  // Calls in order; a call made outside the lock is marked "(unlocked)".
  std::vector<std::string> calls;
  int lockDepth = 0;

 private:
  void Note(const std::string& call) {
    const bool lockCall = call == "lock" || call == "unlock";
    calls.push_back(lockCall || lockDepth > 0 ? call : call + " (unlocked)");
  }
};

}  // namespace testsupport
