/*
 * Checks the helpers that place an object in a minigame's form, and what cursor and dialog
 * requests do when no game screen exists. The placing tests share the "door_tree" scene and read
 * the piece's local translation after each call. Mouse moves need a stepped frame before the
 * helper is called.
 */
#include "minigame/MinigameStage.h"

#include "MinigameTestSupport.h"
#include "minigame/cMinigameFactory.h"
#include "scene/cCursorSystem.h"

namespace {

using minigametest::MinigameTest;

cVector3 TranslationOf(cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }

TEST_F(MinigameTest, MoveToObjectTakesADirectChildsTranslationAndANestedTargetsPlaceInTheForm) {
  cGameObject* form = bench.LoadScene("door_tree");
  ASSERT_NE(form, nullptr);
  cGameObject* piece = bench.Find("piece");
  MoveToObject(form, piece, bench.Find("slot"));
  EXPECT_EQ(TranslationOf(piece), cVector3(10, 20, 30));
  // The pin is nested, so its place is worked out relative to the form and not copied from its own
  // translation.
  MoveToObject(form, piece, bench.Find("pin"));
  EXPECT_EQ(TranslationOf(piece), cVector3(110, 212, 7));
  // A missing target or a missing piece moves nothing.
  MoveToObject(form, piece, nullptr);
  MoveToObject(form, nullptr, bench.Find("pin"));
  EXPECT_EQ(TranslationOf(piece), cVector3(110, 212, 7));
}

TEST_F(MinigameTest, MoveToCursorPutsTheObjectUnderTheMouseInFrontOfTheScene) {
  cGameObject* form = bench.LoadScene("door_tree");
  ASSERT_NE(form, nullptr);
  cGameObject* piece = bench.Find("piece");
  bench.MoveMouse(512, 384);
  bench.Step();
  MoveToCursor(form, piece);
  const cVector3 centre = TranslationOf(piece);
  EXPECT_EQ(centre.z, -500.0f);
  bench.MoveMouse(700, 200);
  bench.Step();
  MoveToCursor(form, piece);
  const cVector3 moved = TranslationOf(piece);
  EXPECT_GT(moved.x, centre.x);
  // The mouse went from y 384 to 200, up the screen, and y grows upwards in the scene.
  EXPECT_GT(moved.y, centre.y);
  EXPECT_EQ(moved.z, -500.0f);

  // Turned edge-on, the form's plane holds the pick ray: the piece stays.
  form->GetTransform().m_local.SetRotationY(1.5707964f);
  form->GetTransform().m_local.SetTranslationRow(cVector3(0, 0, -500));
  // The local matrix was written directly, so the world matrix must be marked stale to be worked
  // out again.
  form->GetTransform().m_worldDirty = true;
  bench.MoveMouse(512, 384);
  bench.Step();
  const cVector3 before = TranslationOf(piece);
  MoveToCursor(form, piece);
  EXPECT_EQ(TranslationOf(piece), before);
}

TEST_F(MinigameTest, WithoutAGameScreenTheEngineCursorIsSetAndDialogsDoNothing) {
  cMinigameBase* minigame = bench.StartClickToWinMinigame("frame_test");
  ASSERT_NE(minigame, nullptr);
  // An empty name is a request for the default cursor here, where the game screen would ignore it.
  for (const auto& [name, shown] : {std::pair{"finger", "finger"}, std::pair{"", "cursor"}}) {
    minigame->SetCursor(name);
    bench.Step();
    EXPECT_EQ(GetCursorSystem()->GetCurrentName(), shown) << name;
  }
  minigame->ShowDialog("A", "intro");
  EXPECT_TRUE(minigame->IsEnabled());
}

}  // namespace
