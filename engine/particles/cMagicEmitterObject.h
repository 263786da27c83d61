#pragma once
// "magic_emitter": plays the first emitter of a "ptc" resource through its
// cMagicEmitterInstance. "emitter" names the resource; "shader" is accepted
// and has no effect; "delay" and "random" belong to the component;
// "sim_over_parent", read when loading ends, simulates relative to the
// ancestor that many levels up. Drawn only while its run is active.

#include <string>

#include "particles/cMagicEmitterInstance.h"
#include "scene/ISavedEmitter.h"
#include "scene/cGameObject.h"

class cMemoryStream;

class cMagicEmitterObject : public cGameObject, public ISavedEmitter {
 public:
  cMagicEmitterObject(const std::string& name, cGameObject* parent);
  ~cMagicEmitterObject() override;

  static cGameObject* Create(const std::string& name, cGameObject* parent);

  void OnLoaded() override;
  const char* GetTypeName() const override { return "magic_emitter"; }
  void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

  // The run's record in the location profile.
  void LockLibrary() override;
  void UnlockLibrary() override;
  void SaveState(cMemoryStream& stream) override { m_instance.SaveState(stream); }
  void LoadState(cMemoryStream& stream) override { m_instance.LoadState(stream); }
  bool IsActive() override { return m_instance.IsActive(); }
  void Restart() override { m_instance.Restart(); }
  bool IsLoopMode() override { return m_instance.IsLooping(); }
  void SetLoopMode(bool loop) override { m_instance.SetLoopMode(loop); }
  bool IsInterrupted() override { return m_instance.IsInterrupted(); }
  void Interrupt(bool interrupt) override { m_instance.Interrupt(interrupt); }

  cMagicEmitterInstance& GetInstance() { return m_instance; }

 private:
  void SetEmitterName(const std::string& name) { m_instance.SetEmitter(name); }
  void SetShaderName(const std::string&) {}

  cMagicEmitterInstance m_instance;
};

// "magic_emitter" in the scene manager's type factory.
void RegisterMagicEmitterObjectType();
