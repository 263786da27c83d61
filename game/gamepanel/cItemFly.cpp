/*
 * Flies pictures of items from where they were picked up to their inventory slot, several at a
 * time if needed. AddFlight builds the picture, trail and keys of one flight; Update steps them
 * all, tells the owner item of each arrival and hides this object when none is left. Draw paints
 * the flights itself, because pictures and trails are not children in the scene. Both therefore
 * depend on m_flights, and a flight leaves it as soon as its keys stop.
 */
#include "gamepanel/cItemFly.h"

#include <cmath>

#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cItemRecord.h"
#include "graphics/cDeviceModel.h"
#include "graphics/cDirectXGraphics.h"
#include "location/cLight.h"
#include "scene/cGameEmitter.h"

namespace {

const cColorRGBA kFlightOpaque{1.0f, 1.0f, 1.0f, 1.0f};
const cColorRGBA kFlightClear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kFlightVanishSeconds = 0.001f;
constexpr float kFlightCentreScale = 4.0f;
constexpr float kFlightPulseScale = 0.9f;
constexpr float kFlightPulseStep = 0.2f;
constexpr float kFlightHoldAfterPulses = 0.5f;
// The trail sits just in front of the picture.
constexpr float kFlightTrailDepthOffset = -0.1f;
const char* const kFlightTrailEmitter = "i_spy_trail";

}  // namespace

cItemFly::cItemFly(const std::string& name, cInventoryObject* owner) : cGameObject(name, owner), m_ownerItem(owner) {
  // Drawn although it has no model.
  GetProperties().SetFlag(ofAlwaysCollect, true);
}

cItemFly::~cItemFly() { ClearFlights(); }

void cItemFly::ClearFlights() { m_flights.clear(); }

bool cItemFly::IsFlying() const {
  // A flight counts only until it reaches the middle of the screen; AddPathKeys sets centreEnd for
  // the "center" style alone.
  for (const cItemTrail& flight : m_flights)
    if (flight.centreEnd > flight.keys.m_time) return true;
  return false;
}

cGameObject* cItemFly::FindCentreObject() {
  // Only a successful search is remembered; a failed one is repeated on the next call.
  if (m_centreObject) return m_centreObject;
  cGamePanel* panel = FindGamePanel();
  cGameObject* strip = panel ? panel->FindChildRecursive("inv_panel") : nullptr;
  m_centreObject = strip ? strip->FindChildByPath("cut_frame/center") : nullptr;
  return m_centreObject;
}

// The slot, or the middle of the strip when the slot is scrolled out of view;
// at the panel's "static_center" height.
cMatrix4 cItemFly::FindTargetMatrix() {
  cGameObject* centre = FindCentreObject();
  // Without a centre object the slot's own matrix is used, even when the slot is out of view.
  const bool ownSlot = !centre || (m_ownerItem && m_ownerItem->IsInFrame());
  cMatrix4 target = ownSlot ? GetTransform().m_world : centre->GetTransform().m_world;
  cGamePanel* panel = FindGamePanel();
  cGameObject* level = panel ? panel->FindChild("static_center") : nullptr;
  // Height and depth are replaced in either case, so the choice above decides only x, rotation and
  // scale.
  target.m[3][1] = level ? level->GetTransform().m_world.m[3][1] : kDefaultTargetY;
  target.m[3][2] = GetTransform().m_world.m[3][2];
  return target;
}

SharedPtr<cGameObject> cItemFly::MakeTrailObject() {
  // The emitter has no parent and lives as long as its shared pointer; Update and Draw have to
  // drive it by hand.
  auto* trail = new cGameEmitter("effect", nullptr);
  cLight::SetEmitter(trail, kFlightTrailEmitter);
  trail->GetMotion().Play(kFlightTrailEmitter);
  return SharedPtr<cGameObject>(trail);
}

void cItemFly::AddFlight(const std::string& pictureModel, const cItemRecord& record) {
  cItemTrail flight;
  flight.owner = this;
  if (!pictureModel.empty()) flight.picture = std::make_shared<cDeviceModel>(pictureModel);
  flight.trail = MakeTrailObject();
  const cMatrix4 target = FindTargetMatrix();
  AddPathKeys(flight, record, target);
  flight.keys.m_time = 0.0f;
  flight.keys.m_playing = true;
  // A step of zero sets matrix and colour from the first key, so the flight is in place before its
  // first real Update.
  flight.keys.Update(0.0f);
  m_flights.push_back(std::move(flight));
}

