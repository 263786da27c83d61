/*
 * Runs a pair-matching game whose state goes from kWaiting to kPlaying to kSolved, or through
 * kFinishing when skipped. OnClick turns a card and appends a pointer to it to m_openCards; Update
 * later takes the cards from that list two by two through ResolveOpenPairs, which counts matches
 * in m_matchedPairs. That count, compared with half the number of cards, decides completion both
 * in play and after loading. Because m_openCards points into m_cards, the card vector must not be
 * resized while cards are open.
 */
#include "hardcode/HcCeL3_3Watch.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kWatchSection = "hc_ce_l3_3_watch";
// The pair found when the game starts: card_1 and card_5.
constexpr size_t kWatchStartCards[] = {0, 4};

}  // namespace

// A null card leaves the record with its defaults: no click area, pair id 0, and IsAnimating
// false.
void CardRecord::Bind(cGameObject* card) {
  m_card = card;
  if (!card) return;
  m_clickArea = card->FindChildRecursive("button");
  m_pairId = ParseInt(GetStringProperty(card, "id"));
}

void CardRecord::SetTurned(bool turned, bool instant) {
  // A card already on the wanted side plays nothing, so Skip and SetState can call this without
  // looking at the side first.
  if (m_turned == turned) return;
  m_turned = turned;
  const std::string clip = turned ? "inverted" : "inverse";
  PlayAnimation(m_card, clip);
  if (!instant) return;
  // Moving the clip to its end and stopping it shows the final pose at once, so a restored card
  // neither moves nor counts as animating.
  SetAnimationToEnd(m_card, clip);
  StopAnimation(m_card, clip);
}

void CardRecord::SetLit(bool instant) {
  m_lit = true;
  PlayAnimation(m_card, "light");
  if (!instant) return;
  SetAnimationToEnd(m_card, "light");
  StopAnimation(m_card, "light");
}

bool CardRecord::IsAnimating() const {
  if (!m_card) return false;
  for (const char* clip : {"inverted", "inverse", "light"})
    if (IsAnimationPlaying(m_card, clip)) return true;
  return false;
}

HcCeL3_3Watch::HcCeL3_3Watch(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_clickSound.SetByName(settings->GetValue(kWatchSection, "sound", "click"));
  m_wrongClickSound.SetByName(settings->GetValue(kWatchSection, "sound", "wrong_click"));
  m_matchSound.SetByName(settings->GetValue(kWatchSection, "sound", "match"));
  m_finalSound.SetByName(settings->GetValue(kWatchSection, "sound", "final"));
}

void HcCeL3_3Watch::OnLocationStart() {
  if (!m_bound) {
    BindCards();
    m_bound = true;
  }
  // Saved text holds no open cards, so a list left from the last visit would pair new clicks with
  // cards that have been turned back.
  m_openCards.clear();
  LoadState();
}

void HcCeL3_3Watch::BindCards() {
  std::vector<cGameObject*> objects;
  if (cLocationForm* owner = GetOwner()) owner->CollectNumberedDescendants(objects, "card_", 1);
  m_cards.assign(objects.size(), CardRecord());
  for (size_t i = 0; i < objects.size(); ++i) m_cards[i].Bind(objects[i]);
}

// A watch without a fifth card has no start pair: play begins with none
// found.
void HcCeL3_3Watch::StartGame() {
  // The second start index is 4, so at least five cards are needed before either start card may be
  // touched.
  if (m_cards.size() <= kWatchStartCards[1]) return;
  for (size_t index : kWatchStartCards) {
    m_cards[index].SetTurned(true, false);
    m_cards[index].SetLit(false);
  }
  // The start pair never passes through m_openCards, so it is counted here by hand. The ids of the
  // two cards are not compared.
  m_matchedPairs = 1;
}

bool HcCeL3_3Watch::IsAnyCardAnimating() const {
  for (const CardRecord& card : m_cards)
    if (card.IsAnimating()) return true;
  return false;
}

bool HcCeL3_3Watch::IsMouseOver() {
  if (m_state != kPlaying) return false;
  // Unlike OnClick this does not look at running clips, so a card still turning back already gets
  // the cursor although a click passes it over.
  for (const CardRecord& card : m_cards)
    if (!card.m_turned && !card.m_lit && IsMouseOverShape(card.m_clickArea)) return true;
  return false;
}

// A hit card still turning back is passed over for the next one hit.
void HcCeL3_3Watch::OnClick() {
  if (m_state != kPlaying || !IsPrimaryButtonPressed()) return;
  for (CardRecord& card : m_cards) {
      if (!card.m_clickArea || card.m_turned || card.IsAnimating() || !IsMouseOverShape(card.m_clickArea)) continue;
    card.SetTurned(true, false);
    // A card enters the list only while face down and leaves it when its pair is resolved, so it
    // can't be in the list twice.
    m_openCards.push_back(&card);
    // Only the second card of an otherwise empty list can give the wrong sound. A third card
    // opened before the first two resolve makes the size 3 and gets the plain click.
    const bool wrongPair = m_openCards.size() == 2 && m_openCards[0]->m_pairId != m_openCards[1]->m_pairId;
    PlayPuzzleSound(wrongPair ? m_wrongClickSound : m_clickSound);
    return;
  }
}

