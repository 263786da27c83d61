#pragma once
// "font": a bitmap font, glyph rectangles cut out of texture resources, with
// per-glyph spacing and a few font-wide metrics. Described by an XML element
// or read from its own binary form in packs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"

struct sFontGlyph {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels; x1 and y1 exclusive
  int32_t texture = 0;                     // index into the font's textures
  float left = 0, right = 0;               // spacing in layout units, not scaled
};

class cResourceFont : public cResource {
 public:
  using GlyphMap = std::map<int32_t, sFontGlyph>;

  cResourceFont(const std::string& name, const cResourceSource& source);
  ~cResourceFont() override;
  static cResource* Create(const std::string& name, const cResourceSource& source);
  // Registers the type "font" with the resource manager.
  static void RegisterType();

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool WriteData(cStream& target) override;
  void LoadFromXml(cXmlNode& element) override;
  const char* TypeName() const override { return "font"; }

  bool HasGlyph(int32_t code) const;
  const sFontGlyph* GetGlyph(int32_t code) const;
  // Cell height of the glyphs, or the height member for a font without any.
  int32_t GetLineHeight() const;
  // The code to draw in place of one the font may lack.
  int32_t FindGlyph(int32_t code) const;
  // The unaccented base letter of U+00C0..U+017F; 0 outside.
  static int32_t SubstituteOf(int32_t code);

  const std::vector<std::string>& GetTextureNames() const { return m_textureNames; }
  // One texture resource per name, each referenced once while the font is
  // loaded; null where the texture registry lacks the name.
  const std::vector<cResource*>& GetTextures() const { return m_textures; }
  const GlyphMap& GetGlyphs() const { return m_glyphs; }
  int32_t GetHeight() const { return m_height; }
  int32_t GetSpace() const { return m_space; }
  float GetScale() const { return m_scale; }
  bool IsUpper() const { return m_upper; }
  bool IsFiltered() const { return m_filtered; }
  void SetFiltered(bool on) { m_filtered = on; }

 private:
  void ResolveTextures();
  void ReleaseTextures();
  // Glyphs on a texture the font does not name would index past its batches.
  void DropGlyphsOutsideTextures();
  void ReadSymbol(const cXmlNode& element);
  bool ReadBinary(cStream& stream);

  std::vector<cResource*> m_textures;
  std::vector<std::string> m_textureNames;
  GlyphMap m_glyphs;
  int32_t m_height = 0;
  int32_t m_space = 3;
  float m_scale = 1.0f;
  bool m_upper = false;
  bool m_filtered = true;
};

cNamedResourceMap& GetFontRegistry();
