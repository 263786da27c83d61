#include "gui/cMinigameForm.h"

#include "foundation/PropertyBinding.h"
#include "foundation/cInputManager.h"
#include "minigame/MinigameSettings.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

constexpr float kThumbnailDim = 0.7f;

// The panel parts a game's panel has and the bonus section does not need.
constexpr const char* kHiddenPanelParts[] = {"diary",    "house",         "menu",        "strategy_guide",
                                             "doll_parent", "disappearing_doll_parent", "inv_panel", "ispy_panel",
                                             "spirits_panel"};

void SetGrey(cGameObject* object, float level) { object->GetTransform().SetColor(level, level, level, 1.0f); }

// The scene's root built under the parent (optionally renamed); null
// without the scene.
cGameObject* BuildSceneUnder(const std::string& sceneName, const std::string& name, cGameObject* parent) {
  cSceneResource* scene = cSceneResource::Find(sceneName);
  if (!scene) return nullptr;
  cGameObject* built = nullptr;
  if (const cSceneNode* root = scene->GetRootNode())
    built = name.empty() ? GetSceneManager()->CreateObject(root, parent)
                         : GetSceneManager()->CreateObjectNamed(root, name, parent);
  cResourceManager::ReleaseResource(scene);
  return built;
}

}  // namespace

// ---- Host ------------------------------------------------------------------

cMinigamePseudoPanel::cMinigamePseudoPanel(const std::string& name, cGameObject* parent) : cFadingForm(name, parent) {
  m_panel = BuildSceneUnder("gamepanel_ss", "pseudo panel", this);
  if (!m_panel) return;
  m_closeButton = m_panel->FindChildRecursive("hint");
  if (m_closeButton) {
    m_closeButton->GetEventSlot("on_click") =
        SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* clicked) { OnCloseClick(clicked); }));
    SetStringPropertyFromCString(m_closeButton->FindChild("text"), "text_id", "close");
  }
  for (const char* part : kHiddenPanelParts) SetObjectVisible(m_panel->FindChildRecursive(part), false);
  m_title = m_panel->FindChildRecursive("minigame");
}

cMinigamePseudoPanel::~cMinigamePseudoPanel() = default;

// The minigame leaves the tree at the next update, outside any input pass,
// and is deleted there; a hidden host would not reach a DeleteLater mark.
void cMinigamePseudoPanel::DropMinigame() {
  if (!m_minigame) return;
  const int state = m_minigame->GetState();
  if (state != gfsDisappear && state != gfsFinished) m_minigame->Hide();
  GetSceneManager()->SetModal(m_minigame, false);
  GetSceneManager()->PostDeferred(m_minigame, nullptr,
                                  SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject* gone) { delete gone; })));
  m_minigame = nullptr;
}

void cMinigamePseudoPanel::OpenMinigame(const std::string& name) {
  DropMinigame();
  const cMinigameFactory* factory = GetMinigameFactory();
  m_minigame = factory->CreateByIndex(factory->FindIndex(name), name, this);
  if (!m_minigame) return;
  cMatrix4 local;
  local.SetScaleTranslation(cVector3(0.0f, 0.0f, 0.0f), cVector3(1.0f, 1.0f, 0.1f));
  m_minigame->GetTransform().m_local = local;
  m_minigame->GetTransform().m_worldDirty = true;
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
  if (m_minigame) m_minigame->SetEnabled(true);
  const int state = GetState();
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

void cMinigamePseudoPanel::OnCloseClick(cGameObject*) {
  const int state = GetState();
  if (state == gfsAppear || state == gfsWorking) Hide();
}

// ---- Gallery ---------------------------------------------------------------

cMinigameForm::cMinigameForm(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  AddEventHandler(GetProperties().GetBindings(), "pictures", this, nullptr, &cMinigameForm::OnPictures);
  m_host = new cMinigamePseudoPanel("minigame form", this);
  SetObjectLocalTranslation(m_host, cVector3(0.0f, 0.0f, -200.0f));
}

cMinigameForm::~cMinigameForm() = default;

void cMinigameForm::OnPictures(const std::string& pictures) {
  if (m_thumbnails) m_thumbnails->DeleteLater();
  m_thumbnails = BuildSceneUnder(pictures + "_small", std::string(), this);
  if (!m_thumbnails) return;
  for (cGameObject* thumbnail : m_thumbnails->GetChildren()) SetGrey(thumbnail, kThumbnailDim);
}

bool cMinigameForm::OnInput() {
  if (!m_thumbnails) return false;
  const bool pressed = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
  for (cGameObject* thumbnail : m_thumbnails->GetChildren()) {
    if (!IsPickRayOnObjectShape(thumbnail)) {
      SetGrey(thumbnail, kThumbnailDim);
      continue;
    }
    if (pressed) {
      m_host->OpenMinigame(thumbnail->GetName());
      m_host->Show();
    }
    SetGrey(thumbnail, 1.0f);
  }
  return false;
}
