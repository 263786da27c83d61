// The dialog table of cDialogManager: reading "strings" and "dialogs", the
// one-phrase dialogs and the speaker replacements.

#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "gui/cDialogManager.h"
#include "resources/cResourceXml.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace {

std::string DialogAttribute(const cXmlNode* node, const char* name) { return XmlGetAttribute(node, name, std::string()); }

// Looks two levels down: the first "group" under the root, then its child group named "dialogs".
// Later top-level groups are not searched.
const cXmlNode* FindStringsDialogGroup(const cXmlNode& root) {
  const cXmlNode* top = root.GetFirstChild();
  while (top && top->GetName() != "group") top = top->GetNext();
  if (!top) return nullptr;
  for (const cXmlNode* group = top->GetFirstChild(); group; group = group->GetNext())
    if (group->GetName() == "group" && DialogAttribute(group, "name") == "dialogs") return group;
  return nullptr;
}

std::u16string DialogText(const std::string& chapter, const std::string& section, const std::string& phrase) {
  cTextManager* texts = GetTextManager();
  return texts ? texts->FindText(chapter, section, phrase) : std::u16string();
}

// A phrase without a "sound" attribute uses its text_id as the sound name, so text_id "d1" alone
// gives both voice and text. The text is asked for by id first, and in the "ce" chapter only when
// that comes back empty.
DialogPhrase ReadResourcePhrase(const cXmlNode* node) {
  DialogPhrase phrase;
  phrase.name = TrimSpeakerName(DialogAttribute(node, "name"));
  const std::string textId = DialogAttribute(node, "text_id");
  phrase.sound = XmlGetAttribute(node, "sound", textId);
  cTextManager* texts = GetTextManager();
  if (texts && !textId.empty()) phrase.text = texts->GetText(textId);
  if (phrase.text.empty() && !textId.empty()) phrase.text = DialogText("ce", "ce_dialogs", textId);
  phrase.anim = DialogAttribute(node, "anim");
  phrase.single_anim = DialogAttribute(node, "single_anim");
  phrase.location_anim = DialogAttribute(node, "location_anim");
  phrase.scene_object = DialogAttribute(node, "scene_object");
  phrase.scene_movie = DialogAttribute(node, "scene_movie");
  phrase.scene_static = DialogAttribute(node, "scene_static");
  return phrase;
}

}  // namespace

std::string TrimSpeakerName(const std::string& name) {
  // The cast gives the same result whether char is signed or not: control characters, space and
  // bytes from 128 up, which turn negative, all count as blank. A name of nothing but blanks
  // becomes empty.
  auto blank = [](char c) { return static_cast<signed char>(c) <= 32; };
  size_t first = 0, last = name.size();
  while (first < last && blank(name[first])) ++first;
  while (last > first && blank(name[last - 1])) --last;
  return name.substr(first, last - first);
}

void cDialogManager::LoadDialogs() {
  cXmlResourceRef resource("strings");
  const cXmlNode* group = resource ? FindStringsDialogGroup(resource->GetRoot()) : nullptr;
  if (!group) {
    DK_ERROR("Can not load dialogs from strings.xml");
    return;
  }
  for (const cXmlNode* g = group->GetFirstChild(); g; g = g->GetNext())
    for (const cXmlNode* d = g->GetFirstChild(); d; d = d->GetNext()) {
      DialogEntry& entry = m_dialogs[DialogAttribute(g, "name")][DialogAttribute(d, "name")];
      entry.blocking = true;
      for (const cXmlNode* p = d->GetFirstChild(); p; p = p->GetNext()) {
        DialogPhrase phrase;
        phrase.name = TrimSpeakerName(DialogAttribute(p, "name"));
        phrase.text = StringToWide(DialogAttribute(p, "text"));
        phrase.sound = DialogAttribute(p, "sound");
        // Phrases are appended, so two dialogs of the same group and name in "strings" run
        // together into one.
        entry.phrases.push_back(std::move(phrase));
      }
    }
}

// This resource is optional, so its absence is no error. Its dialogs replace those of the same
// group and name, which works only if LoadDialogs has run before; the other way round, the
// "strings" phrases would be added behind these.
void cDialogManager::LoadDialogResource() {
  cXmlResourceRef resource("dialogs");
  if (!resource) return;
  for (const cXmlNode* g = resource->GetRoot().GetFirstChild(); g; g = g->GetNext())
    for (const cXmlNode* d = g->GetFirstChild(); d; d = d->GetNext()) {
      DialogEntry& entry = m_dialogs[DialogAttribute(g, "name")][DialogAttribute(d, "name")];
      entry.phrases.clear();
      entry.blocking = true;
      for (const cXmlNode* p = d->GetFirstChild(); p; p = p->GetNext()) entry.phrases.push_back(ReadResourcePhrase(p));
    }
}

DialogEntry& cDialogManager::OneLinerEntry(const std::string& groupKey, const std::string& dialogName,
                                           const std::string& speaker) {
  DialogEntry& entry = m_dialogs[groupKey][dialogName];
  entry.blocking = groupKey == "doll";
  // Leaves exactly one phrase, whatever the entry held. A phrase that was already there keeps its
  // sound and animation fields, as only name and text are set anew.
  entry.phrases.resize(1);
  entry.phrases.front().name = speaker;
  return entry;
}

// A one-liner's text: the main chapter's, else the bonus chapter's.
static std::u16string AskPhraseText(const std::string& groupKey, const std::string& phraseId) {
  std::u16string text = DialogText("ask", groupKey, phraseId);
  // This lookup leaves out groupKey: ids in "ce_ask" are shared by all groups.
  if (text.empty()) text = DialogText("ce", "ce_ask", phraseId);
  if (text.empty()) text = DialogText("ce_ask", groupKey, phraseId);
  return text;
}

// The phrase id doubles as the dialog name, so callers start the line with StartDialog(groupKey,
// phraseId). A missing text still makes an entry, with empty text.
void cDialogManager::AddPhrase(const std::string& groupKey, const std::string& speaker, const std::string& phraseId) {
  OneLinerEntry(groupKey, phraseId, speaker).phrases.front().text = AskPhraseText(groupKey, phraseId);
}

// Asks the texts, not m_dialogs, so it can be called before AddPhrase.
bool cDialogManager::HasPhrase(const std::string& groupKey, const std::string& phraseId) {
  return !AskPhraseText(groupKey, phraseId).empty();
}

void cDialogManager::AddTempPhrase(const std::string& groupKey, const std::string& speaker,
                                   const std::u16string& text) {
  // Each group has one temporary dialog; a new text overwrites the last.
  OneLinerEntry(groupKey, kTempDialog, speaker).phrases.front().text = text;
}

void cDialogManager::ChangeDialog(const std::string& from, const std::string& to) { m_speakerReplacements[from] = to; }

// Follows one replacement only: with a to b and b to c, a phrase by a goes to b. ShowNextPhrase
// resolves as it shows, so a replacement also reaches phrases already queued.
std::string cDialogManager::ResolveSpeaker(const DialogPhrase& phrase) const {
  auto found = m_speakerReplacements.find(phrase.name);
  return found == m_speakerReplacements.end() ? phrase.name : found->second;
}
