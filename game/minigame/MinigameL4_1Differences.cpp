/*
 * Runs a find-the-differences game over several backs. m_remaining drives it: LoadBack fills it,
 * OnInput removes what is clicked, and Update, on finding it empty, loads the next back or wins.
 * The hint button is switched off while its "progress" clip plays, and Update switches it on
 * again.
 */
#include "minigame/MinigameL4_1Differences.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kHideDetails = "hide_details";
constexpr const char* kProgress = "progress";
constexpr const char* kHintObject = "hint";
constexpr const char* kDifferencePrefix = "dif";

}  // namespace

MinigameL4_1Differences::MinigameL4_1Differences(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  CollectNumberedDescendants(m_backs, "back_", 1);
  SetFinishAnimation("finish");
  m_finishAnimations.push_back("tear_wallpaper");
  m_counter = FindChildRecursive("moves_left");
  m_hint = FindChildRecursive(kHintObject);
  // The handler captures this, so it must not be called after the minigame is gone.
  BindChildEvent(kHintObject, "on_click",
                 SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* clicked) { OnHintClick(clicked); })));
  LoadBack(0);
  BindMinigameSound(m_foundSound, kId, "found");
  BindMinigameSound(m_finalSound, kId, "victory");
}

MinigameL4_1Differences::~MinigameL4_1Differences() = default;

void MinigameL4_1Differences::ShowCount() {
  if (m_counter) m_counter->SetProperty("text", IntToString(int(m_remaining.size())));
}

// Appends to m_remaining without clearing it, so the list must be empty beforehand; the
// constructor and Update both call it that way. An index out of range adds nothing but is still
// stored.
void MinigameL4_1Differences::LoadBack(int index) {
  if (index >= 0 && size_t(index) < m_backs.size())
    m_backs[size_t(index)]->CollectNumberedDescendants(m_remaining, kDifferencePrefix, 1);
  ShowCount();
  m_backIndex = index;
}

void MinigameL4_1Differences::Show() {
  // Each Show begins with the hint recharging.
  if (m_hint) {
    PlayAnimation(m_hint, kProgress);
    m_hint->SetEnabled(false);
  }
  cMinigameBase::Show();
}

bool MinigameL4_1Differences::OnInput() {
  if (!IsPrimaryButtonPressed()) return false;
  for (auto it = m_remaining.begin(); it != m_remaining.end(); ++it) {
    cGameObject* difference = *it;
    if (!IsMouseOverShape(difference)) continue;
    PlayAnimation(difference, kHideDetails);
    // The twin of "dif3" is its sibling "dif3_e"; it is looked up from the parent because it is
    // not in m_remaining.
    if (cGameObject* parent = difference->GetParent())
      PlayAnimation(parent->FindChild(difference->GetName() + "_e"), kHideDetails);
    PlayPuzzleSound(m_foundSound);
    // Erasing invalidates the iterator, so the loop has to end here; one click finds at most one
    // difference.
    m_remaining.erase(it);
    ShowCount();
    break;
  }
  return false;
}

void MinigameL4_1Differences::Update(float dt) {
  cMinigameBase::Update(dt);
  m_effects.Update(dt);
  // Waits for the hiding clip before changing backs, and the m_result test keeps Win from being
  // called again.
  if (m_remaining.empty() && !IsAnimationPlaying(this, kHideDetails) && m_result.empty()) {
    m_effects.Clear();
    const int next = m_backIndex + 1;
    if (size_t(next) < m_backs.size()) {
      LoadBack(next);
      // Clip names count from 1: going from index 0 to 1 plays "show_back_2".
      PlayAnimation(this, "show_back_" + IntToString(next + 1));
    } else {
      m_backIndex = next;
      Win();
    }
  }
  if (m_hint && !IsAnimationPlaying(this, kProgress)) m_hint->SetEnabled(true);
}

void MinigameL4_1Differences::OnHintClick(cGameObject* clicked) {
  // The list can be empty while the last hiding clip still plays, and front() needs an element.
  if (m_remaining.empty()) return;
  ShowHintEffect(m_remaining.front());
  PlayAnimation(this, kProgress);
  if (clicked) clicked->SetEnabled(false);
}

void MinigameL4_1Differences::ShowHintEffect(cGameObject* difference) {
  cModelRef model;
  if (!model.SetByName(kHintModel)) return;
  const cSceneNode* root = model->GetRootNode();
  cGameObject* effect = root ? GetSceneManager()->CreateObject(root, this) : nullptr;
  if (!effect) return;
  // The effect is a child of the minigame, yet its position is taken and set in world space, so
  // the difference's own parents don't matter. A z of 50 becomes 40.
  cVector3 at = difference->GetTransform().m_world.GetTranslation();
  at.z -= kHintEffectLift;
  cMatrix4 placement;
  placement.SetTranslation(at.x, at.y, at.z);
  effect->GetTransform().SetWorldMatrix(placement);
  cTimedEffect timed(effect);
  timed.group = 0;
  timed.delay = 0.0f;
  // The same name, "hint", serves as the effect's animation and as its sound.
  timed.animation = kHintSound;
  m_effects.Add(timed);
  cSoundRef sound;
  sound.SetByName(kHintSound);
  PlayPuzzleSound(sound);
}

// Cuts the prefix off each name, so "dif2" and "dif5" give "left=2,5". After a win, back equals
// the number of backs, one past the last index.
std::string MinigameL4_1Differences::DescribeState() const {
  std::string left;
  for (const cGameObject* difference : m_remaining)
    left += (left.empty() ? "" : ",") + difference->GetName().substr(std::string(kDifferencePrefix).size());
  return cMinigameBase::DescribeState() + " back=" + IntToString(m_backIndex) +
         " left=" + (left.empty() ? "-" : left) + " hint=" + (m_hint && m_hint->IsEnabled() ? "1" : "0");
}
