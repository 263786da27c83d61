#pragma once
// "playlist_entry": one line of the bonus section's music page, with play,
// stop and save buttons. Play stops the current music and plays the sound
// named by "track" as looping music, after telling "on_play" (which still
// hears the old music); the other lines of the list stop showing as
// playing. Stop stops the music, then tells "on_stop". Save copies the
// track's stored file into the player's music folder as <name>.ogg (the
// name is "save_name", else the track's) and tells "on_save", whose
// handler reads "is_saved". Main thread only.

#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cGameObject.h"

class cObjectHandler;

class cPlaylistEntry : public cGameObject {
 public:
  cPlaylistEntry(const std::string& name, cGameObject* parent);
  ~cPlaylistEntry() override;

  // Finds the buttons and binds them; runs again after LoadScene.
  void OnLoaded() override;
  const char* GetTypeName() const override { return "playlist_entry"; }

  void LoadScene(const std::string& sceneName);
  void SetPlaying(bool on);
  bool IsSaved() const { return m_isSaved; }
  const std::string& GetSaveName() const { return m_saveName; }

  void OnPlayClick(cGameObject* clicked);
  void OnStopClick(cGameObject* clicked);
  void OnSaveClick(cGameObject* clicked);

 private:
  void Notify(SharedPtr<cObjectHandler>* slot);
  // The file the track is saved as; empty when the name may not become a
  // file name or there is no music folder.
  std::string SavePath();

  cGameObject* m_playButton = nullptr;
  cGameObject* m_stopButton = nullptr;
  cGameObject* m_saveButton = nullptr;
  cGameObject* m_selection = nullptr;
  bool m_isSaved = false;
  std::string m_saveName;
  // Slots of this object's own table: a handler bound later is the one called.
  SharedPtr<cObjectHandler>* m_onPlay = nullptr;
  SharedPtr<cObjectHandler>* m_onStop = nullptr;
  SharedPtr<cObjectHandler>* m_onSave = nullptr;
};
