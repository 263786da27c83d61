/*
 * Keeps a permutation puzzle in m_positions, where entry i is the place of piece i and -1 means
 * off the board. The constructor scrambles it and, with more than one piece, takes piece 0 off.
 * OnInput carries one piece at a time, its entry keeping the place to return to, and Update tests
 * for the solved order only with an empty hand. Place changes the object and its entry together.
 */
#include "minigame/MinigameL2_4DoorHouse.h"

#include <algorithm>
#include <utility>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kHouseStage = "house";
// An object this transparent is not there to be taken.
constexpr float kHouseInvisibleAlpha = 0.0001f;
// With fewer pieces two different ones from the second on cannot be drawn.
constexpr size_t kHouseScrambleMinimum = 3;

}  // namespace

MinigameL2_4DoorHouse::MinigameL2_4DoorHouse(cGameObject* door) : MinigameL2_4DoorStage(door) {
  m_pieces = FindNumbered("house_");
  m_places = FindNumbered("place_house_");
  if (m_pieces.size() != m_places.size()) {
    DK_WARNING("Door house: %zu pieces on %zu places; the first %zu of each are used", m_pieces.size(),
               m_places.size(), std::min(m_pieces.size(), m_places.size()));
    const size_t count = std::min(m_pieces.size(), m_places.size());
    m_pieces.resize(count);
    m_places.resize(count);
  }
  for (cGameObject* piece : m_pieces) m_homes.push_back(GetLocalPosition(piece));
  m_house = FindObject("house");
  BindSound(m_take, kHouseStage, "take");
  BindSound(m_final, kHouseStage, "final");
  BindSound(m_takeHouse, "puzzle", "take_house");

  const int count = int(m_pieces.size());
  m_positions.resize(size_t(count));
  for (int i = 0; i < count; ++i) m_positions[size_t(i)] = i;
  if (m_pieces.size() >= kHouseScrambleMinimum) {
    SeedRandom(kScrambleSeed);
    // Both draws lie in 1 to count - 1, so piece 0 never moves. Every swap exchanges two different
    // entries, and an odd number of such swaps can never give back the starting order, so the
    // scramble is not solved by chance.
    for (int swap = 0; swap < kScrambleSwaps; ++swap) {
      const int i = Random() % (count - 1) + 1;
      int j = Random() % (count - 1) + 1;
      while (j == i) j = Random() % (count - 1) + 1;
      std::swap(m_positions[size_t(i)], m_positions[size_t(j)]);
    }
  }
  for (int i = 0; i < count; ++i) Place(i, m_positions[size_t(i)]);
  if (count > 1) Place(0, -1);
  SeedRandom();
}

void MinigameL2_4DoorHouse::Place(int piece, int place) {
  cGameObject* object = m_pieces[size_t(piece)];
  m_positions[size_t(piece)] = place;
  if (place < 0) {
    object->SetVisible(false);
    if (m_house) m_house->SetVisible(true);
    return;
  }
  // A piece on its own place takes its recorded home; on another it takes that place's x and y
  // with the depth of the piece at home there.
  const cVector3 spot = piece == place ? m_homes[size_t(place)] : GetLocalPosition(m_places[size_t(place)]);
  SetLocalPosition(object, cVector3(spot.x, spot.y, m_homes[size_t(place)].z));
}

int MinigameL2_4DoorHouse::PieceOnPlace(int place) const {
  const auto found = std::find(m_positions.begin(), m_positions.end(), place);
  return found == m_positions.end() ? -1 : int(found - m_positions.begin());
}

int MinigameL2_4DoorHouse::FirstFreePlace() const {
  for (int place = 0; place < int(m_places.size()); ++place)
    if (PieceOnPlace(place) < 0) return place;
  return -1;
}

void MinigameL2_4DoorHouse::OnInput(std::string& cursorName) {
  if (m_done) return;
  const bool click = IsClick();
  if (m_held < 0) {
    for (size_t i = 0; i < m_pieces.size(); ++i) {
      if (!IsVisibleUnderCursor(m_pieces[i])) continue;
      cursorName = "finger";
      if (click) {
        PlaySound(m_take);
        m_held = int(i);
      }
      return;
    }
    if (m_house && !m_pieces.empty() && m_house->GetTransform().GetAlpha() > kHouseInvisibleAlpha &&
        !IsObjectAnimating(m_house) && IsVisibleUnderCursor(m_house)) {
      cursorName = "finger";
      if (click) {
        PlaySound(m_takeHouse);
        m_house->SetVisible(false);
        m_pieces[0]->SetVisible(true);
        m_held = 0;
      }
    }
    return;
  }

  cursorName = "empty";
  int place = -1;
  if (click)
    for (size_t i = 0; i < m_places.size() && place < 0; ++i)
      if (IsUnderCursor(m_places[i])) place = int(i);
  if (place >= 0) {
    const int held = m_held;
    const int displaced = PieceOnPlace(place);
    // A piece from off the board has no place to offer, and a displaced piece given -1 would be
    // hidden. As pieces and places are equal in number, one place is free while piece 0 is off.
    if (m_positions[size_t(held)] < 0) m_positions[size_t(held)] = FirstFreePlace();
    if (displaced >= 0) {
      Place(displaced, m_positions[size_t(held)]);
      PlaySound(m_take);
    }
    // If held piece 2 came from place 4 and lands on place 1 with piece 3 there, piece 3 gets
    // place 4 and is carried next. A piece dropped on its own place finds itself there, and the
    // hand is emptied.
    m_held = displaced == held ? -1 : displaced;
    Place(held, place);
    return;
  }
  if (click || IsRightClick()) {
    PlaySound(m_dropSound);
    // Piece 0 just taken from the house still has -1 here, so Place hides it and shows the house
    // again.
    Place(m_held, m_positions[size_t(m_held)]);
    m_held = -1;
  }
}

void MinigameL2_4DoorHouse::Update(float) {
  if (m_done) return;
  if (m_held >= 0) {
    MoveToCursor(m_door, m_pieces[size_t(m_held)]);
    return;
  }
  for (size_t i = 0; i < m_positions.size(); ++i)
    if (m_positions[i] != int(i)) return;
  m_done = true;
  PlayAnimation(m_door, "rise");
  PlaySound(m_final);
}

std::string MinigameL2_4DoorHouse::DescribeState() const {
  std::string text = "places=";
  for (size_t i = 0; i < m_positions.size(); ++i)
    text += (i ? "," : "") + (m_positions[i] >= 0 ? std::to_string(m_positions[i] + 1) : std::string("-"));
  return text + " held=" + (m_held >= 0 ? std::to_string(m_held + 1) : std::string("-"));
}
