// Text layout into glyph quads, read back from the geometry, and the draw
// calls that reach the recording device.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FontTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceFont.h"
#include "graphics/cResourceShader.h"
#include "graphics/cTextRenderer.h"
#include "graphics/cTextVertexBuffer.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cTextureStage.h"

namespace {

using fonttest::CountLog;
using fonttest::WriteText;

// One laid-out glyph: the character found by its texture and rectangle, and
// the lower left corner of its quad.
struct sQuad {
  char16_t code;
  float x, y;
  bool operator==(const sQuad& o) const {
    return code == o.code && std::fabs(x - o.x) < 0.001f && std::fabs(y - o.y) < 0.001f;
  }
};

// Lets GoogleTest print the quads of a failed comparison. The cast keeps one byte, enough for the
// ASCII letters used here.
std::ostream& operator<<(std::ostream& out, const sQuad& q) {
  return out << "{'" << char(q.code) << "' " << q.x << "," << q.y << "}";
}

class cTextLayoutTest : public fonttest::FontFolderTest {
 protected:
  void SetUp() override {
    FontFolderTest::SetUp();
    // Written before Mount so that the fonts are found there. mono has its glyphs on one texture.
    // quad4 puts a, b, c and d on slots 0 to 3, while the slots repeat two textures; a symbol
    // without tex_id is on slot 0. broken names a texture that does not exist.
    WriteText("data/extra.resource",
              "<resources>"
              "<resource name=\"mono\" type=\"font\">"
              "<texture name=\"fontbox_0\"/>"
              "<symbol char=\"72\" rect=\"0 0 8 10\"/><symbol char=\"101\" rect=\"10 0 18 10\"/>"
              "<symbol char=\"108\" rect=\"20 0 24 10\"/><symbol char=\"111\" rect=\"30 0 38 10\"/>"
              "<symbol char=\"65\" rect=\"40 0 48 10\"/><symbol char=\"46\" rect=\"50 0 52 10\"/>"
              "</resource>"
              "<resource name=\"quad4\" type=\"font\">"
              "<texture name=\"fontbox_0\"/><texture name=\"fontbox_1\"/>"
              "<texture name=\"fontbox_0\"/><texture name=\"fontbox_1\"/>"
              "<symbol char=\"97\" rect=\"0 0 8 10\"/><symbol char=\"98\" rect=\"10 0 18 10\" tex_id=\"1\"/>"
              "<symbol char=\"99\" rect=\"20 0 28 10\" tex_id=\"2\"/>"
              "<symbol char=\"100\" rect=\"30 0 38 10\" tex_id=\"3\"/>"
              "</resource>"
              "<resource name=\"broken\" type=\"font\">"
              "<texture name=\"fontbox_0\"/><texture name=\"nosuch\"/>"
              "<symbol char=\"97\" rect=\"0 0 8 10\"/>"
              "</resource>"
              "</resources>");
    Mount();
    renderer = GetTextRenderer();
    EXPECT_EQ(renderer->RegisterFont(1, "fontbox"), 1);
    EXPECT_EQ(renderer->RegisterFont(2, "mono"), 2);
    EXPECT_EQ(renderer->RegisterFont(3, "quad4"), 3);
    // Registering succeeds although a texture is missing; that shows up when text is laid out. A
    // font that does not exist returns 0.
    EXPECT_EQ(renderer->RegisterFont(4, "broken"), 4);
    EXPECT_EQ(renderer->RegisterFont(5, "nosuch"), 0);
  }

  void Use(int id) { geometry.SetFont(renderer->GetFont(id)); }

  // DrawText fills the geometry; sending it to the device is left to Draw. The default height of
  // 1000 is far above the few lines used, so the bottom edge matters just where a test passes its
  // own.
  void Lay(const std::u16string& text, int width, int flags = 0, int drawFlags = 0, int height = 1000) {
    geometry.SetFlags(flags);
    renderer->DrawText(sTextRect{0, 0, width, height}, geometry, text.c_str(), drawFlags);
  }

