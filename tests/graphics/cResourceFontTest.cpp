// The "font" resource: the description written by tools/font_tool, the
// binary form through a pack, glyph substitution and unloading.

#include <gtest/gtest.h>

#include <iterator>

#include "FontTestSupport.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cResourceFont.h"

namespace {

using fonttest::CountLog;
using fonttest::WriteText;

// Tests fonts read from XML descriptions, from packs and from raw binary streams. Most tests write
// descriptions into the data folder, call Mount and fetch fonts by name, releasing each one when
// done. Others build a font directly on a stream, where AddRef makes it load and Release ends the
// use. Descriptions have to be written before Mount, and a stream has to be rewound before a font
// reads it. The binary tests check the written bytes and the reading separately, including damaged
// data.
class cResourceFontTest : public fonttest::FontFolderTest {};

// The attributes and children are inserted as they are, so callers must pass well-formed XML with
// its quotes in place.
std::string Element(const std::string& name, const std::string& attributes, const std::string& children) {
  return "<resource name=\"" + name + "\" type=\"font\" " + attributes + ">" + children + "</resource>";
}

std::string Describe(const std::string& name, const std::string& attributes, const std::string& children) {
  return "<resources>" + Element(name, attributes, children) + "</resources>";
}

// Equal sizes plus a match in b for each glyph of a are enough, since a code occurs once per font.
// Without the size check, extra glyphs in b would go unnoticed.
bool SameGlyphs(const cResourceFont& a, const cResourceFont& b) {
  if (a.GetGlyphs().size() != b.GetGlyphs().size()) return false;
  for (const auto& [code, g] : a.GetGlyphs()) {
    const sFontGlyph* o = b.GetGlyph(code);
    if (!o || o->x0 != g.x0 || o->y0 != g.y0 || o->x1 != g.x1 || o->y1 != g.y1 || o->texture != g.texture ||
        o->left != g.left || o->right != g.right)
      return false;
  }
  return true;
}

TEST_F(cResourceFontTest, DescriptionFromTheToolAndHeightRules) {
  // In "dup" the code 65 comes twice with different margins, to show that the second element
  // replaces the first whole instead of merging with it. The last two symbols lack a code or a
  // rectangle.
  WriteText("data/extra.resource",
            "<resources>" + Element("empty7", "height=\"7\"", "") +
                Element("dup", "space=\"9\" scale=\"2.5\" upper=\"true\"",
                        "<texture name=\"fontbox_0\"/>"
                        "<symbol char=\"65\" rect=\"0 0 4 4\" left=\"1\"/>"
                        "<symbol char=\"65\" rect=\"1 2 9 14\" right=\"2.5\"/>"
                        "<symbol rect=\"1 2 3 4\"/><symbol char=\"66\"/>") +
                "</resources>");
  WriteText("data/empty.resource", Describe("empty", "", ""));
  Mount();
  cResourceFont* box = Font("fontbox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetTextureNames(), (std::vector<std::string>{"fontbox_0", "fontbox_1"}));
  ASSERT_EQ(box->GetTextures().size(), 2u);
  EXPECT_NE(box->GetTextures()[0], nullptr);
  EXPECT_EQ(box->GetHeight(), 10);  // the tallest symbol
  EXPECT_EQ(box->GetSpace(), 4);
  EXPECT_EQ(box->GetGlyphs().size(), 9u);
  const sFontGlyph* b = box->GetGlyph('b');
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->x0, 10);
  EXPECT_EQ(b->x1, 16);
  EXPECT_EQ(b->left, 1.0f);
  EXPECT_EQ(box->GetGlyph('H')->texture, 1);

  cResourceFont* tall = Font("fontboxh");
  EXPECT_EQ(tall->GetHeight(), 8);       // the attribute, though symbols are taller
  EXPECT_EQ(tall->GetLineHeight(), 10);  // the cell height of the glyphs

  cResourceFont* empty = Font("empty");
  // With neither attributes nor symbols the defaults apply: line height 0, space 3 and scale 1.
  EXPECT_EQ(empty->GetLineHeight(), 0);
  EXPECT_EQ(empty->GetSpace(), 3);
  EXPECT_EQ(empty->GetScale(), 1.0f);

  cResourceFont* empty7 = Font("empty7");
  // There is no glyph cell to measure here, so the line height comes from the height attribute.
  EXPECT_EQ(empty7->GetLineHeight(), 7);
  empty7->Release();

  cResourceFont* dup = Font("dup");
  ASSERT_NE(dup, nullptr);
  ASSERT_EQ(dup->GetGlyphs().size(), 1u);  // symbols without char or rect are skipped
  const sFontGlyph* a = dup->GetGlyph('A');
  EXPECT_EQ(a->x0, 1);
  EXPECT_EQ(a->left, 0.0f);  // the later element's values only
  EXPECT_EQ(a->right, 2.5f);
  // No height is given, so it comes from the surviving rectangle, 14 - 2 = 12. The replaced first
  // symbol would have given 4.
  EXPECT_EQ(dup->GetHeight(), 12);
  EXPECT_EQ(dup->GetSpace(), 9);
  EXPECT_EQ(dup->GetScale(), 2.5f);
  EXPECT_TRUE(dup->IsUpper());
  for (cResourceFont* f : {box, tall, empty, dup}) f->Release();
}

TEST_F(cResourceFontTest, FindGlyphSubstitutes) {
  Mount();
  cResourceFont* box = Font("fontbox");
  ASSERT_NE(box, nullptr);
  // A code the font has comes back unchanged. An accented or similar letter falls back to its
  // plain form if the font has that, and otherwise to '?'. Codes 0, 9 and 32 come back as they
  // are.
  const struct {
    int32_t code, expected;
  } cases[] = {
      {0x00E9, 'e'}, {0x00EB, 'e'}, {0x00DF, 'B'}, {0x00C1, 'A'}, {0x0416, '?'}, {0x00E1, 'a'},
      {0x00C9, '?'},  // 'E' is not in the font
      {0x0107, '?'},  // 'c' neither
      {0, 0},        {9, 9},        {32, 32},      {'a', 'a'},   {'z', '?'},
  };
  for (const auto& c : cases) EXPECT_EQ(box->FindGlyph(c.code), c.expected) << std::hex << c.code;
  // These calls ask for the substitute alone, without regard to any font, so 'O' and 's' are
  // returned whether or not a font could draw them.
  EXPECT_EQ(cResourceFont::SubstituteOf(0x00C6), 'A');
  EXPECT_EQ(cResourceFont::SubstituteOf(0x0152), 'O');
  EXPECT_EQ(cResourceFont::SubstituteOf(0x017F), 's');
  EXPECT_EQ(cResourceFont::SubstituteOf(0x00F7), '-');
  // The code just after 0x017F has no substitute, which is reported as 0.
  EXPECT_EQ(cResourceFont::SubstituteOf(0x0180), 0);
  // 0x10061 cut to 16 bits is 0x0061, the code of 'a'.
  EXPECT_TRUE(box->HasGlyph(0x10000 + 'a'));  // only the 16-bit code counts
  box->Release();
}

TEST_F(cResourceFontTest, BinaryFormThroughAPackReproducesTheFont) {
  WriteText("data/scaled.resource", Describe("scaled", "space=\"6\" scale=\"0.5\" upper=\"1\" height=\"20\"",
                                             "<texture name=\"fontbox_1\"/><texture name=\"nosuch\"/>"
                                             "<symbol char=\"1046\" rect=\"1 2 3 4\" left=\"-1.5\" tex_id=\"1\"/>"));
  Mount();
  {
    // The inner block closes the pack file before it is mounted below; otherwise part of it might
    // still be unwritten.
    cFileStream out("fonts.pack", 0, 6, 2);
    GetResourceManager()->SavePack("data", out, 0);
  }
  cResourceFont* held = Font("fontbox");  // still referenced when the manager goes
  ASSERT_NE(held, nullptr);
  // Destroying the singletons discards the manager that knows the data folder. The font types are
  // registered again before the pack is added, so the fonts fetched next come from the pack.
  SingletoneBase::DestroyAll();
  fonttest::RegisterFontTypes();
  GetResourceManager()->AddFile("fonts.pack");
  cResourceFont* packedBox = Font("fontbox");
  cResourceFont* packedScaled = Font("scaled");
  ASSERT_NE(packedBox, nullptr);
  ASSERT_NE(packedScaled, nullptr);
  EXPECT_EQ(packedScaled->GetTextureNames(), (std::vector<std::string>{"fontbox_1", "nosuch"}));
  EXPECT_EQ(packedScaled->GetHeight(), 20);
  EXPECT_EQ(packedScaled->GetSpace(), 6);
  EXPECT_EQ(packedScaled->GetScale(), 0.5f);
  EXPECT_TRUE(packedScaled->IsUpper());
  ASSERT_NE(packedScaled->GetGlyph(1046), nullptr);
  // A code above 255 and a negative, fractional margin check that the binary form keeps the full
  // range of both.
  EXPECT_EQ(packedScaled->GetGlyph(1046)->left, -1.5f);
  EXPECT_NE(packedScaled->GetTextures()[0], nullptr);
  EXPECT_EQ(packedScaled->GetTextures()[1], nullptr);  // unknown name: empty handle

  // The pack's font equals the one read from the description.
  cResourceFont fresh("fontbox", cResourceSource("data/fontbox.resource", true));
  // This font is built outside the manager, so the reference taken here is what makes it read its
  // description.
  fresh.AddRef();
  EXPECT_TRUE(SameGlyphs(*packedBox, fresh));
  EXPECT_EQ(packedBox->GetTextureNames(), fresh.GetTextureNames());
  EXPECT_EQ(packedBox->GetHeight(), fresh.GetHeight());
  EXPECT_EQ(packedBox->GetSpace(), fresh.GetSpace());
  fresh.Release();
  packedBox->Release();
  packedScaled->Release();
}

TEST_F(cResourceFontTest, DamagedBinaryKeepsTheGlyphs) {
  Mount();
  cResourceFont* box = Font("fontbox");
  ASSERT_NE(box, nullptr);
  cMemoryStream full;
  box->WriteData(full);
  // The cuts fall at different stages: no data at all, inside the length of the first texture
  // name, inside the first glyph's code (the two names, height and count end at byte 38), and one
  // byte short of the end.
  for (uint32_t cut : {0u, 6u, 40u, full.GetSize() - 1}) {
    auto stream = std::make_shared<cMemoryStream>();
    stream->Write(full.GetData(), cut);
    // Writing leaves the position at the end of the stream, so without this the font would find
    // nothing to read.
    stream->Seek(0, 0);
    cResourceFont copy("copy", cResourceSource(stream, ""));
    copy.AddRef();
    EXPECT_TRUE(copy.GetGlyphs().empty()) << cut;
    // Texture names come first in the data and may already have been read when the damage shows,
    // yet none may remain in the font.
    EXPECT_TRUE(copy.GetTextureNames().empty()) << cut;
    copy.Release();
  }
  // A glyph count far beyond the data is refused before anything is read.
  auto stream = std::make_shared<cMemoryStream>();
  const uint8_t huge[] = {0, 0, 0, 0, 10, 0, 0, 0, 0xff, 0xff, 0xff, 0x0f};
  stream->Write(huge, sizeof huge);
  stream->Seek(0, 0);
  cResourceFont copy("copy", cResourceSource(stream, ""));
  copy.AddRef();
  EXPECT_TRUE(copy.GetGlyphs().empty());
  copy.Release();
  box->Release();
}

TEST_F(cResourceFontTest, UnloadKeepsGlyphsAndAReferenceResolvesTexturesAgain) {
  Mount();
  cResourceFont* box = Font("fontbox");
  ASSERT_NE(box, nullptr);
  cResource* texture = box->GetTextures()[0];
  // The font's reference is the only one on this texture, so the count shows directly whether the
  // font lets go of it.
  EXPECT_EQ(texture->GetRefCount(), 1);
  // This is a copy, not a reference, so it keeps the old size to compare with even if the font
  // changes its own table.
  const auto glyphs = box->GetGlyphs();
  // Dropping the last reference unloads the font but does not delete it: the texture handles go,
  // while glyphs and names remain and the object can be used again.
  box->Release();
  EXPECT_TRUE(box->GetTextures().empty());
  EXPECT_EQ(texture->GetRefCount(), 0);
  EXPECT_EQ(box->GetGlyphs().size(), glyphs.size());
  // A new reference resolves the kept names to handles again and finds the same texture object as
  // before.
  box->AddRef();
  EXPECT_EQ(box->GetTextureNames().size(), 2u);  // not appended twice
  ASSERT_EQ(box->GetTextures().size(), 2u);
  EXPECT_EQ(box->GetTextures()[0], texture);
  EXPECT_EQ(box->GetGlyphs().size(), glyphs.size());
  box->Release();
}

TEST_F(cResourceFontTest, GlyphOnATextureTheFontLacksIsDropped) {
  // One texture makes 0 the only valid index, so 5 and -1 are both refused. The third symbol has
  // no tex_id and counts as index 0.
  WriteText("data/bad.resource", Describe("bad", "", "<texture name=\"fontbox_0\"/>"
                                                     "<symbol char=\"65\" rect=\"0 0 8 10\" tex_id=\"5\"/>"
                                                     "<symbol char=\"66\" rect=\"0 0 8 10\" tex_id=\"-1\"/>"
                                                     "<symbol char=\"67\" rect=\"0 0 8 10\"/>"));
  Mount();
  cResourceFont* bad = Font("bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->HasGlyph('A'));
  EXPECT_FALSE(bad->HasGlyph('B'));
  EXPECT_TRUE(bad->HasGlyph('C'));
  // The exact message is counted, so a glyph dropped silently or reported twice also fails.
  EXPECT_EQ(CountLog("Font \"bad\": glyph 65 uses texture 5 of 1, dropped"), 1);
  EXPECT_EQ(CountLog("Font \"bad\": glyph 66 uses texture -1 of 1, dropped"), 1);
  bad->Release();
}

TEST_F(cResourceFontTest, GoldenBinaryForm) {
  WriteText("data/golden.resource",
            Describe("golden", "space=\"5\" scale=\"0.5\" upper=\"1\" height=\"12\"",
                     "<texture name=\"t\"/><symbol char=\"65\" rect=\"1 2 9 14\" left=\"0.5\" right=\"-1\"/>"));
  // Fixes the binary layout field by field: integers and floats take four bytes with the lowest
  // first, a name is its length followed by its characters without a terminator, and the upper
  // flag is a single byte.
  const unsigned char expected[] = {
      1, 0, 0, 0, 1, 0, 0, 0, 't',  // texture names: "t"
      12, 0, 0, 0,                  // height
      1, 0, 0, 0,                   // glyphs
      65, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0,  // 'A' 1 2 9 14, texture 0
      0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF,  // left 0.5, right -1
      5, 0, 0, 0,                       // space
      0, 0, 0, 0x3F,                    // scale 0.5
      1};                               // upper
  Mount();
  cResourceFont* golden = Font("golden");
  ASSERT_NE(golden, nullptr);
  cMemoryStream written;
  golden->WriteData(written);
  golden->Release();
  // Comparing as strings with explicit lengths copes with the zero bytes and also catches missing
  // or surplus data.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.GetData()), written.GetSize()),
            std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  // Reading starts from the fixed bytes and not from the written stream, so a mistake made the
  // same way in writing and reading cannot cancel out.
  auto stream = std::make_shared<cMemoryStream>();
  stream->Write(expected, sizeof expected);
  stream->Seek(0, 0);
  cResourceFont read("read", cResourceSource(stream, ""));
  read.AddRef();
  EXPECT_EQ(read.GetTextureNames(), std::vector<std::string>{"t"});
  EXPECT_EQ(read.GetHeight(), 12);
  EXPECT_EQ(read.GetSpace(), 5);
  EXPECT_EQ(read.GetScale(), 0.5f);
  EXPECT_TRUE(read.IsUpper());
  ASSERT_EQ(read.GetGlyphs().size(), 1u);
  const sFontGlyph* a = read.GetGlyph('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(std::vector<int32_t>({a->x0, a->y0, a->x1, a->y1, a->texture}), std::vector<int32_t>({1, 2, 9, 14, 0}));
  EXPECT_EQ(a->left, 0.5f);
  EXPECT_EQ(a->right, -1.0f);
  read.Release();
}

}  // namespace

namespace {

// A file that cannot be opened gives an empty string and no error, so callers need another sign
// that the fixture was really read. Binary mode keeps the bytes unchanged.
std::string FontBadInput(const std::string& file) {
  std::ifstream in(std::filesystem::path(MV_FIXTURES_DIR) / "bad_inputs" / file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(cResourceFontTest, RectanglesWhoseSidesLeave32BitsAreRefused) {
  // The fuzzed description: a symbol whose top edge is the lowest int.
  WriteText("data/bad.resource", FontBadInput("symbol-rect-int-min.resource"));
  // The first width would be 2147483647 + 2147483648 = 4294967295, too large for a signed 32-bit
  // integer. The second has an edge of 2^32, which would turn into 0 if cut to 32 bits. The last
  // one has a negative edge but a valid height of 5 + 5 = 10, so it must stay.
  WriteText("data/wide.resource", Describe("wide", "", "<texture name=\"fontbox_0\"/>"
                                                       "<symbol char=\"66\" rect=\"-2147483648 0 2147483647 1\"/>"
                                                       "<symbol char=\"67\" rect=\"0 0 1 4294967296\"/>"
                                                       "<symbol char=\"68\" rect=\"0 -5 7 5\"/>"));
  Mount();
  cResourceFont* bad = Font("f");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(bad->GetGlyphs().empty());
  EXPECT_EQ(bad->GetLineHeight(), 0);
  // The height would be 1 + 2147483648 = 2147483649, just past the largest signed 32-bit value.
  EXPECT_EQ(CountLog("Font \"f\": symbol rectangle \"0 -2147483648 1 1\" out of range, skipped"), 1);
  cResourceFont* wide = Font("wide");
  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(wide->HasGlyph('B'));
  EXPECT_FALSE(wide->HasGlyph('C'));
  EXPECT_TRUE(wide->HasGlyph('D'));
  EXPECT_EQ(wide->GetLineHeight(), 10);
  // One symbol from "f" and two from "wide" make three; the valid rectangle with the negative edge
  // adds no message.
  EXPECT_EQ(CountLog("out of range, skipped"), 3);

  // The binary form refuses the same cell as damage, keeping no glyph.
  const std::string cell = FontBadInput("glyph-cell-int-min.bfont");
  // An empty string from a missing fixture would also give a font without glyphs, so the size is
  // checked before the result is relied on.
  ASSERT_EQ(cell.size(), 58u);
  auto stream = std::make_shared<cMemoryStream>();
  stream->Write(cell.data(), uint32_t(cell.size()));
  stream->Seek(0, 0);
  cResourceFont copy("copy", cResourceSource(stream, ""));
  copy.AddRef();
  EXPECT_TRUE(copy.GetGlyphs().empty());
  EXPECT_EQ(copy.GetLineHeight(), 0);
  // In the description only the bad symbol is skipped, but in binary data the same rectangle makes
  // the whole font count as damaged, reported once.
  EXPECT_EQ(CountLog("Font \"copy\" is damaged"), 1);
  copy.Release();
  for (cResourceFont* f : {bad, wide}) f->Release();
}

}  // namespace
