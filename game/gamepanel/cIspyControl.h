#pragma once
// The base of the panel controls that show one hidden-object list. A control
// is bound to one list by name and keeps references of the items that can be
// found; the found flags live in the list's record in the current profile,
// looked up each time, so they survive leaving the location and a reload.

#include <string>
#include <vector>

#include "gamepanel/cIspyItemRef.h"

class cGameObject;
class cIspyManager;
class cLocationForm;
struct cIspyState;

class cIspyControl {
 public:
  cIspyControl(const std::string& name, cIspyManager* manager);
  virtual ~cIspyControl();
  cIspyControl(const cIspyControl&) = delete;
  cIspyControl& operator=(const cIspyControl&) = delete;

  virtual const char* GetTypeName() const { return "ispy_control"; }
  // Every record item found (or no record); the strict flag lets controls
  // also wait for their animations.
  virtual bool IsComplete(bool strict);
  virtual void CompleteAll();
  virtual void OnItemFound(const cIspyItemRef& item);
  virtual void Open();
  // A finished list (record gone) plays its closing; an unfinished one closes
  // silently.
  virtual void Close();
  virtual void Update(float dt) {}
  virtual void ProcessInput() {}
  virtual void FinishFlights() {}
  virtual void Bind(cLocationForm* ispyForm) {}
  // False when that item object is listed already.
  virtual bool AddItem(const cIspyItemRef& item);

  // The current profile's record of this control's type and name, or null.
  cIspyState* FindRecord() const;
  bool IsCloseFinished();
  // The nearest findable item under the cursor, nearer than what `best`
  // already holds; true when `best` holds an item afterwards.
  bool FindItemUnderCursor(cIspyItemRef& best);
  // An unfound listed item is the object or lies under it; null: any
  // unfound item.
  bool IsItemObject(cGameObject* object);
  bool ShowHint();
  void TakeFoundItem(cIspyItemRef& item);
  void ClearItemsAndRecord();

  const std::string& GetName() const { return m_name; }
  void SetOpenDelay(float seconds) { m_openDelay = seconds; }
  cGameObject* GetPanelObject() const { return m_panelObject; }
  void ClearPanelObject() { m_panelObject = nullptr; }
  const std::vector<cIspyItemRef>& GetItems() const { return m_items; }
  bool IsClosing() const { return m_closing; }

 protected:
  // The record's entry of that item, or null (a read never adds an entry).
  const struct cIspyItemInfo* FindRecordItem(const std::string& key) const;

  cIspyManager* m_manager = nullptr;
  cGameObject* m_panelObject = nullptr;
  float m_openDelay = 0.0f;
  std::vector<cIspyItemRef> m_items;
  std::string m_name;
  bool m_closing = false;
};

// Whether the object's nearest enclosing location form has a close-up open
// over it.
bool IsUnderOpenCloseUp(cGameObject* object);
// The object an active tutorial holds the input on, or null (no lock).
cGameObject* FindIspyTutorialTarget();
