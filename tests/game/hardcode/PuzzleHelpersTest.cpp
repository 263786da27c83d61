// The puzzle helpers that need no location: the piece check, the part hover
// while busy and the animator pair's release.
#include <gtest/gtest.h>

#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cAnimatorPair.h"

namespace {

// Checks the helpers on hand-built data, without a bench or a location. Piece lists are compared
// position by position with their targets, hover is asked of parts whose object is null, and a
// pair of animators is played past its end and then destroyed.
TEST(PuzzleHelpersTest, PiecesAreInPlaceUpToTheShorterList) {
  const auto pieces = [](std::vector<int> positions) {
    std::vector<cHcPiece> out;
    for (int p : positions) out.push_back({nullptr, nullptr, p});
    return out;
  };
  EXPECT_TRUE(HcPiecesInPlace({}, {}));
  EXPECT_TRUE(HcPiecesInPlace({}, {1, 2}));
  EXPECT_TRUE(HcPiecesInPlace(pieces({3, 1}), {3, 1}));
  EXPECT_FALSE(HcPiecesInPlace(pieces({3, 1}), {3, 2}));
  EXPECT_TRUE(HcPiecesInPlace(pieces({3, 1, 9}), {3, 1})) << "the third piece has no target";
}

struct sHelperTestPart {
  cGameObject* m_object;
};

TEST(PuzzleHelpersTest, BusyPartsAndMissingObjectsAreNeverHovered) {
  const std::vector<sHelperTestPart> parts = {{nullptr}, {nullptr}};
  EXPECT_FALSE(IsMouseOverParts(true, parts));
  // With busy false the parts are really looked at, so null objects have to be skipped rather than
  // dereferenced.
  EXPECT_FALSE(IsMouseOverParts(false, parts));
  EXPECT_FALSE(IsMouseOverParts(false, std::vector<sHelperTestPart>()));
}

TEST(PuzzleHelpersTest, DestroyingAPairReleasesBothHandlersAndKeys) {
  int finished = 0;
  cAnimatorPair pair;
  for (cKeyFrameAnimator* animator : {&pair.m_first, &pair.m_second}) {
    animator->m_keys.emplace_back(0.0f, cMatrix4());
    animator->m_keys.emplace_back(1.0f, cMatrix4());
    // The handler holds a reference to finished, which is declared before pair and so outlives it.
    animator->m_onFinish = MakeKeyFrameHandler([&finished](cKeyFrameAnimator&) { ++finished; });
    animator->m_playing = true;
  }
  EXPECT_TRUE(pair.IsPlaying());
  // The keys end at 1, so a step of 2 runs past them; after the zero step the count must still be
  // one call for each animator.
  pair.Update(2.0f);
  pair.Update(0.0f);
  EXPECT_EQ(finished, 2);
  DestroyAnimatorPair(pair);
  EXPECT_FALSE(pair.IsPlaying());
  EXPECT_TRUE(pair.m_first.m_keys.empty() && pair.m_second.m_keys.empty());
  EXPECT_FALSE(pair.m_first.m_onFinish || pair.m_second.m_onFinish);
}

}  // namespace
