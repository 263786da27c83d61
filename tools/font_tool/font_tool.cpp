// Writes bitmap fonts for the engine: a description file (".resource" with
// one "font" resource) and its PNG atlases.
//
//   font_tool boxes <out folder> <name> [height]
//     A test font of solid boxes, one distinct colour per glyph, on two
//     textures; "height" is written only when given.
//   font_tool render <ttf file> <pixel size> <out folder> <name>
//     Real glyphs rendered with FreeType: white, coverage in alpha.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PngWriter.h"

namespace {

// The rectangle is in atlas pixels and half-open: x1 and y1 lie just past the glyph. "texture"
// indexes sFont::textures.
struct sSymbol {
  int code;
  int x0, y0, x1, y1;
  int texture;
  float left, right;
};

struct sFont {
  std::string name;
  int space = 3;
  float scale = 1.0f;
  int height = -1;  // -1: not written
  std::vector<std::string> textures;
  std::vector<sSymbol> symbols;
};

// Attributes equal to zero are left out for symbols, so a glyph on the first texture carries no
// tex_id. Everything is formatted in memory before the file is opened.
bool WriteDescription(const std::string& path, const sFont& font) {
  std::ostringstream out;
  out << "<resources>\n  <resource name=\"" << font.name << "\" type=\"font\" space=\"" << font.space
      << "\" scale=\"" << font.scale << "\"";
  if (font.height >= 0) out << " height=\"" << font.height << "\"";
  out << ">\n";
  for (const std::string& t : font.textures) out << "    <texture name=\"" << t << "\"/>\n";
  for (const sSymbol& s : font.symbols) {
    out << "    <symbol char=\"" << s.code << "\" rect=\"" << s.x0 << ' ' << s.y0 << ' ' << s.x1 << ' '
        << s.y1 << "\"";
    if (s.left != 0) out << " left=\"" << s.left << "\"";
    if (s.right != 0) out << " right=\"" << s.right << "\"";
    if (s.texture != 0) out << " tex_id=\"" << s.texture << "\"";
    out << "/>\n";
  }
  out << "  </resource>\n</resources>\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << out.str();
  return bool(file);
}

// The colour is packed as 0xRRGGBB and alpha is set opaque. The rectangle must lie inside the
// image, since At does no range check.
void FillBox(sImage& image, const sSymbol& s, uint32_t rgb) {
  for (int y = s.y0; y < s.y1; ++y)
    for (int x = s.x0; x < s.x1; ++x) {
      uint8_t* p = image.At(x, y);
      p[0] = rgb >> 16;
      p[1] = (rgb >> 8) & 0xFF;
      p[2] = rgb & 0xFF;
      p[3] = 255;
    }
}

// The glyphs of the box font. Tests rely on these values.
struct sBox {
  char code;
  int texture, x0, width;
  float left, right;
  uint32_t rgb;
};
constexpr int kBoxCell = 10;
const sBox kBoxes[] = {
    {'a', 0, 0, 8, 0, 1, 0xFF0000}, {'b', 0, 10, 6, 1, 0, 0x00FF00}, {'e', 0, 20, 8, 0, 0, 0x0000FF},
    {'B', 0, 30, 8, 0, 0, 0xFFFF00}, {'.', 0, 40, 2, 0, 1, 0xFF00FF}, {'H', 1, 0, 8, 0, 0, 0x00FFFF},
    {'l', 1, 10, 4, 0, 0, 0xFF8000}, {'o', 1, 20, 8, 0, 0, 0x8000FF}, {'A', 1, 30, 8, 0, 0, 0xFFFFFF},
};

// Each box becomes a symbol on rows 2 to 11 of its texture. For example 'b', with x0 10 and width
// 6, gets the rect 10 2 16 12.
int Boxes(const std::string& folder, const std::string& name, int height) {
  sFont font;
  font.name = name;
  font.space = 4;
  font.height = height;
  std::vector<sImage> images(2, sImage(64, 16));
  for (int t = 0; t < 2; ++t) font.textures.push_back(name + "_" + std::to_string(t));
  for (const sBox& b : kBoxes) {
    sSymbol s{b.code, b.x0, 2, b.x0 + b.width, 2 + kBoxCell, b.texture, b.left, b.right};
    font.symbols.push_back(s);
    FillBox(images[b.texture], s, b.rgb);
  }
  for (int t = 0; t < 2; ++t)
    if (!WritePng(folder + "/" + font.textures[t] + ".png", images[t])) return 1;
  return WriteDescription(folder + "/" + name + ".resource", font) ? 0 : 1;
}

// Space is absent because Render stores its advance in font.space instead of giving it a symbol.
std::vector<int> RenderedCodes() {
  std::vector<int> codes;
  for (int c = 33; c < 127; ++c) codes.push_back(c);
  for (int c = 0xA1; c < 0x180; ++c) codes.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2026}) codes.push_back(c);
  return codes;
}

