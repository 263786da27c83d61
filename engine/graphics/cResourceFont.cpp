/*
 * Holds a bitmap font as glyph rectangles that refer to textures by index. Glyphs come from an XML
 * element or from a binary stream, and both ways end by dropping glyphs with a bad index and
 * looking the textures up by name. m_textures runs parallel to m_textureNames, so a glyph's index
 * is valid in both. Unload releases only the textures, and Load can then resolve them again from
 * the names that stay.
 */
#include "graphics/cResourceFont.h"

#include <cstdlib>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/StringUtils.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlHandlerMap.h"
#include "foundation/cXmlNode.h"
#include "resources/cResourceManager.h"

namespace {

// Base letters of U+00C0..U+017F: the first character of each code's
// canonical decomposition, or the nearest letter where there is none.
constexpr char kSubstitutes[] =
    "AAAAAAACEEEEIIIIDNOOOOOXOUUUUYPB"
    "aaaaaaaceeeeiiiionooooo-ouuuuypy"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
    "GgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlL"
    "lLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSs"
    "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// 192 codes from 0xC0 to 0x17F plus the closing zero; a lost or extra letter would shift every
// later substitute.
static_assert(sizeof kSubstitutes == 193);

// Bytes of one glyph record: the code and seven 32-bit fields.
constexpr uint32_t kGlyphRecordBytes = 32;

std::string Attribute(const cXmlNode& element, const char* name, const char* fallback = "") {
  const cXmlNode* a = element.FindAttribute(name);
  return a ? a->GetValue() : std::string(fallback);
}

bool ReadI32(cStream& stream, int32_t& value) {
  uint32_t raw = 0;
  bool ok = StreamReadU32(stream, raw);
  value = static_cast<int32_t>(raw);
  return ok;
}

// Layout takes widths and heights in 32 bits; a rectangle whose sides do
// not fit there (a corner near the ends of the range) is damage.
bool FontGlyphSidesFit(const sFontGlyph& g) {
  // Widened first, since the difference itself can overflow: corners -2147483648 and 1 are
  // 2147483649 apart. Negative sides that fit are accepted.
  const int64_t w = int64_t(g.x1) - g.x0, h = int64_t(g.y1) - g.y0;
  return w >= INT32_MIN && w <= INT32_MAX && h >= INT32_MIN && h <= INT32_MAX;
}

// "%i %i %i %i" read as x0, y0, x1, y1 in 64 bits, so that a number past
// the 32-bit range is seen rather than undefined; the count read.
int ScanFontRect(const std::string& text, int64_t (&r)[4]) {
  const char* p = text.c_str();
  int n = 0;
  for (; n < 4; ++n) {
    char* end = nullptr;
    // Base 0 takes the prefixes that %i takes, so "0x10" is 16 and "010" is 8.
    r[n] = std::strtoll(p, &end, 0);
    if (end == p) break;
    p = end;
  }
  return n;
}

bool ReadF32(cStream& stream, float& value) {
  uint32_t raw = 0;
  bool ok = StreamReadU32(stream, raw);
  // The four bytes are the float's bit pattern; a cast would convert the number instead.
  std::memcpy(&value, &raw, 4);
  return ok;
}

}  // namespace

cNamedResourceMap& GetFontRegistry() {
  // Built on first call, so registration does not depend on the order in which other statics are
  // set up.
  static cNamedResourceMap map;
  return map;
}

cResourceFont::cResourceFont(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceFont::~cResourceFont() {
  m_glyphs.clear();
  m_textureNames.clear();
  // While the manager closes it deletes every resource, the textures too.
  if (cResourceManager::IsClosing()) m_textures.clear();
  ReleaseTextures();
}

cResource* cResourceFont::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceFont(name, source);
}

void cResourceFont::RegisterType() { GetResourceManager()->RegisterType("font", &cResourceFont::Create); }

void cResourceFont::Register() { RegisterIn(GetFontRegistry()); }
void cResourceFont::Unregister() { UnregisterFrom(GetFontRegistry()); }

// Only the low 16 bits select a glyph: 0x10041 finds the glyph stored at 0x41.
bool cResourceFont::HasGlyph(int32_t code) const { return m_glyphs.count(code & 0xFFFF) != 0; }

