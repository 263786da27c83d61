/*
 * Text becomes textured quads in two steps, layout and drawing, with a cTextVertexBuffer carrying
 * the result between them. DrawText and DrawTextOnSpline call Prepare, which sizes and locks the
 * vertex buffer and gives each font texture its own region; the layout fills the regions through
 * sLayout::WriteQuad, and Finish drops empty batches and unlocks. Draw takes that finished
 * geometry, shifts the world matrix by GetAlignmentShift, draws the batches and puts the old state
 * back. Alignment is read from the geometry's flags, while drawFlags carries the cut to one line.
 * PrintF runs the whole path on the object's own geometry, which needs a font first.
 */
#include "graphics/cGraphicsTextBase.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/cMatrix4.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceFont.h"
#include "graphics/cTextureStage.h"
#include "resources/cResourceManager.h"

namespace {

// Logged under the names the engine's log readers already know.
const char* const kSource = "source\\cGraphicsTextBase";

constexpr char16_t kNoLineStart[] = {0x0021, 0x0029, 0x002C, 0x002D, 0x003A, 0x003B, 0x003F, 0x2019,
                                     0x201D, 0x3001, 0x3002, 0x300D, 0xFF01, 0xFF02, 0xFF07, 0xFF09,
                                     0xFF0C, 0xFF0D, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F};

// A quad moved along a polyline when it overlaps the previous one is given
// up after this many steps (a zero-length polyline never moves it).
constexpr int kMaxPlacementSteps = 4096;

enum eTokenKind { tkBreak, tkBlanks, tkWord };

// A half-open range [begin, end) of code unit indices into the text that was tokenized; it holds
// no characters itself, so it is useful only beside that same string.
struct sToken {
  eTokenKind kind;
  size_t begin, end;
};

// Splits text into runs that cover it without gaps. Blanks and words are taken as long as they
// last, but each break character is a token of its own, so two in a row later give an empty line.
// "ab  c\n" becomes word [0,2), blanks [2,4), word [4,5), break [5,6).
std::vector<sToken> Tokenize(const std::u16string& text) {
  std::vector<sToken> tokens;
  auto isBlank = [](char16_t c) { return c == 9 || c == 32; };
  auto isBreak = [](char16_t c) { return c == 10 || c == 13; };
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    if (isBreak(text[i])) {
      tokens.push_back({tkBreak, i, i + 1});
      ++i;
      continue;
    }
    bool blank = isBlank(text[i]);
    while (i < text.size() && !isBreak(text[i]) && isBlank(text[i]) == blank) ++i;
    tokens.push_back({blank ? tkBlanks : tkWord, start, i});
  }
  return tokens;
}

// The scale applies to the texel width alone; left and right are added as they are. LayOutLines
// moves its pen by the same sum, so measured and placed widths agree.
float Advance(const sFontGlyph& g, float scale) { return float(g.x1 - g.x0) * scale + g.left + g.right; }

// Corner order is shared by both layouts, Overlap and WriteQuad: before any rotation 0 is lower
// left, 1 upper left, 2 upper right and 3 lower right, with y pointing up.
struct sQuadCorners {
  float x[4], y[4];
};

// Zero-width or zero-height quads make no polygon and never overlap, so the
// overlap retry always advances.
bool Overlap(const sQuadCorners& a, const sQuadCorners& b) {
  auto shape = [](const sQuadCorners& q, b2PolygonShape& out) {
    // In the shared corner order the edge 0 to 3 is the width and 0 to 1 the height, also after
    // rotation.
    float w = std::hypot(q.x[3] - q.x[0], q.y[3] - q.y[0]);
    float h = std::hypot(q.x[1] - q.x[0], q.y[1] - q.y[0]);
    // Written as a negated >= so that a NaN size is refused too, before Box2D has to build a hull
    // from it.
    if (!(w >= 0.01f) || !(h >= 0.01f)) return false;
    b2Vec2 points[4];
    for (int i = 0; i < 4; ++i) points[i].Set(q.x[i], q.y[i]);
    out.Set(points, 4);
    out.m_radius = b2_polygonRadius;
    return true;
  };
  b2PolygonShape pa, pb;
  if (!shape(a, pa) || !shape(b, pb)) return false;
  b2Transform identity;
  identity.SetIdentity();
  // The corners are already in one common space, hence two identity transforms. Box2D counts the
  // polygon radii in this test, so quads that almost touch are reported as overlapping.
  return b2TestOverlap(&pa, 0, &pb, 0, identity, identity);
}

}  // namespace

