/*
 * Lets the player paint a picture's areas with pencils and an eraser until each carries its own
 * pencil's colour. OnInput takes or returns a tool and calls Stroke while the button is down;
 * Stroke changes one area and starts its clip, and UpdateAreas completes the change when the clip
 * is over and tests for the win. These steps share m_held, an index into m_tools or -1 for an
 * empty hand. m_painted counts the coloured areas and decides when error signs may show. After
 * completion input is ignored and Update counts down to Win.
 */
#include "minigame/MinigameCeL2_3Coloring.h"

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cBox3.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

// The pencils in tool order; the eraser follows them.
constexpr const char* kPencilNames[MinigameCeL2_3Coloring::kPencilCount] = {"green",  "blue",   "brown",
                                                                            "yellow", "purple", "light_green"};
// Also the modulus of the random pick in Stroke, so m_drawSounds must have this many entries,
// found or not.
constexpr int kDrawSoundCount = 4;
// An area wiped down to this alpha has lost its colour.
constexpr float kWipedAlpha = 0.0001f;

// Tells whether the button is held, not whether it was just pressed, so one stroke can run on from
// area to area. Without an input manager the answer is no.
bool IsPrimaryButtonDown() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsDown(0);
}

// The clip's end pose, left stopped there.
void RestAtClipEnd(cGameObject* object, const std::string& clip) {
  PoseAtClipEnd(object, clip);
  StopAnimation(object, clip);
}

}  // namespace

// Tools 0 to 5 are the pencils in the order of kPencilNames and 6 is the eraser, so a pencil's
// index doubles as the colour index of its areas. The silent form returns before the sounds are
// bound, which leaves m_drawSounds empty.
MinigameCeL2_3Coloring::MinigameCeL2_3Coloring(const std::string& name, cGameObject* parent, bool silent)
    : cMinigameBase(name, parent), m_silent(silent), m_tools(kPencilCount + 1) {
  // A missing tool is never hit and never moves; its areas still count.
  const auto findTool = [this](ColoringTool& tool, const std::string& name, const std::string& shadow) {
    tool.m_object = FindChildRecursive(name);
    if (!tool.m_object) {
      WarnMissingMinigameObject(GetName(), name);
      return;
    }
    tool.m_shadow = tool.m_object->FindChildRecursive(shadow);
    if (!tool.m_shadow) WarnMissingMinigameObject(GetName(), shadow);
    // The place at construction is the one PutToolBack restores.
    tool.m_home = tool.m_object->GetTransform().m_local;
  };
  for (int i = 0; i < kPencilCount; ++i) {
    const std::string colour = kPencilNames[i];
    ColoringTool& pencil = m_tools[size_t(i)];
    findTool(pencil, colour, "shadow_" + colour);
    // Unset, the text is empty, which reads as opaque white.
    ParseColor(GetStringProperty(pencil.m_object, "pencil_color"), pencil.m_color);
    std::vector<cGameObject*> objects;
    CollectNumberedDescendants(objects, colour + "_", 1);
    for (cGameObject* object : objects) {
      // The sign is found through the area's name, green_1 looking for n_green_1, and starts out
      // in its hidden pose.
      ColoringArea area;
      area.m_object = object;
      area.m_correctIndex = i;
      area.m_errorSign = FindChildRecursive("n_" + object->GetName());
      if (area.m_errorSign) RestAtClipEnd(area.m_errorSign, "hide_error");
      m_areas.push_back(area);
    }
  }
  ColoringTool& eraser = m_tools[size_t(kEraser)];
  findTool(eraser, "eraser", "sh_eraser");
  eraser.m_eraser = true;
  m_canvas = FindChildRecursive("canvas");
  if (!m_canvas) WarnMissingMinigameObject(GetName(), "canvas");
  if (m_silent) return;
  BindMinigameSound(m_putEraserSound, kId, "put_eraser");
  BindMinigameSound(m_takeEraserSound, kId, "take_eraser");
  BindMinigameSound(m_erasureSound, kId, "erasure");
  BindMinigameSound(m_putPencilSound, kId, "put_pencil");
  BindMinigameSound(m_takePencilSound, kId, "take_pencil");
  // A missing draw sound keeps its place: that pick is silent.
  m_drawSounds.resize(kDrawSoundCount);
  for (int i = 0; i < kDrawSoundCount; ++i) BindMinigameSound(m_drawSounds[size_t(i)], kId, "draw" + IntToString(i + 1));
  BindMinigameSound(m_finalSound, kId, "final");
  SetFinishAnimation("show_code");
}

