#pragma once
// The "texure_animation" resource (extension "texanim"): a small sprite mesh,
// frames that each draw a range of its triangles with one texture and give
// the box the owner is picked by, and named animations stepping through
// frames. Every count, index and length of a file is checked before
// anything is allocated; an unsound file leaves the resource empty.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceRef.h"

class cDirectXVertexBuffer;
class cDirectXIndexBuffer;

// The registry of loaded texture animations.
class cTextureAnimationSet : public cNamedResourceMap {
 public:
  static cTextureAnimationSet& Instance();
};
cNamedResourceMap& GetTextureAnimationRegistry();

// Registers the type "texure_animation" (spelled so) and the extension "texanim".
void RegisterTextureAnimationType();

struct sTextureAnimationFrame {
  uint32_t unused[2] = {0, 0};
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;  // a multiple of 3
  uint32_t texture = 0;
  float box[6] = {};  // min x, y, z, then max x, y, z
};

struct sTextureAnimationStep {
  uint32_t frame = 0;
  float duration = 0;
  float endTime = 0;  // running sum of the durations up to this step
};

struct sTextureAnimation {
  bool loop = false;
  float length = 0;
  std::vector<sTextureAnimationStep> steps;
};

// A file's content as read; what the resource keeps besides its buffers.
struct sTextureAnimationData {
  uint32_t vertexCount = 0;
  std::vector<uint8_t> vertices;  // vertexCount x 20 bytes: x, y, z, u, v
  std::vector<uint16_t> indices;
  std::vector<sTextureAnimationFrame> frames;
  std::map<std::string, sTextureAnimation> animations;
  std::vector<std::string> textures;
};

class cResourceTextureAnimation : public cResource {
 public:
  static constexpr uint32_t kVertexSize = 20;
  static constexpr uint32_t kFrameSize = 44;

  cResourceTextureAnimation(const std::string& name, const cResourceSource& source);
  ~cResourceTextureAnimation() override;

  static cResource* Create(const std::string& name, const cResourceSource& source);
  // One reference added; null for an unknown name.
  static cResourceTextureAnimation* Find(const std::string& name);

  // Reads a whole file. False for a non-zero tag (error left empty) or an
  // unsound file (the reason in `error`).
  static bool Parse(const uint8_t* data, size_t size, sTextureAnimationData& out, std::string& error);

  bool Load() override;
  // The data lives until the resource is destroyed.
  bool Unload() override { return true; }
  void Register() override;
  void Unregister() override;
  void LoadFromXml(cXmlNode&) override {}
  const char* TypeName() const override { return "texure_animation"; }

  const sTextureAnimationFrame* GetFrame(uint32_t i) const { return i < m_frames.size() ? &m_frames[i] : nullptr; }
  uint32_t GetFrameCount() const { return uint32_t(m_frames.size()); }
  // Scales the steps to the new length; steps of an animation of length 0
  // share the new length evenly.
  void SetLength(const std::string& name, float length);
  void SetLoop(const std::string& name, bool loop);
  const sTextureAnimation* GetAnimation(const std::string& name) const;

  cDirectXVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer.get(); }
  cDirectXIndexBuffer* GetIndexBuffer() const { return m_indexBuffer.get(); }
  const std::vector<std::string>& GetTextureNames() const { return m_textures; }
  const std::map<std::string, sTextureAnimation>& GetAnimations() const { return m_animations; }

 private:
  void Clear();

  std::unique_ptr<cDirectXVertexBuffer> m_vertexBuffer;
  std::unique_ptr<cDirectXIndexBuffer> m_indexBuffer;
  std::vector<sTextureAnimationFrame> m_frames;
  std::vector<std::string> m_textures;
  std::map<std::string, sTextureAnimation> m_animations;
};

using cTextureAnimationRef = cResourceRef<cResourceTextureAnimation, &GetTextureAnimationRegistry>;