// The pointer leads into m_glyphs and must not be kept across a reload, which replaces the
// entries.
const sFontGlyph* cResourceFont::GetGlyph(int32_t code) const {
  auto it = m_glyphs.find(code & 0xFFFF);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

int32_t cResourceFont::GetLineHeight() const {
  if (m_glyphs.empty()) return m_height;
  // The first glyph in the map's order speaks for the whole font; m_height is used only when there
  // are no glyphs.
  const sFontGlyph& g = m_glyphs.begin()->second;
  return g.y1 - g.y0;
}

int32_t cResourceFont::SubstituteOf(int32_t code) {
  // For 0xE9 the index is 41, which holds 'e'. Codes outside the table give 0, meaning no
  // substitute.
  return code >= 0xC0 && code <= 0x17F ? kSubstitutes[code - 0xC0] : 0;
}

int32_t cResourceFont::FindGlyph(int32_t code) const {
  if (HasGlyph(code)) return code;
  // Zero, tab and space come back unchanged even without a glyph, and the final '?' is not looked
  // up either, so GetGlyph on the result can still be null.
  if (code == 0 || code == 9 || code == 32) return code;
  int32_t substitute = SubstituteOf(code);
  if (substitute != 0 && HasGlyph(substitute)) return substitute;
  return '?';
}

void cResourceFont::LoadFromXml(cXmlNode& element) {
  m_space = ParseInt(Attribute(element, "space", "3"));
  m_scale = ParseFloat(Attribute(element, "scale", "1"));
  m_upper = ParseBoolValue(Attribute(element, "upper"));
  // Must be reset before Dispatch, because ReadSymbol raises it to the tallest glyph seen.
  m_height = 0;
  // A reload after Unload reads the element again: start from no names, or
  // every reload would append the textures once more.
  m_textureNames.clear();
  m_glyphs.clear();
  cXmlHandlerMap handlers;
  handlers.Register("texture", [this](cXmlNode& e) { m_textureNames.push_back(Attribute(e, "name")); });
  handlers.Register("symbol", [this](cXmlNode& e) { ReadSymbol(e); });
  handlers.Dispatch(element);
  // Read after the symbols so that an explicit height overrides the measured one.
  if (const cXmlNode* height = element.FindAttribute("height")) m_height = ParseInt(height->GetValue());
  // Waits until the whole element is read, since a symbol may stand before the texture it uses.
  DropGlyphsOutsideTextures();
  ResolveTextures();
}

// Description files always carry "char" and "rect"; a symbol without them
// would give a glyph at code 0 or an empty cell, so it is skipped.
void cResourceFont::ReadSymbol(const cXmlNode& element) {
  const cXmlNode* code = element.FindAttribute("char");
  const cXmlNode* rect = element.FindAttribute("rect");
  int64_t r[4] = {0, 0, 0, 0};
  if (!code || !rect || ScanFontRect(rect->GetValue(), r) != 4) {
    DK_WARNING("Font \"%s\": symbol without \"char\" or \"rect\" skipped", GetName().c_str());
    return;
  }
  sFontGlyph g;
  int32_t* corners[4] = {&g.x0, &g.y0, &g.x1, &g.y1};
  bool fits = true;
  for (int i = 0; i < 4; ++i) {
    // Once one corner is out of range the flag stays false and the later corners become 0, so no
    // number that does not fit is ever cast.
    fits = fits && r[i] >= INT32_MIN && r[i] <= INT32_MAX;
    *corners[i] = fits ? static_cast<int32_t>(r[i]) : 0;
  }
  if (!fits || !FontGlyphSidesFit(g)) {
    DK_WARNING("Font \"%s\": symbol rectangle \"%s\" out of range, skipped", GetName().c_str(),
               rect->GetValue().c_str());
    return;
  }
  g.left = ParseFloat(Attribute(element, "left", "0"));
  g.right = ParseFloat(Attribute(element, "right", "0"));
  g.texture = ParseInt(Attribute(element, "tex_id", "0"));
  // A repeated code replaces the earlier glyph, though the earlier one's height may remain in
  // m_height.
  m_glyphs[ParseInt(code->GetValue())] = g;
  if (g.y1 - g.y0 > m_height) m_height = g.y1 - g.y0;
}

void cResourceFont::DropGlyphsOutsideTextures() {
  const int32_t count = static_cast<int32_t>(m_textureNames.size());
  for (auto it = m_glyphs.begin(); it != m_glyphs.end();) {
    if (it->second.texture >= 0 && it->second.texture < count) {
      ++it;
      continue;
    }
    DK_WARNING("Font \"%s\": glyph %i uses texture %i of %i, dropped", GetName().c_str(), it->first,
               it->second.texture, count);
    // erase returns the next entry, so the loop must not step on as well.
    it = m_glyphs.erase(it);
  }
}

void cResourceFont::ReleaseTextures() {
  for (cResource* texture : m_textures)
    if (texture) cResourceManager::ReleaseResource(texture);
  m_textures.clear();
}

void cResourceFont::ResolveTextures() {
  // The old textures go first, so repeated calls do not pile up entries or keep earlier ones held.
  ReleaseTextures();
  // One entry per name, in the same order, keeps glyph indices valid; ReleaseTextures allows for
  // null entries.
  for (const std::string& name : m_textureNames) m_textures.push_back(GetTextureRegistry().Find(name));
}

bool cResourceFont::Load() {
  cMemoryStream data;
  if (GetSource().OpenStream(data)) {
    // Parsing goes into a scratch font, so a damaged stream leaves this one's values untouched.
    // The scratch font never resolves textures and so has none to release.
    cResourceFont copy(GetName(), cResourceSource());
    if (copy.ReadBinary(data)) {
      m_textureNames = copy.m_textureNames;
      m_height = copy.m_height;
      m_glyphs = copy.m_glyphs;
      m_space = copy.m_space;
      m_scale = copy.m_scale;
      m_upper = copy.m_upper;
      DropGlyphsOutsideTextures();
    } else {
      DK_ERROR("Font \"%s\" is damaged", GetName().c_str());
    }
  }
  // Runs whether or not the source opened, so a font described in XML gets its textures back after
  // Unload. Load reports success in every case.
  ResolveTextures();
  return true;
}

// Fields must be read in the order WriteData writes them. A failure can leave the object half
// filled, and texture indices are not checked here, which is why Load copies the result and then
// filters it.
bool cResourceFont::ReadBinary(cStream& stream) {
  uint32_t count = 0;
  if (!StreamReadStringVector(stream, m_textureNames)) return false;
  if (!ReadI32(stream, m_height) || !StreamReadU32(stream, count)) return false;
  // The product needs 64 bits: 134217728 records of 32 bytes make 4294967296, which would wrap to
  // 0 in 32 bits and pass.
  if (static_cast<uint64_t>(count) * kGlyphRecordBytes > stream.GetBytesLeft()) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t code = 0;
    sFontGlyph g;
    if (!StreamReadU32(stream, code) || !ReadI32(stream, g.x0) || !ReadI32(stream, g.y0) ||
        !ReadI32(stream, g.x1) || !ReadI32(stream, g.y1) || !ReadI32(stream, g.texture) ||
        !ReadF32(stream, g.left) || !ReadF32(stream, g.right) || !FontGlyphSidesFit(g))
      return false;
    m_glyphs[static_cast<int32_t>(code)] = g;
  }
  if (!ReadI32(stream, m_space) || !ReadF32(stream, m_scale)) return false;
  // The last byte is confirmed up front because the result of StreamReadBool is not looked at.
  if (stream.GetBytesLeft() < 1) return false;
  StreamReadBool(stream, m_upper);
  return true;
}

bool cResourceFont::WriteData(cStream& target) {
  StreamWriteStringVector(target, m_textureNames);
  target.WriteUInt32(&m_height);
  StreamWriteU32(target, static_cast<uint32_t>(m_glyphs.size()));
  for (const auto& [code, g] : m_glyphs) {
    StreamWriteU32(target, static_cast<uint32_t>(code));
    // The texture index goes between the rectangle and the two floats, and the floats are written
    // as raw 32-bit patterns; together with the code that makes the 32 bytes of kGlyphRecordBytes.
    for (const int32_t* v : {&g.x0, &g.y0, &g.x1, &g.y1, &g.texture}) target.WriteUInt32(v);
    target.WriteUInt32(&g.left);
    target.WriteUInt32(&g.right);
  }
  target.WriteUInt32(&m_space);
  target.WriteUInt32(&m_scale);
  StreamWriteBool(target, m_upper);
  return true;
}

bool cResourceFont::Unload() {
  ReleaseTextures();
  return true;
}
