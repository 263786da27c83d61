// Times 2000 keyframe players of 240 keys each, all updated once per frame,
// with the incremental key search against the same poses found by a binary
// search (std::upper_bound) of the whole key range on every update.
#include "foundation/MathUtils.h"
#include "graphics/GSceneFormat.h"
#include "scene/cAnimationPlayer.h"
#include "scene/cTransform.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr int kPlayers = 2000;
constexpr int kKeys = 240;
constexpr int kFrames = 600;
constexpr float kFrameTime = 1.0f / 60.0f;

// view points into the five vectors' own buffers, so it is good only while this object lives.
// Moving keeps the buffers and so the pointers; a copy's view would still point at the source's
// vectors.
struct cTracks
{
    std::vector<float> times;
    std::vector<cVector3> positions, scales;
    std::vector<gscene::sQuat> rotations, colors;
    sKeyTracks view;
};

cTracks MakeTracks()
{
    cTracks t;
    for (int i = 0; i < kKeys; ++i)
    {
        // Key i sits at time i, so the times ascend from 0 to 239, the same range the clips in Run
        // cover.
        t.times.push_back(float(i));
        t.positions.push_back({RandomUnit() * 100, RandomUnit() * 100, 0});
        t.scales.push_back({RandomUnit() * 0.1f, RandomUnit() * 0.1f, 0});
        // Half the rotation angle, as (0, 0, sin, cos) of it is a unit quaternion about z.
        const float half = RandomUnit() * 3.14159265f;
        t.rotations.push_back({0, 0, std::sin(half), std::cos(half)});
        t.colors.push_back({1, 1, 1, RandomUnit()});
    }
    // Taken after the loop, since push_back may move a buffer while it grows.
    t.view = {t.times.data(),     kKeys, t.positions.data(), kKeys, t.rotations.data(), kKeys,
              t.scales.data(),    kKeys, t.colors.data(),    kKeys};
    return t;
}

double Run(const cTracks& tracks, bool fullSearch, float& checksum)
{
    // Sized once and not resized, because each player keeps a pointer to its element.
    std::vector<cTransform> targets(kPlayers);
    std::vector<std::unique_ptr<cAnimationPlayer>> players;
    for (int i = 0; i < kPlayers; ++i)
    {
        auto player = std::make_unique<cAnimationPlayer>(&targets[i], tracks.view);
        player->SetFullSearch(fullSearch);
        // Clips of 4 to 12 seconds over the whole key range, looping.
        player->AddClip("loop", sAnimationClip{0.0f, float(kKeys - 1), 4.0f + float(i % 9), true});
        player->Play("loop");
        players.push_back(std::move(player));
    }
    // Building the players stays outside the timing. The 600 frames make 10 seconds, so a 4-second
    // clip wraps twice while a 12-second one doesn't reach its end.
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
        for (auto& player : players)
            player->Update(kFrameTime);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Reading the final poses keeps the updates from being dead work, and matching sums from the
    // two runs indicate that both searches found the same keys.
    checksum = 0.0f;
    for (const cTransform& t : targets)
        checksum += t.m_local(3, 0) + t.m_color.a;
    return seconds / kFrames;
}
} // namespace

int main()
{
    // A fixed seed, so that the keys repeat from one launch to the next.
    SeedRandom(7);
    const cTracks tracks = MakeTracks();
    float incrementalSum = 0.0f, fullSum = 0.0f;
    const double incremental = Run(tracks, false, incrementalSum);
    const double full = Run(tracks, true, fullSum);
    std::printf("players %d, keys %d, frames %d\n", kPlayers, kKeys, kFrames);
    std::printf("incremental search: %.3f ms per frame\n", incremental * 1e3);
    std::printf("full search:        %.3f ms per frame\n", full * 1e3);
    std::printf("ratio full / incremental: %.2f\n", full / incremental);
    std::printf("pose checksums: %.3f %.3f\n", incrementalSum, fullSum);
    return 0;
}
