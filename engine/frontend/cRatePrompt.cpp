/*
 * Runs one rating question at a time. Show or ShowFromMenu raises m_showing and opens a window,
 * whose callback leads to OnAnswer; that records the answer, sends an analytics event, calls the
 * listener and lowers m_showing again. Level, rated and declined persist through Load and Save,
 * which must keep the same field order.
 */
#include "frontend/cRatePrompt.h"

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cAppLinks.h"
#include "frontend/cProfileDataRegistry.h"
#include "frontend/cRatingWindow.h"
#include "frontend/cReportingEvent.h"
#include "scene/cSceneManager.h"

namespace {

void ReportRateAnswer(const char* name) { GetReportingAPI()->ReportCustomEvent(true, name, "", ""); }

// The scene lock while there is a scene: the answer comes during its update.
class cRateAnswerSceneLock {
 public:
  cRateAnswerSceneLock() : m_scene(cSceneManager::Existing()) {
    if (m_scene) m_scene->Lock();
  }
  ~cRateAnswerSceneLock() {
    if (m_scene) m_scene->Unlock();
  }
  // A copy would unlock the scene a second time.
  cRateAnswerSceneLock(const cRateAnswerSceneLock&) = delete;
  cRateAnswerSceneLock& operator=(const cRateAnswerSceneLock&) = delete;

 private:
  cSceneManager* m_scene;
};

}  // namespace

cRatePrompt* GetRatePrompt() { return cRatePrompt::Instance(); }

cRatePrompt::cRatePrompt() { GetProfileDataRegistry()->Register(kId, this, true, false, kVersion); }

bool cRatePrompt::Show(const std::u16string&, Listener listener, int level) {
  // With m_level 5, a call for level 5 is refused, while level 6 passes and is stored. Level -1
  // skips this comparison and leaves m_level as it was.
  if (m_rated || m_showing || (level != -1 && m_level >= level)) return false;
  m_listener = std::move(listener);
  m_showing = true;
  if (level != -1) m_level = level;
  GetReportingAPI()->ReportCustomEvent(true, "Rate Button appears", "", "");
  OpenWindow(false);
  return true;
}

bool cRatePrompt::ShowFromMenu() {
  if (m_showing) return false;
  m_showing = true;
  OpenWindow(true);
  return true;
}

void cRatePrompt::OpenWindow(bool fromMenu) {
  m_opened = true;
  auto* window = new cRatingWindow(fromMenu, [](int result) {
    // The prompt is looked up when the answer arrives, so an answer that outlives the singleton is
    // dropped.
    if (cRatePrompt* prompt = cRatePrompt::Existing()) prompt->OnAnswer(result);
  });
  window->Show();
}

void cRatePrompt::OnAnswer(int result) {
  // Load and Reset lower m_showing, so an answer to a window opened before them is ignored.
  if (!m_showing) return;
  {
    cRateAnswerSceneLock lock;
    // Assumes a rating; the remind and no-thanks branches take it back.
    m_rated = true;
    if (result == cRatingWindow::kRateFromMenu) {
      ReportRateAnswer("Rate tapped");
      result = cRatingWindow::kRate;
    } else if (result == cRatingWindow::kRemind) {
      m_rated = false;
      ReportRateAnswer("Remind Me Later tapped");
    } else if (result == cRatingWindow::kNoThanks) {
      m_rated = false;
      m_declined = true;
      ReportRateAnswer("No Thanks tapped");
    }
    {
      // The event numbers its answers differently from eResult: rate 0, remind 1, no thanks 2.
      // Remind at level 7 sets parameter 0 to value 1 and parameter 2 to its value 0, then puts
      // "7" in place of "@N@". Leaving this block destroys the event, which submits it if it is
      // untimed, before the listener runs.
      const int answer = result == cRatingWindow::kNoThanks ? 2 : result == cRatingWindow::kRemind ? 1 : 0;
      cReportingEvent event(kEventAnswer);
      event.SetParamByIndex(0, answer);
      if (m_level != -1) {
        event.SetParamByIndex(answer + 1, 0);
        event.ReplaceToken("N", std::to_string(m_level));
      }
    }
    // Moved out and cleared first, so a listener set during the call is not wiped. m_showing is
    // still up, so asking again from inside the listener is refused.
    Listener listener = std::move(m_listener);
    m_listener = nullptr;
    if (listener) listener(result);
    m_showing = false;
  }
  if (m_opened) {
    if (result == cRatingWindow::kRate) GetAppLinks()->OpenLink(cAppLinks::kRate);
    m_opened = false;
  }
}

void cRatePrompt::Load(const std::u16string&, cStream& stream, int) {
  uint32_t level = static_cast<uint32_t>(-1);
  // A failed read falls back to 0xFFFFFFFF, which becomes -1 below: no level asked yet.
  if (!StreamReadU32(stream, level)) level = static_cast<uint32_t>(-1);
  m_level = static_cast<int32_t>(level);
  StreamReadBool(stream, m_rated);
  StreamReadBool(stream, m_declined);
  m_listener = nullptr;
  m_showing = false;
}

void cRatePrompt::Save(const std::u16string&, cStream& stream) {
  StreamWriteU32(stream, static_cast<uint32_t>(m_level));
  StreamWriteBool(stream, m_rated);
  StreamWriteBool(stream, m_declined);
}

void cRatePrompt::Reset(const std::u16string&) {
  m_showing = false;
  m_listener = nullptr;
  m_rated = m_declined = false;
  m_level = -1;
}
