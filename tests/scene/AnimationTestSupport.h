#pragma once
// A "gscene" resource "anim" with node animations for the animation player and
// form tests, written with the gscene writer and entered as a resource.
//  "walk": key times 0..4; position (10 k, 0, 0), rotation about z by 22.5 k
//    degrees, scale keys 0 (scale = base), colour alpha k / 4.
//  "spin": the same key times, rotation keys only.
// Clips for "walk" come from Clips().

#include "graphics/GSceneTestSupport.h"
#include "scene/cAnimationPlayer.h"

#include <cmath>
#include <map>
#include <string>

namespace animtest {

inline gscene::sQuat RotationZ(float degrees)
{
    const float half = degrees * 3.14159265f / 360.0f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

inline gscene::sSceneDescription MakeAnimScene()
{
    gscene::sSceneDescription s = gscene::MakeBoxScene();
    const gscene::sRange times = s.AddKeyTimes({0, 1, 2, 3, 4});
    std::vector<cVector3> positions, scales;
    for (int k = 0; k < 5; ++k)
    {
        positions.push_back({10.0f * k, 0, 0});
        scales.push_back({0, 0, 0});
    }
    const gscene::sRange pos = s.AddVector3(positions);
    const gscene::sRange scl = s.AddVector3(scales);
    const uint32_t rotFirst = uint32_t(s.quaternions.size());
    for (int k = 0; k < 5; ++k)
        s.quaternions.push_back(RotationZ(22.5f * k));
    const gscene::sRange rot{rotFirst, rotFirst + 5};
    const uint32_t colFirst = uint32_t(s.quaternions.size());
    for (int k = 0; k < 5; ++k)
        s.quaternions.push_back({1, 1, 1, k / 4.0f});
    const gscene::sRange col{colFirst, colFirst + 5};
    s.nodeAnimations.push_back({0, s.String("walk"), times, pos, rot, scl, col});
    s.nodeAnimations.push_back({0, s.String("spin"), times, {}, rot, {}, {}});
    return s;
}

// name -> {first, last, length, loop}
inline const std::map<std::string, sAnimationClip>& Clips()
{
    static const std::map<std::string, sAnimationClip> clips = {
        {"once", {0, 4, 2, false}},
        {"cycle", {0, 4, 2, true}},
        {"back", {4, 0, 2, false}},
        {"zero", {1, 1, 0, false}},
    };
    return clips;
}

inline void AddClips(cAnimationPlayer& player)
{
    for (const auto& [name, clip] : Clips())
        player.AddClip(name, clip);
}

}  // namespace animtest