void cItemFly::AddPathKeys(cItemTrail& flight, const cItemRecord& record, const cMatrix4& target) {
  cMatrix4 start = record.startMatrix;
  const float depth = GetTransform().m_world.m[3][2];
  start.m[3][2] = depth;
  std::vector<cKeyFrame>& keys = flight.keys.m_keys;
  float t0 = 0.0f;
  if (!record.noFadeIn) {
    // The fade-in happens on the spot: this clear key and the opaque one at kFadeInSeconds share
    // the start matrix. With noFadeIn the opaque key is the first, at 0.
    keys.emplace_back(0.0f, start, kFlightClear);
    t0 = kFadeInSeconds;
  }
  // Start and target share this object's depth, so the distance is the one in the plane of the
  // screen.
  const cVector3 d = target.GetTranslation() - start.GetTranslation();
  const float dist = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  flight.style = record.style;
  keys.emplace_back(t0, start, kFlightOpaque);
  float arrival = t0 + dist / kFlightSpeed;
  if (record.style == "center") {
    // Half the direct travel time goes to each leg. With a travel time of 1 and t0 = 0, the
    // picture is at the centre at 0.5, pulses at 0.7, 0.9, 1.1 and 1.3, and arrives at 0.5 + 0.8 +
    // 0.5 + 0.5 = 2.3.
    const float w = dist / kFlightSpeed * 0.5f;
    const float c = t0 + w;
    cMatrix4 middle;
    middle.SetScaleTranslation(cVector3(0.0f, 0.0f, depth), cVector3(kFlightCentreScale, kFlightCentreScale, 1.0f));
    cMatrix4 pulse = middle;
    pulse.ScaleAxes(cVector3(kFlightPulseScale, kFlightPulseScale, 1.0f));
    keys.emplace_back(c, middle, kFlightOpaque);
    // Odd keys are the smaller size and even ones the full size, so the fourth ends the pulses at
    // full size.
    for (int i = 1; i <= 4; ++i) keys.emplace_back(c + kFlightPulseStep * i, i % 2 ? pulse : middle, kFlightOpaque);
    flight.centreEnd = c;
    arrival = c + 4 * kFlightPulseStep + kFlightHoldAfterPulses + w;
  }
  keys.emplace_back(arrival, target, kFlightOpaque);
  // A separate key just after the arrival makes the picture vanish at once instead of fading along
  // the way.
  keys.emplace_back(arrival + kFlightVanishSeconds, target, kFlightClear);
}

void cItemFly::Update(float dt) {
  for (size_t i = 0; i < m_flights.size();) {
    cItemTrail& flight = m_flights[i];
    flight.keys.Update(dt);
    // Passing the centre turns the flight into an ordinary one by emptying its style.
    if (flight.style == "center" && flight.centreEnd < flight.keys.m_time) flight.style.clear();
    if (cGameObject* trail = flight.trail.Get()) {
      cMatrix4 at = flight.keys.m_matrix;
      at.m[3][2] += kFlightTrailDepthOffset;
      trail->GetTransform().SetWorldMatrix(at);
      trail->Update(dt);
    }
    if (flight.keys.m_playing) {
      ++i;
      continue;
    }
    // Called once for each flight that ends, just before its entry is erased; the index then
    // already points at the next one.
    if (m_ownerItem) m_ownerItem->ShowArrived();
    m_flights.erase(m_flights.begin() + static_cast<std::ptrdiff_t>(i));
  }
  cGameObject::Update(dt);
  if (m_flights.empty()) {
    SetVisible(false);
    return;
  }
  cGamePanel* panel = FindGamePanel();
  // Keeps the inventory panel out for as long as something is still on its way to it.
  if (panel && panel->GetPanelType() == cGamePanel::kInventoryPanel) panel->SetPanelShown(true);
}

void cItemFly::Draw() {
  cDirectXGraphics* graphics = GetGraphics();
  if (!graphics) return;
  const bool scissor = graphics->GetScissorTest();
  // Flights cross the screen outside the strip, so clipping is off while they are drawn; the
  // previous state is put back at the end.
  graphics->SetScissorTest(false);
  for (cItemTrail& flight : m_flights) {
    // The trail is drawn ahead of the picture check, so a flight without a picture model still
    // shows its trail.
    if (cGameObject* trail = flight.trail.Get()) trail->Draw();
    if (!flight.picture || !flight.picture->HasModel()) continue;
    graphics->SetWorldMatrix(flight.keys.m_matrix);
    const cColorRGBA& color = flight.keys.m_color;
    flight.picture->Draw(color.r, color.g, color.b, color.a);
  }
  graphics->SetScissorTest(scissor);
}
