// The location logic's per-frame aids: the script step, the frame's hint
// tree for the cursor shape over the hovered object and the stars over the
// usable objects, and the idle animations.

#include <algorithm>

#include "foundation/MathUtils.h"
#include "gamepanel/cGamePanel.h"
#include "location/cCloseUpCloser.h"
#include "location/cGameLogic.h"
#include "hardcode/cHardcodeLogic.h"
#include "location/cLocationForm.h"
#include "minigame/cMinigameBase.h"
#include "scenario/cCommand.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cStateDeclarationCmd.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "shell/cSimpleFormList.h"

namespace {

// A close-up opener counts only when the name in its node contains "ispy", at any position.
bool IsStarExclusionNode(const cHintNode& node) {
  return node.type == hlDisableHint || node.type == hlDisableActive ||
         (node.type == hlOpenSubLocAny && node.name.find("ispy") != std::string::npos);
}

// Pre-order: the first node of the subtree that keeps a use node from
// sparkling.
const cHintNode* FindStarExclusion(const cHintNode& node) {
  // The node itself is tested before its children. The result points into the tree, so it is good
  // only as long as the tree lives.
  if (IsStarExclusionNode(node)) return &node;
  for (const cHintNode& child : node.children)
    if (const cHintNode* found = FindStarExclusion(child)) return found;
  return nullptr;
}

bool IsAidsMovieShowing(GameMainForm* screen) {
  cSimpleFormList* forms = screen ? screen->GetSimpleFormList() : nullptr;
  cGameForm* movie = forms ? forms->FindForm(cSimpleFormList::kMovieFormName) : nullptr;
  // A movie form that has finished or is hidden does not count, even while it is still in the
  // list.
  return movie && movie->GetState() != gfsFinished && movie->GetProperties().IsEffectiveVisible();
}

bool IsAidsDiaryOpen(GameMainForm* screen) {
  cDiaryBase* diary = screen ? screen->GetDiary() : nullptr;
  return diary && diary->IsOpen();
}

bool IsAidsMenuOpen(cGamePanelBase* panel) { return panel && panel->IsMenuOpen(); }

}  // namespace

void cGameLogic::Update(float dt) {
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  // The script steps before the hints are built, so the cursor and the stars follow the state the
  // step has just reached. An open menu holds back the script and the idle timer.
  if (!IsAidsMenuOpen(panel)) RunScript();
  // The puzzle picked in the last input pass may ask for its own cursor.
  if (m_hoveredPuzzle && screen) {
    std::string cursor;
    m_hoveredPuzzle->GetCursorName(cursor);
    if (!cursor.empty()) screen->SetCursorName(cursor);
  }
  FormsManager* forms = GetFormsManager();
  const bool covered = m_form->GetOpenCloseUp() || g_activeMinigame || IsAidsDiaryOpen(screen) ||
                       (forms && forms->IsStrategyGuideOverlay());
  // A covered location gets no hint tree, cursor or stars in this frame, and its cursor delay
  // stands still.
  if (covered) {
    m_hoverPath.clear();
  } else {
    // The aids still run under the menu, but no named object matches an empty hover path.
    if (IsAidsMenuOpen(panel)) m_hoverPath.clear();
    UpdateHintAids(dt, screen, panel);
  }
  if (!IsAidsMenuOpen(panel)) UpdateIdleAnimations(dt);
}

void cGameLogic::UpdateHintAids(float dt, GameMainForm* screen, cGamePanelBase* panel) {
  ResetHintContext();
  cHintNode root;
  cScenarioScript* script = m_scenario.GetScript();
  if (cStateDeclarationCmd* state = script ? script->GetCurrentState() : nullptr) state->BuildHints(root);
  // The flag holds for one frame: ChooseCursor sets it again if the hovered object still opens a
  // close-up, and under a hovered puzzle it stays false.
  m_lensCursor = false;
  cGameProfile* profile = GetCurrentGameProfile();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  const bool speaking = dialogs && dialogs->HasPendingPhrases();
  if (!(profile && profile->IsExpertMode()) && !speaking) {
    // The exclusions are gathered from the whole tree first, because a node that disables a name
    // may come after the use node it concerns.
    std::vector<std::string> exclusions;
    CollectStarExclusions(root, exclusions);
    AddActiveAreaStars(root, exclusions);
  }
  std::string text;
  // Chosen even when the name is dropped below, since ChooseCursor also sets the lens flag that
  // clicks depend on.
  if (m_hoveredPuzzle)
    m_hoveredPuzzle->GetCursorName(text);
  else
    ChooseCursor(root, text);
  // The choice is due only below zero. From 0.5 with frames of 0.2 seconds it goes to 0.3, 0.1 and
  // -0.1, so the third frame is the first to set a cursor.
  m_cursorDelay -= dt;
  if (!IsCursorChoiceDue(screen, panel)) return;
  // These cases replace the name chosen above, the first match winning. An empty text requests
  // nothing and leaves the cursor to others.
  if (speaking && !dialogs->IsDollSpeaking()) {
    text = dialogs->IsAnimating() ? "hand" : "";
  } else if (IsAidsMovieShowing(screen)) {
    text.clear();
  } else if (IsOutsideIspyCloseUp()) {
    text = "down";
  }
  cCursorManagerBase* cursor = panel ? panel->GetCursorManager() : nullptr;
  if (cursor && !text.empty()) cursor->RequestCursorName(text);
}