// What one layout writes into: the locked vertices, one region per texture.
struct cGraphicsTextBase::sLayout {
  cResourceFont* font = nullptr;
  sTextVertex* vertices = nullptr;
  int32_t regionQuads = 0;  // quads each texture's region holds
  std::vector<float> fu, fv;

  void WriteQuad(cTextVertexBuffer& geometry, const sFontGlyph& g, const float cx[4], const float cy[4],
                 bool lineLayout) {
    size_t t = size_t(g.texture);
    // fu, fv and the batches are all indexed by the glyph's texture number, so a glyph pointing
    // past them is dropped.
    if (t >= fu.size()) return;
    sTextBatch& batch = geometry.GetBatches()[t];
    if (batch.triangles / 2 >= regionQuads) return;
    // A quad is two triangles but four vertices, so triangles * 2 is the next free vertex of the
    // region: after 3 quads triangles is 6 and writing goes on at vertex 12.
    sTextVertex* v = vertices + batch.firstVertex + batch.triangles * 2;
    const float uL = float(g.x0) * fu[t], uR = float(g.x1) * fu[t], vT = float(g.y0) * fv[t];
    const float vB = (float(g.y1) + (lineLayout ? 1.0f : 0.0f)) * fv[t];  // no int overflow at the range's end
    // Texture rows run downwards while text y runs upwards, so the lower corners 0 and 3 take the
    // bottom coordinate vB.
    const float u[4] = {uL, uL, uR, uR}, tv[4] = {vB, vT, vT, vB};
    for (int i = 0; i < 4; ++i) {
      v[i] = {cx[i], cy[i], 0.0f, u[i], tv[i]};
      // For text on a polyline these grown bounds are the final ones; LayOutLines replaces them
      // with line metrics at its end.
      geometry.GetBounds().Grow(cVector3(cx[i], cy[i], 0.0f));
    }
    batch.triangles += 2;
  }
};

cGraphicsTextBase::cGraphicsTextBase()
    : m_noLineStart(std::begin(kNoLineStart), std::end(kNoLineStart)),
      m_own(std::make_unique<cTextVertexBuffer>(true)),
      m_material(cMaterial::CreateForTexture(nullptr)) {
  m_material->SetBlendMode(1);
}

cGraphicsTextBase::~cGraphicsTextBase() = default;

int cGraphicsTextBase::RegisterFont(int id, const std::string& name) {
  // The table keeps no reference: registered resources live as long as the
  // manager, and a reference here would keep every font loaded.
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  auto it = GetFontRegistry().find(name);
  if (it == GetFontRegistry().end() || name.empty()) return 0;
  m_fonts[id] = static_cast<cResourceFont*>(it->second);
  return id;
}

void cGraphicsTextBase::SetFontNoFilter(int id, bool noFilter) {
  auto it = m_fonts.find(id);
  if (it != m_fonts.end()) it->second->SetFiltered(!noFilter);
}

cResourceFont* cGraphicsTextBase::GetFont(int id) {
  auto it = m_fonts.find(id);
  if (it != m_fonts.end()) return it->second;
  LogLine(llInfo, kSource, 302, "Font : %i , wasn't found\n", id);
  // The map is ordered, so begin() is the smallest id. With no font registered the result is null,
  // which Prepare answers by laying out nothing.
  return m_fonts.empty() ? nullptr : m_fonts.begin()->second;
}

