/*
 * Registers a music source with the game's music manager and remembers it as the location's music
 * in the profile. Parsing is positional: the first name is the type, the second the source, and
 * later ones are parameters with their "arg".
 */
#include "scenario/cMusicCmd.h"

#include <algorithm>

#include "foundation/XmlUtils.h"
#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

void cMusicCmd::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (m_sourceType.empty())
    m_sourceType = name;
  else if (m_sourceName.empty())
    m_sourceName = name;
  else
    m_params.push_back(MusicParam{name, XmlGetAttribute(&node, "arg", "")});
}

void cMusicCmd::Start() {
  IGameScreen* screen = GetGameScreen();
  cMusicManagerBase* music = screen ? screen->GetGameMusic() : nullptr;
  if (!music) return;
  // "pause" and "resume" need no source name, so they are handled before the check for one.
  if (m_sourceType == "pause") return music->Pause();
  if (m_sourceType == "resume") return music->Resume();
  if (m_sourceType.empty() || m_sourceName.empty()) return;
  const bool onlyHere = std::any_of(m_params.begin(), m_params.end(), [](const MusicParam& param) {
    return param.key == "only-here" && param.value.empty();
  });
  music->AddSource(m_sourceName, m_sourceType, m_params, onlyHere);
  cLocationForm* form = GetContext() ? GetContext()->form : nullptr;
  if (!form) return;
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetLocationRecord(form->GetName()).m_music = m_sourceName;
  // The source is switched to at once only while the location appears or works; otherwise the
  // profile record alone keeps the choice.
  if (form->GetState() == gfsAppear || form->GetState() == gfsWorking) music->SetSource(m_sourceName);
}