  // The quads of the geometry, top line first, then left to right.
  std::vector<sQuad> Quads() {
    std::vector<sQuad> quads;
    cResourceFont* font = geometry.GetFont();
    const sTextVertex* v = geometry.GetVertices();
    for (const sTextBatch& batch : geometry.GetBatches()) {
      // std::find returns the first slot that holds the texture, so this lookup needs a font whose
      // slots have different textures.
      const int t = int(std::find(font->GetTextures().begin(), font->GetTextures().end(), batch.texture) -
                        font->GetTextures().begin());
      for (int q = 0; q < batch.triangles / 2; ++q) {
        const sTextVertex* quad = v + batch.firstVertex + q * 4;
        quads.push_back({Identify(t, quad[0].u), quad[0].x, quad[0].y});
      }
    }
    // Batches group the glyphs by texture, which loses the text order. y grows upwards, so the
    // larger y is the upper line; glyphs of a line share the same y.
    std::sort(quads.begin(), quads.end(),
              [](const sQuad& a, const sQuad& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
    return quads;
  }

  // The glyph of a texture whose left edge gives the coordinate u (the box
  // atlases are 64 texels wide).
  char16_t Identify(int texture, float u) {
    // x0 / 64 must equal u, for example 30 / 64 for a glyph starting at texel 30. This needs the
    // glyphs of one texture to start at different columns.
    for (const auto& [code, g] : geometry.GetFont()->GetGlyphs()) {
      if (g.texture == texture && std::fabs(float(g.x0) / 64.0f - u) < 0.0001f) return char16_t(code);
    }
    return u'?';
  }

  cTextRenderer* renderer = nullptr;
  cTextVertexBuffer geometry;
};

// fontbox: a 8 wide + right 1, b 6 wide + left 1, e 8, B 8, '.' 2 + right 1,
// H 8, l 4, o 8, A 8; cells 10 high, space 4.
TEST_F(cTextLayoutTest, LineLayoutTable) {
  Use(1);
  // The last line sits at y 0 and the lines above it 10 apart. In "a b" a takes 9 and the blank 4,
  // so b with its left space of 1 is at 14. In the right-aligned case the first line is 1 + 6 + 4
  // = 11 wide with its blank, starts at 9 and has b at 10; "aaaa" is 36 wide in 20 and starts at
  // -16. The dots of short text follow a at 9, 3 apart.
  const struct {
    const char* name;
    std::u16string text;
    int width, flags, drawFlags;
    std::vector<sQuad> expected;
  } cases[] = {
      {"one line", u"a b", 100, 0, 0, {{'a', 0, 0}, {'b', 14, 0}}},
      {"wrapped, blank dropped", u"a b", 12, 0, 0, {{'a', 0, 10}, {'b', 1, 0}}},
      {"empty middle line", u"a\n\nb", 100, 0, 0, {{'a', 0, 20}, {'b', 1, 0}}},
      {"CR LF is two breaks", u"a\r\nb", 100, 0, 0, {{'a', 0, 20}, {'b', 1, 0}}},
      {"trailing break adds no line", u"a\n", 100, 0, 0, {{'a', 0, 0}}},
      {"long word alone, right aligned", u"b aaaa b", 20, 1, 0,
       {{'b', 10, 20}, {'a', -16, 10}, {'a', -7, 10}, {'a', 2, 10}, {'a', 11, 10}, {'b', 14, 0}}},
      {"centre", u"e", 20, 2, 0, {{'e', 6, 0}}},
      {"short text after the first line", u"a\nb", 100, 0, 0x10,
       {{'a', 0, 0}, {'.', 9, 0}, {'.', 12, 0}, {'.', 15, 0}}},
      {"short text that does not fit", u"a b a", 12, 0, 0x10,
       {{'a', 0, 0}, {'.', 9, 0}, {'.', 12, 0}, {'.', 15, 0}}},
      {"missing glyph skipped", u"a\u00e9a", 100, 0, 0, {{'a', 0, 0}, {'a', 9, 0}}},
      {"substituted", u"a\u00e9\u00df", 100, 0xC0, 0, {{'a', 0, 0}, {'e', 9, 0}, {'B', 17, 0}}},
  };
  for (const auto& c : cases) {
    Lay(c.text, c.width, c.flags, c.drawFlags);
    EXPECT_EQ(Quads(), c.expected) << c.name;
  }
}

TEST_F(cTextLayoutTest, SkipWrapKeepsALineAndBoundsCoverTheLines) {
  Use(1);
  renderer->SetSkipWrap(true);
  Lay(u"aaaa aaaa", 10);
  EXPECT_EQ(Quads().size(), 8u);
  EXPECT_EQ(Quads().back().y, 0.0f);
  renderer->SetSkipWrap(false);
  Lay(u"aa\nb", 100);
  const cBox3& b = geometry.GetBounds();
  EXPECT_EQ(b.min.x, 0.0f);
  EXPECT_EQ(b.max.x, 18.0f);
  EXPECT_EQ(b.max.y, 20.0f);  // (lines - 1) x line height + cell height
  EXPECT_EQ(geometry.GetLineHeight(), 10.0f);
}

TEST_F(cTextLayoutTest, InvertHorizontalSwapsLeftAndRight) {
  Use(1);
  renderer->SetInvertHorizontal(true);
  Lay(u"a", 100, 1);
  EXPECT_EQ(Quads(), (std::vector<sQuad>{{'a', 0, 0}}));
  // a takes 8 + 1, so it starts at 100 - 9 = 91. Centred text has no side to swap and stays at (20
  // - 8) / 2 = 6.
  Lay(u"a", 100, 0);
  EXPECT_EQ(Quads(), (std::vector<sQuad>{{'a', 91, 0}}));
  Lay(u"e", 20, 2);
  EXPECT_EQ(Quads(), (std::vector<sQuad>{{'e', 6, 0}}));
}

TEST_F(cTextLayoutTest, OverflowKeepsTheRestWithItsBlanksAndBreaks) {
  Use(1);
  // A height of 20 holds two lines of 10. The rest comes back unchanged, with its leading blank,
  // double blank and break, so it can be laid out in another place.
  Lay(u"a\nb\n a  b\na", 100, 0x100, 0, 20);
  EXPECT_EQ(Quads(), (std::vector<sQuad>{{'a', 0, 10}, {'b', 1, 0}}));
  EXPECT_EQ(geometry.GetOverflowText(), u" a  b\na");
  // Text that fits must clear the overflow left by the call before.
  Lay(u"a", 100, 0x100, 0, 20);
  EXPECT_TRUE(geometry.GetOverflowText().empty());
  // Without the flag everything is laid out.
  Lay(u"a\nb\na", 100, 0, 0, 20);
  EXPECT_EQ(Quads().size(), 3u);
  EXPECT_TRUE(geometry.GetOverflowText().empty());
}

TEST_F(cTextLayoutTest, EmptyTextMissingTextureAndUnknownFont) {
  Use(1);
  Lay(u"", 100);
  EXPECT_EQ(geometry.GetVertexCount(), 0u);
  EXPECT_TRUE(geometry.GetBatches().empty());

  Use(4);
  // The second pass shows that a repeated layout reports the missing texture again. Nothing is
  // laid out, even though a itself is on the texture that exists.
  for (int i = 0; i < 2; ++i) {
    Lay(u"a", 100);
    EXPECT_EQ(geometry.GetVertexCount(), 0u);
  }
  EXPECT_EQ(CountLog("2:font texture missing in font: broken"), 2);

  // An unknown id falls back to font 1 and logs a line, whereas HasGlyph answers false for it
  // instead of asking the fallback.
  EXPECT_EQ(renderer->GetFont(9), renderer->GetFont(1));
  EXPECT_EQ(CountLog("0:Font : 9 , wasn't found\n"), 1);
  EXPECT_TRUE(renderer->HasGlyph(1, 'a'));
  EXPECT_FALSE(renderer->HasGlyph(9, 'a'));

  cTextVertexBuffer noFont;
  renderer->DrawText(sTextRect{0, 0, 100, 100}, noFont, u"a", 0);
  EXPECT_EQ(noFont.GetVertexCount(), 0u);
}

TEST_F(cTextLayoutTest, ShortTextRegionHoldsTheDots) {
  Use(2);  // every glyph on one texture
  Lay(u"Hello\nA", 100, 0, 0x10);
  ASSERT_EQ(geometry.GetBatches().size(), 1u);
  // Eight quads of two triangles. The A after the break is cut and replaced by the dots, which
  // need room in the same texture's region.
  EXPECT_EQ(geometry.GetBatches()[0].triangles, 16);  // H e l l o . . .
  EXPECT_LE(geometry.GetBatches()[0].firstVertex + 8 * 4, int(geometry.GetVertexCount()));
  std::u16string codes;
  for (const sQuad& q : Quads()) codes += q.code;
  EXPECT_EQ(codes, u"Hello...");
}

TEST_F(cTextLayoutTest, PolylineLayout) {
  Use(1);
  std::vector<cVector3> one{{5, 5, 0}};
  renderer->DrawTextOnSpline(one, geometry, u"abe", 0);
  EXPECT_EQ(geometry.GetQuadCount(), 0);

  std::vector<cVector3> line{{0, 0, 3}, {100, 0, 3}};
  geometry.SetFlags(2);
  renderer->DrawTextOnSpline(line, geometry, u"e", 0);
  ASSERT_EQ(geometry.GetQuadCount(), 1);
  // The glyph is 8 wide on a line of 100, and (100 - 8) / 2 = 46 is where its middle lands.
  // Corners 0 and 2 lie on opposite sides, 0 and 1 on the left edge. The polyline's z of 3 is not
  // passed on.
  const sTextVertex* v = geometry.GetVertices() + geometry.GetBatches()[0].firstVertex;
  EXPECT_FLOAT_EQ((v[0].x + v[2].x) * 0.5f, 46.0f);  // the first glyph centres on (S - A) / 2
  EXPECT_FLOAT_EQ((v[0].y + v[1].y) * 0.5f, 0.0f);
  EXPECT_EQ(v[0].z, 0.0f);

  renderer->DrawTextOnSpline(line, geometry, u"ee e", 0);
  ASSERT_EQ(geometry.GetQuadCount(), 3);
  const cBox3& b = geometry.GetBounds();
  EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, 50.0f, 6.0f);
  std::vector<float> lefts;
  for (int q = 0; q < 3; ++q) lefts.push_back(geometry.GetVertices()[q * 4].x);
  std::sort(lefts.begin(), lefts.end());
  EXPECT_GE(lefts[1] - lefts[0], 8.0f);  // quads do not overlap
  EXPECT_GE(lefts[2] - lefts[1], 8.0f + 4.0f);  // the blank adds a space

  // A vertical polyline turns letters unless they are kept upright.
  std::vector<cVector3> up{{0, 0, 0}, {0, 100, 0}};
  geometry.SetFlags(0);
  renderer->DrawTextOnSpline(up, geometry, u"e", 0);
  v = geometry.GetVertices();
  // Corner 3 is the lower right one: with the line going up, the lower edge of 8 runs along y.
  // Flag 0x200 leaves it along x.
  EXPECT_NEAR(v[3].x - v[0].x, 0.0f, 0.001f);
  EXPECT_NEAR(v[3].y - v[0].y, 8.0f, 0.001f);
  geometry.SetFlags(0x200);
  renderer->DrawTextOnSpline(up, geometry, u"e", 0);
  v = geometry.GetVertices();
  EXPECT_NEAR(v[3].x - v[0].x, 8.0f, 0.001f);

  // Zero-length polylines and zero-width glyphs end; nothing hangs.
  std::vector<cVector3> still{{1, 1, 0}, {1, 1, 0}};
  renderer->DrawTextOnSpline(still, geometry, u"eeee", 0);
  EXPECT_EQ(geometry.GetQuadCount(), 4);
}

class cTextDrawTest : public cTextLayoutTest {
 protected:
  void SetUp() override {
    cTextLayoutTest::SetUp();
    ASSERT_NE(gfxtest::CreateRecordingGraphics(), nullptr);
  }
  void TearDown() override {
    cTextLayoutTest::TearDown();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  struct sDraw {
    int baseVertex;
    unsigned vertices, startIndex, triangles;
  };
  std::vector<sDraw> Draws() {
    std::vector<sDraw> draws;
    for (const std::string& call : gfxtest::Recorder()->Calls()) {
      unsigned type, minIndex;
      sDraw d;
      // A call counts as a draw when its six numbers parse; other calls already fail on the name.
      if (std::sscanf(call.c_str(), "DrawIndexedPrimitive(%u,%d,%u,%u,%u,%u)", &type, &d.baseVertex, &minIndex,
                      &d.vertices, &d.startIndex, &d.triangles) == 6)
        draws.push_back(d);
    }
    return draws;
  }
  // Names of the font textures bound on stage 0, in order; device handles
  // are told apart through the font's texture resources.
  std::vector<std::string> Binds() {
    std::vector<std::string> names;
    for (const std::string& call : gfxtest::Recorder()->Calls()) {
      unsigned stage, handle;
      if (std::sscanf(call.c_str(), "SetTexture(%u,%u)", &stage, &handle) != 2 || stage != 0 || handle == 0)
        continue;
      for (cResource* texture : geometry.GetFont()->GetTextures())
        if (cTextureStage::DeviceTextureOf(texture)->Handle() == handle) {
          names.push_back(texture->GetName());
          break;
        }
    }
    return names;
  }
  cGraphicsTransforms transforms;
  const float white[4] = {1, 1, 1, 1};
};

TEST_F(cTextDrawTest, BatchesPastSixteenBitIndicesDrawTheirOwnGlyphs) {
  Use(3);
  // A texture region here has 4100 quads, and four regions of 4100 x 4 make 65600 vertices, more
  // than 16-bit indices can reach. Slot 3 starts at 3 x 16400 = 49200, so the offset goes into the
  // base vertex and the indices start at 0.
  Lay(std::u16string(4097, u'd'), 100000);
  ASSERT_EQ(geometry.GetBatches().size(), 1u);
  gfxtest::Recorder()->ClearCalls();
  renderer->Draw(geometry, white);
  const std::vector<sDraw> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].baseVertex, 3 * 4100 * 4);
  EXPECT_EQ(draws[0].startIndex, 0u);
  EXPECT_EQ(draws[0].triangles, 4097u * 2);
  EXPECT_EQ(Binds(), (std::vector<std::string>{"fontbox_1"}));
  // Every vertex the draw reaches belongs to a 'd'.
  const sTextVertex* v = geometry.GetVertices();
  // Corners 0 and 1 are on the left edge at texel 30, corners 2 and 3 on the right at texel 38.
  for (unsigned i = 0; i < draws[0].vertices; ++i)
    ASSERT_NEAR(v[draws[0].baseVertex + i].u, (i % 4 < 2 ? 30.0f : 38.0f) / 64.0f, 1e-6) << i;

