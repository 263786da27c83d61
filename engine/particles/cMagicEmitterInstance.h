#pragma once
// The component of "magic_emitter" objects: a private duplicate of the first
// emitter of a "ptc" resource, run with an optional start delay, placed from
// the owner's world matrix (or relative to an ancestor), drawn as textured
// quads in batches of 200, and saved to and loaded from the location
// profile's memory streams. Every call into the layer holds cMagicLock; the
// resource manager's lock is never waited for under it (references are taken
// before, textures looked up and released after).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cMaterial.h"
#include "graphics/cResourceITexture.h"
#include "particles/MagicEmitterResource.h"
#include "resources/cResourceRef.h"
#include "scene/cGameComponent.h"

class cMemoryStream;
class cGameObject;
class cMagicLibrary;
struct sMagicRenderedList;

class cMagicEmitterInstance : public cGameComponent {
 public:
  static constexpr uint32_t kBufferVertices = 800;  // 200 quads a batch

  cMagicEmitterInstance();
  ~cMagicEmitterInstance() override;

  // Takes the named "ptc" resource and duplicates its first emitter; an
  // unknown name leaves the emitter, its textures and its run as they are.
  void SetEmitter(const std::string& name);
  void SetDelay(const float& seconds) { m_delay = seconds; }
  void SetRandom(const bool& random);
  void SetSimOverParent(bool on, int levelsUp);

  float GetLength() override;
  float GetTime() override;
  void Play(const std::string& name) override;
  void Restart() override;
  // What the scene's PlayMode asks: the layer's loop mode for this emitter.
  void SetLoop(const std::string& name, bool loop) override;
  void SetTime(float seconds) override;
  void SetProgress(float fraction) override;
  void Stop() override;
  bool IsAnyPlaying() override;
  bool IsPlaying(const std::string& name) override;
  bool IsCurrent(const std::string& name) override;
  void SetOwner(cGameObject* owner) override;
  const std::string& GetCurrentName() override;
  bool IsLooping() override;
  void Draw() override;
  void Update(float dt) override;
  void UpdateOwnerBounds() override {}
  void SetModel(const std::string&) override {}
  void SetSpeed(const std::string&, float) override {}
  void SetTextureOffset(float, float) override {}

  // Run state, each under the magic lock.
  bool IsActive();
  void Interrupt(bool interrupt);
  bool IsInterrupted();
  void SetLoopMode(bool loop);
  void StartPlayback();
  void StopPlayback();

  // The location profile's record of the run (leading u32, active byte,
  // elapsed, loop, interrupt, the layer's state block with its length).
  void SaveState(cMemoryStream& stream);
  void LoadState(cMemoryStream& stream);

  uint32_t GetEmitterHandle() const { return m_emitter; }
  float GetElapsed() const { return m_elapsed; }
  float GetDelay() const { return m_delay; }
  bool IsStarted() const { return m_started; }
  MagicEmitterResource* GetResource() const { return m_resource.Get(); }
  size_t GetTextureCount() const { return m_textures.size(); }
  cResource* GetTexture(size_t k) const { return m_textures[k].Get(); }
  const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertexBuffer; }
  cMaterial* GetMaterial() const { return m_material.get(); }

 private:
  // The caller holds the magic lock for these.
  std::string EmitterName(cMagicLibrary& library) const;
  void Advance(cMagicLibrary& library, float dt);
  bool IsActiveLocked(cMagicLibrary& library) const;
  float TotalDuration(cMagicLibrary& library) const;
  void InterruptLocked(cMagicLibrary& library, bool interrupt);
  void Seek(cMagicLibrary& library, float seconds);
  void ApplyTransform(cMagicLibrary& library, const cMatrix4& m);
  void StartLocked(cMagicLibrary& library);
  void StopLocked(cMagicLibrary& library);

  void LoadTextures();
  cGameObject* Reference() const;
  // Draws the lists of the emitter; false when a buffer lock failed.
  bool DrawLists(cMagicLibrary& library, uint32_t tint);
  bool DrawList(cMagicLibrary& library, const sMagicRenderedList& list, uint32_t tint);
  void DrawBatch(uint32_t vertices);

  cPtcRef m_resource;
  std::vector<cTextureRef> m_textures;
  std::unique_ptr<cMaterial> m_material;
  bool m_playing = false;
  bool m_started = false;
  float m_delay = 0;
  float m_elapsed = 0;
  uint32_t m_emitter = 0;
  cDirectXVertexBuffer m_vertexBuffer;
  bool m_skipUpdate = true;
  bool m_simOverParent = false;
  int m_parentLevels = 0;
};
