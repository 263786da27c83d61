/*
 * Answers questions about a model instance's parts through a replaceable view function, held in an
 * atomic. GetModelParts calls that function; the built-in one points a small forwarding object at
 * the instance and returns it.
 */
#include "scene/ModelPartsView.h"

#include <atomic>

#include "graphics/cModelInstance.h"

namespace
{
// The model library's instances as the view presents them.
class cInstanceParts final : public iModelParts
{
public:
    void Show(cModelInstance* instance) { m_instance = instance; }
    // The forwarding methods use m_instance unchecked; GetModelParts turns a null instance away
    // before a view is asked.
    int GetPartCount() const override { return m_instance->GetPartCount(); }
    bool HasMaterial(int part) const override { return m_instance->HasMaterial(part); }
    int GetStageCount(int part) const override { return m_instance->GetStageCount(part); }
    std::string GetStageName(int part, int stage) const override { return m_instance->GetStageName(part, stage); }
    void SetStageTexture(int part, int stage, cResource* texture) override
    {
        m_instance->SetStageTexture(part, stage, texture);
    }
    void SetMaterialFlags(int part, uint32_t bits, bool on) override { m_instance->SetMaterialFlags(part, bits, on); }

private:
    cModelInstance* m_instance = nullptr;
};

// One view a thread, showing the instance last asked for.
iModelParts* InstanceParts(cModelInstance* instance)
{
    // Two calls on one thread return the same object, so asking for a second instance redirects
    // the first pointer too.
    thread_local cInstanceParts parts;
    parts.Show(instance);
    return &parts;
}

std::atomic<ModelPartsViewFn> g_view{&InstanceParts};
}

void SetModelPartsView(ModelPartsViewFn view)
{
    g_view.store(view ? view : &InstanceParts);
}

iModelParts* GetModelParts(cModelInstance* instance)
{
    return instance ? g_view.load()(instance) : nullptr;
}
