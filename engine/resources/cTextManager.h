#pragma once
// The engine's one text table: phrases named by chapter, section and phrase,
// looked up by a path such as "intro/title/caption". Filled at start-up and
// only read afterwards, so it has no lock.

#include <map>
#include <string>

#include "foundation/SingletoneBase.h"

class cXmlNode;
class cXmlResourceRef;

// chapter -> section -> phrase -> wide text; names ordered by bytes.
using cTextPhrases = std::map<std::string, std::u16string>;
using cTextSections = std::map<std::string, cTextPhrases>;
using cTextTable = std::map<std::string, cTextSections>;

class cTextManager : public cSingleton<cTextManager> {
 public:
  // Registers the "text_resource" type with the resource manager.
  cTextManager();
  ~cTextManager() override;

  // Adds the texts of a loaded text file; `groups` lists the platform groups
  // (separated by ',' or ' ') loaded after "common". False when the handle
  // is empty or the document has no top "group" element.
  bool Load(const cXmlResourceRef& resource, const std::string& groups);
  bool LoadDocument(const cXmlNode& topElement, const std::string& groups);

  // Missing leading parts of the path are "default"; '/' and '\' separate.
  const std::u16string& GetText(const std::string& path) const;
  const std::u16string& FindText(const std::string& chapter, const std::string& section,
                                 const std::string& phrase) const;

  // The shared text returned for everything not found; never modified.
  static const std::u16string& EmptyText();
  const cTextTable& GetTable() const { return m_table; }

 private:
  void LoadTextGroup(const cXmlNode& group);

  cTextTable m_table;
};

cTextManager* GetTextManager();

// Shared by the text table and the "text_resource" type.
namespace TextTableUtil {
// The "name" attribute of an element, or the fallback when it has none.
std::string NameOf(const cXmlNode& element, const char* fallback);
// "\n" becomes a line feed; with `entities`, "&#xD;&#xA;" and "&#xA;" too.
std::u16string PrepareText(std::string text, bool entities);
// The phrases of a section, also those inside nested "group" elements.
void LoadSectionPhrases(const cXmlNode& section, cTextPhrases& phrases, bool entities);
}  // namespace TextTableUtil
