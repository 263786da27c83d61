// Times the per-frame scene pass (Update, then UpdateInheritedFlags) on a
// 20 000-object tree of 4 levels with 10 % of the objects moved each frame,
// against a flat loop doing the same matrix products over arrays.
#include "foundation/MathUtils.h"
#include "scene/cGameObject.h"

#include <chrono>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kFanout[] = {10, 10, 10, 19}; // 10 + 100 + 1000 + 19000 objects below the root
constexpr int kFrames = 200;

struct cFlatNode
{
    // Index of the parent in the flat array, or -1 for the root; a parent's index is always lower
    // than its children's.
    int parent;
    cMatrix4 local, world;
    bool dirty;
};

// Adds the children of one level and recurses into each before the next sibling, so "all" ends up
// in depth-first order and without the root. Level 4 ends the recursion, since kFanout has only
// the indices 0 to 3.
void Build(cGameObject* parent, int level, std::vector<cGameObject*>& all)
{
    if (level == 4)
        return;
    for (int i = 0; i < kFanout[level]; ++i)
    {
        auto* child = new cGameObject("n", parent);
        child->GetTransform().m_local.SetTranslation(RandomUnit(), RandomUnit(), 0);
        all.push_back(child);
        Build(child, level + 1, all);
    }
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}
} // namespace

int main()
{
    SeedRandom(1);
    cGameObject root("root", nullptr);
    std::vector<cGameObject*> all;
    Build(&root, 0, all);
    root.UpdateInheritedFlags(true, true);

    // The same tree as arrays, parents before children.
    std::vector<cFlatNode> flat;
    std::unordered_map<const cGameObject*, int> flatIndex;
    // The root takes index 0. The update loop starts at 1, so its parent of -1 is never used as an
    // index, and it is never marked dirty.
    flat.push_back({-1, cMatrix4(), cMatrix4(), false});
    {
        std::vector<std::pair<cGameObject*, int>> queue{{&root, 0}};
        // Breadth-first walk over a queue that grows while it is read. It goes by index because
        // emplace_back may move the elements, which would invalidate iterators.
        for (size_t q = 0; q < queue.size(); ++q)
            for (cGameObject* child : queue[q].first->GetChildren())
            {
                flat.push_back({queue[q].second, child->GetTransform().m_local, cMatrix4(), false});
                flatIndex[child] = static_cast<int>(flat.size() - 1);
                queue.emplace_back(child, static_cast<int>(flat.size() - 1));
            }
    }
    const size_t count = all.size() + 1;
    // A tenth of the 20110 objects below the root: 2011 picks a frame. An object can be picked
    // twice in a frame, which only sets its flag again.
    const size_t dirtyPerFrame = all.size() / 10;

    std::vector<std::vector<int>> picks(kFrames), flatPicks(kFrames);
    for (int f = 0; f < kFrames; ++f)
        for (size_t i = 0; i < dirtyPerFrame; ++i)
        {
            const int pick = (Random() * 32768 + Random()) % static_cast<int>(all.size());
            picks[f].push_back(pick);
            // Translated here, ahead of the timing, so both sides move the same objects and the
            // hash look-up costs neither of them anything.
            flatPicks[f].push_back(flatIndex[all[pick]]);
        }

    const auto treeStart = std::chrono::steady_clock::now();
    for (const auto& frame : picks)
    {
        for (int i : frame)
            all[i]->GetTransform().m_worldDirty = true;
        root.Update(1.0f / 60);
        root.UpdateInheritedFlags(false, false);
    }
    const double tree = Seconds(std::chrono::steady_clock::now() - treeStart);

    const auto flatStart = std::chrono::steady_clock::now();
    for (const auto& frame : flatPicks)
    {
        for (int i : frame)
            flat[i].dirty = true;
        // One forward pass is enough because parents come first: a recomputed node stays dirty, so
        // its children further on see it. One moved object of the top level recomputes 1 + 10 +
        // 100 + 1900 = 2011 nodes.
        for (size_t i = 1; i < flat.size(); ++i)
        {
            cFlatNode& n = flat[i];
            const cFlatNode& p = flat[n.parent];
            if (n.dirty || p.dirty)
            {
                n.local.Multiply(n.world, p.world);
                n.dirty = true;
            }
        }
        // The flags are cleared in a pass of their own; clearing each node in the loop above would
        // hide its change from its children.
        for (cFlatNode& n : flat)
            n.dirty = false;
    }
    const double flatTime = Seconds(std::chrono::steady_clock::now() - flatStart);

    // Nanoseconds per object and frame for each second measured: 1e9 / (20111 * 200) is about
    // 248.6, so a run of 0.1 s prints as 24.9 ns.
    const double perObject = 1e9 / (static_cast<double>(count) * kFrames);
    std::printf("objects %zu, frames %d, dirty per frame %zu\n", count, kFrames, dirtyPerFrame);
    std::printf("tree: %.1f ns per object\n", tree * perObject);
    std::printf("flat: %.1f ns per object\n", flatTime * perObject);
    std::printf("ratio tree / flat: %.2f\n", tree / flatTime);
    return 0;
}