int Render(const std::string& ttf, int pixels, const std::string& folder, const std::string& name) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0) return 1;
  if (FT_New_Face(library, ttf.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, pixels) != 0) {
    std::fprintf(stderr, "font_tool: cannot open %s\n", ttf.c_str());
    return 1;
  }
  // FreeType metrics are 26.6 fixed point, so the shift by 6 yields whole pixels. The descender is
  // normally negative, so subtracting it adds height: 15 and -4 give a cell of 19.
  const int ascender = int(face->size->metrics.ascender >> 6);
  const int cell = ascender - int(face->size->metrics.descender >> 6);
  constexpr uint32_t kWidth = 512, kHeight = 512;
  sFont font;
  font.name = name;
  std::vector<sImage> images;
  int x = 0, y = kHeight;  // forces a first texture
  if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) font.space = int(face->glyph->advance.x >> 6);
  for (int code : RenderedCodes()) {
    // Index 0 means the face has no such glyph. Those codes are skipped, so the description lists
    // only what was rendered.
    if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const int advance = int(g->advance.x >> 6);
    // Takes in ink that reaches past the advance. With advance 10, bitmap_left 1 and bitmap width
    // 11, width is 12 and the symbol's right value becomes -2.
    const int width = std::max(advance, g->bitmap_left + int(g->bitmap.width));
    // The extra 2 leaves a one-pixel empty border on both sides of the cell. This row wrap must
    // precede the texture check, because it may push y past the bottom.
    if (x + width + 2 > int(kWidth)) x = 0, y += cell + 2;
    if (y + cell + 2 > int(kHeight)) {
      images.emplace_back(kWidth, kHeight);
      font.textures.push_back(name + "_" + std::to_string(images.size() - 1));
      x = 0, y = 0;
    }
    sImage& image = images.back();
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        // The baseline sits ascender pixels below the cell top, and bitmap_top counts upwards from
        // it. With y 0, ascender 15 and bitmap_top 12, the first bitmap row lands on py 4.
        int px = x + 1 + g->bitmap_left + int(col), py = y + 1 + ascender - g->bitmap_top + int(row);
        // Drops ink outside the cell, such as a negative bitmap_left, so it can't run into the
        // border or a neighbouring glyph.
        if (px < x + 1 || px >= x + 1 + width || py < y + 1 || py >= y + 1 + cell) continue;
        uint8_t* p = image.At(px, py);
        p[0] = p[1] = p[2] = 255;
        // Rows are stepped by pitch, not width, because FreeType may pad them. The pixels are
        // copied now since the next FT_Load_Char reuses the glyph slot.
        p[3] = g->bitmap.buffer[row * g->bitmap.pitch + col];
      }
    font.symbols.push_back({code, x + 1, y + 1, x + 1 + width, y + 1 + cell, int(images.size()) - 1, 0,
                            float(advance - width)});
    x += width + 2;
  }
  // The atlases hold their own copies of the pixels, so FreeType can be released before anything
  // is written.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  for (size_t t = 0; t < images.size(); ++t)
    if (!WritePng(folder + "/" + font.textures[t] + ".png", images[t])) return 1;
  return WriteDescription(folder + "/" + name + ".resource", font) ? 0 : 1;
}

}  // namespace

// Returns 0 on success, 1 when a command fails and 2 for bad usage. A missing height is passed as
// -1, which keeps the attribute out of the description.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 3 && args[0] == "boxes")
    return Boxes(args[1], args[2], args.size() > 3 ? std::atoi(args[3].c_str()) : -1);
  if (args.size() == 5 && args[0] == "render") return Render(args[1], std::atoi(args[2].c_str()), args[3], args[4]);
  std::fprintf(stderr,
               "usage: font_tool boxes <out folder> <name> [height]\n"
               "       font_tool render <ttf file> <pixel size> <out folder> <name>\n");
  return 2;
}