  // Four textures with their glyphs mixed: one draw per texture, each at its
  // own region and with its own texture.
  std::u16string mixed;
  // 4097 is 4 x 1024 + 1, so a occurs 1025 times and the other letters 1024.
  for (int i = 0; i < 4097; ++i) mixed += u"abcd"[i % 4];
  Lay(mixed, 100000);
  gfxtest::Recorder()->ClearCalls();
  renderer->Draw(geometry, white);
  ASSERT_EQ(Draws().size(), 4u);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(Draws()[t].baseVertex, t * 4100 * 4);
    EXPECT_EQ(Draws()[t].triangles, (t == 0 ? 1025u : 1024u) * 2);
    EXPECT_NEAR(v[Draws()[t].baseVertex].u, float(t * 10) / 64.0f, 1e-6);
  }
  EXPECT_EQ(Binds(), (std::vector<std::string>{"fontbox_0", "fontbox_1", "fontbox_0", "fontbox_1"}));
}

TEST_F(cTextDrawTest, LongBatchesSplitBelowTheIndexLimit) {
  sTextBatch batch;
  batch.firstVertex = 400;
  // 16-bit indices reach 65536 vertices, which is 16384 quads or 32768 triangles. Of 20000 quads
  // 3616 remain for the second range, whose base vertex moves on by 65536 from the batch's own
  // start at 400.
  batch.triangles = 20000 * 2;
  auto ranges = cGraphicsTextBase::SplitBatch(batch);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].baseVertex, 400);
  EXPECT_EQ(ranges[0].vertexCount, 65536u);
  EXPECT_EQ(ranges[0].triangles, 32768u);
  EXPECT_EQ(ranges[1].baseVertex, 400 + 65536);
  EXPECT_EQ(ranges[1].vertexCount, 3616u * 4);
  EXPECT_EQ(ranges[1].triangles, 3616u * 2);
}

