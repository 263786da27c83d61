#pragma once

#include <cstdint>
#include <vector>

class cGameObject;
class cCameraView;

// One drawable object of a frame; a null camera keeps the camera already set.
struct cRenderEntry
{
    static constexpr uint32_t kOpaqueKey = 0x80000000u;

    cGameObject* object = nullptr;
    cCameraView* camera = nullptr;
    uint32_t sortKey = 0;
    // 0, or 1 + the place on the modal stack of the nearest modal form above
    // the object: a modal window draws over everything of the screens below it.
    uint32_t layer = 0;
};

using cRenderEntryList = std::vector<cRenderEntry>;
