#pragma once
// A memory game on the cards of a watch ("card_N", each with a "button"
// descendant as click area and the property "id" naming its pair; clips
// "inverted" face up, "inverse" face down, "light" found). It starts once
// the location variable "clock" is "2", with card_1 and card_5 found as the
// first pair. Two open cards resolve once their clips end: equal ids light,
// different ones turn back. All pairs found: "watch_complete", and the skip
// button goes. A skip lights the rest and completes when their clips end.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"

struct CardRecord {
  void Bind(cGameObject* card);
  void SetTurned(bool turned, bool instant);
  void SetLit(bool instant);
  bool IsAnimating() const;

  cGameObject* m_clickArea = nullptr;
  cGameObject* m_card = nullptr;
  bool m_turned = false;
  bool m_lit = false;
  int m_pairId = 0;
};

class HcCeL3_3Watch : public cHardcodeLogic {
 public:
  enum eState { kWaiting = 0, kPlaying = 1, kSolved = 3, kFinishing = 4 };
  static constexpr float kHintEffectDelay = 0.5f;

  HcCeL3_3Watch(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_ce_l3_3_watch"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override { SaveStateOnLeave(*this); }
  void OnLocationStart() override;
  void Skip() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetWatchState() const { return m_state; }
  int GetMatchedPairs() const { return m_matchedPairs; }
  const std::vector<CardRecord>& GetCards() const { return m_cards; }

 private:
  void BindCards();
  void StartGame();
  void ResolveOpenPairs();
  bool IsAnyCardAnimating() const;
  // The first other card of the same pair, or -1.
  int FindPartner(size_t card) const;
  void Complete();

  cSoundRef m_clickSound;
  cSoundRef m_wrongClickSound;
  cSoundRef m_matchSound;
  cSoundRef m_finalSound;
  bool m_bound = false;
  int m_state = kWaiting;
  std::vector<CardRecord> m_cards;
  std::vector<CardRecord*> m_openCards;
  int m_matchedPairs = 0;
};
