/*
 * Runs a board where numbered keys are moved by clicks into numbered holes. Each entry's
 * currentHole says where its key is, and m_carried names the one in hand. OnInput turns clicks
 * into PickUpKey, PlaceKey and ReturnKeyHome, while Update moves the carried key along with the
 * cursor. Key k belongs in hole k, both counted from 0, and -1 stands for no hole or no key. The
 * constructor fills the list once through CollectKeys, so Show only resets its entries.
 */
#include "minigame/MinigameL4_1Keys.h"

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

namespace {

// Takes an index from 0 and prints a number from 1: 0 gives "1", 11 gives "12", and -1 gives "-".
std::string KeyNumberOrDash(int index) { return index < 0 ? "-" : std::to_string(index + 1); }

}  // namespace

MinigameL4_1Keys::MinigameL4_1Keys(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  CollectKeys();
  CollectNumberedChildren(m_holes, "pos_", 1);
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_putRightSound, kId, "put_right");
  BindMinigameSound(m_putWrongSound, kId, "put_wrong");
  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "victory");
}

MinigameL4_1Keys::~MinigameL4_1Keys() = default;

void MinigameL4_1Keys::CollectKeys() {
  for (int n = 1; n <= kKeyCount; ++n) {
    const std::string number = std::to_string(n);
    KeyEntry entry;
    entry.key = FindChild("key_" + number);
    entry.small = FindChild("key_small_" + number);
    entry.shadow = FindChild("shadow_" + number);
    entry.home = GetObjectLocalTranslation(entry.key);
    entry.correctHole = n - 1;
    // An incomplete key still gets its entry, so index k keeps meaning key k + 1; the flag stops
    // FindKeyUnderCursor from offering it.
    entry.playable = entry.key && entry.small && entry.shadow;
    if (!entry.key) WarnMissingMinigameObject(GetName(), "key_" + number, true);
    if (!entry.small) WarnMissingMinigameObject(GetName(), "key_small_" + number, true);
    if (!entry.shadow) WarnMissingMinigameObject(GetName(), "shadow_" + number, true);
    m_keys.push_back(entry);
  }
}

void MinigameL4_1Keys::PlayOnHole(int hole, const char* clip) {
  // The range check lets callers pass -1 or a hole the scene lacks; nothing plays then.
  if (hole >= 0 && size_t(hole) < m_holes.size()) PlayAnimation(m_holes[size_t(hole)], clip);
}

void MinigameL4_1Keys::PutOnTray(KeyEntry& entry) {
  SetObjectVisible(entry.small, false);
  SetObjectVisible(entry.key, true);
  SetObjectVisible(entry.shadow, true);
  if (entry.key) {
    cMatrix4 home;
    home.SetTranslation(entry.home);
    // The whole local matrix is replaced, not just its translation, so nothing of the pose from
    // carrying remains.
    entry.key->GetTransform().m_local = home;
    entry.key->GetTransform().m_worldDirty = true;
  }
  // The light depends on the old currentHole, so this test has to come before the reset below.
  if (entry.currentHole >= 0 && entry.currentHole == entry.correctHole) PlayOnHole(entry.currentHole, "hide_light");
  entry.currentHole = -1;
}

void MinigameL4_1Keys::ReturnKeyHome(int key) { PutOnTray(m_keys[size_t(key)]); }

void MinigameL4_1Keys::PickUpKey(int key) {
  KeyEntry& entry = m_keys[size_t(key)];
  m_carried = key;
  SetObjectVisible(entry.key, true);
  SetObjectVisible(entry.small, false);
  SetObjectVisible(entry.shadow, false);
  if (entry.currentHole >= 0 && entry.currentHole == entry.correctHole) PlayOnHole(entry.currentHole, "hide_light");
  entry.currentHole = -1;
  PlayPuzzleSound(m_takeSound);
}

// Touches neither m_carried nor a key that already sits in the hole; the caller settles both, as
// OnInput does for a swap.
void MinigameL4_1Keys::PlaceKey(int key, int hole) {
  KeyEntry& entry = m_keys[size_t(key)];
  entry.currentHole = hole;
  SetObjectVisible(entry.key, false);
  SetObjectVisible(entry.shadow, false);
  SetObjectVisible(entry.small, true);
  if (entry.small && hole >= 0 && size_t(hole) < m_holes.size())
    entry.small->GetTransform().SetWorldMatrix(m_holes[size_t(hole)]->GetTransform().m_world);
  if (hole == entry.correctHole) PlayOnHole(hole, "show_light");
}

void MinigameL4_1Keys::PlaceAllKeys() {
  for (size_t k = 0; k < m_keys.size(); ++k) {
    const KeyEntry& entry = m_keys[k];
    // Keys already in their own hole are skipped, so their light clip is not started again.
    if (entry.currentHole != entry.correctHole && size_t(entry.correctHole) < m_holes.size())
      PlaceKey(int(k), entry.correctHole);
  }
}

