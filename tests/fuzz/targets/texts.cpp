// Text tables as packs keep them ("text_resource", written again after
// reading) and bitmap fonts in their binary pack form, each glyph looked up.

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cResourceFont.h"
#include "resources/cResourceText.h"

MV_FUZZ_TARGET(text_table) {
  fuzz::cInputResource input("text_resource", data, size);
  auto* texts = input.As<cTextResource>();
  if (!texts) return;
  cMemoryStream again;
  texts->WriteData(again);
}

MV_FUZZ_TARGET(font) {
  fuzz::cInputResource input("font", data, size);
  auto* font = input.As<cResourceFont>();
  if (!font) return;
  font->GetLineHeight();
  for (const auto& [code, glyph] : font->GetGlyphs()) font->GetGlyph(cResourceFont::SubstituteOf(code));
  cMemoryStream again;
  font->WriteData(again);
}