MinigameCeL2_3Coloring::~MinigameCeL2_3Coloring() = default;

void MinigameCeL2_3Coloring::PlaySound(const cSoundRef& sound) const {
  if (!m_silent) PlayPuzzleSound(sound);
}

// The caller sets m_held; from then on Update moves the object with the cursor.
void MinigameCeL2_3Coloring::TakeTool(int index) {
  const ColoringTool& tool = m_tools[size_t(index)];
  PlaySound(tool.m_eraser ? m_takeEraserSound : m_takePencilSound);
  if (tool.m_shadow) tool.m_shadow->SetVisible(false);
}

void MinigameCeL2_3Coloring::PutToolBack(int index) {
  const ColoringTool& tool = m_tools[size_t(index)];
  PlaySound(tool.m_eraser ? m_putEraserSound : m_putPencilSound);
  if (tool.m_object) {
    // The local matrix is written directly, so the world matrix has to be marked stale by hand.
    tool.m_object->GetTransform().m_local = tool.m_home;
    tool.m_object->GetTransform().m_worldDirty = true;
  }
  if (tool.m_shadow) tool.m_shadow->SetVisible(true);
}

void MinigameCeL2_3Coloring::ReturnHeldTool() {
  if (m_held < 0) return;
  PutToolBack(m_held);
  m_held = -1;
}

// Waits until the last area has a colour: with 9 of 10 painted no sign shows, even if some are
// wrong.
void MinigameCeL2_3Coloring::ShowErrors() {
  if (m_painted != int(m_areas.size())) return;
  for (const ColoringArea& area : m_areas)
    if (area.m_colorIndex != area.m_correctIndex) PlayAnimation(area.m_errorSign, "show_error");
}

// The clip plays on the minigame itself, whereas show_error plays on the single signs.
void MinigameCeL2_3Coloring::HideErrors() { PlayAnimation(this, "hide_error"); }

// The order decides: a right click returns the tool and ends the input, then the tools are tried,
// then a press beside the canvas returns the tool, and last a stroke is made if one is still held.
bool MinigameCeL2_3Coloring::OnInput() {
  if (m_complete) return false;
  if (IsSecondaryButtonPressed()) {
    ReturnHeldTool();
    return false;
  }
  if (IsPrimaryButtonPressed()) {
    for (int i = 0; i < int(m_tools.size()); ++i) {
      // The held tool travels with the cursor, so without this test a press would take it up again
      // instead of painting.
      if (i == m_held || !IsMouseOverShape(m_tools[size_t(i)].m_object)) continue;
      ReturnHeldTool();
      m_held = i;
      TakeTool(i);
      return false;
    }
    // Without a canvas every press counts as inside it: the right click
    // still returns the tool.
    if (m_canvas && !m_canvas->GetTransform().m_localBounds.IntersectRay(m_canvas->GetLocalPickRay())) ReturnHeldTool();
  }
  if (m_held >= 0 && IsPrimaryButtonDown()) Stroke();
  return false;
}

// Needs a held tool. Handles the first area under the cursor that is not animating; passing over
// the others keeps a held button from restarting their clips or counting one wipe twice.
void MinigameCeL2_3Coloring::Stroke() {
  const int count = int(m_areas.size());
  for (ColoringArea& area : m_areas) {
    if (area.m_animating || !IsMouseOverShape(area.m_object)) continue;
    const ColoringTool& tool = m_tools[size_t(m_held)];
    if (tool.m_eraser) {
      if (area.m_colorIndex < 0) return;
      PlaySound(m_erasureSound);
      PlayAnimation(area.m_object, "paint_clear");
      area.m_animating = true;
      // Signs show on a full picture, so they hide before the count drops. The colour index stays
      // until UpdateAreas sees the end of the wipe, since the fading area still needs its paint.
      if (m_painted == count) HideErrors();
      --m_painted;
      return;
    }
    if (area.m_colorIndex == m_held) return;
    // PlaySound tests m_silent too, but its argument is evaluated first and would index an empty
    // vector in the silent form.
    if (!m_silent) PlaySound(m_drawSounds[size_t(Random() % kDrawSoundCount)]);
    const bool recoloured = area.m_colorIndex >= 0;
    area.m_colorIndex = m_held;
    area.m_object->GetTransform().SetColor(tool.m_color);
    PlayAnimation(area.m_object, "paint_over");
    area.m_animating = true;
    // A first coat raises the count and may fill the picture. A repaint leaves the count alone, so
    // on a full picture the signs are hidden and judged anew.
    if (!recoloured) {
      ++m_painted;
      ShowErrors();
    } else if (m_painted == count) {
      HideErrors();
      ShowErrors();
    }
    return;
  }
}