bool MinigameL4_1Keys::AllKeysPlaced() const {
  for (const KeyEntry& entry : m_keys)
    if (entry.currentHole != entry.correctHole) return false;
  return true;
}

int MinigameL4_1Keys::FindKeyUnderCursor() {
  for (size_t k = 0; k < m_keys.size(); ++k) {
    const KeyEntry& entry = m_keys[k];
    // A key in a hole is tested by its small version, a key on the tray by its big one, matching
    // which of the two is shown.
    if (entry.playable && IsMouseOverShape(entry.currentHole >= 0 ? entry.small : entry.key)) return int(k);
  }
  return -1;
}

int MinigameL4_1Keys::FindHoleUnderCursor() {
  for (size_t h = 0; h < m_holes.size(); ++h)
    if (IsMouseOverObject(m_holes[h])) return int(h);
  return -1;
}

int MinigameL4_1Keys::FindKeyInHole(int hole) const {
  for (size_t k = 0; k < m_keys.size(); ++k)
    if (m_keys[k].currentHole == hole) return int(k);
  return -1;
}

void MinigameL4_1Keys::SetKeysCursor(const std::string& name) {
  // Straight to the game cursor, over the panel too; the engine cursor
  // without a game screen.
  GameMainForm* game = GetGameMainForm();
  if (cCursorManagerBase* cursor = game ? game->GetCursorManager() : nullptr)
    cursor->RequestCursorName(name);
  else
    GetCursorSystem()->SetCursor(name);
}

void MinigameL4_1Keys::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_carried >= 0) FollowCursorAt(m_keys[size_t(m_carried)].key, kCarryDepth);
}

bool MinigameL4_1Keys::OnInput() {
  if (!m_result.empty()) {
    SetKeysCursor("cursor");
    return cMinigameBase::OnInput();
  }
  if (m_carried < 0) {
    const int key = FindKeyUnderCursor();
    SetKeysCursor(key >= 0 ? "hand" : "cursor");
    if (key >= 0 && IsPrimaryButtonPressed()) PickUpKey(key);
    return cMinigameBase::OnInput();
  }
  SetKeysCursor("empty");
  const bool primary = IsPrimaryButtonPressed();
  const int hole = primary ? FindHoleUnderCursor() : -1;
  if (hole >= 0) {
    // Looked up before PlaceKey, since afterwards two entries would name this hole. Example: key 3
    // (index 2) dropped on hole 5 (index 4) holding key 7 gives other = 6; key 3 goes in with the
    // wrong sound, as 4 is not 2, and key 7 is then carried.
    const int other = FindKeyInHole(hole);
    const int carried = m_carried;
    PlaceKey(carried, hole);
    PlayPuzzleSound(hole == m_keys[size_t(carried)].correctHole ? m_putRightSound : m_putWrongSound);
    // Cleared before PickUpKey, which sets it again for a swapped key; the other order would drop
    // that key from the hand.
    m_carried = -1;
    if (other >= 0) PickUpKey(other);
    // After a swap the key taken out has currentHole -1, so the game cannot be won with a key
    // still in hand.
    if (AllKeysPlaced()) Win();
  } else if (primary || IsSecondaryButtonPressed()) {
    // Reached by a primary click that hits no hole, or by the secondary button anywhere.
    PlayPuzzleSound(m_putWrongSound);
    ReturnKeyHome(m_carried);
    m_carried = -1;
  }
  return cMinigameBase::OnInput();
}

void MinigameL4_1Keys::Show() {
  for (KeyEntry& entry : m_keys) PutOnTray(entry);
  cMinigameBase::Show();
}

void MinigameL4_1Keys::FinishNow() {
  PlaceAllKeys();
  PlayAnimation(this, "finish");
}

std::string MinigameL4_1Keys::DescribeState() const {
  std::string in;
  // Pairs come in key order and lit holes in hole order: key 2 in hole 5 and key 3 in hole 3 give
  // "in=2:5,3:3 lit=3".
  for (size_t k = 0; k < m_keys.size(); ++k)
    if (m_keys[k].currentHole >= 0)
      in += (in.empty() ? "" : ",") + std::to_string(k + 1) + ":" + KeyNumberOrDash(m_keys[k].currentHole);
  std::string lit;
  for (size_t h = 0; h < m_holes.size(); ++h) {
    const int key = FindKeyInHole(int(h));
    if (key >= 0 && m_keys[size_t(key)].correctHole == int(h)) lit += (lit.empty() ? "" : ",") + std::to_string(h + 1);
  }
  return cMinigameBase::DescribeState() + " carried=" + KeyNumberOrDash(m_carried) + " in=" + (in.empty() ? "-" : in) +
         " lit=" + (lit.empty() ? "-" : lit);
}