// Unlike GetFont, an unknown id neither logs nor falls back to another font; it simply has no
// glyphs.
bool cGraphicsTextBase::HasGlyph(int id, int32_t code) {
  auto it = m_fonts.find(id);
  return it != m_fonts.end() && it->second->HasGlyph(code);
}

void cGraphicsTextBase::SelectFont(int id) { m_own->SetFont(GetFont(id)); }

// True means the vertex buffer is left locked and the caller must reach Finish. On false there is
// nothing to unlock, and the batches cleared at the top make Draw return early instead of showing
// the previous text.
bool cGraphicsTextBase::Prepare(cTextVertexBuffer& geometry, const std::u16string& text, sLayout& layout) {
  geometry.GetBatches().clear();
  geometry.SetSlotVertexCount(0);
  cResourceFont* font = geometry.GetFont();
  if (!font) return false;
  cDirectXVertexBuffer& vb = geometry.GetVertexBuffer();
  if (text.empty()) {
    vb.Resize(0);
    return false;
  }
  const std::vector<cResource*>& textures = font->GetTextures();
  if (std::find(textures.begin(), textures.end(), nullptr) != textures.end()) {
    LogLine(llError, kSource, 968, "font texture missing in font: %s", font->GetName().c_str());
    vb.Resize(0);
    return false;
  }
  geometry.GetBounds().Reset();
  // Three more quads than characters: "..." may follow the text.
  layout.regionQuads = int32_t(text.size()) + 3;
  // The whole text may fall on any one texture, so each region is sized for all of it. With 2
  // textures and 10 characters a region holds 13 quads, the buffer 2 * 13 * 4 = 104 vertices, and
  // the second region starts at vertex 52 and index 78.
  const uint32_t T = uint32_t(textures.size());
  vb.Resize(T * uint32_t(layout.regionQuads) * 4);
  void* locked = T == 0 ? nullptr : vb.Lock(0, 0, cDirectXVertexBuffer::kLockDiscard);
  if (!locked) {
    vb.Resize(0);
    return false;
  }
  // Counts the characters alone, without the three spare quads per region: 80 rather than 104 in
  // the case above.
  geometry.SetSlotVertexCount(T * uint32_t(text.size()) * 4);
  // A discarding lock hands back undefined memory, and a region is rarely filled to its end;
  // zeroed vertices leave the unused quads without area.
  std::memset(locked, 0, size_t(vb.GetCount()) * sizeof(sTextVertex));
  layout.font = font;
  layout.vertices = static_cast<sTextVertex*>(locked);
  for (uint32_t t = 0; t < T; ++t) {
    sTextBatch batch;
    batch.firstVertex = int32_t(t) * layout.regionQuads * 4;
    batch.firstIndex = int32_t(t) * layout.regionQuads * 6;
    batch.texture = textures[t];
    geometry.GetBatches().push_back(batch);
    // Texture coordinates span the image's used rectangle; a texture that
    // did not decode keeps texel units and is skipped when drawn.
    const cDirectXTexture* image = cTextureStage::DeviceTextureOf(textures[t]);
    const platform::sRdRect r = image ? image->GetRect() : platform::sRdRect{};
    const bool known = r.right > r.left && r.bottom > r.top;
    layout.fu.push_back(known ? 1.0f / float(r.right - r.left) : 1.0f);
    layout.fv.push_back(known ? 1.0f / float(r.bottom - r.top) : 1.0f);
  }
  return true;
}

// Must come after the last WriteQuad. Erasing a batch shifts those behind it, and then a glyph's
// texture number would no longer index its own batch.
void cGraphicsTextBase::Finish(cTextVertexBuffer& geometry) {
  auto& batches = geometry.GetBatches();
  batches.erase(std::remove_if(batches.begin(), batches.end(), [](const sTextBatch& b) { return b.triangles == 0; }),
                batches.end());
  geometry.GetVertexBuffer().Unlock();
}

bool cGraphicsTextBase::IsRightAligned(int flags) const { return (flags & 0x1) != 0; }

