#include "hardcode/HcL6Fishes.h"

#include <algorithm>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kFishesSection = "hc_l6_fishes";
constexpr const char* kFishLightClip = "light";
constexpr int kFishesHintType = 2;
constexpr float kFishFadeSeconds = 0.5f;
constexpr float kFishHintEffectDelay = 0.5f;
constexpr float kFishPi = 3.1415927f;
// Headings of the points in degrees; a fish on no point counts as 0.
constexpr float kPointHeadings[] = {60.0f, 80.0f, 110.0f, 150.0f};
constexpr int kFishPointCount = 4;

float PointHeading(int point) { return point >= 0 && point < kFishPointCount ? kPointHeadings[point] : 0.0f; }

// The world matrix from the local ones up the tree: a location that has not
// drawn yet has no world matrices of its own.
cMatrix4 FishWorldMatrix(const cGameObject* object) {
  cMatrix4 world = object->GetTransform().m_local;
  for (const cGameObject* parent = object->GetParent(); parent; parent = parent->GetParent())
    world = world * parent->GetTransform().m_local;
  return world;
}

}  // namespace

HcL6Fishes::HcL6Fishes(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_selectSound.SetByName(settings->GetValue(kFishesSection, "sound", "select"));
  m_putSound.SetByName(settings->GetValue(kFishesSection, "sound", "put"));
}

HcL6Fishes::~HcL6Fishes() { DestroyAnimatorPair(m_fades); }

bool HcL6Fishes::IsOn() { return GetLocationVariable("fishes_on") == "1"; }

bool HcL6Fishes::IsPoint(int point) const {
  return point >= 0 && point < kFishPointCount && point < static_cast<int>(m_points.size());
}

void HcL6Fishes::OnLocationStart() {
  if (!m_gathered) GatherFish();
  LoadState();
}

// The parameters give one digit (a point number 1 to 4) a fish, fish 1
// first; read from the right, at most four.
void HcL6Fishes::GatherFish() {
  m_points.clear();
  m_fish.clear();
  cLocationForm* owner = GetOwner();
  if (owner) owner->CollectNumberedDescendants(m_points, "point_", 1);
  CustomLogicSettings* settings = GetCustomLogicSettings();
  int start = ParseInt(settings->GetValue(kFishesSection, "param", "start_pos"));
  int win = ParseInt(settings->GetValue(kFishesSection, "param", "win_pos"));
  int starts[kFishPointCount] = {-1, -1, -1, -1}, targets[kFishPointCount] = {-1, -1, -1, -1};
  for (int fish = kFishPointCount - 1; fish >= 0 && start > 0; --fish) {
    starts[fish] = start % 10 - 1;
    targets[fish] = win % 10 - 1;
    start /= 10;
    win /= 10;
  }
  for (int n = 1; owner; ++n) {
    cGameObject* object = owner->FindChildRecursive("fish_" + IntToString(n));
    if (!object) break;
    m_fish.emplace_back();
    m_fish.back().m_object = object;
    const bool listed = n <= kFishPointCount;
    m_fish.back().m_targetPoint = listed ? targets[n - 1] : 0;
    PlaceFish(m_fish.size() - 1, listed ? starts[n - 1] : 0);
  }
  m_gathered = true;
}

// The fish turns by the difference of the two headings and stands where
// the point is in the world.
void HcL6Fishes::PlaceFish(size_t index, int point) {
  if (!IsPoint(point)) return;
  FishRecord& fish = m_fish[index];
  cTransform& transform = fish.m_object->GetTransform();
  cMatrix4 world = FishWorldMatrix(fish.m_object);
  world.RotateZ((PointHeading(fish.m_position) - PointHeading(point)) * kFishPi / 180.0f);
  const cVector3 at = FishWorldMatrix(m_points[point]).GetTranslation();
  world.m[3][0] = at.x;
  world.m[3][1] = at.y;
  cGameObject* parent = fish.m_object->GetParent();
  transform.m_world = world;
  transform.m_local = parent ? world * FishWorldMatrix(parent).Inverted() : world;
  transform.m_worldDirty = true;
  transform.m_inverseValid = false;
  transform.m_boundsDirty = true;
  fish.m_position = point;
}

