/*
 * Presents given items in a window and passes them to a location's inventory once the window
 * starts to disappear. Show opens the form and then SetItems replaces its contents; closing
 * arrives in SelectState, which triggers HandOverItems. m_holders runs parallel to m_items by
 * index, but it can be shorter or contain null, so the picture is optional while the hand-over is
 * not.
 */
#include "gui/cAddInventoryForm.h"

#include "foundation/Log.h"
#include "gamepanel/cItemRecord.h"
#include "gamepanel/cModelCache.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// The picture places by the number of items; any other number has none.
std::vector<const char*> AddInventoryHolderPaths(size_t itemCount) {
  // Each list is as long as the item count or empty, so m_holders never outgrows m_items. Four
  // items, for example, get no places and are still handed over on closing.
  switch (itemCount) {
    case 1: return {"form/item2"};
    case 2: return {"form/item21", "form/item22"};
    case 3: return {"form/item1", "form/item2", "form/item3"};
    default: return {};
  }
}

// The place's child "object" carries the picture, else the place itself.
cGameObject* AddInventoryPictureTarget(cGameObject* holder) {
  cGameObject* object = holder->FindChild("object");
  return object ? object : holder;
}

}  // namespace

cAddInventoryForm::cAddInventoryForm(const std::string& name, cGameObject* parent) : cSimpleForm(name, parent) {}

cAddInventoryForm* cAddInventoryForm::Obtain() {
  GameMainForm* screen = GetGameMainForm();
  cSimpleFormList* list = screen ? screen->GetSimpleFormList() : nullptr;
  if (!list) return nullptr;
  if (auto* listed = dynamic_cast<cAddInventoryForm*>(list->FindForm(kName))) return listed;
  auto* form = new cAddInventoryForm(kName, screen);
  // A missing scene only gives a warning; the form is listed and returned all the same.
  if (!LoadSceneInto(*form, kSceneName)) DK_WARNING("Add inventory form: no scene \"%s\"", kSceneName);
  PushUniqueByName(list->GetForms(), form);
  return form;
}

void cAddInventoryForm::Show(cLocationForm* location, const std::vector<sAddInventoryEntry>& items) {
  cSimpleFormList* list = GetGameMainSimpleForms();
  // The list is used only when its entry of this name is this very form. Otherwise the form shows
  // itself, unless it is already appearing or working.
  if (list && list->FindForm(GetName()) == this) {
    list->ShowForm(GetName());
  } else if (GetState() != gfsAppear && GetState() != gfsWorking) {
    Show();
  }
  SetItems(location, items);
}

void cAddInventoryForm::Show() {
  GameMainForm* screen = GetGameMainForm();
  if (cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr) dialogs->ClearPortraits();
  cSoundRef sound;
  if (sound.SetByName("window")) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
  cSimpleForm::Show();
}

bool cAddInventoryForm::OnInput() {
  cGameObject* close = GetCloseButton();
  if (close && close->GetTransform().m_shape.HitTest(close->GetLocalPickRay())) {
    GameMainForm* screen = GetGameMainForm();
    cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
    cCursorManagerBase* cursor = panel ? panel->GetCursorManager() : nullptr;
    // A locked cursor keeps its present look even over the close button.
    if (cursor && !cursor->IsLocked()) cursor->RequestCursorName("finger");
  }
  return cSimpleForm::OnInput();
}

void cAddInventoryForm::SelectState(int state) {
  // The old state has to be read before the base call changes it. Only the step into gfsDisappear
  // counts, so selecting that state again does not give the items twice.
  const bool entering = state == gfsDisappear && GetState() != gfsDisappear;
  cSimpleForm::SelectState(state);
  if (entering) HandOverItems();
}

void cAddInventoryForm::SetItems(cLocationForm* location, const std::vector<sAddInventoryEntry>& items) {
  m_location = location ? location->GetHandle() : cGameObjectHandle();
  m_items = items;
  // Must run before FindHolders, which appends to m_holders: the old places are needed here to be
  // blanked, and the list has to be empty afterwards.
  ClearPresentation();
  FindHolders(items.size());
  for (size_t i = 0; i < m_holders.size(); ++i)
    if (m_holders[i]) PresentItem(m_holders[i], m_items[i], i);
  SetStringPropertyFromCString(FindChildRecursive("text1"), "text_id",
                               items.size() == 1 ? "victory_ispy_single" : "victory_ispy");
}

