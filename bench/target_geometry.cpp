// Frame time of a "target_object" build with 1000 children of 30 vertices:
// every child changed against no child changed, and against a memcpy of the
// same vertex bytes in the same run.

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "graphics/cResourceGScene.h"
#include "gscene_writer/GSceneWriter.h"
#include "resources/cResourceManager.h"
#include "scene/cGameTargetObject.h"
#include "scene/cSceneManager.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kChildren = 1000;
constexpr int kFrames = 200;

// A log sink that drops its messages, so that logging doesn't add to the timed work.
void Quiet(int, const char*, int, const char*) {}

// "strip": 30 vertices, 10 triangles over them, one textured part.
gscene::sSceneDescription StripScene()
{
    gscene::sSceneDescription s;
    gscene::sVertexBufferSource vb;
    vb.fvf = 0x102;
    vb.vertexCount = 30;
    // Lays the vertices out as 6 columns by 5 rows, with texture coordinates running from 0 to 1:
    // vertex 29 is at (5, 4) with coordinates (1, 1).
    for (int v = 0; v < 30; ++v)
        gscene::AppendVertexXyzUv(vb.data, float(v % 6), float(v / 6), 0, float(v % 6) / 5, float(v / 6) / 4);
    s.vertexBuffers.push_back(vb);
    std::vector<uint16_t> indices;
    // Indices 0 to 29 in order: the 10 triangles take three vertices each and share none.
    for (uint16_t i = 0; i < 30; ++i)
        indices.push_back(i);
    s.indexBuffers.push_back(indices);
    s.textureNames.push_back(s.String("strip_texture"));
    s.subsets.push_back(gscene::sSubset{0, 10, {0, 0}, {0, 1}});
    gscene::sMesh mesh = gscene::MakeMesh(s.String("strip"), 0, {0, 30}, 0, {0, 30});
    mesh.subsets = {0, 1};
    s.meshes.push_back(mesh);
    return s;
}

template <class F>
double Milliseconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main()
{
    SetLogSink(&Quiet);
    GetResourceManager();
    cSceneManager* manager = GetSceneManager();
    const std::string path = "/tmp/bench_target_geometry.gscene";
    gscene::WriteGSceneFile(StripScene(), path);
    auto resource = std::make_unique<cResourceGScene>("bench", cResourceSource(path, false));
    resource->Register();

    auto* target = static_cast<cGameTargetObject*>(
        manager->GetFactory().Create("target_object", "target", manager->GetRoot()));
    std::vector<cGameObject*> children;
    for (int i = 0; i < kChildren; ++i)
    {
        cGameObject* child = manager->GetFactory().Create("geometry", "c" + std::to_string(i), target);
        // The model name joins the resource's name and the mesh's name with a dot, so the scene
        // must be registered as "bench" before this.
        child->SetModel("bench.strip");
        // Places 40 children to a row. The steps of 6 and 5 exceed the strip's size of 5 by 4, so
        // neighbours don't overlap: child 41 sits at (6, 5).
        child->GetTransform().m_local.m[3][0] = float(i % 40) * 6.0f;
        child->GetTransform().m_local.m[3][1] = float(i / 40) * 5.0f;
        children.push_back(child);
    }
    manager->Update(0.0f);

    cRenderEntryList entries;
    entries.reserve(kChildren + 1);
    cCameraView* camera = nullptr;
    // Clearing keeps the list's capacity, so with the reserve above the timed calls needn't grow
    // it again for up to 1001 entries.
    auto collect = [&] {
        entries.clear();
        target->CollectRenderables(entries, camera);
    };
    // The first collection is untimed, which keeps the initial build out of the figures; its
    // result also proves that all 1000 x 30 vertices arrived.
    collect();
    if (target->GetGeometry().GetUsedVertices() != 30000u)
    {
        std::printf("unexpected vertex count %u\n", target->GetGeometry().GetUsedVertices());
        return 1;
    }

    double changed = 0, unchanged = 0, copy = 0;
    std::vector<uint8_t> from(30000 * 24, 1), to(30000 * 24);
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Alternates between 1.0 and 0.5, so from the second frame on each child's colour really
        // differs from the one it had.
        const float shade = (frame % 2) ? 0.5f : 1.0f;
        for (cGameObject* child : children)
            child->GetTransform().SetColor(shade, shade, shade, 1.0f);
        manager->Update(0.0f);
        // The order of these two calls matters: the first meets the new colours, the second runs
        // with nothing changed since. The scene update above stays outside both timings.
        changed += Milliseconds(collect);
        unchanged += Milliseconds(collect);
        // A changed source byte each frame, and the print of to[0] at the end, keep the copies
        // from being optimised away.
        from[size_t(frame)] = uint8_t(frame);
        copy += Milliseconds([&] { std::memcpy(to.data(), from.data(), from.size()); });
    }
    std::printf("children %d x 30 vertices, %d frames\n", kChildren, kFrames);
    std::printf("all changed   %.3f ms/frame\n", changed / kFrames);
    std::printf("none changed  %.3f ms/frame (changed/unchanged %.1fx)\n", unchanged / kFrames, changed / unchanged);
    std::printf("memcpy        %.3f ms/frame (changed/memcpy %.1fx, to[0]=%d)\n", copy / kFrames, changed / copy,
                int(to[0]));

    // The scene object goes before the resource its children take their model from, and the
    // singletons go last, as the steps before may still use them.
    delete target;
    resource->Unregister();
    resource.reset();
    SingletoneBase::DestroyAll();
    return 0;
}
