#pragma once
// Animation controllers of model instances, chosen by the mesh object's
// controller kind: morphs blend vertex channels between key frames into the
// instance's own vertices; texture frames flip through the cells of an
// atlas by moving the texture offset. The interface has the skeleton's
// operations too; the skeleton controller lives with skeletal animation.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "graphics/GSceneFormat.h"

class cEffect;
class cGSceneData;
class cModelInstance;

struct cPlayRequest {
  float weight = 1.0f;
  std::string name;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  bool flag = false;
};

class cModelAnimController {
 public:
  explicit cModelAnimController(cModelInstance* instance);

  virtual bool NeedsOwnVertexBuffer() const { return false; }
  virtual bool MovesTextureCoordinates() const { return false; }
  virtual bool IsLooping() const = 0;
  virtual bool IsTrackPlaying(int layer) const;
  virtual float GetLayerLength(int layer) const;
  virtual cMatrix4 GetBoneMatrix(const std::string& name) const;
  virtual ~cModelAnimController();
  virtual void SetTime(float t) = 0;
  virtual void Update(float dt) = 0;
  virtual void Play(int mode, const cPlayRequest& request) = 0;
  virtual void SetClipLoop(const std::string& name, bool loop);
  virtual void SetLoopFlag(bool loop);
  virtual void Reserved() = 0;
  virtual void Restart() = 0;
  virtual void Stop(int mode) = 0;
  virtual void SetClipLength(const std::string& name, float length);
  virtual void Apply(cEffect* effect) = 0;
  virtual cModelAnimController* Clone(cModelInstance* instance) const = 0;

  // Copies the object's first clip of that name; false when absent.
  bool FindClip(const std::string& name);
  float GetClipLength(const std::string& name, float fallback) const;
  bool GetClipLoop(const std::string& name, bool fallback) const;

  void SetForward(bool forward) { m_forward = forward; }
  bool IsPlaying() const { return m_playing; }
  bool IsForward() const { return m_forward; }
  float GetTime() const { return m_time; }
  float GetLength() const { return m_length; }
  const std::string& GetClipName() const { return m_clipName; }
  const gscene::sClip& GetClip() const { return m_clip; }

 protected:
  // The scene and mesh object the controller was made for; null once the
  // instance shows another object.
  const cGSceneData* Data() const;
  const gscene::sMesh* Mesh() const;

  cModelInstance* m_instance;
  std::map<std::string, float> m_clipLengths;
  std::map<std::string, bool> m_clipLoops;
  gscene::sClip m_clip{};
  std::string m_clipName;
  bool m_playing = false;
  bool m_forward = true;
  float m_time = 0.0f;
  float m_length = 0.0f;

 private:
  const gscene::sMesh* m_mesh;
};

class cMorphController : public cModelAnimController {
 public:
  explicit cMorphController(cModelInstance* instance);

  bool NeedsOwnVertexBuffer() const override { return true; }
  bool IsLooping() const override { return (m_clip.flags & gscene::kClipLoop) != 0; }
  void SetTime(float t) override;
  void Update(float dt) override;
  void Play(int mode, const cPlayRequest& request) override;
  void SetLoopFlag(bool loop) override;
  void Reserved() override {}
  void Restart() override;
  void Stop(int mode) override;
  void Apply(cEffect* effect) override;
  cModelAnimController* Clone(cModelInstance* instance) const override;

  float GetFactor() const { return m_factor; }
  int GetPreviousKey() const { return m_previousIndex; }
  int GetNextKey() const { return m_nextIndex; }
  uint8_t GetChannelBits() const { return m_channelBits; }

 private:
  struct sEntry {
    int mode;  // 0 three floats, 1 colour (not written), 2 two floats
    uint32_t offset;
  };
  float KeyTime(int k) const;
  void Step(float dt);
  void Rewind();

  std::vector<sEntry> m_entries;
  uint8_t m_channelBits = 0;
  bool m_dirty = false;
  int m_previousIndex = 0, m_nextIndex = 0;
  float m_factor = 0.0f;
  uint32_t m_keyBase = 0, m_keyCount = 0;  // the object's key times
  // Keys relative to the base; -1 for none.
  int m_firstKey = -1, m_previousKey = -1, m_nextKey = -1, m_lastKey = -1;
};

class cTextureFrameController : public cModelAnimController {
 public:
  explicit cTextureFrameController(cModelInstance* instance) : cModelAnimController(instance) {}

  bool MovesTextureCoordinates() const override { return true; }
  bool IsLooping() const override { return (m_clip.flags & gscene::kClipLoop) != 0; }
  void SetTime(float t) override;
  void Update(float dt) override;
  void Play(int mode, const cPlayRequest& request) override;
  void SetLoopFlag(bool loop) override;
  void Reserved() override {}
  void Restart() override { m_playing = true; }
  void Stop(int) override { m_playing = false; }
  void Apply(cEffect*) override {}
  cModelAnimController* Clone(cModelInstance* instance) const override;

  uint32_t GetFrame() const { return m_frame; }

 private:
  void ShowFrame(float progress);

  uint32_t m_frame = 0;
};
