#pragma once
// One drawable copy of one mesh object of a gscene resource, selected by a
// model text ("resource.object"; "box" alone means "box.dummy"). It draws
// the object's vertex range part by part, each part with its shared
// material, and owns at most one animation controller chosen by the
// object's controller kind. Controllers that write vertices get a private
// copy of the object's vertices, so the scene's buffers stay untouched.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "graphics/GSceneFormat.h"
#include "graphics/cMaterialController.h"
#include "graphics/cResourceGScene.h"

class cDirectXVertexBuffer;
class cDirectXIndexBuffer;
class cEffect;
class cGSceneData;
class cModelAnimController;
class cResource;

class cModelInstance {
 public:
  // Changed-channel bits reported to whoever re-reads the vertices.
  enum eChannel : uint8_t { chPositions = 1, chNormals = 2, chTexCoords = 4, chAll = 7 };

  cModelInstance();
  virtual ~cModelInstance();
  virtual void Draw(float r, float g, float b, float a);

  cModelInstance(const cModelInstance&) = delete;
  cModelInstance& operator=(const cModelInstance&) = delete;

  static cModelInstance* CreateByName(const std::string& text);
  static cModelInstance* CreateCopy(const cModelInstance& other);

  void SetModel(const std::string& text, bool loadTextures);
  void SetModelWithMaterials(const std::string& text) { SetModel(text, true); }
  void Assign(const cModelInstance& other);

  // The own copy whole, or the object's range of the scene buffer; null
  // without a mesh object.
  void* LockVertices(uint32_t flags);
  void UnlockVertices();
  uint16_t* LockIndices(uint32_t flags);
  void UnlockIndices();

  void SetTextureOffset(float u, float v);
  // Every part's material takes the effect resource (null clears it).
  void SetShader(cResource* effect);
  // Effects are off on this platform: always null.
  cEffect* GetEffect() const;
  void LoadDeferredTextures();

  // Parts as the scene tree's view presents them.
  int GetPartCount() const { return int(m_parts.size()); }
  bool HasMaterial(int part) const;
  int GetStageCount(int part) const;
  std::string GetStageName(int part, int stage) const;
  void SetStageTexture(int part, int stage, cResource* texture);
  void SetMaterialFlags(int part, uint32_t bits, bool on);

  cResourceGScene* GetGScene() const { return m_gscene.Get(); }
  cGSceneData* GetData() const;
  const gscene::sMesh* GetMeshObject() const { return m_mesh; }
  cDirectXVertexBuffer* GetVertexBuffer() const { return m_vertexBuffer; }
  cDirectXIndexBuffer* GetIndexBuffer() const { return m_indexBuffer; }
  cDirectXVertexBuffer* GetOwnVertexBuffer() const { return m_ownVertices.Get(); }
  uint32_t GetFirstVertex() const { return m_firstVertex; }
  uint32_t GetEndVertex() const { return m_endVertex; }
  std::vector<cMaterialController>& GetParts() { return m_parts; }
  const std::vector<cMaterialController>& GetParts() const { return m_parts; }
  cModelAnimController* GetController() const { return m_controller.get(); }
  uint8_t GetChangedChannels() const { return m_changedChannels; }
  void SetChangedChannels(uint8_t bits) { m_changedChannels = bits; }
  bool AreTexturesLoaded() const { return m_texturesLoaded != 0; }

  // Copies the object's vertices afresh into the own buffer (made when
  // missing); false without a mesh object or when the source cannot be read.
  bool MakeOwnVertices();

 private:
  void DropMesh();

  cGSceneRef m_gscene;
  const gscene::sMesh* m_mesh = nullptr;
  SharedPtr<cDirectXVertexBuffer> m_ownVertices;
  uint32_t m_firstVertex = 0;
  uint32_t m_endVertex = 0;
  cDirectXVertexBuffer* m_vertexBuffer = nullptr;
  cDirectXIndexBuffer* m_indexBuffer = nullptr;
  std::vector<cMaterialController> m_parts;
  std::unique_ptr<cModelAnimController> m_controller;
  uint8_t m_changedChannels = chAll;
  uint8_t m_texturesLoaded = 1;
};
