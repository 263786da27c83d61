/*
 * Runs one slot from item name to drawn picture. SetItem stores the name and zeroes the count,
 * AddCount then adds units and either passes the record to the child flight or shows the item at
 * once, and Draw paints nothing until the arrived flag is set. OnInput tests the pick ray and
 * keeps a hover flag, which Update turns into the scale that Draw applies. SetItem has to come
 * before AddCount, because it discards the count and the arrived flag.
 */
#include "gamepanel/cInventoryObject.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/cInputManager.h"
#include "gamepanel/cItemFly.h"
#include "gamepanel/cItemRecord.h"
#include "gamepanel/cModelCache.h"
#include "graphics/cDeviceModel.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cMaterial.h"
#include "graphics/cSamplerState.h"

namespace {

bool IsSlotPickRayOn(cGameObject* object) { return object->GetTransform().m_shape.HitTest(object->GetLocalPickRay()); }

bool IsSlotLeftPressedNow() {
  cInputManager* input = cInputManager::Existing();
  return input && input->GetState(cInputManager::kMouse).IsPressed(0);
}

std::string ResolveSlotPicture(const std::string& name) {
  cModelCache* cache = GetModelCache();
  return cache ? cache->ResolveObjectName(name) : std::string();
}

// Parts to collect from "name!N": -1 for a leading or trailing "!", 0 for
// no "!" or no number after it.
int ParseSlotMaxCount(const std::string& name) {
  // "key!5" has its mark at index 3, so the number is read from index 4 and gives 5. "key!" gives
  // -1, which RefreshCountText treats as a bare count without a total.
  const size_t mark = name.find('!');
  if (mark == std::string::npos) return 0;
  if (mark == 0 || mark + 1 == name.size()) return -1;
  return static_cast<int>(std::strtol(name.c_str() + mark + 1, nullptr, 10));
}

}  // namespace

cInventoryObject::cInventoryObject(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent) {
  // Handlers bound later are found through the kept slots.
  m_onClick = &GetEventSlot("click");
  m_onSelect = &GetEventSlot("select");
  m_onDrop = &GetEventSlot("drop");
  m_onCheckVisible = &GetEventSlot("check_visible");
  m_flight = new cItemFly("fly", this);
  cMatrix4 local;
  // The flight is a child of the slot, so this depth is relative to it and puts flying pictures in
  // front of the slot's own.
  local.SetTranslation(0.0f, 0.0f, -300.0f);
  m_flight->GetTransform().m_local = local;
  m_flight->GetTransform().m_worldDirty = true;
  m_flight->SetVisible(false);
}

cInventoryObject::~cInventoryObject() { m_picture.reset(); }

void cInventoryObject::OnLoaded() {
  PrepareMaterials();
  m_countText = FindChildRecursive("count");
}

void cInventoryObject::FireSlotEvent(SharedPtr<cObjectHandler>* slot) {
  if (slot && *slot) (*slot)->Invoke(this);
}

bool cInventoryObject::OnInput() {
  // SetSelected raises this flag. One call is swallowed, so the click that changed the selection
  // can't reach the same slot again at once.
  if (m_skipInput) {
    m_skipInput = false;
    return false;
  }
  if (m_count <= 0 || !m_frame) return false;
  m_hovered = false;
  // Both shapes must be hit: the frame limits picking to the strip's visible part, and the slot's
  // own shape is tested only after it.
  if (IsSlotPickRayOn(m_frame)) m_hovered = IsSlotPickRayOn(this);
  if (!m_hovered) return false;
  // Select fires on each hovered call and before click, so a click handler runs after the hover
  // has been reported. The result is false even then, leaving the input to others.
  FireSlotEvent(m_onSelect);
  if (IsSlotLeftPressedNow()) FireSlotEvent(m_onClick);
  return false;
}

void cInventoryObject::Update(float dt) {
  cGameGeometry::Update(dt);
  // The scale moves by dt itself, so growing from 1.0 to 1.12 takes 0.12 of dt. At 1.10 a step of
  // 0.05 would give 1.15 and is clamped to 1.12.
  m_hoverScale += m_hovered ? dt : -dt;
  m_hoverScale = std::clamp(m_hoverScale, 1.0f, kMaxHoverScale);
}

// The slot draws only the item picture; its own model is the click shape.
void cInventoryObject::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) {
  CollectRenderablesEx(entries, camera, true);
}

