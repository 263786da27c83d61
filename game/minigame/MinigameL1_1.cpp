/*
 * Runs a search in a box of loose objects: a press on a wanted object counts it as found, and
 * other objects can be dragged aside. OnInput picks, finds and lets go, while Update moves the
 * dragged object, runs the found effects and sets the result once nothing is left to find.
 * m_movable is kept sorted by local z with the front object last, and both picking and
 * BringToFront depend on that order.
 */
#include "minigame/MinigameL1_1.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ISceneHooks.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kBoxIspyBox = "mg_game_box";
constexpr const char* kBoxIspyEffectScene = "ispy_item_found";
constexpr const char* kBoxIspyEffectClip = "ispy";
constexpr const char* kBoxIspyClickArea = "click_area";
// A found item pulses to this size and ends there, transparent.
constexpr float kBoxIspyPulseScale = 1.5f;

float BoxIspyLocalZ(const cGameObject* object) { return object->GetTransform().m_local.GetTranslation().z; }

void SetBoxIspyLocalZ(cGameObject* object, float z) {
  cTransform& transform = object->GetTransform();
  cVector3 t = transform.m_local.GetTranslation();
  t.z = z;
  transform.m_local.SetTranslationRow(t);
  transform.m_worldDirty = true;
}

// A smaller z is nearer the front, so sorting by falling z puts the front object at the back of
// the vector.
void SortBoxIspyFrontLast(std::vector<cGameObject*>& objects) {
  std::sort(objects.begin(), objects.end(),
            [](const cGameObject* a, const cGameObject* b) { return BoxIspyLocalZ(a) > BoxIspyLocalZ(b); });
}

void PlayBoxIspySound(const cSoundRef& sound) {
  if (!sound) return;
  if (cSoundPlayer* player = GetSoundPlayer()) player->PlaySound(sound, false, 0.0f, 1.0f);
}

bool IsBoxIspyDiaryOpen() {
  GameMainForm* game = GetGameMainForm();
  cDiaryBase* diary = game ? game->GetDiary() : nullptr;
  return diary && diary->IsOpen();
}

// Only x and y of this point are used, as the cursor's place for dragging.
cVector3 BoxIspyPickOrigin() {
  ISceneHooks* hooks = GetSceneHooks();
  return hooks ? hooks->GetPickRay().origin : cVector3(0.0f, 0.0f, 0.0f);
}

std::string JoinBoxIspyNames(const std::vector<cGameObject*>& objects) {
  std::string text;
  for (const cGameObject* object : objects) {
    if (!text.empty()) text += ',';
    text += object->GetName();
  }
  return text;
}

}  // namespace

MinigameL1_1Base::MinigameL1_1Base(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  std::vector<cGameObject*> movable;
  // An object needs "drag" as well as "goal" to be wanted, since only the movable ones are looked
  // at.
  CollectObjectsByProperty(this, movable, "drag", "true");
  for (cGameObject* object : movable) {
    m_movable.push_back(object);
    if (GetStringProperty(object, "goal") == "true") m_wanted.push_back(object);
  }

  if (cGameObject* box = FindChildRecursive(kBoxIspyBox)) {
    // The bounds are brought up to date before they are copied; the copy is taken once, here, and
    // serves every later drag.
    UpdateInheritedFlags(true, false);
    box->GetTransform().UpdateWorldBounds();
    m_boxBounds = box->GetTransform().m_worldBounds;
  } else {
    // Left empty: dragging then goes unclamped rather than to positions at
    // the float range's ends.
    DK_WARNING("Minigame \"%s\" has no \"%s\": dragging is not clamped", name.c_str(), kBoxIspyBox);
  }

  SortBoxIspyFrontLast(m_movable);

  if (cSceneResource* effect = cSceneResource::Find(kBoxIspyEffectScene)) {
    if (const cSceneNode* root = effect->GetRootNode()) {
      m_foundEffect = GetSceneManager()->CreateObject(root, this);
      if (m_foundEffect) m_foundEffect->SetVisible(false);
    }
    cResourceManager::ReleaseResource(effect);
  }
}

