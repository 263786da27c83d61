// Letterboxing of the rectangle sink, alone.

#include <gtest/gtest.h>

#include "foundation/SingletoneBase.h"
#include "movie/cRectVideoSink.h"

namespace {

TEST(RectVideoSinkTest, MoviesAreLetterboxedInTheRectangle) {
  struct sLetterboxCase {
    int width, height;
    float x0, y0, x1, y1;
  };
  const sLetterboxCase cases[] = {
      {1280, 720, -512, -288, 512, 288},  // wider: bars above and below
      {640, 480, -512, -384, 512, 384},   // the rectangle's own aspect
      {480, 640, -288, -384, 288, 384},   // taller: bars left and right
  };
  for (const sLetterboxCase& c : cases) {
    cRectVideoSink sink;
    // Corners in any order.
    sink.SetRect(cBox3(cVector3(512, -384, 0), cVector3(-512, 384, 0)));
    sink.SetVideoSize(c.width, c.height);
    cBox3 box;
    sink.GetRect(box);
    EXPECT_NEAR(box.min.x, c.x0, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(box.min.y, c.y0, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(box.max.x, c.x1, 1e-4) << c.width << "x" << c.height;
    EXPECT_NEAR(box.max.y, c.y1, 1e-4) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(box.min.z, -1.0f);
    EXPECT_FLOAT_EQ(box.max.z, -1.0f);
    EXPECT_FLOAT_EQ(sink.GetTargetRect().min.x, -512.0f);
    EXPECT_FLOAT_EQ(sink.GetTargetRect().max.y, 384.0f);
  }
  SingletoneBase::DestroyAll();
}

}  // namespace
