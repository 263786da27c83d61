/*
 * Turns the game_config resource into engine state, picks the localisation name and sets up the
 * scene camera. InitEngine walks the root's children and ApplyConfigSection hands each to a helper
 * chosen by element name. The helpers write straight to the global text manager, text renderer and
 * cursor system, so these must exist before. SelectLocalization depends on the current language,
 * which a "config" section can change through "localename".
 */
#include "scene/cFrameworkUtils.h"

#include <cctype>
#include <cstdio>

#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cXmlNode.h"
#include "graphics/cCameraView.h"
#include "graphics/cTextRenderer.h"
#include "resources/cResourceXml.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cCursorSystem.h"

namespace cFrameworkUtils {
namespace {

// A missing attribute reads as an empty string, so the helpers below treat absent and empty alike.
std::string Attribute(const cXmlNode& node, const char* name) { return XmlGetAttribute(&node, name, ""); }

void LoadTexts(const cXmlNode& section, const std::string& groups) {
  for (const cXmlNode* text = section.GetFirstChild(); text; text = text->GetNext()) {
    if (text->GetName() != "text") continue;
    const std::string name = Attribute(*text, "name");
    cXmlResourceRef resource;
    resource.Assign(name);
    // A table that fails to load is logged and the loop goes on with the next one.
    if (!GetTextManager()->Load(resource, groups)) DK_ERROR("Error loading TextManager from \"%s\"", name.c_str());
  }
}

void ApplyTextSwitches(const cXmlNode& section) {
  cTextRenderer* renderer = GetTextRenderer();
  // Both switches are written for each "config" section, so leaving one out passes an empty string
  // to ParseBoolValue and does not keep the earlier setting. The language, in contrast, changes
  // only when "localename" is given.
  renderer->SetInvertHorizontal(ParseBoolValue(Attribute(section, "invert_horizontal")));
  renderer->SetSkipWrap(ParseBoolValue(Attribute(section, "skip_wrap")));
  const std::string language = Attribute(section, "localename");
  if (!language.empty()) SetLanguage(language);
}

void RegisterFonts(const cXmlNode& section) {
  for (const cXmlNode* font = section.GetFirstChild(); font; font = font->GetNext()) {
    if (font->GetName() != "font") continue;
    const int id = ParseInt(Attribute(*font, "id"));
    GetTextRenderer()->RegisterFont(id, Attribute(*font, "name"));
    GetTextRenderer()->SetFontNoFilter(id, ParseBoolValue(Attribute(*font, "no_filter")));
  }
}

void DefineCursors(const cXmlNode& section) {
  for (const cXmlNode* cursor = section.GetFirstChild(); cursor; cursor = cursor->GetNext()) {
    if (cursor->GetName() != "cursor") continue;
    const std::string name = Attribute(*cursor, "name");
    GetCursorSystem()->DefineCursor(name, Attribute(*cursor, "model"));
    const std::string offset = Attribute(*cursor, "offset");
    // Without an offset SetCursorOffset is not called. A short one keeps zeros for the rest: "4
    // -2" gives (4, -2, 0).
    if (offset.empty()) continue;
    // Numbers that cannot be read stay 0.
    cVector3 value(0.0f, 0.0f, 0.0f);
    std::sscanf(offset.c_str(), "%f %f %f", &value.x, &value.y, &value.z);
    GetCursorSystem()->SetCursorOffset(name, value);
  }
}

}  // namespace

void ApplyConfigSection(const cXmlNode& section, const std::string& groups) {
  const std::string& kind = section.GetName();
  if (kind == "texts")
    LoadTexts(section, groups);
  else if (kind == "config")
    ApplyTextSwitches(section);
  else if (kind == "fonts")
    RegisterFonts(section);
  else if (kind == "cursors")
    DefineCursors(section);
}

void InitEngine(const std::string& groups) {
  cXmlResourceRef config;
  config.Load("game_config");
  if (!config) {
    // Ends the program (exit code 3) after the line and the log footer.
    DK_FATAL("game_config.xml is missing!");
    return;
  }
  // Document order matters when sections overlap: of two "config" sections that name a language,
  // the later one wins.
  for (const cXmlNode* section = config->GetRoot().GetFirstChild(); section; section = section->GetNext())
    ApplyConfigSection(*section, groups);
  DK_LOG("Engine is initialized.");
}

namespace {

// The language comes from the command line: wildcards or separators in it
// would make the listing match, and the mount open, other names.
bool IsPlainCode(const std::string& code) {
  // The cast is needed because isalnum is undefined for negative values other than EOF, which
  // bytes above 127 become where char is signed. "pt_br" passes, "en*" and "../en" do not. An
  // empty code passes too, so the caller tests for that itself.
  for (char c : code)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// With prefix "data/" and language "de" the candidates are "data/localization.de",
// "data/localization.en" and "data/localization", in that order. The first two need a listing with
// entries; the last is returned without a look, so the result does not prove that it exists.
std::string ChooseLocalization(const std::string& prefix) {
  const std::string language = GetLanguage();
  if (!language.empty() && IsPlainCode(language)) {
    const std::string name = prefix + "localization." + language;
    if (!cDirectoryListing(name).IsEmpty()) return name;
  }
  const std::string english = prefix + "localization.en";
  if (!cDirectoryListing(english).IsEmpty()) return english;
  return prefix + "localization";
}

}  // namespace

std::string SelectLocalization(const std::string& prefix) {
  std::string name = ChooseLocalization(prefix);
  // The wallpaper pack's name follows the localisation.
  SetSelectedLocalization(name);
  return name;
}

}  // namespace cFrameworkUtils

void SetSceneCameraView(cCameraView& view, float width, float height) {
  // A 1024 x 768 view starts at (-512, -384), which puts the origin in its centre. With the eye at
  // z -1800, the depths 1 to 2000 cover z from -1799 to 200.
  view.SetOrtho(-width / 2, -height / 2, width, height, 1.0f, 2000.0f);
  cMatrix4 eye = cMatrix4::Identity();
  eye.SetTranslation(0.0f, 0.0f, -1800.0f);
  // LookAt gets only the target and turns the matrix from where it stands, so the translation has
  // to be set first.
  eye.LookAt(cVector3(0.0f, 0.0f, 0.0f));
  view.SetCameraMatrix(eye);
}