MinigameL1_1Base::~MinigameL1_1Base() = default;

void MinigameL1_1Base::Show() {
  LoadSounds();
  m_dragOffset = cVector3(0.0f, 0.0f, 0.0f);
  m_dragged = nullptr;
  cMinigameBase::Show();
}

// The settings are looked up under the virtual GetTypeName, which a call from this constructor
// could not resolve to the derived class; Show is late enough.
void MinigameL1_1Base::LoadSounds() {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_takeSound.SetByName(settings->GetValue(GetTypeName(), "sound", "take"));
  m_victorySound.SetByName(settings->GetValue(GetTypeName(), "sound", "victory"));
}

bool MinigameL1_1Base::OnInput() {
  if (!m_result.empty() || IsBoxIspyDiaryOpen()) {
    m_dragged = nullptr;
    return false;
  }
  if (IsPrimaryButtonPressed()) {
    m_dragged = nullptr;
    cGameObject* hit = PickMovableObject();
    if (!hit) return false;
    const auto wanted = std::find(m_wanted.begin(), m_wanted.end(), hit);
    if (wanted != m_wanted.end()) {
      // This has to come before OnItemFound, which copies the item's matrix, z included, into its
      // animation keys. It reorders m_movable only, so the iterator into m_wanted stays valid.
      BringToFront(hit);
      OnItemFound(hit);
      m_wanted.erase(wanted);
      return false;
    }
    BringToFront(hit);
    m_dragged = hit;
    // The offset keeps the grip point under the cursor: with the object at x 120 and the ray at
    // 100 it is 20, so a ray at 130 puts the object at 150.
    m_dragOffset = hit->GetTransform().m_local.GetTranslation() - BoxIspyPickOrigin();
    m_dragOffset.z = 0.0f;
  } else if (IsPrimaryButtonReleased() && m_dragged) {
    // The take sound plays when the object is let go, not when it is picked up.
    PlayBoxIspySound(m_takeSound);
    m_dragged = nullptr;
  }
  return false;
}

// Goes from the back of the vector, so the front object wins where several overlap. A click area
// child, if there is one, replaces the object's own shape in the test.
cGameObject* MinigameL1_1Base::PickMovableObject() {
  for (auto it = m_movable.rbegin(); it != m_movable.rend(); ++it) {
    cGameObject* area = (*it)->FindChild(kBoxIspyClickArea);
    if (IsPickRayOnObjectShape(area ? area : *it)) return *it;
  }
  return nullptr;
}

// Passes the existing depths along instead of making new ones. With A, B, C at 30, 20, 10,
// bringing A forward gives B 30, C 20 and A 10, so the range of z never grows however often
// objects are clicked.
void MinigameL1_1Base::BringToFront(cGameObject* object) {
  const auto chosen = std::find(m_movable.begin(), m_movable.end(), object);
  if (chosen == m_movable.end()) return;
  const size_t index = size_t(chosen - m_movable.begin());
  float previous = BoxIspyLocalZ(object);
  const float front = BoxIspyLocalZ(m_movable.back());
  for (size_t i = index + 1; i < m_movable.size(); ++i) {
    const float own = BoxIspyLocalZ(m_movable[i]);
    SetBoxIspyLocalZ(m_movable[i], previous);
    previous = own;
  }
  SetBoxIspyLocalZ(object, front);
  m_movable.erase(m_movable.begin() + std::ptrdiff_t(index));
  m_movable.push_back(object);
  SortBoxIspyFrontLast(m_movable);
}