void cGraphicsTextBase::DrawText(const sTextRect& rect, cTextVertexBuffer& geometry, const char16_t* text,
                                 int drawFlags) {
  std::u16string s = text ? std::u16string(text) : std::u16string();
  sLayout layout;
  if (!Prepare(geometry, s, layout)) return;
  LayOutLines(rect, geometry, s, drawFlags, layout);
  Finish(geometry);
}

// Works in two passes: tokens are first gathered into lines with their widths, because the
// starting x of an aligned line and the height of the first line depend on totals; then the glyphs
// are placed line by line.
void cGraphicsTextBase::LayOutLines(const sTextRect& rect, cTextVertexBuffer& geometry, const std::u16string& text,
                                    int drawFlags, sLayout& layout) {
  cResourceFont& font = *layout.font;
  const float scale = font.GetScale();
  const float W = float(rect.right - rect.left);
  const float L = float(font.GetHeight()) * scale;
  const int flags = geometry.GetFlags();
  geometry.SetLineHeight(L);
  geometry.GetOverflowText().clear();

  auto tokenWidth = [&](const sToken& t) {
    // Each blank, tab or space, is one font space wide and is not scaled.
    if (t.kind == tkBlanks) return float((t.end - t.begin) * size_t(font.GetSpace()));
    float w = 0;
    for (size_t i = t.begin; i < t.end; ++i)
      if (const sFontGlyph* g = font.GetGlyph(text[i])) w += Advance(*g, scale);
    return w;
  };
  struct sLine {
    std::vector<sToken> tokens;
    float width = 0;
    bool dots = false;
  };
  std::vector<sLine> lines;
  const std::vector<sToken> tokens = Tokenize(text);
  bool newLine = true;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const sToken& token = tokens[i];
    if (newLine) {
      // Checked when a line is about to open, and not for the first, so even a box that is too low
      // gets one line. With a box 50 high and L = 20 two lines fit; a third would need 60, so its
      // first token and all after it go to the overflow text.
      if ((flags & cTextVertexBuffer::kOverflow) && !lines.empty() &&
          float(lines.size() + 1) * L > float(rect.bottom - rect.top)) {
        geometry.GetOverflowText() = text.substr(token.begin);
        break;
      }
      lines.emplace_back();
      newLine = false;
    }
    sLine& line = lines.back();
    if (token.kind == tkBreak) {
      // In short text an explicit break ends the text just as a full line does, and what follows
      // it is replaced by the dots.
      if (drawFlags & kShortText) {
        line.dots = true;
        break;
      }
      newLine = true;
      continue;
    }
    const float w = tokenWidth(token);
    // The comparison is strict: with W = 100 and 60 already used, a word 40 wide does not fit and
    // wraps.
    if (m_skipWrap || line.width + w < W) {
      line.tokens.push_back(token);
      line.width += w;
      continue;
    }
    // A token too wide for an empty line still gets that line to itself, unbroken. Sending it on
    // to the next line instead would repeat forever, since no line is wider.
    if (line.tokens.empty()) {
      line.tokens.push_back(token);
      line.width += w;
    } else if (token.kind == tkWord) {
      // Safe from wrapping below zero, as the line already holds an earlier token. Blanks that do
      // not fit are not stepped back to, so they vanish at the wrap and the next line starts with
      // the word.
      --i;  // starts the next line
    }
    if (drawFlags & kShortText) {
      line.dots = true;
      break;
    }
    newLine = true;
  }

  const size_t N = lines.size();
  const bool replace = (flags & cTextVertexBuffer::kReplaceMissing) != 0;
  float minX = 0, maxX = 0;
  // Leaves the pen where it is when the font gives no glyph, so such a character takes no room, as
  // in tokenWidth.
  auto place = [&](int32_t code, float& pen, float y) {
    const sFontGlyph* g = font.GetGlyph(code);
    if (!g) return;
    const float w = float(g->x1 - g->x0) * scale, h = float(g->y1 - g->y0) * scale;
    const float x = pen + g->left;
    const float cx[4] = {x, x, x + w, x + w}, cy[4] = {y, y + h, y + h, y};
    layout.WriteQuad(geometry, *g, cx, cy, true);
    pen += g->left + w + g->right;
  };
  for (size_t k = 0; k < N; ++k) {
    const sLine& line = lines[k];
    // The last line sits at y = 0 and earlier ones stack above it: three lines with L = 20 get 40,
    // 20 and 0.
    const float y = float(N - 1 - k) * L;
    float x = 0;
    if (IsRightAligned(flags))
      x = m_invertHorizontal ? 0 : W - line.width;
    else if (flags & 0x2)
      x = (W - line.width) * 0.5f;
    else if (m_invertHorizontal)
      x = W - line.width;
    float pen = x;
    for (const sToken& token : line.tokens) {
      if (token.kind == tkBlanks) {
        pen += tokenWidth(token);
        continue;
      }
      for (size_t i = token.begin; i < token.end; ++i)
        place(replace ? font.FindGlyph(text[i]) : text[i], pen, y);
    }
    // The dots come after the measured tokens and are not in line.width, so they do not move an
    // aligned line; maxX does include them.
    if (line.dots)
      for (int d = 0; d < 3; ++d) place('.', pen, y);
    minX = k == 0 ? x : std::min(minX, x);
    maxX = std::max(maxX, pen);
  }
  const float H = float(font.GetLineHeight()) * scale;
  // N is unsigned, so N - 1 is taken only when there is a line. Lines are L apart, but the topmost
  // counts with the font's line height H.
  geometry.GetBounds() = cBox3(cVector3(minX, 0, 0), cVector3(std::max(maxX, 0.0f), float(N ? N - 1 : 0) * L + H, 0));
}