TEST_F(cTextDrawTest, AlignmentMovesTheWorldAndPrintFDraws) {
  Use(1);
  // Laid out 100 wide, drawn in a rectangle 120 wide.
  renderer->SetLayoutRect(sTextRect{0, 0, 120, 50});
  const cMatrix4 world = transforms.GetWorldMatrix();
  // The text is 100 wide and one line of 10 high in a rectangle of 120 by 50. Right and bottom
  // give 20 and 40, the two centres 10 and 20. Draw applies the shift through the world matrix.
  const struct {
    int flags;
    float x, y;
  } cases[] = {{1 | 4, 20, 40}, {2 | 12, 10, 20}, {0, 0, 0}};
  for (const auto& c : cases) {
    Lay(u"e", 100, c.flags);
    const cVector3 shift = renderer->GetAlignmentShift(geometry);
    EXPECT_EQ(shift.x, c.x) << c.flags;
    EXPECT_EQ(shift.y, c.y) << c.flags;
    gfxtest::Recorder()->ClearCalls();
    renderer->Draw(geometry, white);
    EXPECT_EQ(transforms.GetWorldMatrix(), world);  // restored after the draw
    EXPECT_EQ(Draws().size(), 1u);
  }

  renderer->SelectFont(1);
  gfxtest::Recorder()->ClearCalls();
  // The digits and the blank give no quads, since fontbox has no glyphs for them.
  renderer->PrintF(0, white, "%s%s %.1f", "Hel", "lo", 1.5);
  EXPECT_EQ(renderer->GetOwnGeometry().GetQuadCount(), 6);  // "Hello" and the '.' of "1.5"
  EXPECT_EQ(Draws().size(), 2u);  // one per font texture
}