void HcCeL3_3Watch::Update(float dt) {
  cHardcodeLogic::Update(dt);
  switch (m_state) {
    case kWaiting:
      if (GetLocationVariable("clock") == "2" && !m_cards.empty()) {
        StartGame();
        m_state = kPlaying;
      }
      break;
    case kPlaying:
      // The count goes up in ResolveOpenPairs below, so the last match is noticed one update
      // later, without waiting for its light clips. The division drops an odd card: 11 cards need
      // 5 pairs.
      if (m_matchedPairs == static_cast<int>(m_cards.size() / 2)) {
        if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("watch_complete");
        PlayPuzzleSound(m_finalSound);
        m_state = kSolved;
        EndSkipButton();
      } else if (m_openCards.size() >= 2) {
        ResolveOpenPairs();
      }
      break;
    case kFinishing:
      // After a skip the event waits for the turn and light clips of the whole watch.
      if (!IsAnyCardAnimating()) {
        m_state = kSolved;
        if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("watch_complete");
        PlayPuzzleSound(m_finalSound);
      }
      break;
    default:
      break;
  }
}

// Pairs are read in click order; one still turning waits while the pairs
// after it may resolve.
void HcCeL3_3Watch::ResolveOpenPairs() {
  size_t pair = 0;
  // With four cards open and the second still turning, pair 0 is left alone and pair 1 (entries 2
  // and 3) resolves. The list then has size 2, so the loop ends and pair 0 is tried again next
  // update. A fifth card would stay as the first half of a later pair.
  while (pair < m_openCards.size() / 2) {
    CardRecord* first = m_openCards[2 * pair];
    CardRecord* second = m_openCards[2 * pair + 1];
    if (first->IsAnimating() || second->IsAnimating()) {
      ++pair;
      continue;
    }
    if (first->m_pairId == second->m_pairId) {
      PlayPuzzleSound(m_matchSound);
      first->SetLit(false);
      second->SetLit(false);
      ++m_matchedPairs;
    } else {
      if (first->m_turned) first->SetTurned(false, false);
      if (second->m_turned) second->SetTurned(false, false);
    }
    // The pair counter stays put here, since the erase moves the following pair into the same
    // place.
    m_openCards.erase(m_openCards.begin() + 2 * pair, m_openCards.begin() + 2 * pair + 2);
  }
}

void HcCeL3_3Watch::Skip() {
  for (CardRecord& card : m_cards) {
    if (card.m_lit) continue;
    // Cards already open keep their side and only get the light clip. m_openCards is not emptied,
    // which does no harm because kFinishing never resolves it.
    card.SetTurned(true, false);
    card.SetLit(false);
  }
  PlayPuzzleSound(m_matchSound);
  // Every pair counts as found, so the saved text reads solved.
  m_matchedPairs = static_cast<int>(m_cards.size() / 2);
  m_state = kFinishing;
}

int HcCeL3_3Watch::FindPartner(size_t card) const {
  for (size_t other = 0; other < m_cards.size(); ++other)
    if (other != card && m_cards[other].m_pairId == m_cards[card].m_pairId) return static_cast<int>(other);
  return -1;
}

bool HcCeL3_3Watch::TryHint() {
  if (m_state != kPlaying) return false;
  // An open card comes first: the hint then points only at its partner, the one card that
  // completes the pair.
  for (size_t i = 0; i < m_cards.size(); ++i) {
    if (!m_cards[i].m_turned || m_cards[i].m_lit) continue;
    const int partner = FindPartner(i);
    if (partner < 0) continue;
    ShowPuzzleHintAt(m_cards[partner].m_clickArea);
    return true;
  }
  // With no open card to complete, both halves of the first unlit pair are shown, the partner at
  // once and the card itself half a second later.
  for (size_t i = 0; i < m_cards.size(); ++i) {
    if (m_cards[i].m_lit) continue;
    const int partner = FindPartner(i);
    if (partner < 0) continue;
    ShowPuzzleHintAt(m_cards[partner].m_clickArea);
    if (cHintButtonBase* hint = GetPuzzleHintButton())
      hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_cards[i].m_clickArea), kHintEffectDelay);
    return true;
  }
  return false;
}

// Open cards are saved face down.
void HcCeL3_3Watch::GetState(std::string& state) {
  state.clear();
  // Empty text makes SetState return early, so a game that has not started goes on waiting for
  // "clock".
  if (m_state == kWaiting) return;
  state = IntToString(m_matchedPairs) + ",";
  for (const CardRecord& card : m_cards) state += BoolToString(card.m_lit) + ",";
}

void HcCeL3_3Watch::SetState(const std::string& state) {
  if (state.empty()) return;
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  if (pieces.empty()) return;
  m_matchedPairs = ParseInt(pieces[0]);
  // Piece 0 is the pair count, so piece k belongs to card k - 1. Extra pieces are ignored.
  for (size_t k = 1; k < pieces.size() && k <= m_cards.size(); ++k) {
    CardRecord& card = m_cards[k - 1];
    bool lit = false;
    if (ParseBool(pieces[k], lit)) card.SetLit(true);
    card.SetTurned(lit, true);
  }
  // The count alone picks the state. With 10 cards a count of 5 loads as solved, without raising
  // the event again, and a lower one goes straight on with play without looking at "clock".
  m_state = m_matchedPairs == static_cast<int>(m_cards.size() / 2) ? kSolved : kPlaying;
}
