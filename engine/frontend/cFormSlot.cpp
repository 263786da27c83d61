/*
 * Takes one form from absent through loading to held, and back to absent when it dies. Both build
 * paths, the loader thread and CreateNow, hand their result to Attach, which ends loading and ties
 * the form's "on_delete" to the slot so that m_form never outlasts the form. While m_loading is
 * set, no second build starts.
 */
#include "frontend/cFormSlot.h"

#include <utility>

#include "frontend/cFormLoaderThread.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

void InvokeFormCallback(const SharedPtr<cObjectHandler>& callback, cGameObject* object) {
  if (callback) callback->Invoke(object);
}

cFormSlot::cFormSlot() : cFormSlot(cFormCreator()) {}

cFormSlot::cFormSlot(cFormCreator creator) : m_creator(std::move(creator)) {
  // Both handlers capture the slot's address, so the slot has to stay where it was built.
  m_onDelete = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { OnFormDeleted(); }));
  m_attach = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* form) { Attach(form); }));
}

cFormSlot::~cFormSlot() {
  if (m_form) {
    // The form outlives the slot for a moment: its "on_delete" must not call back.
    m_form->SetEventHandler("on_delete", SharedPtr<cObjectHandler>());
    if (m_form->GetParent()) {
      m_form->DeleteLater();
    } else {
      // Its attachment may still be queued.
      if (cSceneManager* scene = cSceneManager::Existing()) scene->RemoveDeferredFor(m_form);
      delete m_form;
    }
    m_form = nullptr;
  }
}

void cFormSlot::ShowHeld() {
  // Copied again at each showing, so a SetDeleteWhenFinished made after Attach still counts.
  m_form->m_deleteWhenFinished = m_deleteWhenFinished;
  m_form->Show();
  InvokeFormCallback(m_shown, m_form);
}

void cFormSlot::ShowOrLoad() {
  if (m_form) {
    ShowHeld();
    return;
  }
  if (m_loading) return;
  m_loading = true;
  // Owned by its completion handler, which deletes it on the main thread.
  new cFormLoaderThread(m_creator, m_name, m_parent, m_attach, m_shown, true, m_showWorkingForm);
}

void cFormSlot::CreateNow(bool show) {
  if (m_form || m_loading) return;
  // Set before the creator runs, so a creator that comes back to this slot finds a build under
  // way.
  m_loading = true;
  cGameForm* form = m_creator ? m_creator(m_name) : nullptr;
  if (!form) {
    m_loading = false;
    return;
  }
  Attach(form);
  if (m_parent) GetSceneManager()->PostDeferred(form, m_parent, SharedPtr<cObjectHandler>());
  if (show && m_form) ShowHeld();
}

void cFormSlot::ShowOrCreate() {
  if (m_form)
    ShowHeld();
  else
    CreateNow(true);
}

void cFormSlot::Attach(cGameObject* object) {
  // Cleared before the cast: a null object still ends loading, and a later call can build again.
  m_loading = false;
  m_form = dynamic_cast<cGameForm*>(object);
  if (!m_form) return;
  m_form->SetEventHandler("on_delete", m_onDelete);
  m_form->m_deleteWhenFinished = m_deleteWhenFinished;
  InvokeFormCallback(m_created, m_form);
}

void cFormSlot::OnFormDeleted() {
  m_form = nullptr;
  if (!m_deleted) return;
  // Posted, not invoked, because the form is still being deleted here; without a scene manager the
  // call is dropped.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->PostDeferred(nullptr, nullptr, m_deleted);
}
