// The item-picture models of tests/fixtures/helpers ("inventory",
// "inventory_ce"), asked about the objects they hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamepanel/cModelCache.h"
#include "graphics/GSceneTestSupport.h"
#include "graphics/cDeviceModel.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

namespace {

// "items": a quad object for each picture the fixture scenes name.
gscene::sSceneDescription MakeCacheItemsScene() {
  gscene::sSceneDescription s = gscene::MakeBoxScene();
  // A copy, not a reference: clearing the meshes on the next line would destroy the original.
  const gscene::sMesh quad = s.meshes[0];
  s.meshes.clear();
  for (const char* name : {"key", "key_b", "b", "shared", "shared_ce", "lens"}) {
    s.meshes.push_back(quad);
    s.meshes.back().name = s.String(name);
  }
  return s;
}

// Reads the count from the scene registry and not from the cache. at() throws for a model that was
// never registered.
int CachedModelReferences(const std::string& model) { return GetSceneRegistry().at(model)->GetRefCount(); }

class ModelCacheTest : public ::testing::Test {
 protected:
  // The scene and the resource folder must be in place before a test calls Preload.
  void SetUp() override {
    m_scenes.Add("items", MakeCacheItemsScene());
    GetSceneManager();
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/helpers");
    cache = GetModelCache();
  }

  gscenetest::cScenes m_scenes;  // ends every service
  cModelCache* cache = nullptr;
};

TEST_F(ModelCacheTest, ObjectsResolveThroughTheFirstModelInNameOrder) {
  // Loaded in reverse order on purpose: if loading order decided, "shared" would resolve to
  // "inventory_ce".
  ASSERT_TRUE(cache->Preload("inventory_ce"));
  ASSERT_TRUE(cache->Preload("inventory"));
  const struct {
    const char* object;
    const char* model;
    const char* picture;
  } cases[] = {
      {"shared", "inventory", "items.shared"},  // in both: "inventory" sorts first
      {"lens", "inventory_ce", "items.lens"},
      {"key", "inventory", "items.key"},
      {"coin", "inventory", ""},  // names no picture
      {"nosuch", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cache->FindModelWithObject(c.object), c.model) << c.object;
    EXPECT_EQ(cache->ResolveObjectName(c.object), c.picture) << c.object;
    // An object counts as present only if it has a picture: "coin" is found in a model, yet
    // HasObject is false for it.
    EXPECT_EQ(cache->HasObject(c.object), *c.picture != '\0') << c.object;
  }
  // The resolved name can be given to a device model as it stands.
  cDeviceModel picture(cache->ResolveObjectName("key"));
  EXPECT_TRUE(picture.HasModel());
}

TEST_F(ModelCacheTest, PreloadingAgainKeepsOneEntryAndOneReference) {
  ASSERT_TRUE(cache->Preload("inventory"));
  // The second call also returns true, although it adds neither an entry nor a reference.
  ASSERT_TRUE(cache->Preload("inventory"));
  EXPECT_EQ(cache->GetModelCount(), 1);
  EXPECT_EQ(CachedModelReferences("inventory"), 1);

  // Cleared so that the failed load below accounts for every line left.
  gscenetest::Lines().clear();
  EXPECT_FALSE(cache->Preload("nosuch"));
  EXPECT_EQ(cache->GetModelCount(), 1);
  EXPECT_EQ(gscenetest::Lines(), (std::vector<std::string>{"2:ModelCache: model \"nosuch\" not found"}));
}

TEST_F(ModelCacheTest, ObjectNamesSkipOnlyTheLargeCursorForms) {
  cache->Preload("inventory");
  cache->Preload("inventory_ce");
  std::vector<std::string> names;
  cache->CollectObjectNames(names);
  // Names are not made unique: "shared" appears twice, once for each model that holds it. A plain
  // "b" stays in the list, while "key_b" and "shared_ce" do not appear.
  EXPECT_EQ(names, (std::vector<std::string>{"key", "b", "coin", "shared", "shared", "lens"}));
}

// Created before the cache, so it dies after it in the same walk and sees
// what the cache left.
std::vector<int> g_referencesAfterTheCache;
struct ReferenceProbe : cSingleton<ReferenceProbe> {
  // The counts go into a global because the probe itself is gone when they are checked. Both
  // models must still be registered here: an exception from at() would leave a destructor and end
  // the program.
  ~ReferenceProbe() override {
    g_referencesAfterTheCache = {CachedModelReferences("inventory"), CachedModelReferences("inventory_ce")};
  }
};

// Does without the fixture because it ends every singleton in the middle of the test.
TEST(ModelCacheTeardownTest, DestructionReleasesEveryModel) {
  gscenetest::cScenes scenes;
  GetSceneManager();
  GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/helpers");
  // Must come before the first GetModelCache call, since the order of creation decides which of
  // the two is destroyed last.
  ReferenceProbe::Instance();
  GetModelCache()->Preload("inventory");
  GetModelCache()->Preload("inventory_ce");
  // Shows that a reference was really held, so the 0 after the teardown means it was released.
  EXPECT_EQ(CachedModelReferences("inventory"), 1);
  SingletoneBase::DestroyAll();
  EXPECT_EQ(g_referencesAfterTheCache, (std::vector<int>{0, 0}));
}

}  // namespace
