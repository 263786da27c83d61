#include "scene/ModelPartsView.h"

#include <atomic>

namespace
{
std::atomic<ModelPartsViewFn> g_view{nullptr};
}

void SetModelPartsView(ModelPartsViewFn view)
{
    g_view.store(view);
}

iModelParts* GetModelParts(cModelInstance* instance)
{
    const ModelPartsViewFn view = g_view.load();
    return instance && view ? view(instance) : nullptr;
}
