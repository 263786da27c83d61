// The game's 42 scene object types: their fixed order after the built-in
// types and before the movie types, each class answering its row's type
// name, and a later registration taking over a name.

#include <gtest/gtest.h>

#include <string>

#include "location/cLight.h"
#include "scene/BuiltinTypes.h"
#include "scene/cGameObjectFactory.h"
#include "scene/cSceneManager.h"
#include "shell/SceneObjectTypes.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

class ReplacementLight : public cGameObject {
 public:
  using cGameObject::cGameObject;
  const char* GetTypeName() const override { return "replacement"; }
};

cGameObject* CreateReplacementLight(const std::string& name, cGameObject* parent) {
  return new ReplacementLight(name, parent);
}

// The index the first type after the built-in ones gets.
int CountBuiltinTypes() {
  cGameObjectFactory fresh;
  RegisterBuiltinTypes(fresh);
  fresh.RegisterType("after_the_builtins", &CreateReplacementLight);
  return fresh.GetIndex("after_the_builtins");
}

TEST(SceneObjectTypesTest, TheGameTypesFollowTheBuiltinsInTableOrderBeforeTheMoviesAndParticles) {
  cGameBench bench;
  // The bench registers the movie types after the game's, as GameMain does.
  ASSERT_TRUE(bench.Start());
  const cGameObjectFactory& factory = bench.Scene()->GetFactory();
  const int first = CountBuiltinTypes();
  EXPECT_EQ(std::string(GetGameObjectTypeName(0)), "light");
  EXPECT_EQ(std::string(GetGameObjectTypeName(41)), "hc_ce_l3_3_flowers");
  for (int row = 0; row < kGameObjectTypeCount; ++row)
    EXPECT_EQ(factory.GetIndex(GetGameObjectTypeName(row)), first + row) << GetGameObjectTypeName(row);
  EXPECT_EQ(factory.GetIndex("movie_player"), first + kGameObjectTypeCount);
  // Then the particle types: our emitter layer's object after the two movie players.
  EXPECT_EQ(factory.GetIndex("magic_emitter"), first + kGameObjectTypeCount + 2);
  EXPECT_GE(factory.GetIndex("hc_9_3_stone"), 0);
  EXPECT_EQ(factory.GetIndex("hc_l9_3_stone"), -1);
  EXPECT_EQ(GetGameObjectTypeName(kGameObjectTypeCount), nullptr);
}

TEST(SceneObjectTypesTest, EveryTypeBuildsFromASceneWithItsNameParentAndTypeName) {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/gametypes/data"};
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  const int errorsBefore = bench.ErrorCount();
  cGameObject* root = bench.LoadScene("all_types");
  ASSERT_NE(root, nullptr);
  int objects = 0;
  for (const char* group : {"group_a", "group_b"}) {
    cGameObject* parent = root->FindChild(group);
    ASSERT_NE(parent, nullptr) << group;
    for (cGameObject* child : parent->GetChildren()) {
      EXPECT_EQ(child->GetParent(), parent);
      EXPECT_EQ(child->GetName(), std::string("n_") + child->GetTypeName());
      ++objects;
    }
  }
  EXPECT_EQ(objects, kGameObjectTypeCount);
  EXPECT_NE(dynamic_cast<cLight*>(bench.Find("n_light")), nullptr);
  EXPECT_EQ(bench.ErrorCount(), errorsBefore);
}

TEST(SceneObjectTypesTest, RegisteringANameAgainMakesItCreateTheNewClass) {
  cGameObjectFactory factory;
  RegisterBuiltinTypes(factory);
  RegisterSceneObjectTypes(factory);
  const int oldIndex = factory.GetIndex("light");
  factory.RegisterType("light", &CreateReplacementLight);
  EXPECT_EQ(factory.GetIndex("light"), CountBuiltinTypes() + kGameObjectTypeCount);
  cGameObject* replacement = factory.Create("light", "a", nullptr);
  cGameObject* old = factory.CreateByIndex(oldIndex, "b", nullptr);
  EXPECT_NE(dynamic_cast<ReplacementLight*>(replacement), nullptr);
  EXPECT_NE(dynamic_cast<cLight*>(old), nullptr) << "the older creator stays in the list";
  delete replacement;
  delete old;
}

}  // namespace