void MinigameL1_1Base::OnItemFound(cGameObject* item) {
  {
    // A sound named by the item itself takes the place of the common victory sound.
    cSoundRef own;
    own.SetByName(GetStringProperty(item, "sound"));
    PlayBoxIspySound(own ? own : m_victorySound);
  }

  m_foundAnimator.Clear();
  m_foundAnimator.m_target = item;
  m_foundAnimator.m_colorMode = cKeyFrameAnimator::kColorSet;
  const cMatrix4 rest = item->GetTransform().m_local;
  cMatrix4 grown = rest;
  // Only the x and y axes are scaled; the z axis and the translation stay, so the item pulses in
  // place at its depth.
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) grown.m[row][column] *= kBoxIspyPulseScale;
  const cColorRGBA opaque{1, 1, 1, 1};
  // Two full pulses of 0.5 s, then a last growth that fades out by 1.25 s.
  m_foundAnimator.m_keys = {{0.0f, rest, opaque},  {0.25f, grown, opaque}, {0.5f, rest, opaque},
                            {0.75f, grown, opaque}, {1.0f, rest, opaque},   {1.25f, grown, cColorRGBA{1, 1, 1, 0}}};
  m_foundAnimator.m_playing = true;
  m_foundAnimator.Update(0.0f);

  if (m_foundEffect) {
    cTransform& transform = m_foundEffect->GetTransform();
    transform.m_local.SetTranslation(rest.GetTranslation().x, rest.GetTranslation().y, rest.GetTranslation().z);
    transform.m_worldDirty = true;
    m_foundEffect->SetVisible(true);
    PlayAnimation(m_foundEffect, kBoxIspyEffectClip);
  }
}

// The result waits for the last item's pulse to end, as an empty m_wanted alone is not enough.
// Dragging also pauses during a pulse, though m_dragged is kept.
void MinigameL1_1Base::Update(float dt) {
  // No Win: no finish, no final sound, no panel notice, no counter.
  if (m_wanted.empty() && !m_foundAnimator.m_playing) m_result = kWin;
  m_foundAnimator.Update(dt);
  if (m_dragged && !m_foundAnimator.m_playing) DragToCursor();
  if (m_foundEffect && m_foundEffect->IsVisible() && !IsAnimationPlaying(m_foundEffect, kBoxIspyEffectClip))
    m_foundEffect->SetVisible(false);
  cMinigameBase::Update(dt);
}

void MinigameL1_1Base::DragToCursor() {
  cTransform& transform = m_dragged->GetTransform();
  cVector3 target = BoxIspyPickOrigin() + m_dragOffset;
  const cBox3& own = transform.m_localBounds;
  // Without the box, or without bounds of its own, the object goes unclamped.
  if (!m_boxBounds.IsEmpty() && !own.IsEmpty()) {
    cMatrix4 moved;
    moved.SetTranslation(target.x, target.y, target.z);
    cBox3 box = own;
    box.Transform(moved);
    cVector3 shift(0.0f, 0.0f, 0.0f);
    // Each edge that sticks out pushes the object back by the overhang: a left edge at -10 against
    // a limit of 0 shifts it by 10.
    if (box.min.x < m_boxBounds.min.x) shift.x += m_boxBounds.min.x - box.min.x;
    if (box.min.y < m_boxBounds.min.y) shift.y += m_boxBounds.min.y - box.min.y;
    if (box.max.x > m_boxBounds.max.x) shift.x -= box.max.x - m_boxBounds.max.x;
    if (box.max.y > m_boxBounds.max.y) shift.y -= box.max.y - m_boxBounds.max.y;
    target.x += shift.x;
    target.y += shift.y;
  }
  // Dragging must not change z, since the order in m_movable rests on it.
  target.z = transform.m_local.GetTranslation().z;
  transform.m_local.SetTranslation(target.x, target.y, target.z);
  transform.m_worldDirty = true;
}

// "front" names the object that a pick tries first; "wanted" is followed by nothing once all are
// found.
std::string MinigameL1_1Base::DescribeState() const {
  return cMinigameBase::DescribeState() + " wanted=" + JoinBoxIspyNames(m_wanted) +
         " drag=" + (m_dragged ? m_dragged->GetName() : std::string("-")) +
         " front=" + (m_movable.empty() ? std::string("-") : m_movable.back()->GetName());
}