void cAddInventoryForm::ClearPresentation() {
  // The next count may use other places: after three items a single one uses only "form/item2", so
  // "form/item1" and "form/item3" would keep their old names.
  for (cGameObject* holder : m_holders) {
    if (!holder) continue;
    SetStringPropertyFromCString(holder->FindChild("text"), "text_id", "");
    SetStringPropertyFromCString(holder, "model", "");
  }
  m_holders.clear();
  // Pictures of a presentation that was never closed go too.
  DropPictures();
}

void cAddInventoryForm::FindHolders(size_t itemCount) {
  for (const char* path : AddInventoryHolderPaths(itemCount)) m_holders.push_back(FindChildByPath(path));
}

void cAddInventoryForm::PresentItem(cGameObject* holder, const sAddInventoryEntry& item, size_t index) {
  cGameObject* target = AddInventoryPictureTarget(holder);
  cTransform& placed = target->GetTransform();
  // Puts the horizontal and vertical scale terms of the target back to 1 before the picture is
  // placed under it; the other matrix elements stay as they are.
  placed.m_local.m[0][0] = 1.0f;
  placed.m_local.m[1][1] = 1.0f;
  placed.m_worldDirty = true;
  SetStringPropertyFromString(holder->FindChild("text"), "text_id", "inventory\\" + item.name);

  const std::string model = GetModelCache()->FindModelWithObject(item.name);
  cSceneResource* scene = model.empty() ? nullptr : cSceneResource::Find(model);
  // Without a model the item keeps its name text and just has no picture.
  if (!scene) return;
  const cSceneNode* root = scene->GetRootNode();
  const cSceneNode* node = root ? scene->FindNode(item.name, root) : nullptr;
  if (node) {
    // The index in the name, as in "dynamic_item0", is what lets DropPictures find the picture
    // again.
    cGameObject* picture =
        GetSceneManager()->CreateObjectNamed(node, kPictureNamePrefix + std::to_string(index), target);
    if (picture) {
      // Centred on the place.
      cTransform& own = picture->GetTransform();
      // The offset is the negative centre of the bounds: a picture reaching from 10 to 50 in x has
      // its centre at 30 and is moved by -30.
      const cVector3 centre = own.m_localBounds.Center();
      own.m_local.SetTranslationRow(cVector3(-centre.x, -centre.y, 0.0f));
      own.m_worldDirty = true;
    }
  }
  cResourceManager::ReleaseResource(scene);
}

// Each item flies from the place that showed it; an item without a place
// starts where the location puts an item without a source, so it still
// reaches the inventory.
void cAddInventoryForm::HandOverItems() {
  auto* location = dynamic_cast<cLocationForm*>(m_location.Get());
  if (!location && !m_items.empty()) DK_WARNING("Add inventory form: the location that gave the items is gone");
  for (size_t i = 0; i < m_items.size(); ++i) {
    cGameObject* holder = i < m_holders.size() ? m_holders[i] : nullptr;
    // Has to precede AddItemToInventory, since the place set here is where the item's flight
    // starts; null stands for an item without a place.
    if (location) location->GetLogic().SetLastClicked(holder);
    cItemRecord record;
    record.name = m_items[i].name;
    record.count = m_items[i].count;
    record.noFadeIn = true;
    DK_LOG("Selecting state gfsDisappear on cAddInventoryForm:");
    if (location) location->AddItemToInventory(record);
    if (holder) SetStringPropertyFromCString(AddInventoryPictureTarget(holder), "model", "");
  }
  DropPictures();
  // m_holders is kept, so that the next ClearPresentation can still blank the name texts.
  m_items.clear();
  m_location.Reset();
}

// Every place's picture, also after an item that had none: counting up to
// the first missing number would leave the later pictures standing.
void cAddInventoryForm::DropPictures() {
  // Gathers the pictures of all three possible names first, then asks for their deletion.
  std::vector<cGameObject*> pictures;
  for (size_t i = 0; i < kMaxPlaces; ++i) FindAllByName(pictures, kPictureNamePrefix + std::to_string(i));
  for (cGameObject* picture : pictures) picture->DeleteLater();
}