void HcL6Fishes::SetLight(size_t index, bool on) {
  cGameObject* object = m_fish[index].m_object;
  PlayAnimation(object, kFishLightClip);
  if (on) return;
  SetAnimationProgress(object, kFishLightClip, 0.0f);
  StopAnimation(object, kFishLightClip);
}

// An alpha fade at the fish's new world pose, written as a world matrix.
void HcL6Fishes::FadeIn(cKeyFrameAnimator& animator, cGameObject* object) {
  BuildFadeInAnimation(animator, object, kFishFadeSeconds);
  animator.m_useWorldMatrix = true;
  for (cKeyFrame& key : animator.m_keys) key.m_matrix = object->GetTransform().m_world;
}

void HcL6Fishes::SwapFish(size_t a, size_t b) {
  const int point = m_fish[a].m_position;
  PlaceFish(a, m_fish[b].m_position);
  PlaceFish(b, point);
  FadeIn(m_fades.m_first, m_fish[a].m_object);
  FadeIn(m_fades.m_second, m_fish[b].m_object);
}

bool HcL6Fishes::AllFishHome() const {
  return std::all_of(m_fish.begin(), m_fish.end(),
                     [](const FishRecord& fish) { return fish.m_position == fish.m_targetPoint; });
}

bool HcL6Fishes::IsMouseOver() {
  return IsOn() && m_state == kIdle && FindPartUnderCursor(m_fish, &FishRecord::m_object) >= 0;
}

void HcL6Fishes::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  const int index = FindPartUnderCursor(m_fish, &FishRecord::m_object);
  if (index < 0) return;
  if (m_selected < 0) {
    m_selected = index;
    SetLight(index, true);
    PlayPuzzleSound(m_selectSound);
    return;
  }
  SetLight(m_selected, false);
  if (m_selected == index) {
    PlayPuzzleSound(m_selectSound);
  } else {
    PlayPuzzleSound(m_putSound);
    SwapFish(m_selected, index);
    m_state = kSwapping;
  }
  m_selected = -1;
}

// The solved test runs once a swap, after both fades.
void HcL6Fishes::Update(float dt) {
  m_fades.Update(dt);
  if (m_state == kSwapping && !m_fades.IsPlaying()) {
    m_state = AllFishHome() ? kSolved : kIdle;
    if (m_state == kSolved)
      if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("fishes_done");
  }
  cHardcodeLogic::Update(dt);
}

bool HcL6Fishes::TryHint() {
  if (!IsOn() || m_state != kIdle) return false;
  auto wrong = std::find_if(m_fish.begin(), m_fish.end(),
                            [](const FishRecord& fish) { return fish.m_position != fish.m_targetPoint; });
  if (wrong == m_fish.end() || !IsPoint(wrong->m_position) || !IsPoint(wrong->m_targetPoint)) return false;
  if (cHintButtonBase* hint = GetPuzzleHintButton()) {
    hint->ShowHintAt(kFishesHintType, GetObjectWorldPosition(m_points[wrong->m_position]), std::string());
    hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_points[wrong->m_targetPoint]), kFishHintEffectDelay);
  }
  return true;
}

void HcL6Fishes::OnLocationLeave() {
  if (m_selected >= 0) SetLight(m_selected, false);
  m_selected = -1;
  SaveState();
}

void HcL6Fishes::GetState(std::string& state) {
  state = IsOn() ? HcPositionsText(m_state == kSolved, m_fish) : std::string();
}

// Restores without fade, sound or event; pieces naming no point are skipped.
void HcL6Fishes::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<int> points;
  m_state = HcReadPositions(state, points) ? kSolved : kIdle;
  for (size_t i = 0; i < points.size() && i < m_fish.size(); ++i) PlaceFish(i, points[i]);
}
