#pragma once
// "dialog": plays a dialog of the dialog tables (or, with "window", one
// speech bubble) and waits until it is over. It holds back while another
// character's phrase is pending, the diary or the guide is open or a
// tutorial runs.

#include <string>

#include "scenario/cCommand.h"

class cDialogCmd : public cCommand {
 public:
  static constexpr const char* kFlyOutSound = "l02_mv_flyout";

  void Start() override { m_started = false; }
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "dialog"; }
  void BuildHints(cHintNode& node) override { BuildChildHints(node); }

  const std::string& GetDialogName() const { return m_dialogName; }
  const std::string& GetSpeaker() const { return m_speaker; }
  int32_t GetMode() const { return m_mode; }
  int32_t GetSkipCount() const { return m_skipCount; }
  // The shadow form's mode this dialog selects.
  int32_t GetShadowMode() const { return m_mode == 1 ? 5 : m_noBackground ? 1 : 3; }

 private:
  bool MustWait() const;
  CommandStatus StartDialog();
  CommandStatus UpdateBubble();

  std::string m_dialogName;
  int32_t m_mode = 0;  // 0 normal, 1 click-to-continue, 2 speech bubble
  std::string m_speaker;
  int32_t m_skipCount = 0;
  bool m_shown = false;
  bool m_silent = false;
  bool m_noBackground = false;
  bool m_started = false;
};
