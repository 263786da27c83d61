/*
 * Shows or hides the listed objects, both in the profile's record and on a location that is
 * visible now. Names are resolved afresh on each walk of AnyObject, so a name held in a variable
 * follows its present value. Start uses that walk with a callback that never stops it, while
 * CanRun stops at the first object whose alpha has not reached its end.
 */
#include "scenario/cShowCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cDelayManager.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scene/cGameObject.h"

namespace {

// Tolerance for alpha near its end value: 0.99995 counts as fully shown, 0.99 does not.
constexpr float kShowAlphaSlack = 0.0001f;

bool HasShowPathPrefix(const std::string& path, const char* prefix) {
  // The prefix must be two characters and something must follow it: "c_a" matches, "c_" alone does
  // not.
  return path.size() >= 3 && path.compare(0, 2, prefix) == 0;
}

// Visible together with every ancestor.
bool IsShownWithAncestors(const cGameObject* object) {
  for (; object; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return true;
}

}  // namespace

template <class Fn>
bool cShowCmd::AnyObject(Fn&& fn) {
  for (const std::string& text : m_objects) {
    std::string resolved;
    ResolveValue(text, resolved);
    cObjectRef ref;
    ref.Resolve(GetContextLocation(), resolved);
    if (fn(ref)) return true;
  }
  return false;
}

void cShowCmd::ParseItem(const cXmlNode& node) {
  std::string name = XmlGetAttribute(&node, "name", "");
  // Once a fade mode is chosen, keywords are object names like any other.
  if (m_fadeMode != kFadeAuto) {
    m_objects.push_back(name);
  } else if (name == "fade") {
    std::string arg = XmlGetAttribute(&node, "arg", "");
    // A "fade" without an arg is dropped and leaves the mode automatic, so later keywords still
    // count.
    if (!arg.empty()) {
      m_fadeMode = kFadeTimed;
      m_fadeTime = ParseFloat(arg);
    }
  } else if (name == "nofade") {
    m_fadeMode = kNoFade;
  } else if (name == "dont_enable" || name == "dont_disable") {
    m_setClickEnable = false;
  } else {
    m_objects.push_back(name);
  }
}

void cShowCmd::Start() {
  AnyObject([this](const cObjectRef& ref) {
    ApplyTo(ref);
    return false;
  });
}

void cShowCmd::ApplyTo(const cObjectRef& ref) {
  IScriptProfile* profile = GetScriptProfile();
  bool recorded = profile && ref.m_hasRecord;
  bool clickable = HasShowPathPrefix(ref.m_path, "c_") ||
                   (ref.m_object && GetStringProperty(ref.m_object, "clickable") == "true");
  // Recorded ahead of the fade branch, which can return early and would otherwise lose the click
  // state.
  if (m_setClickEnable && recorded && (clickable || HasShowPathPrefix(ref.m_path, "p_") || ref.m_outsideScene))
    profile->AddCommand(ref.m_locationName, rcClickEnable, ref.m_path, BoolToString(m_shown), std::string());
  // Fades run only where the form and all its ancestors are visible; elsewhere the end state goes
  // straight into the record below.
  if (ref.m_object && ref.m_form && IsShownWithAncestors(ref.m_form)) {
    // An explicit mode wins. In automatic mode "c_door" gets kNoFade and a plain, not clickable
    // "door" gets kFadeDefault.
    int32_t mode = m_fadeMode != kFadeAuto ? m_fadeMode : (clickable ? kNoFade : kFadeDefault);
    if (mode == kNoFade) {
      // A fade left from an earlier command is stopped before the end state is recorded below.
      ref.m_form->GetDelays().StopFade(ref.m_object);
    } else {
      ref.m_form->GetDelays().AddFade(ref.m_object, m_shown, false, mode == kFadeTimed ? m_fadeTime : -1.0f);
      // The fade records the end state itself.
      if (!ref.m_outsideScene) return;
    }
  }
  if (recorded) {
    profile->AddCommand(ref.m_locationName, rcVisible, ref.m_path, BoolToString(m_shown), std::string());
    profile->AddCommand(ref.m_locationName, rcAlpha, ref.m_path, FloatToString(m_shown ? 1.0f : 0.0f), std::string());
  }
  if (ref.m_outsideScene && ref.m_object) ref.m_object->SetVisible(m_shown);
}

bool cShowCmd::CanRun() {
  // An object at alpha 0.4 gives false. Names that resolve to no live object do not hold the
  // command back.
  return !AnyObject([](const cObjectRef& ref) {
    return ref.m_object && ref.m_object->GetTransform().GetAlpha() + kShowAlphaSlack < 1.0f;
  });
}

bool cHideCmd::CanRun() {
  if (m_fadeMode != kFadeTimed) return true;
  return !AnyObject([](const cObjectRef& ref) {
    cGameObject* parent = ref.m_object ? ref.m_object->GetParent() : nullptr;
    // An object below a hidden ancestor is not waited for, whatever its alpha; one without a
    // parent is judged by alpha alone.
    return ref.m_object && (!parent || IsShownWithAncestors(parent)) &&
           ref.m_object->GetTransform().GetAlpha() - kShowAlphaSlack > 0.0f;
  });
}

void cShowCmd::BuildHints(cHintNode& node) {
  // An instant switch adds no hint of its own; its children's hints go under the last hint already
  // in the node, or into the node itself when it has none.
  if (m_fadeMode == kNoFade) {
    BuildChildHints(node.children.empty() ? node : node.children.back());
    return;
  }
  BuildNodeAndChildHints(hlAction, GetHintContext().object, node);
}

void cShowCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  for (const std::string& object : m_objects) text += object + ",";
  text += ")";
}
