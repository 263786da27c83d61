/*
 * Ties a movie to a game object: the owner's properties are routed to setters that change the
 * controller, the sink's material or the subtitle layout. Update advances the controller and lays
 * the text out anew when the current subtitle record changes; Draw then sets the owner's world
 * matrix, renders the picture and puts the fading box and the text over it. The sink is borrowed
 * and may be null, in which case the material setters and Draw do nothing.
 */
#include "movie/cMovieComponent.h"

#include <algorithm>

#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cCollisionShape.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelInstance.h"
#include "graphics/cSamplerState.h"
#include "graphics/cTextRenderer.h"
#include "movie/cVideoSink.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObject.h"

namespace {

const char kMovieClipPrefix[] = "movie_";

// The box corners through the current world, view and projection, in pixels
// of the current viewport.
platform::sRdRect MovieBoxToScreen(const cBox3& box) {
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  const cMatrix4& wvp = transforms->GetWorldViewProjection();
  const platform::sRdViewport v = transforms->GetLastViewport();
  float sx[2], sy[2];
  const cVector3* corners[2] = {&box.min, &box.max};
  for (int i = 0; i < 2; ++i) {
    const float in[4] = {corners[i]->x, corners[i]->y, corners[i]->z, 1.0f};
    float out[4];
    cMatrix4::TransformVector4(out, in, wvp);
    // A w of exactly zero is replaced by a tiny value, so the divisions below stay defined.
    const float w = out[3] != 0.0f ? out[3] : 1e-6f;
    // Maps -1..1 to the viewport, with y turned over because pixels count downwards. In an 800 by
    // 600 viewport at 0,0, a projected point (0.5, 0.5) lands at x = 800 * 0.75 = 600 and y = 600
    // * 0.25 = 150.
    sx[i] = float(v.x) + float(v.width) * (out[0] / w * 0.5f + 0.5f);
    sy[i] = float(v.y) + float(v.height) * (0.5f - out[1] / w * 0.5f);
  }
  // The y flip puts box.min below box.max on the screen, and a mirroring matrix can swap x too, so
  // the edges are sorted here.
  return platform::sRdRect{int32_t(std::min(sx[0], sx[1])), int32_t(std::min(sy[0], sy[1])),
                           int32_t(std::max(sx[0], sx[1])), int32_t(std::max(sy[0], sy[1]))};
}

}  // namespace

cMovieComponent::cMovieComponent() : m_boxMaterial(cVideoSink::MakeStageMaterial("black")) {}

// The controller is a member and dies with the component, so it is detached from the sink while
// both still exist.
cMovieComponent::~cMovieComponent() { m_controller.SetSink(nullptr); }

void cMovieComponent::SetSink(cVideoSink* sink) {
  m_sink = sink;
  m_controller.SetSink(sink);
}

void cMovieComponent::GetVideoRect(cBox3& box) {
  if (m_sink)
    m_sink->GetRect(box);
  else
    box = cBox3::Empty();
}

void cMovieComponent::SetOwner(cGameObject* owner) {
  cGameComponent::SetOwner(owner);
  if (!owner) return;
  cBindingTable& bindings = owner->GetProperties().GetBindings();
  BindStringPropertyMethods(bindings, "shader", this, nullptr, &cMovieComponent::SetShaderName);
  BindStringPropertyMethods(bindings, "filter", this, nullptr, &cMovieComponent::SetFilterName);
  BindStringPropertyMethods(bindings, "model", this, nullptr, &cMovieComponent::SetModel);
  BindStringPropertyMethods(bindings, "subtitle", this, nullptr, &cMovieComponent::SetSubtitle);
  BindStringPropertyMethods(bindings, "video", this, nullptr, &cMovieComponent::SetVideo);
  BindIntPropertyMethods(bindings, "font_id", this, &cMovieComponent::GetFontId, &cMovieComponent::SetFontId);
  BindBoolPropertyMethods(bindings, "intensive", this, nullptr, &cMovieComponent::SetIntensive);
  // Bound to the field itself: the value is read at each text draw, so a change needs no new
  // layout.
  BindFloatProperty(bindings, "y", m_textY);
}

// Acts on the material the sink has at this moment. The name is not stored, so without a material
// the call has no lasting effect; the same holds for the filter and the blend mode.
void cMovieComponent::SetShaderName(const std::string& name) {
  SharedPtr<cMaterial> material = m_sink ? m_sink->GetMaterial() : SharedPtr<cMaterial>();
  if (!material) return;
  cResourceRef<cResource, &GetShaderRegistry> shader;
  shader.SetByName(name);
  material->SetEffect(shader.Get());
}

