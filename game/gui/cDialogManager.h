#pragma once
// "dialog_manager": plays the story's dialogs, one per game screen. Each
// phrase is spoken by a speaker form ("dialog_window_" + speaker, a child
// of the manager) that shows the text in its own "cloud/text" or "text",
// else on the shadow form's panel; the shadow form dims the scene and
// offers skip and click-to-continue. Update moves a started dialog along
// phrase by phrase and plays the speakers out at the end. Others ask the
// queries every frame to hold their own input back.

#include <map>
#include <string>
#include <vector>

#include "gui/DialogData.h"
#include "shell/GameScreenBases.h"

class DialogShadowForm;

class cDialogManager : public cDialogManagerBase {
 public:
  static constexpr const char* kName = "dialog_manager";
  static constexpr const char* kHeroine = "heroine";
  static constexpr const char* kDollPanel = "doll_panel";
  static constexpr const char* kTempDialog = "temp-id";
  static constexpr float kInputGuardSeconds = 0.2f;

  // Posts its attachment under `layer` (the camera when null); the shadow
  // form goes under the game screen.
  explicit cDialogManager(cGameObject* layer);
  ~cDialogManager() override;

  const char* GetTypeName() const override { return "dialog_manager"; }
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;

  // The table.
  void AddPhrase(const std::string& groupKey, const std::string& speaker, const std::string& phraseId) override;
  bool HasPhrase(const std::string& groupKey, const std::string& phraseId) override;
  void AddTempPhrase(const std::string& groupKey, const std::string& speaker, const std::u16string& text);
  void ChangeDialog(const std::string& from, const std::string& to);
  std::string ResolveSpeaker(const DialogPhrase& phrase) const;
  DialogTable& GetDialogs() { return m_dialogs; }

  // Playing.
  void StartDialog(const std::string& groupKey, const std::string& dialogName) override;
  void FinishPhrase() override;
  void ClearPortraits() override;
  void ReadyToNextPhrase() override;
  void SkipPhrases();
  const std::string& GetCurrentDialog() const override { return m_currentDialog; }

  // Queries.
  bool HasPendingPhrases() override;
  bool IsLastPhraseDone();
  bool IsHeroineSpeaking() override;
  bool IsDollSpeaking() override;
  bool IsOneLiner() override;
  bool IsBlocking() override { return m_blocking; }
  bool IsWaiting() override;
  bool IsAnimating() override;
  bool IsPointerOverClickable();

  // What the "dialog" command writes.
  void SetSkipKeepCount(int count) { m_skipKeepCount = count; }
  void SetClickContinues(bool continues) { m_clickContinues = continues; }

  DialogShadowForm* GetShadow() const { return m_shadow; }
  cGameForm* GetSpeakerForm(const std::string& name) const;
  cGameForm* GetCurrentSpeaker() const { return m_currentSpeaker; }
  const std::vector<DialogPhrase>& GetQueue() const { return m_queue; }
  bool IsReadyToNext() const { return m_readyToNext; }
  bool IsInTransition() const { return m_inTransition; }
  const std::string& GetCurrentVoice() const { return m_currentVoice; }

 private:
  struct sSceneMovie {
    std::string object, movie, staticObject;
    float savedAlpha = -1.0f;
    bool savedVisible = false;
  };

  void LoadDialogs();
  void LoadDialogResource();
  DialogEntry& OneLinerEntry(const std::string& groupKey, const std::string& dialogName, const std::string& speaker);
  void CreateShadowForm();
  void CreateSpeakerForm(const std::string& name);
  void DestroySpeakerForms();
  void StartSpeaker(const std::string& name, cGameForm* speaker);
  bool ShowTextOn(cGameForm* speaker, const DialogPhrase& phrase);
  void HideSpeakers();
  static bool IsSpeakerInTransition(cGameForm* speaker);
  static bool IsShownClickable(cGameObject* clickable);

  // The phrase driver.
  void UpdateTransition();
  void UpdateEnd();
  bool PlayOutSpeakers();
  void StopDialog();
  bool ShowNextPhrase();
  void PlayPhraseAnimations(cGameForm* speaker, const DialogPhrase& phrase);
  void PlayLocationParts(const DialogPhrase& phrase);
  void UpdateTail();
  void UpdateSpeakerControls();

  // Voice, animation lists and movies.
  void PlayVoice(const std::string& name);
  void StopVoice();
  void EndLocationParts();
  void StartSceneMovie(cGameObject* location);
  void StopSceneMovie(cGameObject* location);
  void RestoreSceneStatic(cGameObject* location);
  void PlayWindowVideo(cGameForm* speaker, const std::string& list);

  std::string m_pendingGroup, m_pendingDialog;
  std::string m_currentDialog;
  std::string m_currentVoice;
  std::string m_pendingVoice;
  std::string m_currentSingleAnim;
  std::string m_currentLocationAnim;
  sSceneMovie m_sceneMovie;
  int m_phraseCount = 0;
  bool m_blocking = false;
  DialogTable m_dialogs;
  std::map<std::string, cGameForm*> m_speakerForms;
  std::map<std::string, std::string> m_speakerReplacements;
  std::vector<DialogPhrase> m_queue;
  std::vector<cGameForm*> m_speakers;
  cGameForm* m_currentSpeaker = nullptr;
  std::vector<cGameObject*> m_clickables;
  int m_skipKeepCount = 0;
  bool m_clickContinues = true;
  bool m_ignoreStartAnimation = true;
  bool m_skipShown = false;
  bool m_readyToNext = false;
  bool m_inTransition = false;
  float m_inputGuard = 0.0f;
  DialogShadowForm* m_shadow = nullptr;
};

// The game screen's dialog manager, or null.
cDialogManager* GetDialogManager();
// Makes the game screens build a cDialogManager.
void InstallDialogManagerCreator();