void cGraphicsTextBase::DrawTextOnSpline(const std::vector<cVector3>& points, cTextVertexBuffer& geometry,
                                         const char16_t* text, int drawFlags) {
  std::u16string s = text ? std::u16string(text) : std::u16string();
  sLayout layout;
  if (!Prepare(geometry, s, layout)) return;
  // Fewer than two points give no segment to follow, so nothing is placed, yet Finish must still
  // run to unlock the buffer.
  if (points.size() >= 2) LayOutSpline(points, geometry, s, layout);
  Finish(geometry);
}

void cGraphicsTextBase::LayOutSpline(const std::vector<cVector3>& points, cTextVertexBuffer& geometry,
                                     const std::u16string& text, sLayout& layout) {
  cResourceFont& font = *layout.font;
  const float scale = font.GetScale();
  const int flags = geometry.GetFlags();
  std::vector<float> lengths;
  float S = 0;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    cVector3 d = points[i + 1] - points[i];
    lengths.push_back(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    S += lengths.back();
  }
  float A = 0;
  for (char16_t c : text) {
    if (c == 32) A += float(font.GetSpace());
    else if (const sFontGlyph* g = font.GetGlyph(c)) A += Advance(*g, scale);
  }
  // Gives the distance along the polyline at which a text of this width starts, with the same
  // alignment and inversion rules as the lines, and S in the place of W.
  auto startFor = [&](float width) {
    if (IsRightAligned(flags) && !m_invertHorizontal) return S - width;
    if (!IsRightAligned(flags) && (flags & 0x2)) return (S - width) * 0.5f;
    if (!IsRightAligned(flags) && m_invertHorizontal) return S - width;
    return 0.0f;
  };

  std::vector<sQuadCorners> placed;
  // Walks the text along the polyline from a start distance, rebuilding placed from scratch, and
  // returns the distance reached. pos is the distance from the first point, before the summed
  // length of the segments already passed, and pending the spaces seen but not yet applied.
  auto placeAll = [&](float start) {
    placed.clear();
    float pos = start, before = 0;
    size_t segment = 0;
    int pending = 0;
    bool hasPrevious = false;
    sQuadCorners previous{};
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == 32) {
        ++pending;
        continue;
      }
      const sFontGlyph* g = font.GetGlyph(text[i]);
      if (!g) continue;
      pos += g->left;
      const float w = float(g->x1 - g->x0) * scale, h = float(g->y1 - g->y0) * scale;
      sQuadCorners quad{};
      for (int step = 0;; ++step) {
        while (segment + 1 < lengths.size() && pos >= before + lengths[segment]) before += lengths[segment++];
        float dx = points[segment + 1].x - points[segment].x, dy = points[segment + 1].y - points[segment].y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.00001f) dx /= len, dy /= len;
        const float px = points[segment].x + dx * (pos - before), py = points[segment].y + dy * (pos - before);
        // Comes after px and py are computed, so upright letters still follow the path and lose
        // only their rotation.
        if (flags & cTextVertexBuffer::kUprightLetters) dx = 1, dy = 0;
        const float lx[4] = {-w / 2 + g->left, -w / 2 + g->left, w / 2 + g->right, w / 2 + g->right};
        const float ly[4] = {-h / 2, h / 2, h / 2, -h / 2};
        for (int c = 0; c < 4; ++c) {
          quad.x[c] = lx[c] * dx - ly[c] * dy + px;
          quad.y[c] = ly[c] * dx + lx[c] * dy + py;
        }
        if (i == 0 || step >= kMaxPlacementSteps) break;
        // A quad that hits its neighbour, as on the inside of a bend, moves on by a quarter of its
        // width and is tried again. Waiting spaces are added once it is clear, and the loop then
        // tests the new position too before accepting it.
        if (hasPrevious && Overlap(quad, previous)) {
          pos += w * 0.25f;
        } else if (pending > 0) {
          pos += float(pending * font.GetSpace());
          pending = 0;
        } else {
          break;
        }
      }
      placed.push_back(quad);
      previous = quad;
      hasPrevious = true;
      pos += std::min(w, h) * 0.5f + g->right;
    }
    return pos;
  };

  float start = startFor(A);
  float end = placeAll(start);
  // On bends the run differs from the straight width A, which puts centred or right-aligned text
  // off. If S = 200, A = 100 and the run took 130, the gap of 30 exceeds 10, so a centred start
  // moves from 50 to 35. A start at 0 or below is left alone.
  for (int retry = 0; retry < 3 && start > 0 && std::fabs((end - start) - A) > 0.05f * S; ++retry) {
    A = end - start;
    start = startFor(A);
    end = placeAll(start);
  }

  // Quads are written after the last retry, since WriteQuad appends and cannot take back. This
  // loop must skip the same characters as placeAll, or placed[next] would belong to another glyph.
  size_t next = 0;
  for (char16_t c : text) {
    if (next >= placed.size()) break;
    if (c == 32) continue;
    const sFontGlyph* g = font.GetGlyph(c);
    if (!g) continue;
    layout.WriteQuad(geometry, *g, placed[next].x, placed[next].y, false);
    ++next;
  }
}