void cMovieComponent::SetFilterName(const std::string& text) {
  SharedPtr<cMaterial> material = m_sink ? m_sink->GetMaterial() : SharedPtr<cMaterial>();
  if (!material) return;
  // Any other text, "false" included, leaves the filter as it was.
  if (text == "true" || text == "linear")
    material->SetFilter(cSamplerState::kLinear);
  else if (text == "anisotropic")
    material->SetFilter(cSamplerState::kAnisotropic);
}

void cMovieComponent::SetIntensive(bool intensive) {
  // Blend modes of the material: 1 alpha blending, 2 additive.
  if (SharedPtr<cMaterial> material = m_sink ? m_sink->GetMaterial() : SharedPtr<cMaterial>())
    material->SetBlendMode(intensive ? 2 : 1);
}

void cMovieComponent::SetFontId(int id) {
  m_fontId = id;
  m_laidOut = nullptr;  // laid out again with the new font
}

// The name does not choose a movie: the one opened in the controller plays whichever declared name
// is given. It becomes the current clip only if playback really started, so a failed start leaves
// the previous name in place.
void cMovieComponent::Play(const std::string& name) {
  if (m_clips.count(name) == 0) return;
  m_controller.Play();
  if (m_controller.IsPlaying()) m_currentClip = name;
}

void cMovieComponent::SetLoop(const std::string& name, bool loop) {
  if (m_clips.count(name) != 0) m_controller.SetLoop(loop);
}

bool cMovieComponent::IsPlaying(const std::string& name) { return name == m_currentClip && IsAnyPlaying(); }

void cMovieComponent::SetSpeed(const std::string& name, float value) {
  // sizeof counts the closing zero, so 7 - 1 = 6 characters are compared: "movie_intro" is
  // declared, "movie" is not. Play and SetLoop test for the presence of the entry.
  if (name.compare(0, sizeof(kMovieClipPrefix) - 1, kMovieClipPrefix) == 0) m_clips[name] = value;
}

cModelInstance* cMovieComponent::GetModelInstance() { return m_sink ? m_sink->GetShape() : nullptr; }

void cMovieComponent::ReloadTextures() {
  cGameComponent::ReloadTextures();
  m_controller.AttachTexture();
}

void cMovieComponent::UpdateOwnerBounds() {
  cGameObject* owner = GetOwner();
  if (!owner) return;
  cModelInstance* shape = GetModelInstance();
  cTransform& transform = owner->GetTransform();
  // GetModelInstance returns null without a sink, so a shape here also proves that m_sink is set.
  if (shape && shape->GetMeshObject())
    m_sink->GetRect(transform.m_localBounds);
  else
    transform.m_localBounds = cBox3::Empty();
  transform.m_boundsDirty = true;
}

void cMovieComponent::SetModel(const std::string& name) {
  if (!m_sink) return;
  m_sink->SetModel(name);
  // The new model may bring another material, so the movie texture has to be put on its first
  // stage again.
  m_controller.AttachTexture();
  if (cGameObject* owner = GetOwner()) {
    cCollisionShapeHolder& holder = owner->GetTransform().m_shape;
    // A valid shape that has no model behind it is kept; a missing one, or one made from a model,
    // is set up from the sink's instance.
    if (!holder.IsValid() || holder.GetShape()->GetModel()) holder.InitMesh(m_sink->GetShape());
  }
  UpdateOwnerBounds();
}

void cMovieComponent::Update(float dt) {
  m_controller.Update(dt);
  const sSubtitle* current = m_controller.GetSubtitles().GetCurrent();
  // Records are compared by address, so the layout work is done once per record and not in each
  // frame. When no record is current, m_laidOut becomes null and Draw leaves the text out.
  if (current != m_laidOut) {
    m_laidOut = current;
    if (current) LayOutSubtitle();
  }
}