bool cGameLogic::IsCursorChoiceDue(GameMainForm* screen, cGamePanelBase* panel) const {
  if (!m_form->IsReady() || m_cursorDelay >= 0.0f || m_form->GetOpenCloseUp()) return false;
  if (screen && screen->IsInputBlocked()) return false;
  cSceneManager* scene = GetSceneManager();
  // A modal form other than this one on top keeps the cursor to itself.
  cGameObject* top = scene ? scene->GetModalTop() : nullptr;
  if (top && top != m_form) return false;
  return !(panel && panel->IsMouseOverInventory());
}

// The cursor left a close-up's picture while the hidden-object panel shows;
// not inside an i-spy scene.
bool cGameLogic::IsOutsideIspyCloseUp() const {
  cCloseUpCloser* closer = m_form->GetCloser();
  cGamePanel* panel = FindGamePanel();
  if (!closer || closer->IsInside() || !panel || !panel->IsIspyPanelType()) return false;
  cLocationForm* parent = m_form->GetParentLocation();
  return !parent || parent->GetName().find("_ispy_") == std::string::npos;
}

void cGameLogic::ChooseCursor(const cHintNode& node, std::string& text) {
  // Other nodes only pass the search on; the first child that yields a name ends it.
  if (!node.IsUseNode()) {
    for (const cHintNode& child : node.children) {
      ChooseCursor(child, text);
      if (!text.empty()) return;
    }
    return;
  }
  // The whole path must match, and a use node that does not match is not searched any deeper.
  if (m_hoverPath != node.name) return;
  // The order of the tests is the priority: a node that both opens a close-up and picks something
  // up shows "lens".
  if (cHintNode::Contains(node, hlOpenSubLocAny)) {
    text = "lens";
    m_lensCursor = true;
  } else if (cHintNode::Contains(node, hlPickup) || cHintNode::Contains(node, hlTakeAndApply)) {
    const cHintNode* take = cHintNode::Find(node, hlTakeAndApply);
    GameMainForm* screen = GetGameMainForm();
    cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
    // The held item that fits keeps the inventory's own cursor.
    if (!(take && panel && !take->name.empty() && take->name == panel->GetSelectedName())) text = "hand";
  } else if (cHintNode::Contains(node, hlSwitchLocation)) {
    text = "down";
  } else {
    GameMainForm* screen = GetGameMainForm();
    cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
    text = panel && panel->HasSelectedItem() ? "hand" : "finger";
  }
  // A cursor hint replaces a name but never creates one, so the empty text left for a fitting held
  // item stays empty. The lens flag keeps its value when the name changes.
  if (const cHintNode* cursor = text.empty() ? nullptr : cHintNode::Find(node, hlCursor)) text = cursor->name;
}

void cGameLogic::CollectStarExclusions(const cHintNode& node, std::vector<std::string>& names) {
  if (node.type == hlDisableHint || node.type == hlDisableActive) {
    if (!node.name.empty()) names.push_back(node.name);
  } else if (node.IsUseNode()) {
    const cHintNode* found = FindStarExclusion(node);
    if (!found) return;
    // A nameless hint excludes the use node around it, a named one the name it carries: in the use
    // node "box" a nameless disabling hint adds "box", one named "lid" adds "lid".
    names.push_back(found->name.empty() ? node.name : found->name);
    return;
  }
  for (const cHintNode& child : node.children) CollectStarExclusions(child, names);
}

void cGameLogic::AddActiveAreaStars(const cHintNode& node, const std::vector<std::string>& exclusions) {
  // A use node that is excluded or leads to another location gets no star itself, but its children
  // are still searched.
  if (node.IsUseNode() && std::find(exclusions.begin(), exclusions.end(), node.name) == exclusions.end() &&
      !cHintNode::Contains(node, hlSwitchLocation)) {
    std::vector<cGameObject*> objects;
    m_form->CollectObjects(node.name, objects);
    for (cGameObject* object : objects) m_form->GetActiveAreaEffects().AddStar(object);
    return;
  }
  for (const cHintNode& child : node.children) AddActiveAreaStars(child, exclusions);
}

void cGameLogic::UpdateIdleAnimations(float dt) {
  // The timer starts at zero and keeps falling while nothing is registered, so the first animation
  // plays soon after it is added, without a full wait.
  m_idleTimer -= dt;
  if (m_idleTimer >= 0.0f || m_randomAnimations.empty()) return;
  // A spread of a fifth to either side: the default 180 seconds gives waits between 144 and 216.
  m_idleTimer = RandomRange(0.8f * m_idleInterval, 1.2f * m_idleInterval);
  // A random share of the average weight is the bar to clear. Weights 1 and 3 average 2, so a draw
  // of 0.75 sets it at 1.5 and only the second passes; a draw of 0.25 sets it at 0.5 and both do.
  const float threshold = RandomUnit() * m_randomAnimationWeight / static_cast<float>(m_randomAnimations.size());
  std::vector<const RandomAnimationEntry*> candidates;
  for (const RandomAnimationEntry& entry : m_randomAnimations)
    if (entry.weight > threshold) candidates.push_back(&entry);
  // With all weights zero nothing lies above the bar, and the pick is made from the full list.
  // Entries that passed have equal chances, whatever their weights.
  const std::string& name = candidates.empty()
                                ? m_randomAnimations[static_cast<size_t>(Random()) % m_randomAnimations.size()].name
                                : candidates[static_cast<size_t>(Random()) % candidates.size()]->name;
  m_form->GetMotion().Play(name);
  m_form->GetAnimation().Play(name);
}
