// The text component and the "text" object: properties in scene order, the
// rebuild on change, the reveal animation, polylines, chained boxes and
// texture reloads, with the box fonts of tools/font_tool.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "SceneTestSupport.h"
#include "graphics/cResourceGScene.h"
#include "gscene_writer/GSceneWriter.h"
#include "foundation/TextEncoding.h"
#include "graphics/FontTestSupport.h"
#include "graphics/cTextRenderer.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cGameText.h"
#include "scene/cTextComponent.h"

namespace {

using fonttest::WriteText;

class cGameTextTest : public fonttest::FontFolderTest {
 protected:
  void SetUp() override {
    FontFolderTest::SetUp();
    // The codes 72, 101, 108 and 111 are H, e, l and o, just enough for "HelloHello". The font
    // borrows the atlas fontbox_0 and needs no image of its own.
    WriteText("data/mono.resource",
              "<resources><resource name=\"mono\" type=\"font\"><texture name=\"fontbox_0\"/>"
              "<symbol char=\"72\" rect=\"0 0 8 10\"/><symbol char=\"101\" rect=\"10 0 18 10\"/>"
              "<symbol char=\"108\" rect=\"20 0 24 10\"/><symbol char=\"111\" rect=\"30 0 38 10\"/>"
              "</resource></resources>");
    // The phrase is later asked for as "menu/main/play": the outer group "common" is not part of
    // the id.
    WriteText("data/texts.xml",
              "<t><group><x name=\"texts\"><group name=\"common\"><group name=\"menu\"><group name=\"main\">"
              "<phrase name=\"play\" text=\"ab\"/></group></group></group></x></group></t>");
    // Both files are written before the folder is mounted, and the fonts and texts are looked up
    // only after that.
    Mount();
    ASSERT_EQ(GetTextRenderer()->RegisterFont(1, "fontbox"), 1);
    ASSERT_EQ(GetTextRenderer()->RegisterFont(2, "mono"), 2);
    cXmlResourceRef texts("texts");
    ASSERT_TRUE(GetTextManager()->Load(texts, "pc"));
    root = std::make_unique<cGameObject>("root", nullptr);
  }
  void TearDown() override {
    // Deletes the texts first, while the fonts they use still exist.
    root.reset();
    FontFolderTest::TearDown();
  }

  // The text belongs to the root, so tests do not delete it. Its area starts at (10, 20) and not
  // at the origin, which makes a mix-up of area and object coordinates visible.
  cGameText* NewText(const std::string& name, float width = 100, float height = 100) {
    auto* text = new cGameText(name, root.get());
    text->GetTextComponent().SetTextArea(cBox3(cVector3(10, 20, 0), cVector3(10 + width, 20 + height, 0)));
    return text;
  }
  // Layout is put off until it is needed, so the rebuild has to come before the count. Some tests
  // call this for the rebuild alone and ignore the result.
  static int Quads(cGameText* text) {
    text->GetTextComponent().RebuildIfNeeded();
    return text->GetTextComponent().GetGeometry().GetQuadCount();
  }
  // Copies the vertices as plain floats, five to a vertex with x first, so two layouts can be
  // compared as a whole and element 0 is the x of the first vertex. An empty buffer returns early,
  // as there is no first vertex to point at.
  static std::vector<float> Vertices(cGameText* text) {
    text->GetTextComponent().RebuildIfNeeded();
    cTextVertexBuffer& g = text->GetTextComponent().GetGeometry();
    if (g.GetVertexCount() == 0) return {};
    const float* v = &g.GetVertices()->x;
    return std::vector<float>(v, v + g.GetVertexCount() * 5);
  }

