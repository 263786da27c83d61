/*
 * Turns a parsed target into a location switch on the game screen. Start resolves the target,
 * refuses one that cannot be loaded, marks the current location as leaving, plays a sound and only
 * then asks for the switch. For the hint search the same command adds a switch node and puts its
 * children's hints below it.
 */
#include "scenario/cLocationCmd.h"

#include "foundation/Log.h"
#include "foundation/XmlUtils.h"
#include "music/GameMusicPlayer.h"
#include "location/cLocationForm.h"
#include "scenario/cHintNode.h"
#include "shell/GameMainForm.h"

void cLocationCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "exit_to_root") {
    m_exitToRoot = true;
  } else if (name == "with_sound") {
    m_sound = XmlGetAttribute(&node, "arg", "");
  } else if (!name.empty()) {
    m_target = name;
    m_targetParameter = XmlGetAttribute(&node, "arg", "");
  }
}

std::string cLocationCmd::ChooseFootsteps() const {
  std::string cursor = "down";
  // Walks outward and overwrites the name on each match: with "left" on the inner command and
  // "down" on the outer one, the result is "footsteps_outdoors".
  for (const cCommand* command = m_parent; command; command = command->GetParent()) {
    std::string name;
    if (command->GetName() == "command" && command->GetCursorName(name)) cursor = name;
  }
  return cursor == "down" ? "footsteps_outdoors" : "footsteps_indoors";
}

void cLocationCmd::Start() {
  std::string target = m_target;
  // A target of "#next" is replaced by the value of the variable "next".
  if (!target.empty() && target[0] == '#') GetVariable(target.substr(1), target);
  // A typo or a stale variable must not leave the player between locations.
  if (!cLocationForm::CanLoad(target)) {
    DK_ERROR("location: \"%s\" cannot be loaded", target.c_str());
    return;
  }
  GameMainForm* screen = GetGameMainForm();
  cLocationForm* current = screen ? screen->GetCurrentLocation() : nullptr;
  if (current) current->SetLeaving(m_exitToRoot);
  const std::string sound = m_sound.empty() ? ChooseFootsteps() : m_sound;
  GameMusicPlayer& player = GetGameMusicPlayer();
  if (sound != "no_sound" && target != GameMainForm::kDollHouse && !player.IsSoundPlaying(sound))
    player.PlaySound(sound, false, 0.0f, 1.0f);
  if (screen) screen->GoToLocation(target, m_targetParameter);
}

void cLocationCmd::BuildHints(cHintNode& node) {
  const HintContext& context = GetHintContext();
  for (const cCommand* command = m_parent; command; command = command->GetParent()) {
    if (command->GetName() == "hint" && command->IsOnlyForHintSearch()) {
      node.children.emplace_back().Init(hlPassThrough, context.object, std::string(), context.position);
      break;
    }
  }
  // Taken after the loop, because adding the pass-through node may move the vector's elements and
  // would leave an earlier reference dangling.
  cHintNode& added = node.children.emplace_back();
  added.Init(hlSwitchLocation, context.object, m_target, context.position);
  BuildChildHints(added);
}
