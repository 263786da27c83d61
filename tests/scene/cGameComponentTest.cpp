/*
 * Exercises the component base class through test doubles: the answers of a bare component, the
 * calls an object passes on to its component, and texture reloading by stage name. For the reload,
 * ViewFake is installed as the global model parts view, so a FakeModel reached through a
 * cModelInstance pointer records what the component sets on it. The test has to put the view back
 * to null at its end, because the setting is shared by the whole program.
 */
#include "SceneTestSupport.h"

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "scene/ModelPartsView.h"

#include <gtest/gtest.h>

namespace
{
// Two parts: part 0 with stages "kept" and "gone", part 1 without material.
class FakeModel : public iModelParts
{
public:
    int GetPartCount() const override { return 2; }
    bool HasMaterial(int part) const override { return part == 0; }
    int GetStageCount(int part) const override { return part == 0 ? 2 : 0; }
    std::string GetStageName(int part, int stage) const override { return stage == 0 ? "kept" : "gone"; }
    void SetStageTexture(int part, int stage, cResource* texture) override
    {
        stages[stage] = texture;
        // The count is read during the call, because the caller drops its lookup reference
        // afterwards; -1 marks a null texture.
        refsAtSet[stage] = texture ? texture->GetRefCount() : -1;
    }
    void SetMaterialFlags(int part, uint32_t bits, bool on) override { flags.emplace_back(part, on); }

    // Both stages start at the address 1, which is only compared and never followed, so a stage
    // set to null differs from one never touched.
    cResource* stages[2] = {reinterpret_cast<cResource*>(1), reinterpret_cast<cResource*>(1)};
    int refsAtSet[2] = {0, 0};
    std::vector<std::pair<int, bool>> flags;
};

// The cast undoes the one made in the test, so it holds only while the instance pointer really
// addresses a FakeModel.
iModelParts* ViewFake(cModelInstance* instance)
{
    return reinterpret_cast<FakeModel*>(instance);
}

class FakeTexture : public cResource
{
public:
    FakeTexture() : cResource("kept", cResourceSource()) {}
    bool Load() override { return true; }
    bool Unload() override { return true; }
    void Register() override {}
    void Unregister() override {}
    const char* TypeName() const override { return "itexture"; }
};
} // namespace

TEST(GameComponentTest, BaseBehaviour)
{
    StubComponent c;
    EXPECT_TRUE(c.IsForward());
    EXPECT_FALSE(c.IsReserved());
    EXPECT_EQ(c.GetModelInstance(), nullptr);
    EXPECT_EQ(c.GetRenderInstance(), nullptr);
    EXPECT_EQ(c.GetParticleSystem(), nullptr);
    EXPECT_EQ(c.GetReservedObject(), nullptr);
    EXPECT_EQ(c.GetEmitter(), nullptr);
    EXPECT_EQ(c.GetTransform(), cMatrix4::Identity());
    EXPECT_TRUE(c.GetBounds().IsEmpty());
    std::string text = "x";
    EXPECT_FALSE(c.GetProperty(5, text));
    c.PlayMode("idle", true);
    EXPECT_EQ(c.loops, (std::vector<std::pair<std::string, bool>>{{"idle", true}}));
    cGameObject owner("owner", nullptr);
    c.SetOwner(&owner);
    EXPECT_EQ(c.GetOwner(), &owner);
}

TEST(GameComponentTest, ObjectForwardsToItsComponent)
{
    ComponentObject o("o", nullptr);
    o.SetModel("box");
    o.Update(0.1f);
    o.DrawTree();
    EXPECT_EQ(o.component.models, (std::vector<std::string>{"box"}));
    EXPECT_EQ(o.component.updates, 1);
    EXPECT_EQ(o.component.draws, 1);
    o.SetVisible(false);
    // A hidden object's tree is not drawn, so the component's count stays at 1.
    o.DrawTree();
    EXPECT_EQ(o.component.draws, 1);
}

TEST(GameComponentTest, ReloadTexturesResolvesStagesByName)
{
    GetResourceManager(); // releases count only while the manager lives
    FakeModel model;
    SetModelPartsView(ViewFake);
    StubComponent c;
    c.ReloadTextures(); // no model instance: nothing
    EXPECT_EQ(model.stages[0], reinterpret_cast<cResource*>(1));

    FakeTexture* kept = new FakeTexture;
    GetTextureRegistry().Add(kept);
    c.model = reinterpret_cast<cModelInstance*>(&model);
    c.ReloadTextures();
    EXPECT_EQ(model.stages[0], kept);
    EXPECT_EQ(model.stages[1], nullptr); // "gone" is no longer registered
    EXPECT_EQ(model.refsAtSet[0], 1);    // the lookup's reference, dropped afterwards
    EXPECT_EQ(kept->GetRefCount(), 0);

    // The opaque property walks the same parts.
    ComponentObject o("o", nullptr);
    o.component.model = c.model;
    o.SetProperty("opaque", "true");
    // Part 1 reports no material and is passed over, so a single flag change is recorded.
    EXPECT_EQ(model.flags, (std::vector<std::pair<int, bool>>{{0, true}}));

    // The texture leaves the registry before it is deleted, or the registry would keep a dangling
    // pointer.
    GetTextureRegistry().Remove(kept);
    delete kept;
    SetModelPartsView(nullptr);
}
