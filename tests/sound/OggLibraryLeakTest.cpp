// A damaged Ogg on which libvorbisfile itself loses 8 bytes: the reader
// must take it without a crash or a report of its own; the library's leak
// is suppressed by name in scripts/lsan.supp.

#include <memory>

#include "SoundTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "sound/cOggFormatReader.h"
#include "sound/cSoundFormatReader.h"
#include "sound/cWavFormatReader.h"

namespace {

TEST(OggLibraryLeakTest, DamagedLinksEndWithoutAReportOfOurOwn) {
  const std::string bytes =
      sndtest::ReadBytes(std::string(MV_FIXTURES_DIR) + "/bad_inputs/vorbisfile-serialno-leak.ogg");
  ASSERT_EQ(bytes.size(), 4381u);
  cSoundFormatRegistry* registry = cSoundFormatRegistry::Instance();
  registry->AddCreator(&cOggFormatReader::Create);
  registry->AddCreator(&cWavFormatReader::Create);
  std::unique_ptr<cSoundFormatReader> reader(registry->CreateReader(sndtest::MemoryStreamOf(bytes)));
  if (reader) {
    cSoundReadState state;
    char buffer[4096];
    for (int i = 0; i < 1000 && !state.m_end; ++i)
      if (reader->Read(state, buffer, sizeof buffer) <= 0) break;
  }
  reader.reset();
  SingletoneBase::DestroyAll();
}

}  // namespace