  RecordingHooks hooks;
  std::unique_ptr<cGameObject> root;
};

TEST_F(cGameTextTest, AlignmentStrings) {
  cGameText* text = NewText("t");
  // The first letter sets the horizontal part (r = 1, c = 2) and the second the vertical part (t =
  // 4, c = 12, b = 0). "rt" gives 1 | 4 = 5 and "cc" gives 2 | 12 = 14. Unknown or absent letters
  // add nothing.
  const struct {
    const char* value;
    int flags;
  } cases[] = {{"rt", 1 | 4}, {"cc", 2 | 12}, {"l", 0}, {"x", 0}, {"cb", 2}, {"", 0}};
  for (const auto& c : cases) {
    text->SetProperty("alignment", c.value);
    EXPECT_EQ(text->GetTextComponent().GetAlignment(), c.flags) << c.value;
  }
  std::string value = "unchanged";
  text->GetProperty("alignment", value);
  EXPECT_EQ(value, "");  // write-only: reading gives nothing
}

TEST_F(cGameTextTest, FontIdBeforeOrAfterTextGivesTheSameGeometry) {
  cGameText* late = NewText("late");
  late->SetProperty("text", "ab a");
  EXPECT_FALSE(late->GetTextComponent().IsDirty());  // no font yet
  EXPECT_EQ(Quads(late), 0);
  late->SetProperty("font_id", "1");
  // Four characters but three quads, as the blank draws nothing.
  EXPECT_EQ(Quads(late), 3);

  cGameText* early = NewText("early");
  early->SetProperty("font_id", "1");
  early->SetProperty("text", "ab a");
  EXPECT_EQ(Quads(early), 3);
  EXPECT_EQ(Vertices(early), Vertices(late));

  // An unknown id uses the smallest-id font and keeps the id.
  cGameText* unknown = NewText("unknown");
  // Ids 1 and 2 are registered, so 7 falls back to font 1 and gives the same vertices as the texts
  // above. The warning must appear once, although the text is used several times.
  unknown->SetProperty("font_id", "7");
  unknown->SetProperty("text", "ab a");
  EXPECT_EQ(unknown->GetTextComponent().GetFontId(), 7);
  EXPECT_EQ(Vertices(unknown), Vertices(late));
  EXPECT_EQ(fonttest::CountLog("Font : 7 , wasn't found"), 1);
}

TEST_F(cGameTextTest, ShortTextRebuildsOnlyOnAChange) {
  cGameText* text = NewText("t");
  text->SetProperty("font_id", "1");
  text->SetProperty("text", "a\nb");
  EXPECT_EQ(Quads(text), 2);
  text->SetProperty("short_text", "true");
  EXPECT_TRUE(text->GetTextComponent().IsDirty());
  // One quad for the first line and three for the dots. This call also clears the dirty flag, so
  // the check after the second set shows that an equal value does not raise it again.
  EXPECT_EQ(Quads(text), 4);  // "a..."
  text->SetProperty("short_text", "true");
  EXPECT_FALSE(text->GetTextComponent().IsDirty());
}

// Ten characters have 4 vertices each, 40 in all. At two vertices per 0.05 s that is 20 steps, or
// one second.
TEST_F(cGameTextTest, RevealAnimationPlaysOneSecondForTenCharacters) {
  // The width of 1000 leaves room for all ten characters on one line.
  cGameText* text = NewText("t", 1000);
  text->SetProperty("font_id", "2");
  text->SetProperty("text", "HelloHello");
  text->SetProperty("appear_text", "true");
  text->SetProperty("anim_text", "true");
  text->GetTextComponent().RebuildIfNeeded();
  cTextComponent& c = text->GetTextComponent();
  EXPECT_EQ(c.GetGeometry().GetSlotVertexCount(), 40u);
  // Two vertices every 0.05 s: frames a little longer than that each reveal
  // one character slot.
  auto frames = [&] {
    // The limit of 1000 frames ends the loop if the animation never stops; the test then fails on
    // the count and does not hang.
    int n = 0;
    while (c.IsAnyPlaying() && n < 1000) {
      text->Update(0.051f);
      ++n;
    }
    return n;
  };
  EXPECT_TRUE(c.IsAnyPlaying());
  EXPECT_EQ(frames(), 20);
  std::string appear;
  text->GetProperty("appear_text", appear);
  EXPECT_EQ(appear, "false");  // switched off by itself
  // The finished reveal has switched the property off, so it must be set again before the restart.
  text->SetProperty("appear_text", "true");
  text->SetProperty("anim_restart", "1");
  EXPECT_TRUE(c.IsAnyPlaying());
  EXPECT_EQ(frames(), 20);
  // Without "anim_text" the reveal does not run.
  text->SetProperty("anim_text", "false");
  // Set again for the same reason, which leaves "anim_text" as the one thing that keeps the reveal
  // from running.
  text->SetProperty("appear_text", "true");
  text->SetProperty("anim_restart", "1");
  EXPECT_FALSE(c.IsAnyPlaying());
}

TEST_F(cGameTextTest, SplineStringsAndLetterTurning) {
  cGameText* text = NewText("t");
  // Points are read in threes. A seventh number is left over and dropped, two numbers make no
  // point, and extra blanks do not matter.
  const struct {
    const char* value;
    size_t points;
  } cases[] = {{"10 20 0 110 20 5", 2}, {"10 20 0 110 20 5 7", 2}, {"  10  20 0 110   20 5 ", 2}, {"10 20", 0}};
  for (const auto& c : cases) {
    text->SetProperty("spline", c.value);
    EXPECT_EQ(text->GetTextComponent().GetPolyline().size(), c.points) << c.value;
  }
  text->SetProperty("spline", "10 20 0 110 20 5");
  // The area starts at (10, 20, 0), so (110, 20, 5) is stored as (100, 0, 5).
  EXPECT_EQ(text->GetTextComponent().GetPolyline()[1], cVector3(100, 0, 5));  // relative to the area

  // Only "1" and "true" turn the letters along the line. Any other word, "yes" included, counts as
  // false and sets the 0x200 bit that keeps them upright.
  const struct {
    const char* value;
    bool upright;
  } rotate[] = {{"false", true}, {"1", false}, {"true", false}, {"yes", true}};
  for (const auto& r : rotate) {
    text->SetProperty("rotate_letters", r.value);
    EXPECT_EQ((text->GetTextComponent().GetExtraFlags() & 0x200) != 0, r.upright) << r.value;
  }
  // Two numbers give no polyline: the text is laid out in lines.
  text->SetProperty("spline", "1 2");
  text->SetProperty("font_id", "1");
  text->SetProperty("text", "a b");
  EXPECT_EQ(Quads(text), 2);
}

TEST_F(cGameTextTest, ReloadTexturesFetchesTextIdsAgainAndEmptiesPlainTexts) {
  cGameText* plain = NewText("plain");
  plain->SetProperty("font_id", "1");
  plain->SetProperty("text", "ab");
  cGameText* byId = NewText("byid");
  byId->SetProperty("font_id", "1");
  byId->SetProperty("text_id", "menu/main/play");
  EXPECT_EQ(byId->GetTextComponent().GetText(), u"ab");
  root->ReloadTextures();
  for (cGameObject* child : root->GetChildren()) child->ReloadTextures();
  // A plain text has no id to fetch it by again, so it ends up empty, while the other gets the
  // same phrase back and is marked for a new layout.
  EXPECT_EQ(plain->GetTextComponent().GetText(), u"");
  EXPECT_EQ(byId->GetTextComponent().GetText(), u"ab");
  EXPECT_TRUE(byId->GetTextComponent().IsDirty());
  EXPECT_EQ(Quads(byId), 2);
}

TEST_F(cGameTextTest, NextTextPassesTheOverflowToASibling) {
  cGameText* a = NewText("A", 100, 20);  // two lines of 10
  cGameText* b = NewText("B");
  a->SetProperty("font_id", "1");
  b->SetProperty("font_id", "1");
  a->SetProperty("next_text", "B");
  a->SetProperty("text", "a\nb\na\nb\nab");
  // The overflow is handed on during the rebuild of A, so this call has to come before B is read.
  // A keeps the first two lines; the three left over hold 1 + 1 + 2 = 4 letters for B.
  EXPECT_EQ(Quads(a), 2);
  EXPECT_EQ(b->GetTextComponent().GetText(), u"a\nb\nab");
  EXPECT_EQ(Quads(b), 4);
  a->SetProperty("text", "a");
  // Called for its rebuild: "a" fits, so B must lose the overflow it got before.
  Quads(a);
  EXPECT_EQ(b->GetTextComponent().GetText(), u"");
  // Without a next text the flag goes and everything is laid out again.
  a->SetProperty("next_text", "");
  a->SetProperty("text", "a\nb\na");
  // Three lines need a height of 30 and the area has 20, yet all three are drawn: the height
  // limits the text only while a next text is named.
  EXPECT_EQ(Quads(a), 3);
  // A name that is no sibling drops the overflow.
  a->SetProperty("next_text", "nobody");
  a->SetProperty("text", "a\nb\na");
  // The limit of two lines holds because a name is set; the third line has nowhere to go.
  EXPECT_EQ(Quads(a), 2);
}

TEST_F(cGameTextTest, ReplaceMissingCharacters) {
  cGameText* text = NewText("t");
  text->SetProperty("font_id", "1");
  // The two bytes C3 A9 decode to one character, so a single quad is expected once a replacement
  // is allowed.
  text->SetProperty("text", "\xC3\xA9");  // U+00E9 in UTF-8
  EXPECT_EQ(text->GetTextComponent().GetText(), u"\u00e9");
  EXPECT_EQ(Quads(text), 0);
  text->SetProperty("replaceMissingCharacters", "true");
  EXPECT_EQ(Quads(text), 1);
  const sFontGlyph* e = text->GetTextComponent().GetGeometry().GetFont()->GetGlyph('e');
  // The quad must show the glyph of plain "e": u is the glyph's left pixel column divided by the
  // atlas width of 64.
  EXPECT_FLOAT_EQ(text->GetTextComponent().GetGeometry().GetVertices()[0].u, float(e->x0) / 64.0f);
}

TEST_F(cGameTextTest, OwnerBoundsAndPicking) {
  cGameText* text = NewText("t", 100, 50);
  text->SetProperty("font_id", "1");
  text->SetProperty("text", "ab");
  // The rebuild passes the bounds on to the owner, so it has to run before they are read.
  Quads(text);
  const cBox3& bounds = text->GetTransform().m_localBounds;
  EXPECT_EQ(bounds.min, cVector3(-8, -5, 0));  // the area grown by half the text's extent
  EXPECT_EQ(bounds.max, cVector3(110, 70, 0));
  cTextComponent& c = text->GetTextComponent();
  cVector3 offset;
  // The pick ray is a segment from its origin over its direction.
  EXPECT_TRUE(c.HitTest(cRay(cVector3(50, 50, -10), cVector3(0, 0, 20))));
  EXPECT_FALSE(c.HitTest(cRay(cVector3(500, 50, -10), cVector3(0, 0, 20))));
  // Unlike HitTest, this takes the direction as a line without an end: its length is 1, yet the
  // area 10 away is hit. The offset runs from the ray's origin to the hit, from z = -10 to z = 0.
  ASSERT_TRUE(c.IntersectRay(cRay(cVector3(50, 50, -10), cVector3(0, 0, 1)), offset));
  EXPECT_EQ(offset, cVector3(0, 0, 10));
  EXPECT_FALSE(c.IntersectRay(cRay(cVector3(500, 50, -10), cVector3(0, 0, 1)), offset));
  EXPECT_EQ(c.GetBox().max, cVector3(110, 70, 0));
  text->SetModel("nosuchmodel");
  // Setting a model, even one that is not found, takes the bounds back to the area: the minimum is
  // (10, 20) again and not (-8, -5).
  EXPECT_EQ(c.GetBounds().min, cVector3(10, 20, 0));
  // Blanks along a polyline give no quads: the owner keeps the area's box.
  text->SetProperty("spline", "10 20 0 110 20 0");
  text->SetProperty("text", "   ");
  EXPECT_EQ(Quads(text), 0);
  EXPECT_EQ(text->GetTransform().m_localBounds, c.GetBox());
}

// A model gives the text area: its box, with the text's lower left corner on
// the box's minimum corner.
TEST_F(cGameTextTest, ModelGivesTheTextArea) {
  // Starts from a ready-made box scene and replaces the bounds of its first mesh, so the model is
  // 100 wide and 30 high with its corner away from the origin.
  gscene::sSceneDescription description = gscene::MakeBoxScene();
  const float lo[3] = {10, 20, 0}, hi[3] = {110, 50, 0};
  std::memcpy(description.meshes[0].boxMin, lo, sizeof lo);
  std::memcpy(description.meshes[0].boxMax, hi, sizeof hi);
  const std::vector<uint8_t> bytes = gscene::WriteGScene(description);
  const std::string path = (m_root / "panel.gscene").string();
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the resource reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  cResourceGScene panel("panel", cResourceSource(path, false));
  panel.Register();
  // The texts give the model back before the resource goes, whatever fails.
  struct sRelease {
    std::unique_ptr<cGameObject>& root;
    cResourceGScene& panel;
    // Declared after the panel, this object is destroyed before it, also when an ASSERT leaves the
    // test early. TearDown then finds the root already empty.
    ~sRelease() {
      root.reset();
      panel.Unregister();
    }
  } release{root, panel};

  // Created directly because NewText would set an area of its own, and here the area must come
  // from the model.
  cGameText* text = new cGameText("t", root.get());
  text->SetProperty("font_id", "1");
  text->SetProperty("alignment", "r");
  text->SetProperty("text", "e");
  text->SetModel("panel");
  cTextComponent& c = text->GetTextComponent();
  EXPECT_EQ(c.GetBox(), cBox3(cVector3(10, 20, 0), cVector3(110, 50, 0)));
  EXPECT_EQ(c.GetTransform().GetTranslation(), cVector3(10, 20, 0));
  ASSERT_EQ(Quads(text), 1);
  // The glyph is 8 wide, so 100 - 8 = 92. Vertices are relative to the area's corner; the
  // component's transform adds the (10, 20).
  EXPECT_EQ(Vertices(text)[0], 92.0f);  // right aligned in the box's width of 100
  // A model that is not found leaves the last area in place.
  text->SetModel("nosuch");
  EXPECT_EQ(c.GetBox(), cBox3(cVector3(10, 20, 0), cVector3(110, 50, 0)));
}

}  // namespace