// Needs a non-null m_laidOut, which Update sets just before the call. The font is looked up here,
// so a changed m_fontId takes effect with the next layout.
void cMovieComponent::LayOutSubtitle() {
  cBox3 rect;
  GetVideoRect(rect);
  m_text.SetFont(GetTextRenderer()->GetFont(m_fontId));
  m_text.SetFlags(cTextVertexBuffer::kAlignCenter);
  const sTextRect layout{int32_t(rect.min.x), int32_t(rect.min.y), int32_t(rect.max.x), int32_t(rect.max.y)};
  GetTextRenderer()->DrawText(layout, m_text, m_laidOut->text.c_str(), 0);
}

void cMovieComponent::Draw() {
  cGameObject* owner = GetOwner();
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  if (!m_sink || !owner || !transforms) return;
  // Must come before the rendering: the scissor rectangle of the subtitle text is also computed
  // from this matrix.
  transforms->SetWorldMatrix(owner->GetTransform().m_world);
  const cColorRGBA& c = owner->GetTransform().m_effectiveColor;
  const float colour[4] = {c.r, c.g, c.b, c.a};
  m_controller.Render(colour);
  if (m_controller.GetSubtitles().IsEmpty()) return;
  cBox3 rect;
  GetVideoRect(rect);
  // The box does not depend on a current record, so it can stay up in the pause between two
  // subtitles.
  DrawSubtitleBox(rect, c.a);
  if (m_laidOut) DrawSubtitleText(rect, colour);
}

void cMovieComponent::DrawSubtitleBox(const cBox3& rect, float ownerAlpha) {
  const float t = m_controller.HasVideo() ? m_controller.GetTime() : 0.0f;
  const float alpha = m_controller.GetSubtitles().BoxAlpha(t, kBoxFade);
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  if (alpha <= 0.0001f || !graphics) return;
  // The strip covers the full width and the lowest kBoxHeight units: with min.y = -180 it reaches
  // from -180 to -100.
  cVideoSink::FillQuad(m_box, rect.min.x, rect.min.y, rect.max.x, rect.min.y + kBoxHeight, 0);
  // The three factors multiply: a fully faded-in box on an owner with alpha 0.5 is drawn at 0.65 *
  // 1 * 0.5 = 0.325.
  cMaterial::SetCurrentColor(1, 1, 1, kBoxAlpha * alpha * ownerAlpha);
  const bool depthTest = graphics->GetZEnable();
  // Without the depth test, the picture just drawn cannot hide the strip.
  graphics->SetZEnable(false);
  cVideoSink::DrawQuad(m_box, *m_boxMaterial);
  graphics->SetZEnable(depthTest);
}

// Clipped to the movie's box by the device scissor; the text is centred in
// the box's width, m_textY above its bottom edge.
void cMovieComponent::DrawSubtitleText(const cBox3& rect, const float colour[4]) {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  cTextRenderer* text = GetTextRenderer();
  if (!graphics || !transforms) return;
  // Scissor, layout rectangle, depth test and world matrix are shared with other drawing, so their
  // values are kept here and put back at the end.
  const bool scissorTest = graphics->GetScissorTest();
  const platform::sRdRect scissor = transforms->GetScissorRect();
  const sTextRect layout = text->GetLayoutRect();
  const bool depthTest = graphics->GetZEnable();
  graphics->SetScissorTest(true);
  // Has to run before the world matrix is replaced below, since the box is projected with the
  // owner's matrix.
  transforms->SetScissorRect(MovieBoxToScreen(rect));
  text->SetLayoutRect(
      sTextRect{int32_t(rect.min.x), int32_t(rect.min.y), int32_t(rect.max.x), int32_t(rect.max.y)});
  graphics->SetZEnable(false);

  const cMatrix4 world = transforms->GetWorldMatrix();
  cMatrix4 placed = world;
  placed.SetTranslationRow(cVector3(rect.min.x, rect.min.y + m_textY, 0.5f));
  transforms->SetWorldMatrix(placed);
  const float alpha = m_controller.GetSubtitles().GetTextAlpha();
  // Alpha takes the smaller of the two values, not their product: a text alpha of 0.4 on an owner
  // at 0.5 gives 0.4. Colours above 1 are cut for the text, while the picture gets them unchanged.
  const float tint[4] = {std::min(1.0f, colour[0]), std::min(1.0f, colour[1]), std::min(1.0f, colour[2]),
                         std::min(alpha, colour[3])};
  text->Draw(m_text, tint);

  transforms->SetWorldMatrix(world);
  graphics->SetZEnable(depthTest);
  text->SetLayoutRect(layout);
  transforms->SetScissorRect(scissor);
  graphics->SetScissorTest(scissorTest);
}
