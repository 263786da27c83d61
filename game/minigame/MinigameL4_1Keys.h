#pragma once
// The keys minigame: twelve keys lie on a tray, each with its shadow; key n
// belongs into the hole "pos_<n>". A key is picked up (it follows the cursor
// in front of the board), put into any hole (shown there as its small
// version) or sent home; a key dropped on a full hole swaps with the one
// there, which is then carried. A hole lights while its own key sits in it;
// every key in its own hole wins. Each Show puts the keys back on the tray;
// nothing is saved. A key whose big key, small key or shadow the scene lacks
// is named in one error and stays out of play: only the skip ends the game.
// Main thread only.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

struct KeyEntry {
  cGameObject* key = nullptr;
  cGameObject* small = nullptr;
  cGameObject* shadow = nullptr;
  cVector3 home;
  int correctHole = -1;
  int currentHole = -1;
  // All three objects exist.
  bool playable = false;
};

class MinigameL4_1Keys : public cMinigameBase {
 public:
  static constexpr const char* kId = "l4_1_minigames_keys";
  static constexpr int kKeyCount = 12;
  // The carried key's depth in front of the board.
  static constexpr float kCarryDepth = -400.0f;

  MinigameL4_1Keys(const std::string& name, cGameObject* parent);
  ~MinigameL4_1Keys() override;

  const char* GetTypeName() const override { return kId; }
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void FinishNow() override;

  // "carried=K in=key:hole,... lit=hole,..." (numbers from 1, "-" for none)
  // after the base's part.
  std::string DescribeState() const override;
  const std::vector<KeyEntry>& GetKeys() const { return m_keys; }
  const std::vector<cGameObject*>& GetHoles() const { return m_holes; }
  int GetCarried() const { return m_carried; }

 private:
  void CollectKeys();
  int FindHoleUnderCursor();
  int FindKeyUnderCursor();
  int FindKeyInHole(int hole) const;
  void PickUpKey(int key);
  void ReturnKeyHome(int key);
  void PlaceKey(int key, int hole);
  void PlaceAllKeys();
  bool AllKeysPlaced() const;
  // Puts the key on the tray: shown with its shadow, the small key hidden,
  // the own hole's light out.
  void PutOnTray(KeyEntry& entry);
  void PlayOnHole(int hole, const char* clip);
  void SetKeysCursor(const std::string& name);

  std::vector<KeyEntry> m_keys;
  std::vector<cGameObject*> m_holes;
  int m_carried = -1;
  cSoundRef m_takeSound;
  cSoundRef m_putWrongSound;
  cSoundRef m_putRightSound;
};
