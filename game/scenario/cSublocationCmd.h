#pragma once
// "sublocation": opens a close-up of its location and holds its thread until
// the close-up is closed again ("instant_close": the children run at once),
// or, with the name "!" or empty, closes the open one (an empty name waits
// 1.3 s first unless it sits directly in a "delay").

#include <cstdint>
#include <string>

#include "scenario/cCommand.h"

class cSublocationCmd : public cCommand {
 public:
  static constexpr float kCloseDelay = 1.3f;
  // A close that waited when the location was saved waits this long again.
  static constexpr float kResumedCloseDelay = 0.6f;

  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  void OnDetach() override { m_form = nullptr; }
  std::string GetName() const override { return "sublocation"; }
  void BuildHints(cHintNode& node) override;
  void CollectProcessing(std::vector<cCommand*>& list) override;

  const std::string& GetCloseUpName() const { return m_closeUpName; }
  const std::string& GetSound() const { return m_sound; }
  bool IsInstantClose() const { return m_instantClose; }
  bool IsNoFade() const { return m_noFade; }
  bool IsFullscreen() const { return m_fullscreen; }
  cLocationForm* GetForm() const { return m_form; }

 private:
  bool IsClose() const { return m_closeUpName.empty() || m_closeUpName == "!"; }
  // An empty name outside a "delay" closes after a timer.
  bool ClosesLater() const;
  void Open(cLocationForm& owner);
  // The close-up, made once; a missing one is reported once.
  cLocationForm* GetCloseUp(cLocationForm& owner);
  void CloseNow(cLocationForm& owner);
  cLocationForm* ContextForm() const { return m_context ? m_context->form : nullptr; }

  std::string m_closeUpName;
  std::string m_sound = "window";
  bool m_instantClose = false;
  bool m_opened = false;
  bool m_noFade = false;
  bool m_fullscreen = false;
  bool m_closePending = false;
  int32_t m_closeTimer = -1;
  cLocationForm* m_form = nullptr;
  // The close-up could not be made (reported once per attachment).
  bool m_missing = false;
  bool m_skipped = false;
};
