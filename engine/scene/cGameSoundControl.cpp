/*
 * Compares the clip's time before and after each update and plays the cues that lie between. The
 * cue list is filled once on loading, and the time reached by one update is the lower limit of the
 * next.
 */
#include "scene/cGameSoundControl.h"

#include "foundation/StringUtils.h"

cGameSoundControl::cGameSoundControl(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {}

// "1.5, steps, loop" gives time 1.5, sound "steps" and loop on. Text without a comma gives a
// default cue, which still takes its place in the list.
cGameSoundControl::sCue cGameSoundControl::ParseCue(const std::string& text)
{
    sCue cue;
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return cue;
    cue.time = ParseFloat(text.substr(0, comma));
    std::string rest = text.substr(comma + 1);
    TrimBlanks(rest);
    const size_t second = rest.find(',');
    if (second != std::string::npos)
    {
        std::string mode = rest.substr(second + 1);
        TrimBlanks(mode);
        cue.loop = mode == "loop";
        rest.erase(second);
        TrimBlanks(rest);
    }
    cue.sound.SetByName(rest);
    return cue;
}

void cGameSoundControl::OnLoaded()
{
    for (int n = 1;; ++n)
    {
        const std::string text = GetStringProperty(this, "sound" + std::to_string(n));
        if (text.empty())
            break;
        m_cues.push_back(ParseCue(text));
    }
}

void cGameSoundControl::Update(float dt)
{
    const float last = m_lastTime;
    cGameObject::Update(dt);
    // The first update plays nothing. Later, going from 0.9 to 1.1 plays a cue at 1.0 once, since
    // the next interval starts at 1.1.
    if (!m_skipNextUpdate && GetAnimation().IsAnyPlaying())
    {
        m_lastTime = GetAnimation().GetTimeNow();
        IFormSounds* sounds = GetFormSounds();
        for (const sCue& cue : m_cues)
            if (last < cue.time && cue.time <= m_lastTime && sounds)
                sounds->PlaySound(cue.sound.Get(), cue.loop, 0.0f, 1.0f);
    }
    m_skipNextUpdate = false;
}