std::vector<cGraphicsTextBase::sDrawRange> cGraphicsTextBase::SplitBatch(const sTextBatch& batch) {
  std::vector<sDrawRange> ranges;
  // Moving the base vertex lets every range reuse indices from 0. 40000 quads become 16384, 16384
  // and 7232, with base vertices 0, 65536 and 131072 past the batch's first.
  for (int32_t done = 0, quads = batch.triangles / 2; done < quads; done += kMaxQuadsPerDraw) {
    const int32_t n = std::min(kMaxQuadsPerDraw, quads - done);
    ranges.push_back({batch.firstVertex + done * 4, uint32_t(n) * 4, uint32_t(n) * 2});
  }
  return ranges;
}

cVector3 cGraphicsTextBase::GetAlignmentShift(const cTextVertexBuffer& geometry) const {
  const int flags = geometry.GetFlags();
  const cBox3& b = geometry.GetBounds();
  const sTextRect& r = m_layoutRect;
  float x = 0, y = 0;
  if (IsRightAligned(flags))
    x = m_invertHorizontal ? 0 : float(r.right) - b.max.x;
  else if (flags & 0x2)
    x = (float(r.right - r.left) - (b.max.x - b.min.x)) * 0.5f - b.min.x;
  else if (m_invertHorizontal)
    x = float(r.right) - b.max.x;
  // Both bits together mean centred, so this is tested before 0x4 alone. In a rectangle 100 high,
  // text reaching up to 40 moves by 50 - 20 = 30.
  if ((flags & 0xC) == 0xC)
    y = float((r.bottom - r.top) / 2) - b.max.y * 0.5f;
  else if (flags & 0x4)
    y = float(r.bottom) - (b.max.y - b.min.y);
  return cVector3(x, y, 0);
}

