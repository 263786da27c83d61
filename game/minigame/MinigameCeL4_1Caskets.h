#pragma once
// The caskets minigame: a memory game of three fixed sequences over a row
// of caskets ("casket_1", ...). Each level the minigame opens the caskets of
// its sequence one after another (each shows its clown with a sound) and
// closes them; the player must then open them in the same order. A wrong
// casket shows the level again; after the third level the minigame is won.
// A scene with fewer caskets than the sequences name is reported once and
// shows nothing; only the skip wins it. Nothing is saved. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "minigame/cMinigameBase.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"

struct CasketRecord {
  cGameObject* m_object = nullptr;
  bool m_open = false;
  cSoundRef m_sound;  // its clown
};

class MinigameCeL4_1Caskets : public cMinigameBase {
 public:
  static constexpr const char* kId = "ce_l4_1_minigame_caskets";
  static constexpr int kLevelCount = 3;
  // The pause after a right level, in seconds.
  static constexpr float kLevelPause = 1.0f;

  MinigameCeL4_1Caskets(const std::string& name, cGameObject* parent);
  ~MinigameCeL4_1Caskets() override;

  bool OnInput() override;
  void Update(float dt) override;
  const char* GetTypeName() const override { return kId; }
  bool IsCompleted() override { return m_state == 8; }
  void FinishNow() override;
  // "state=S level=L step=N open=<numbers of the open caskets, or ->".
  std::string DescribeState() const override;

 private:
  bool IsCurrentAnimationPlaying();
  void StartCasketAnimation(const char* prefix, size_t index);
  void CloseOpenCaskets();

  int m_state = 0;
  std::string m_currentAnimation;
  int m_lastClicked = -1;
  int m_level = 0;
  int m_step = -1;
  float m_timer = 0.0f;
  std::vector<CasketRecord> m_caskets;
  std::map<int, std::vector<int>> m_sequences;
  std::vector<cSoundRef> m_winSounds;
  cSoundRef m_hideClowns;
  // The scene lacks a casket that a sequence names: nothing is shown.
  bool m_broken = false;
};
