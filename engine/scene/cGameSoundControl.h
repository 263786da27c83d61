#pragma once
// "sound_control": plays sounds at given times of the object's own keyframe
// clip. Cues come from "sound1", "sound2", ... (up to the first one missing)
// as "time,name" or "time,name,loop"; a cue plays when the clip's time
// passes it (strictly after the time of the previous update).

#include "scene/cGameForm.h"
#include "scene/cGameObject.h"

#include <string>
#include <vector>

class cGameSoundControl : public cGameObject
{
public:
    struct sCue
    {
        float time = 0.0f;
        bool loop = false;
        cFormSoundRef sound;
    };

    cGameSoundControl(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "sound_control"; }
    void OnLoaded() override;
    void Update(float dt) override;

    const std::vector<sCue>& GetCues() const { return m_cues; }
    // One cue from its property text.
    static sCue ParseCue(const std::string& text);

private:
    std::vector<sCue> m_cues;
    float m_lastTime = 0.0f;
    bool m_skipNextUpdate = true;
};