void cGraphicsTextBase::Draw(cTextVertexBuffer& geometry, const float color[4]) {
  cDirectXGraphics* device = cDirectXGraphics::Existing();
  if (!device || !cGraphics::Device() || geometry.GetBatches().empty() || !geometry.GetFont()) return;
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  // Kept as a copy, because SetWorldMatrix overwrites the stored matrix and this one is needed to
  // restore it.
  const cMatrix4 world = transforms ? transforms->GetWorldMatrix() : cMatrix4();
  const bool zWrite = device->GetZWrite();
  device->SetZWrite(false);
  m_material->SetFilter(geometry.GetFont()->IsFiltered() ? cSamplerState::kAnisotropic : cSamplerState::kPoint);
  geometry.GetVertexBuffer().Bind();
  cGraphics::Device()->SetIndices(device->GetQuadIndexBuffer());
  // With none of the alignment bits the world stays as the caller set it.
  if ((geometry.GetFlags() & 0xF) != 0 && transforms) {
    const cVector3 shift = GetAlignmentShift(geometry);
    cMatrix4 move;
    move.SetTranslation(shift.x, shift.y, 0);
    // With row vectors the left factor applies first, so the shift happens in text units before
    // the caller's scale or rotation.
    transforms->SetWorldMatrix(move * world);
  }
  cMaterial::SetCurrentColor(color[0], color[1], color[2], color[3]);
  DrawBatches(geometry);
  if (transforms) transforms->SetWorldMatrix(world);
  device->SetZWrite(zWrite);
}

void cGraphicsTextBase::DrawBatches(const cTextVertexBuffer& geometry) {
  cDirectXGraphics* device = cDirectXGraphics::Existing();
  const bool effect = m_material->GetEffect() && cDirectXGraphics::IsEffectsEnabled();
  if (!effect) {
    for (int s = 1; s < cGraphics::kStages; ++s) cDirectXTexture::UnbindTexture(s);
    // A second stage left combining by an earlier draw would tint the glyphs.
    device->SetTextureStageState(1, cTextureStageState());
  }
  cTextureStage& stage = m_material->m_stages[0];
  for (const sTextBatch& batch : geometry.GetBatches()) {
    // The texture is looked up at every draw: a texture reload replaces it.
    cDirectXTexture* texture = cTextureStage::DeviceTextureOf(batch.texture);
    if (!texture || batch.triangles == 0) continue;
    stage.SetDeviceTexture(texture);
    m_material->Begin();
    for (const sDrawRange& r : SplitBatch(batch)) device->DrawIndexed(r.baseVertex, r.vertexCount, 0, r.triangles);
    m_material->End();
  }
  // The material keeps no texture between draws.
  stage.SetDeviceTexture(nullptr);
}

void cGraphicsTextBase::PrintF(int drawFlags, const float color[4], const char* format, ...) {
  char buffer[4000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::u16string text = StringToWide(buffer);
  if (text.size() > 999) text.resize(999);
  // The same value serves twice: as the geometry's flags it selects the alignment, and as
  // drawFlags it can cut the text short.
  m_own->SetFlags(drawFlags);
  // Laid out in the same rectangle that GetAlignmentShift reads in Draw, so line alignment and
  // block shift agree.
  DrawText(m_layoutRect, *m_own, text.c_str(), drawFlags);
  Draw(*m_own, color);
}
