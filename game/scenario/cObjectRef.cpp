#include "scenario/cObjectRef.h"

#include "scenario/IScriptProfile.h"

namespace {

void SplitObjectRefHead(const std::string& text, std::string& head, std::string& rest) {
  size_t dot = text.find('.');
  head = text.substr(0, dot);
  rest = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

}  // namespace

void cObjectRef::Resolve(const std::string& context, const std::string& text) {
  SplitObjectRefHead(text, m_locationName, m_path);
  m_outsideScene = false;
  if (m_locationName == "gpanel") {
    m_outsideScene = true;
    return;
  }
  ResolveInLocation(context, text);
}

void cObjectRef::ResolveInLocation(const std::string& context, const std::string& text) {
  SplitObjectRefHead(text, m_locationName, m_path);
  IScriptProfile* profile = GetScriptProfile();
  if (m_locationName == "parent") {
    std::string parent;
    std::string rest = m_path;  // the members are refilled by the next step
    if (profile && profile->GetParentLocation(context, parent)) ResolveInLocation(parent, rest);
    return;
  }
  // A head that is no known location is part of an object path of the context.
  if (!profile || !profile->HasLocation(m_locationName)) {
    m_locationName = context;
    m_path = text;
  }
}
