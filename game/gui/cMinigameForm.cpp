#include "gui/cMinigameForm.h"

#include "foundation/PropertyBinding.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

// The panel parts a game's panel has and the bonus section does not need.
constexpr const char* kHiddenPanelParts[] = {"diary",    "house",         "menu",        "strategy_guide",
                                             "doll_parent", "disappearing_doll_parent", "inv_panel", "ispy_panel",
                                             "spirits_panel"};

}  // namespace

// ---- Host ------------------------------------------------------------------

cMinigamePseudoPanel::cMinigamePseudoPanel(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) {
  m_panel = CreateSceneObject("gamepanel_ss", this, "pseudo panel");
  if (!m_panel) return;
  m_closeButton = m_panel->FindChildRecursive("hint");
  if (m_closeButton) {
    // Assigning the slot replaces any handler already in it, so a click here only closes the host.
    m_closeButton->GetEventSlot("on_click") =
        MakeSharedObjectHandler([this](cGameObject* clicked) { OnCloseClick(clicked); });
    SetStringPropertyFromCString(m_closeButton->FindChild("text"), "text_id", "close");
  }
  for (const char* part : kHiddenPanelParts) SetObjectVisible(m_panel->FindChildRecursive(part), false);
  m_title = m_panel->FindChildRecursive("minigame");
}

cMinigamePseudoPanel::~cMinigamePseudoPanel() = default;

// The minigame leaves the tree at the next update, outside any input pass,
// and is deleted there; a hidden host would not reach a DeleteLater mark.
void cMinigamePseudoPanel::DropMinigame() {
  // Closes the minigame if it is not closing already, takes it off the modal stack so that no
  // entry outlives it, and queues its deletion. The pointer is cleared at once, so later calls see
  // no minigame although the object still exists until the queue runs.
  if (!m_minigame) return;
  const int state = m_minigame->GetState();
  if (state != gfsDisappear && state != gfsFinished) m_minigame->Hide();
  GetSceneManager()->SetModal(m_minigame, false);
  GetSceneManager()->PostDeferred(m_minigame, nullptr,
                                  MakeSharedObjectHandler([](cGameObject* gone) { delete gone; }));
  m_minigame = nullptr;
}

void cMinigamePseudoPanel::OpenMinigame(const std::string& name) {
  DropMinigame();
  const cMinigameFactory* factory = GetMinigameFactory();
  // The name serves twice: to find the factory's index and as the new object's own name.
  m_minigame = factory->CreateByIndex(factory->FindIndex(name), name, this);
  if (!m_minigame) return;
  cMatrix4 local;
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, 0.0f), cVector3(1.0f, 1.0f, 0.1f));
  m_minigame->GetTransform().m_local = local;
  // The local matrix was written directly, so the world matrix has to be marked for rebuilding.
  m_minigame->GetTransform().m_worldDirty = true;
  // The host owns the minigame: Update still reads its state after it has finished, and
  // DropMinigame deletes it. Deleting itself would leave m_minigame dangling.
  m_minigame->m_deleteWhenFinished = false;
  // The minigame's own title key ("minigames\<id>", else the bonus chapter's).
  SetStringPropertyFromString(m_title, "text_id", m_minigame->GetTextKey());
}

void cMinigamePseudoPanel::Show() {
  if (!m_minigame) return;
  cFadingForm::Show();
  m_minigame->Show();
  // Until the next update: the click that opened it is not the minigame's.
  m_minigame->SetEnabled(false);
  GetSceneManager()->SetModal(this, true);
  if (m_panel) PlayAnimation(m_panel, "show_panel");
}

void cMinigamePseudoPanel::Update(float dt) {
  // Lifts the block that Show put on the minigame's input.
  if (m_minigame) m_minigame->SetEnabled(true);
  const int state = GetState();
  // The state test keeps a host that is already closing from being hidden again on every update.
  if ((state == gfsAppear || state == gfsWorking) && (!m_minigame || m_minigame->GetState() == gfsFinished)) Hide();
  cFadingForm::Update(dt);
}

void cMinigamePseudoPanel::Hide() {
  GetSceneManager()->SetModal(this, false);
  if (m_minigame) {
    const int state = m_minigame->GetState();
    if (state != gfsDisappear && state != gfsFinished) m_minigame->Hide();
  }
  cFadingForm::Hide();
}

void cMinigamePseudoPanel::OnFinished() {
  DropMinigame();
  cFadingForm::OnFinished();
}

// Clicks during the closing fade are ignored.
void cMinigamePseudoPanel::OnCloseClick(cGameObject*) {
  const int state = GetState();
  if (state == gfsAppear || state == gfsWorking) Hide();
}

// ---- Gallery ---------------------------------------------------------------

cMinigameForm::cMinigameForm(const std::string& name, cGameObject* parent) : cThumbnailGallery(name, parent) {
  AddEventHandler(GetProperties().GetBindings(), "pictures", this, nullptr, &cMinigameForm::OnPictures);
  m_host = new cMinigamePseudoPanel("minigame form", this);
  PlaceInFront(m_host);
}

cMinigameForm::~cMinigameForm() = default;

bool cMinigameForm::OnInput() {
  if (cGameObject* clicked = UpdateHoverAndFindPressed()) {
    // Open first, then show: for an unknown name the host is left empty and Show returns at once.
    m_host->OpenMinigame(clicked->GetName());
    m_host->Show();
  }
  return false;
}
