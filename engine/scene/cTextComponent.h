#pragma once
// Shows a text on a scene object: a wide text, a font id, alignment and
// layout options, the area the text is laid out in and an optional polyline.
// The geometry is rebuilt at the next draw after any change. Also makes the
// owner pickable by the text's box and runs the timed reveal that the
// owner's "appear_text" and "anim_text" properties drive. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"
#include "foundation/cRay.h"
#include "foundation/cVector3.h"
#include "graphics/cDeviceResource.h"
#include "graphics/cModelInstance.h"
#include "graphics/cTextVertexBuffer.h"
#include "scene/cGameComponent.h"

class cTextComponent : public cGameComponent, public cDeviceResource {
 public:
  // Receives the overflow text after every rebuild.
  using OverflowCallback = std::shared_ptr<std::function<void(const std::u16string&)>>;

  cTextComponent();
  ~cTextComponent() override;

  void SetText(const std::u16string& text);
  void SetTextId(const std::string& path);
  void SetFont(int id);
  // "l"/"c"/"r", then "b"/"c"/"t".
  void SetAlignment(const std::string& alignment);
  // Blank-separated numbers, three per point.
  void SetSpline(const std::string& numbers);
  void SetGlyphCallback(OverflowCallback callback) { m_overflowCallback = std::move(callback); }
  void SetReplaceMissing(bool on);
  // The geometry flags 0x100 (overflow) and 0x200 (upright letters).
  void SetExtraFlag(int flag, bool on);
  void SetShortText(bool on);
  void RestartAnimation(bool);
  // The area the text is laid out in, in the owner's model space; a model
  // sets it too.
  void SetTextArea(const cBox3& area);

  const std::u16string& GetText() const { return m_text; }
  const std::string& GetTextId() const { return m_textId; }
  int GetFontId() const { return m_fontId; }
  int GetAlignment() const { return m_alignment; }
  int GetExtraFlags() const { return m_extraFlags; }
  bool IsReplaceMissing() const { return m_replaceMissing; }
  bool IsShortText() const { return m_shortText; }
  bool IsDirty() const { return m_dirty; }
  const std::vector<cVector3>& GetPolyline() const { return m_polyline; }
  cTextVertexBuffer& GetGeometry() { return m_geometry; }
  // Lays the text out again when something changed; Draw calls it first.
  void RebuildIfNeeded();

  // The owner's pickable shape.
  const cBox3& GetBox() const { return m_area; }
  bool HitTest(const cRay& ray) const;
  // The entry point of the ray into the owner's box, from its origin.
  bool IntersectRay(const cRay& ray, cVector3& offset) const;

  // Component slots.
  void SetOwner(cGameObject* owner) override;
  bool IsAnyPlaying() override;
  void* GetReservedObject() override { return &m_geometry; }
  const cMatrix4& GetTransform() override { return m_textMatrix; }
  const cBox3& GetBounds() override { return m_area; }
  void ReloadTextures() override;
  void Draw() override;
  void Update(float dt) override;
  void SetModel(const std::string& name) override;
  void UpdateOwnerBounds() override {}
  float GetLength() override { return 0; }
  float GetTime() override { return 0; }
  void Play(const std::string&) override {}
  void SetLoop(const std::string&, bool) override {}
  void SetTime(float) override {}
  void SetProgress(float) override {}
  void Stop() override {}
  bool IsPlaying(const std::string&) override { return false; }
  bool IsCurrent(const std::string&) override { return false; }
  const std::string& GetCurrentName() override;
  bool IsLooping() override { return false; }
  void SetSpeed(const std::string&, float) override {}
  void SetTextureOffset(float, float) override {}

 private:
  void Rebuild();
  void SetOwnerBounds(const cBox3& box);
  uint32_t RevealLimit() const { return m_geometry.GetSlotVertexCount(); }

  cBox3 m_area;
  cMatrix4 m_textMatrix;
  int m_fontId = -1;
  std::u16string m_text;
  cTextVertexBuffer m_geometry;
  int m_alignment = 0;
  bool m_dirty = false;
  bool m_appear = false;
  bool m_animate = false;
  uint32_t m_revealed = 0;
  float m_revealTimer = 0.05f;
  bool m_shortText = false;
  bool m_replaceMissing = false;
  int m_extraFlags = 0;
  std::string m_textId;
  std::vector<cVector3> m_polyline;
  OverflowCallback m_overflowCallback;
  // Gives the text area; never drawn.
  cModelInstance m_model;
};

class cBindingTable;
// The properties every text-bearing object routes to its text component:
// "alignment", "text_id" and "font_id".
void BindTextLayoutProperties(cBindingTable& bindings, cTextComponent* text);