// The held tool takes the cursor's place. With a main form its cursor manager is asked, unless
// locked; otherwise the cursor system is used directly.
void MinigameCeL2_3Coloring::ShowCursor() {
  const std::string name = m_held >= 0 ? "empty" : "cursor";
  if (GameMainForm* game = GetGameMainForm()) {
    cCursorManagerBase* cursor = game->GetCursorManager();
    if (cursor && !cursor->IsLocked()) cursor->RequestCursorName(name);
    return;
  }
  GetCursorSystem()->SetCursor(name);
}

void MinigameCeL2_3Coloring::Update(float dt) {
  // A zero dt does not count down. From 0.8 in steps of 0.25 the fourth update reaches -0.2 and
  // wins.
  if (m_complete && dt > 0.0f) {
    m_winDelay -= dt;
    if (m_winDelay <= 0.0f) Win();
  }
  if (m_held >= 0) FollowCursorAt(m_tools[size_t(m_held)].m_object, kHeldDepth);
  ShowCursor();
  cMinigameBase::Update(dt);
  UpdateAreas();
}

void MinigameCeL2_3Coloring::UpdateAreas() {
  size_t done = 0;
  for (ColoringArea& area : m_areas) {
    const bool wasAnimating = area.m_animating;
    if (area.m_animating && area.m_colorIndex >= 0) {
      cTransform& transform = area.m_object->GetTransform();
      bool force = false;
      transform.UpdateEffectiveColor(force);
      const float alpha = transform.GetEffectiveAlpha();
      const cColorRGBA& paint = m_tools[size_t(area.m_colorIndex)].m_color;
      // Red, green and blue come from the tool and just the alpha from the transform, so the area
      // keeps its paint while its clip changes the alpha.
      transform.SetColor(paint.r, paint.g, paint.b, alpha);
      if (!IsObjectBusy(area.m_object)) {
        area.m_animating = false;
        // A wipe ends near alpha 0 and frees the area; a clip that ends above the limit leaves the
        // colour index in place.
        if (alpha < kWipedAlpha) area.m_colorIndex = -1;
      }
    }
    // One that ended in this frame counts from the next frame on.
    if (!wasAnimating && area.m_colorIndex == area.m_correctIndex) ++done;
  }
  // Completion is reached once and not taken back. With no areas 0 equals 0, so the first update
  // completes.
  if (m_complete || done != m_areas.size()) return;
  m_complete = true;
  ReturnHeldTool();
}

void MinigameCeL2_3Coloring::FinishNow() {
  if (m_silent) return;
  for (ColoringArea& area : m_areas) {
    if (area.m_colorIndex == area.m_correctIndex) continue;
    cTransform& transform = area.m_object->GetTransform();
    transform.SetColor(m_tools[size_t(area.m_correctIndex)].m_color);
    bool force = false;
    transform.UpdateEffectiveColor(force);
  }
  HideErrors();
  ReturnHeldTool();
}

// The areas come in the order they were collected, green's first, and -1 stands for one without
// colour.
std::string MinigameCeL2_3Coloring::DescribeState() const {
  std::string areas;
  for (const ColoringArea& area : m_areas) areas += (areas.empty() ? "" : ",") + IntToString(area.m_colorIndex);
  return cMinigameBase::DescribeState() + " held=" + IntToString(m_held) + " painted=" + IntToString(m_painted) +
         " complete=" + IntToString(m_complete ? 1 : 0) + " areas=" + areas;
}
