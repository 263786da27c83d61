#pragma once
// The holder of one lazily built form: a screen, or a window of a menu. It
// knows the form's name and the parent it goes under, builds the form at once
// or on a loader thread (cFormLoaderThread), keeps the pointer while the form
// lives and forgets it when the form is deleted ("on_delete"). The owner
// hears of the steps through four callbacks (created, shown, hidden,
// deleted); an empty callback is skipped.
//
// Main thread only, but for the creator, which a loader thread calls.

#include <functional>
#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cObjectHandler.h"

class cGameForm;
class cGameObject;

// Builds the form with this name and no parent, on any thread, without
// touching the live tree.
using cFormCreator = std::function<cGameForm*(const std::string& name)>;

template <class T>
cFormCreator MakeFormCreator() {
  return [](const std::string& name) -> cGameForm* { return new T(name, nullptr); };
}

class cFormSlot {
 public:
  cFormSlot();
  explicit cFormSlot(cFormCreator creator);
  // A held form in the tree is flagged delete-later; one outside it goes now.
  ~cFormSlot();
  cFormSlot(const cFormSlot&) = delete;
  cFormSlot& operator=(const cFormSlot&) = delete;

  void SetCreator(cFormCreator creator) { m_creator = std::move(creator); }
  // A held form is shown; otherwise, unless a build runs, a loader thread
  // builds it behind the working form and shows it on hand-over.
  void ShowOrLoad();
  // Unless a form is held or a build runs: builds it on the calling thread,
  // attaches it to the slot and posts its attachment under the parent; with
  // show, shows it.
  void CreateNow(bool show);
  // A held form is shown; otherwise CreateNow(true).
  void ShowOrCreate();
  // The built form: loading ends, "on_delete" is bound, the created callback
  // hears of it.
  void Attach(cGameObject* form);

  cGameForm* GetForm() const { return m_form; }
  // A form is held, or the slot has a creator to build one.
  bool CanShow() const { return m_form || m_creator; }
  bool IsLoading() const { return m_loading; }
  const std::string& GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  cGameObject* GetParent() const { return m_parent; }
  void SetParent(cGameObject* parent) { m_parent = parent; }
  void SetDeleteWhenFinished(bool on) { m_deleteWhenFinished = on; }
  bool IsDeleteWhenFinished() const { return m_deleteWhenFinished; }
  void SetShowWorkingForm(bool on) { m_showWorkingForm = on; }

  void SetCreatedCallback(SharedPtr<cObjectHandler> callback) { m_created = std::move(callback); }
  void SetShownCallback(SharedPtr<cObjectHandler> callback) { m_shown = std::move(callback); }
  void SetHiddenCallback(SharedPtr<cObjectHandler> callback) { m_hidden = std::move(callback); }
  // Posted with no object at the next update after the form was deleted.
  void SetDeletedCallback(SharedPtr<cObjectHandler> callback) { m_deleted = std::move(callback); }
  const SharedPtr<cObjectHandler>& GetHiddenCallback() const { return m_hidden; }
  const SharedPtr<cObjectHandler>& GetShownCallback() const { return m_shown; }

 private:
  void ShowHeld();
  void OnFormDeleted();

  cFormCreator m_creator;
  bool m_loading = false;
  bool m_deleteWhenFinished = false;
  SharedPtr<cObjectHandler> m_onDelete;
  SharedPtr<cObjectHandler> m_attach;
  SharedPtr<cObjectHandler> m_deleted;
  SharedPtr<cObjectHandler> m_created;
  SharedPtr<cObjectHandler> m_shown;
  SharedPtr<cObjectHandler> m_hidden;
  cGameForm* m_form = nullptr;
  cGameObject* m_parent = nullptr;
  std::string m_name;
  bool m_showWorkingForm = true;
};

// Calls the callback with the object unless it is empty.
void InvokeFormCallback(const SharedPtr<cObjectHandler>& callback, cGameObject* object);