void cInventoryObject::Draw() {
  if (!m_arrived || !m_picture || !m_picture->HasModel()) return;
  cDirectXGraphics* graphics = GetGraphics();
  if (!graphics) return;
  // The slot's picture is drawn with texture filtering on.
  std::vector<cMaterialController>& parts = m_picture->GetInstance().GetParts();
  if (!parts.empty() && parts[0].m_material) parts[0].m_material->SetFilter(cSamplerState::kLinear);
  const gscene::sMesh* mesh = m_picture->GetInstance().GetMeshObject();
  cMatrix4 world = GetTransform().m_world;
  // Moves the drawing position back by the centre of the mesh's box: with x from 10 to 50 the
  // shift is -30, which centres an unscaled picture on the slot.
  world.m[3][0] -= (mesh->boxMin[0] + mesh->boxMax[0]) * 0.5f;
  world.m[3][1] -= (mesh->boxMin[1] + mesh->boxMax[1]) * 0.5f;
  cMatrix4 scale;
  scale.SetScaleTranslation(cVector3(0.0f, 0.0f, 0.0f), cVector3(m_hoverScale, m_hoverScale, m_hoverScale));
  graphics->SetWorldMatrix(scale * world);
  const cColorRGBA& color = GetTransform().m_effectiveColor;
  m_picture->Draw(color.r, color.g, color.b, color.a);
}

void cInventoryObject::SetItem(const std::string& name) {
  GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
  m_itemName = name;
  // With no units and no arrival the slot stays undrawn and ignores input until AddCount runs.
  m_count = 0;
  m_maxCount = ParseSlotMaxCount(name);
  m_arrived = false;
  if (m_countText) m_countText->SetVisible(false);
  SetPicture(name);
}

void cInventoryObject::SetPicture(const std::string& name) {
  m_pictureName = name;
  if (name.empty()) {
    m_picture.reset();
    return;
  }
  // The depth is written into the slot's own local matrix, so the world matrix must be marked
  // dirty to pick it up.
  GetTransform().m_local.m[3][2] = kPictureDepth;
  GetTransform().m_worldDirty = true;
  m_picture = std::make_unique<cDeviceModel>(ResolveSlotPicture(name));
}

void cInventoryObject::AddCount(const cItemRecord& record) {
  // The earlier count is kept so that "drop" fires only when the slot goes from holding something
  // to holding nothing. With 2 held, a record of -3 gives -1, which is stored as 0 before the
  // event.
  const int old = m_count;
  m_count += record.count;
  if (record.count > 0 && record.fly) {
    // The count already includes the flying units here, while the arrived flag and the count text
    // wait for ShowArrived.
    m_flight->AddFlight(ResolveSlotPicture(m_itemName), record);
    m_flight->SetVisible(true);
  } else {
    ShowArrived();
  }
  if (old > 0 && m_count < 1) {
    // The slot is emptied before the event fires, so a drop handler sees a zero count and no
    // picture.
    m_count = 0;
    m_picture.reset();
    m_pictureName.clear();
    FireSlotEvent(m_onDrop);
  }
}

void cInventoryObject::AddCountAt(const cMatrix4& start, bool fly, int count) {
  cItemRecord record;
  record.count = count;
  record.fly = fly;
  record.startMatrix = start;
  AddCount(record);
}

void cInventoryObject::SetItemFromSpec(const std::string& spec) {
  // "coin!5#2" becomes item "coin!5" with 2 units and shows "2/5". Without "#" the position is
  // npos, and substr keeps the whole text.
  const size_t mark = spec.find('#');
  const int count = mark == std::string::npos ? 1 : static_cast<int>(std::strtol(spec.c_str() + mark + 1, nullptr, 10));
  SetItem(spec.substr(0, mark));
  AddCountAt(cMatrix4::Identity(), false, count);
}

void cInventoryObject::ShowArrived() {
  m_arrived = true;
  RefreshCountText();
}

void cInventoryObject::RefreshCountText() {
  if (!m_countText || m_maxCount == 0) return;
  m_countText->SetVisible(false);
  if (m_count <= 0) return;
  m_countText->SetVisible(true);
  std::string text;
  // With a total of 5, one unit reads "1/5". With a total of -1, three units read "3" and a single
  // unit leaves the text empty.
  if (m_count > 1 || m_maxCount > 0) text = std::to_string(m_count);
  if (m_maxCount > 0) text += "/" + std::to_string(m_maxCount);
  SetStringPropertyFromString(m_countText, "text", text);
}

void cInventoryObject::SetSelected(bool selected) {
  m_selected = selected;
  SetVisible(!selected);
  m_skipInput = true;
}

void cInventoryObject::ClearFly() {
  m_picture.reset();
  m_pictureName.clear();
  m_flight->ClearFlights();
}

bool cInventoryObject::IsFlying() const { return m_flight->IsFlying(); }
