#include "frontend/cFormLoaderThread.h"

#include <atomic>
#include <utility>

#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

namespace {

std::atomic<bool> g_formLoaderOnCallingThread{false};

}  // namespace

void cFormLoaderThread::SetBuildOnCallingThread(bool on) { g_formLoaderOnCallingThread.store(on); }
bool cFormLoaderThread::IsBuildOnCallingThread() { return g_formLoaderOnCallingThread.load(); }

cFormLoaderThread::cFormLoaderThread(cFormCreator creator, const std::string& name, cGameObject* parent,
                                     SharedPtr<cObjectHandler> attach, SharedPtr<cObjectHandler> shown, bool show,
                                     bool showWorkingForm)
    : cBusyTask(showWorkingForm),
      m_creator(std::move(creator)),
      m_name(name),
      m_parent(parent),
      m_attach(std::move(attach)),
      m_shown(std::move(shown)),
      m_show(show) {
  if (IsBuildOnCallingThread()) Build();
  Resume();
}

cFormLoaderThread::~cFormLoaderThread() { Stop(); }

bool cFormLoaderThread::Run() {
  if (!IsBuildOnCallingThread()) {
    Build();
    WaitForWorkingForm();
  }
  return false;
}

void cFormLoaderThread::Build() {
  m_built = m_creator ? m_creator(m_name) : nullptr;
  if (!m_built || !m_parent) return;
  cFormLoaderThread* loader = this;
  // A temporary: only the main thread counts the handler afterwards.
  GetSceneManager()->PostDeferred(m_built, m_parent, SharedPtr<cObjectHandler>(MakeObjectHandler([loader](cGameObject* form) {
                                    loader->Complete(form);
                                  })));
}

void cFormLoaderThread::Complete(cGameObject* form) {
  InvokeFormCallback(m_attach, form);
  if (m_show) {
    if (auto* shown = dynamic_cast<cGameForm*>(form)) shown->Show();
    InvokeFormCallback(m_shown, form);
  }
  delete this;
}