TEST_F(cTextDrawTest, TextMaterialFilterAndShader) {
  cMaterial& material = renderer->GetTextMaterial();
  ASSERT_EQ(material.m_stages.size(), 1u);
  ASSERT_EQ(material.m_stageStates.size(), 1u);
  const cTextureStageState& state = material.m_stageStates[0];
  EXPECT_EQ(state.colorOp, cTextureStageState::kModulate);
  EXPECT_EQ(state.alphaOp, cTextureStageState::kModulate);
  EXPECT_EQ(state.colorArg1, cTextureStageState::kTexture);
  EXPECT_EQ(state.alphaArg1, cTextureStageState::kTexture);
  EXPECT_EQ(state.colorArg2, cTextureStageState::kTFactor);
  EXPECT_EQ(state.alphaArg2, cTextureStageState::kTFactor);
  const cBlendState& blend = material.GetBlendDescription();
  EXPECT_TRUE(blend.enable);
  EXPECT_EQ(blend.source, 5);       // source alpha
  EXPECT_EQ(blend.destination, 6);  // inverse source alpha

  // Filtered fonts sample with the device's filters, "no_filter" ones by point.
  Use(1);
  Lay(u"aH", 100);  // one glyph on each texture
  renderer->Draw(geometry, white);
  EXPECT_EQ(material.m_stages[0].GetSamplerKey().filter, cSamplerState::kAnisotropic);
  renderer->SetFontNoFilter(1, true);
  // The geometry is not laid out again: the filter is chosen at draw time from the font.
  renderer->Draw(geometry, white);
  EXPECT_EQ(material.m_stages[0].GetSamplerKey().filter, cSamplerState::kPoint);
  EXPECT_EQ(material.m_stages[0].GetDeviceTexture(), nullptr);  // no texture kept between draws

  // Depth writing is off while text draws and as it was afterwards.
  for (bool on : {false, true}) {
    GetGraphics()->SetZWrite(on);
    // Cleared after SetZWrite so that its own call is not counted. When depth writing is already
    // off, no call to turn it off is expected.
    gfxtest::Recorder()->ClearCalls();
    renderer->Draw(geometry, white);
    EXPECT_EQ(GetGraphics()->GetZWrite(), on);
    const auto& calls = gfxtest::Recorder()->Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetRenderState(14,0)"), on ? 1 : 0);
  }

  // The shader is held once and, with effects off, text still draws through
  // the fixed-function stages.
  cResourceShader shader("default", cResourceSource(), "fx");
  renderer->SetShader(&shader);
  renderer->SetShader(&shader);
  EXPECT_EQ(shader.GetRefCount(), 1);
  EXPECT_EQ(material.GetEffect(), &shader);
  gfxtest::Recorder()->ClearCalls();
  renderer->Draw(geometry, white);
  EXPECT_EQ(Draws().size(), 2u);
  // Released before the local shader goes out of scope, since the renderer would otherwise keep a
  // pointer to it.
  renderer->SetShader(nullptr);
  EXPECT_EQ(shader.GetRefCount(), 0);
}

}  // namespace
