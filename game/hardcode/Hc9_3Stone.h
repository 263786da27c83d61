#pragma once
// A stone of numbered ring places ("ring_place_" N, each with its ring
// "ring_" N), each holding a symbol ("symbol_" N, clicked by "click_" N,
// glowing by "light_" N). The player selects a symbol, then another: the two
// glide to each other's places at 600 units a second. A symbol that reaches
// its own place locks there and its place and ring play "move"; once every
// symbol is home and no ring turns, the stone posts "complete". A first
// visit pulses every glow once for 1.5 s before the stone takes clicks. The
// skip button puts every symbol home at once.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/GlidingSymbol.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct RingPlace {
  cGameObject* m_place = nullptr;
  cGameObject* m_ring = nullptr;  // may be missing
};

class Hc9_3Stone : public cHardcodeLogic {
 public:
  enum ePhase { kIntroWaiting = 0, kIntroPlaying = 1, kPlaying = 2, kSolved = 3, kSkipped = 4 };
  static constexpr float kGlideUnitsPerSecond = 600.0f;
  static constexpr float kIntroPulseSeconds = 1.5f;
  static constexpr float kHintEffectDelay = 0.5f;

  Hc9_3Stone(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_9_3_stone"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  void Skip() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetPhase() const { return m_phase; }
  int GetSelected() const { return m_selected; }
  const std::vector<cAnimatedPiece>& GetSymbols() const { return m_symbols; }
  const std::vector<RingPlace>& GetPlaces() const { return m_places; }

 private:
  void GatherPieces();
  bool IsPlace(int index) const { return index >= 0 && index < static_cast<int>(m_places.size()); }
  // The symbol takes the translation of its place (rotation and scale stay).
  void PositionOnPlace(cAnimatedPiece& piece);
  void PoseRingTurned(int place);
  void PlayRingTurn(int place);
  void SwapSymbols(int a, int b);
  void StartGlide(int index);
  static void StartLightPulse(cKeyFrameAnimator& animator, cGameObject* object, float duration);
  int FindFreeSymbolUnderCursor() const;
  void UpdateMoves(float dt);
  void Finish(int phase);

  std::vector<cAnimatedPiece> m_symbols;
  std::vector<RingPlace> m_places;
  int m_phase = kIntroWaiting;
  bool m_ringTurned = false;
  int m_selected = -1;
  bool m_started = false;
  cSoundRef m_selectSound;
  cSoundRef m_moveSound;
  cSoundRef m_rotateSound;
  cSoundRef m_finalSound;
};
