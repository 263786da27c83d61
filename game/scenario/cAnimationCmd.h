#pragma once
// "animation": starts, stops, loops or lets finish named animations by
// recording them in the objects' location records, and holds back the
// commands below it (a "delay" 0) until its non-looping animations have
// ended, or "early" seconds before.

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cGameObject;

// The larger of the object's motion time and clip time of that name (over
// its subtree); 0 for a null object.
float GetAnimationTime(cGameObject* object, const std::string& name);

struct cAnimationItem {
  enum eMode : int32_t { kStart = 0, kFinish = 3, kStop = 4, kLoop = 5 };

  int32_t mode = kStop;
  std::string animation;
  // Empty: the location itself.
  std::string object;
};

class cAnimationCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  // Attributes count by their order, not their names: mode, animation,
  // object; a first value "early" sets the early release from "arg".
  void ParseItem(const cXmlNode& node) override;
  bool CanRun() override;
  std::string GetName() const override { return "animation"; }
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  const std::vector<cAnimationItem>& GetItems() const { return m_items; }
  float GetEarly() const { return m_early; }

 private:
  // The target of an item while its location is live, else null.
  cGameObject* FindTarget(const std::string& objectText) const;

  std::vector<cAnimationItem> m_items;
  float m_early = 0;
};
