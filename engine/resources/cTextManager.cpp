/*
 * Fills the chapter, section and phrase table from XML trees and answers lookups in it. Loading
 * goes from LoadDocument, which picks the groups, through LoadTextGroup, which picks chapters and
 * sections, to LoadSectionPhrases, which stores the prepared texts. Later loads merge into the
 * same table, and a phrase met again replaces the earlier text. GetText only splits a path and
 * leaves the search to FindText.
 */
#include "resources/cTextManager.h"

#include "foundation/TextEncoding.h"
#include "foundation/cXmlNode.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceText.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

namespace {

// The search resumes behind the inserted text, so a replacement is not itself replaced. The
// searched text must not be empty, since it would match everywhere and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

const cXmlNode* FirstChildNamed(const cXmlNode& parent, const std::string& name) {
  for (const cXmlNode* c = parent.GetFirstChild(); c; c = c->GetNext())
    if (c->GetName() == name) return c;
  return nullptr;
}

std::string AttributeOr(const cXmlNode& element, const char* name, const char* fallback) {
  const cXmlNode* a = element.FindAttribute(name);
  return a ? a->GetValue() : std::string(fallback);
}

}  // namespace

namespace TextTableUtil {

std::string NameOf(const cXmlNode& element, const char* fallback) {
  return AttributeOr(element, "name", fallback);
}

std::u16string PrepareText(std::string text, bool entities) {
  ReplaceAll(text, "\\n", "\n");
  if (entities) {
    // The pair has to go first: "a&#xD;&#xA;b" then ends as a single line feed between a and b. In
    // the other order "&#xD;" would stay in the text.
    ReplaceAll(text, "&#xD;&#xA;", "&#xA;");
    ReplaceAll(text, "&#xA;", "\n");
  }
  return StringToWide(text);
}

// Nested groups write into the same map and their names are ignored, so equal phrase names in two
// of them collide and the later one wins.
void LoadSectionPhrases(const cXmlNode& section, cTextPhrases& phrases, bool entities) {
  for (const cXmlNode* c = section.GetFirstChild(); c; c = c->GetNext()) {
    if (c->GetName() == "phrase")
      phrases[NameOf(*c, "def")] = PrepareText(AttributeOr(*c, "text", "def"), entities);
    else if (c->GetName() == "group")
      LoadSectionPhrases(*c, phrases, entities);
  }
}

}  // namespace TextTableUtil

cTextManager* GetTextManager() { return cTextManager::Instance(); }

cTextManager::cTextManager() {
  GetResourceManager()->RegisterType("text_resource", &cTextResource::Create);
}

cTextManager::~cTextManager() = default;

const std::u16string& cTextManager::EmptyText() {
  static const std::u16string empty;
  return empty;
}

bool cTextManager::Load(const cXmlResourceRef& resource, const std::string& groups) {
  if (!resource) return false;
  return LoadDocument(resource->GetRoot(), groups);
}

bool cTextManager::LoadDocument(const cXmlNode& topElement, const std::string& groups) {
  const cXmlNode* root = FirstChildNamed(topElement, "group");
  if (!root) return false;
  for (const cXmlNode* texts = root->GetFirstChild(); texts; texts = texts->GetNext()) {
    if (AttributeOr(*texts, "name", "") != "texts") continue;
    // Without a group list the children of "texts" are taken as chapters. With one they are the
    // platform groups, and the chapters lie one level deeper.
    if (groups.empty()) {
      LoadTextGroup(*texts);
      continue;
    }
    std::map<std::string, const cXmlNode*> byName;
    for (const cXmlNode* g = texts->GetFirstChild(); g; g = g->GetNext())
      byName[AttributeOr(*g, "name", "")] = g;
    // "common" goes in first so that the listed groups can override its phrases; among these the
    // last one listed wins.
    if (auto it = byName.find("common"); it != byName.end()) LoadTextGroup(*it->second);
    size_t start = 0;
    while (start < groups.size()) {
      size_t end = groups.find_first_of(", ", start);
      if (end == std::string::npos) end = groups.size();
      // Two separators in a row give an empty piece, which is skipped. For "pc, hd" the pieces are
      // 0 to 2 "pc", 3 to 3 empty and 4 to 6 "hd".
      if (end > start) {
        auto it = byName.find(groups.substr(start, end - start));
        if (it != byName.end()) LoadTextGroup(*it->second);
      }
      start = end + 1;
    }
  }
  return true;
}

void cTextManager::LoadTextGroup(const cXmlNode& group) {
  for (const cXmlNode* chapter = group.GetFirstChild(); chapter; chapter = chapter->GetNext()) {
    if (chapter->GetName() != "group") continue;
    cTextSections& sections = m_table[TextTableUtil::NameOf(*chapter, "default")];
    for (const cXmlNode* section = chapter->GetFirstChild(); section; section = section->GetNext()) {
      if (section->GetName() != "group") continue;
      TextTableUtil::LoadSectionPhrases(*section, sections[TextTableUtil::NameOf(*section, "default")],
                                        true);
    }
  }
}

// The path is cut from the right, so extra separators stay in the chapter: "a/b/c/d" gives chapter
// "a/b", section "c" and phrase "d", and "title/caption" gives chapter "default".
const std::u16string& cTextManager::GetText(const std::string& path) const {
  std::string chapter = "default", section = "default", phrase = path;
  size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos) {
    section = path.substr(0, cut);
    phrase = path.substr(cut + 1);
    size_t cut2 = section.find_last_of("\\/");
    if (cut2 != std::string::npos) {
      chapter = section.substr(0, cut2);
      section = section.substr(cut2 + 1);
    }
  }
  return FindText(chapter, section, phrase);
}

const std::u16string& cTextManager::FindText(const std::string& chapter, const std::string& section,
                                             const std::string& phrase) const {
  // Uses find, not operator[], so a missed lookup adds no empty entries to the table.
  auto c = m_table.find(chapter);
  if (c == m_table.end()) return EmptyText();
  auto s = c->second.find(section);
  if (s == c->second.end()) return EmptyText();
  auto p = s->second.find(phrase);
  return p == s->second.end() ? EmptyText() : p->second;
}
