#pragma once
// "ask": a character (the heroine unless "form" names another) says one
// phrase, "group.id" or an id of the current location's group. With
// children it waits until the phrase is over, unless "no_block"; leaving
// the location releases it. Ids ending in "_expert" are skipped in expert
// mode.

#include <string>

#include "scenario/cCommand.h"

class cAskCmd : public cCommand {
 public:
  static constexpr const char* kEmptyPhrase = "<EMPTY ASK>";

  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "ask"; }
  bool IsHintNeutral() const override { return true; }
  void BuildHints(cHintNode& node) override { BuildChildHints(node); }
  void OnLeave() override;

  const std::string& GetPhraseId() const { return m_phraseId; }
  const std::string& GetSpeaker() const { return m_speaker; }
  bool IsNoBlock() const { return m_noBlock; }

 private:
  bool SkippedInExpertMode() const;

  std::string m_phraseId;
  std::string m_speaker = "heroine";
  std::string m_phraseKey;
  bool m_left = false;
  bool m_noBlock = false;
  bool m_blockGiven = false;
  bool m_shownInExpertMode = true;
};
