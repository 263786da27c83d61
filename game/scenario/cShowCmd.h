#pragma once
// "show" (and, through cHideCmd, "hide"): records the objects' visibility in
// their locations' records and fades them on a live location. "c_" objects
// (and those with "clickable" "true") switch at once and take the click
// state with them; "p_" and panel objects take the click state too.

#include <cstdint>
#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cObjectRef;

class cShowCmd : public cCommand {
 public:
  // kFadeDefault is picked per object by the automatic mode, never stored.
  enum eFadeMode : int32_t { kFadeAuto = 0, kNoFade = 1, kFadeDefault = 2, kFadeTimed = 3 };

  cShowCmd() : cShowCmd(true) {}

  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  // False while an object still fades in.
  bool CanRun() override;
  std::string GetName() const override { return "show"; }
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  int32_t GetFadeMode() const { return m_fadeMode; }
  float GetFadeTime() const { return m_fadeTime; }
  bool GetSetClickEnable() const { return m_setClickEnable; }
  const std::vector<std::string>& GetObjects() const { return m_objects; }

 protected:
  explicit cShowCmd(bool shown) : m_shown(shown) {}
  // Resolves each object text (a "#" one through its variable) from the
  // context location; the walk stops when fn returns true.
  template <class Fn>
  bool AnyObject(Fn&& fn);

  int32_t m_fadeMode = kFadeAuto;
  float m_fadeTime = 0;
  bool m_setClickEnable = true;
  std::vector<std::string> m_objects;

 private:
  void ApplyTo(const cObjectRef& ref);

  bool m_shown;
};

class cHideCmd : public cShowCmd {
 public:
  cHideCmd() : cShowCmd(false) {}
  // Only with an explicit "fade": false while an object still fades out.
  bool CanRun() override;
  std::string GetName() const override { return "hide"; }
};
