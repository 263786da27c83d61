#pragma once
// "form_dialog_shadow": the form behind a running dialog. "back" dims the
// scene, "small_panel"/"large_panel" show the phrase text when the speaker
// form has no text object of its own, "skip" drops the remaining phrases
// and, in large-panel mode, "ctc" and any press on the screen continue.

#include <string>

#include "shell/cSimpleForm.h"

class DialogShadowForm : public cSimpleForm {
 public:
  static constexpr const char* kFormName = "form_dialog_shadow";
  // Mode bits: "back" may show; large panel with click-to-continue.
  static constexpr int kModeBack = 2;
  static constexpr int kModeLarge = 4;

  DialogShadowForm(const std::string& name, cGameObject* parent);

  const char* GetTypeName() const override { return "dialog_shadow_form"; }
  void OnLoaded() override;
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;

  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  void SetText(const std::u16string& text);
  void HideTextPanels();
  void ShowBack(bool show);
  void ShowContinue(bool show);
  void SetSkipVisible(bool show);
  void ClearSkipUsed() { m_skipUsed = false; }
  void OnSkipPressed();
  void Continue();

  cGameObject* GetSkip() const { return m_skip; }
  cGameObject* GetContinue() const { return m_continue; }
  cGameObject* GetText() const { return m_text; }

 private:
  cGameObject* PanelText(cGameObject* panel) const;

  cGameObject* m_skip = nullptr;
  cGameObject* m_continue = nullptr;
  cGameObject* m_smallPanel = nullptr;
  cGameObject* m_largePanel = nullptr;
  cGameObject* m_back = nullptr;
  cGameObject* m_text = nullptr;
  int m_mode = 3;
  bool m_skipUsed = false;
  bool m_skipPending = false;
};
