// Times CPU skinning of 20 000 vertices (20-byte position + texture
// coordinate vertices, two bone influences each, 32 bones) and reports the
// nanoseconds per vertex and the ratio to a memcpy of the same bytes in the
// same run.
#include "foundation/MathUtils.h"
#include "graphics/cSkeletonController.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Seconds are divided by rounds and vertices and scaled by 1e9 in the report: 0.1 s over 200 x 20
// 000 vertices would be 25 ns each.
constexpr uint32_t kVertices = 20000;
constexpr uint32_t kStride = 20;
constexpr uint32_t kBones = 32;
constexpr int kRounds = 200;

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}
} // namespace

int main()
{
    SeedRandom(1);
    std::vector<cMatrix4> palette(kBones);
    for (cMatrix4& m : palette)
    {
        m.SetRotationZ(RandomUnit() * 3.0f);
        m.SetTranslationRow(cVector3(RandomUnit(), RandomUnit(), RandomUnit()));
    }
    std::vector<uint8_t> source(size_t(kVertices) * kStride), target(source.size());
    // Every field gets random bytes first, but the positions are overwritten below: random bits
    // read as floats may be NaN, infinite or denormal, and arithmetic on those can run at another
    // speed.
    for (uint8_t& b : source)
        b = uint8_t(Random());
    for (uint32_t v = 0; v < kVertices; ++v)
    {
        const float p[3] = {RandomUnit(), RandomUnit(), RandomUnit()};
        std::memcpy(source.data() + size_t(v) * kStride, p, sizeof p);
    }
    std::vector<std::vector<cSkeletonController::sInfluence>> influences(kVertices);
    for (uint32_t v = 0; v < kVertices; ++v)
    {
        const float w = RandomUnit();
        // The two weights sum to one (0.25 goes with 0.75), and both draws may pick the same bone.
        // The influences point into palette, so it must not be resized from here on.
        influences[v] = {{w, &palette[uint32_t(Random()) % kBones]}, {1.0f - w, &palette[uint32_t(Random()) % kBones]}};
    }

    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    for (int r = 0; r < kRounds; ++r)
        cSkeletonController::Skin(source.data(), target.data(), kStride, influences);
    const double skin = Seconds(clock::now() - start);
    start = clock::now();
    for (int r = 0; r < kRounds; ++r)
    {
        std::memcpy(target.data(), source.data(), source.size());
        // Each round changes one source byte using the bytes just copied, so every copy depends on
        // the one before and the compiler can't drop or merge them.
        source[size_t(r) % source.size()] ^= target[size_t(r * 7) % target.size()];
    }
    const double copy = Seconds(clock::now() - start);

    const double perVertex = skin / double(kRounds) / kVertices * 1e9;
    std::printf("skinning: %u vertices x 2 influences, %d rounds\n", kVertices, kRounds);
    std::printf("  skin   %.2f ns/vertex (%.3f ms per pass)\n", perVertex, skin / kRounds * 1e3);
    std::printf("  memcpy %.3f ms per pass of %zu bytes\n", copy / kRounds * 1e3, source.size());
    std::printf("  ratio  %.1f x memcpy\n", copy > 0.0 ? skin / copy : 0.0);
    // Reading an output byte for the exit status gives the work a result that must be kept.
    return target[0] == 0x5a ? 1 : 0;
}
