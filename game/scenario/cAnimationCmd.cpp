/*
 * Turns script items into commands in the location records and then answers whether the script may
 * go on. Start writes to the record log and touches no scene object; CanRun looks at the live
 * objects to see whether the named animations still play. Both resolve the item texts anew, so the
 * values are those of the moment of the call. With no profile nothing is recorded, and with no
 * live form nothing is waited for.
 */
#include "scenario/cAnimationCmd.h"

#include <algorithm>
#include <cmath>

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

int32_t AnimationModeFromText(const std::string& text) {
  if (text == "start") return cAnimationItem::kStart;
  if (text == "finish") return cAnimationItem::kFinish;
  if (text == "loop") return cAnimationItem::kLoop;
  return cAnimationItem::kStop;
}

bool IsScriptAnimationLooping(cGameObject* target, const std::string& name) {
  return target->GetMotion().IsLooping(name) || target->GetAnimation().IsLooping(name);
}

}  // namespace

float GetAnimationTime(cGameObject* object, const std::string& name) {
  if (!object) return 0.0f;
  return std::max(object->GetMotion().GetTime(name), object->GetAnimation().GetTime(name));
}

void cAnimationCmd::ParseItem(const cXmlNode& node) {
  std::string values[3];
  int count = 0;
  // Values are taken by position, at most three; missing ones stay empty, so an item with one
  // attribute has no animation name and means the location itself.
  for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute && count < 3; attribute = attribute->GetNext())
    values[count++] = attribute->GetValue();
  if (count == 0) return;
  if (values[0] == "early") {
    m_early = ParseFloat(XmlGetAttribute(&node, "arg", ""));
    return;
  }
  m_items.push_back({AnimationModeFromText(values[0]), values[1], values[2]});
}

void cAnimationCmd::Start() {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  for (const cAnimationItem& item : m_items) {
    std::string objectText, animation;
    ResolveValue(item.object, objectText);
    ResolveValue(item.animation, animation);
    cObjectRef ref;
    ref.Resolve(GetContextLocation(), objectText);
    if (!ref.m_hasRecord) continue;
    const std::string& location = ref.m_locationName;
    switch (item.mode) {
      case cAnimationItem::kStart:
        profile->AddCommand(location, rcPlayAnimation, ref.m_path, animation, std::string());
        break;
      case cAnimationItem::kFinish:
        profile->AddCommand(location, rcPlayAnimationLoop, ref.m_path, animation, "false");
        break;
      case cAnimationItem::kLoop:
        // Looping takes two entries, with the loop flag ahead of the play command in the log.
        profile->AddCommand(location, rcPlayAnimationLoop, ref.m_path, animation, "true");
        profile->AddCommand(location, rcPlayAnimation, ref.m_path, animation, std::string());
        break;
      default:
        profile->AddCommand(location, rcStopAnimation, ref.m_path, animation, std::string());
        break;
    }
  }
}

cGameObject* cAnimationCmd::FindTarget(const std::string& objectText) const {
  cLocationForm* form = m_context ? m_context->form : nullptr;
  if (!form || objectText.empty()) return form;
  return form->FindObject(objectText);
}

bool cAnimationCmd::CanRun() {
  for (const cAnimationItem& item : m_items) {
    std::string objectText, animation;
    ResolveValue(item.object, objectText);
    ResolveValue(item.animation, animation);
    cGameObject* target = FindTarget(objectText);
    // Looping animations never hold the script.
    if (!target || IsScriptAnimationLooping(target, animation) || !IsAnimationPlaying(target, animation)) continue;
    // Without an early time the first non-looping animation found still playing holds the script.
    if (m_early <= 0) return false;
    float length = GetAnimationLength(target, animation);
    // A clip of no length has nothing left to play.
    if (length <= 0) return true;
    // The time is folded into one pass of the clip: at 9.2 seconds of a 4-second clip 1.2 are done
    // and 2.8 remain, so an early time of 3 releases the script and one of 2 holds it.
    float remaining = length - std::fmod(GetAnimationTime(target, animation), length);
    return m_early >= remaining;
  }
  return true;
}

void cAnimationCmd::BuildHints(cHintNode& node) {
  BuildNodeAndChildHints(hlAnimation, GetHintContext().object, node);
}

void cAnimationCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  // Every name gets a comma, the last too: items a and b give "(a,b,)".
  for (const cAnimationItem& item : m_items) text += item.animation + ",";
  text += ")";
}
