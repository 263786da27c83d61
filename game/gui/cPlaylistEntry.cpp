/*
 * Turns clicks on a music line into player calls, button states and events. Setting "scene" builds
 * the line's objects, and OnLoaded then finds the buttons and binds their clicks. Play and stop
 * both go through SetPlaying, which is also the setter of the "playing" property; through that
 * property one line switches the others off. A save click works out a path, writes the file and
 * leaves the result in m_isSaved before its event goes out.
 */
#include "gui/cPlaylistEntry.h"

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "foundation/cApplicationConfig.h"
#include "resources/cResourceManager.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr const char* kOggExtension = ".ogg";

void SetAlpha(cGameObject* object, float alpha) {
  if (object) object->GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha);
}

// The length test comes first because size() - 4 would wrap around for a shorter name. The match
// is case-sensitive: "a.OGG" does not count and would be saved as "a.OGG.ogg".
bool EndsWithOgg(const std::string& name) {
  return name.size() >= 4 && name.compare(name.size() - 4, 4, kOggExtension) == 0;
}

}  // namespace

cPlaylistEntry::cPlaylistEntry(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  m_onPlay = &GetEventSlot("on_play");
  m_onStop = &GetEventSlot("on_stop");
  m_onSave = &GetEventSlot("on_save");
  cBindingTable& bindings = GetProperties().GetBindings();
  AddEventHandler(bindings, "scene", this, nullptr, &cPlaylistEntry::LoadScene);
  BindPropertyCallbacks(bindings, "playing", this, nullptr, &cPlaylistEntry::SetPlaying);
  BindPropertyCallbacks(bindings, "is_saved", this, &cPlaylistEntry::IsSaved, nullptr);
  BindStringProperty(bindings, "save_name", m_saveName);
}

cPlaylistEntry::~cPlaylistEntry() = default;

void cPlaylistEntry::LoadScene(const std::string& sceneName) {
  if (CreateSceneObject(sceneName, this)) OnLoaded();
}

void cPlaylistEntry::OnLoaded() {
  m_playButton = FindChildRecursive("play");
  m_stopButton = FindChildRecursive("stop");
  m_saveButton = FindChildRecursive("save");
  m_selection = FindChildRecursive("selection");
  if (cGameObject* text = FindChildRecursive("text")) SetStringPropertyFromString(text, "text_id", GetStringProperty(this, "text_id"));
  // A line starts as not playing. Alpha only hides the stop button, so it is disabled as well.
  SetAlpha(m_selection, 0.0f);
  if (m_stopButton) {
    SetAlpha(m_stopButton, 0.0f);
    m_stopButton->SetEnabled(false);
    m_stopButton->GetEventSlot("on_click") =
        MakeSharedObjectHandler([this](cGameObject* clicked) { OnStopClick(clicked); });
  }
  if (m_playButton)
    m_playButton->GetEventSlot("on_click") =
        MakeSharedObjectHandler([this](cGameObject* clicked) { OnPlayClick(clicked); });
  if (m_saveButton)
    m_saveButton->GetEventSlot("on_click") =
        MakeSharedObjectHandler([this](cGameObject* clicked) { OnSaveClick(clicked); });
}

void cPlaylistEntry::SetPlaying(bool on) {
  if (m_playButton && m_stopButton) {
    SetAlpha(m_playButton, on ? 0.0f : 1.0f);
    m_playButton->SetEnabled(!on);
    SetAlpha(m_stopButton, on ? 1.0f : 0.0f);
    m_stopButton->SetEnabled(on);
    SetAlpha(m_selection, on ? 1.0f : 0.0f);
  }
  cSoundPlayer* player = GetSoundPlayer();
  if (!on) {
    player->StopMusic(0.0f);
    return;
  }
  // Each sibling's setter runs SetPlaying(false), which stops the music too. The loop must
  // therefore stay ahead of PlayMusic, or the other lines would silence the track just started.
  if (cGameObject* list = GetParent())
    for (cGameObject* line : list->GetChildren())
      if (line != this) line->SetProperty("playing", "false");
  player->StopMusic(0.0f);
  cSoundRef track;
  track.SetByName(GetStringProperty(this, "track"));
  player->PlayMusic(track, 0.0f, 1.0f, true);
}

void cPlaylistEntry::Notify(SharedPtr<cObjectHandler>* slot) {
  // A copy: the handler may rebind the event.
  const SharedPtr<cObjectHandler> handler = *slot;
  if (handler) handler->Invoke(this);
}

void cPlaylistEntry::OnPlayClick(cGameObject*) {
  Notify(m_onPlay);
  SetPlaying(true);
}

void cPlaylistEntry::OnStopClick(cGameObject*) {
  SetPlaying(false);
  Notify(m_onStop);
}

std::string cPlaylistEntry::SavePath() {
  std::string name = m_saveName.empty() ? GetStringProperty(this, "track") : m_saveName;
  // The name comes from scene data: it may name a file in the folder, no
  // other place.
  if (!IsPlainFileName(name)) {
    DK_WARNING("Playlist: \"%s\" cannot be a file name", Printable(name).c_str());
    return std::string();
  }
  // With the folder "C:/Music" and the name "theme" the result is "C:/Music/theme.ogg"; a name
  // already ending in ".ogg" is kept as it is.
  if (!EndsWithOgg(name)) name += kOggExtension;
  std::string folder;
  if (!GetApplicationConfig()->GetValues().GetValue("mymusic_directory", folder) || folder.empty()) return folder;
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder + name;
}

// The flag is cleared first, so a refused name, an absent folder or an unknown sound is reported
// as not saved even after an earlier success. "on_save" is sent in those cases too. The sound
// found here is released once the file has been written.
void cPlaylistEntry::OnSaveClick(cGameObject*) {
  m_isSaved = false;
  const std::string path = SavePath();
  if (!path.empty()) {
    if (cResource* sound = cResourceManager::FindSound(GetStringProperty(this, "track"))) {
      m_isSaved = GetResourceManager()->SaveResourceFile(sound, path);
      cResourceManager::ReleaseResource(sound);
    }
  }
  Notify(m_onSave);
}
