// Sounds as the sound player reads them: every PCM byte of the file, then
// a rewind and a second read of the start, as a loop does.

#include <vector>

#include "FuzzTarget.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundFormatReader.h"

namespace {

void PlaySound(const char* extension, const uint8_t* data, size_t size) {
  fuzz::cInputResource input(extension, data, size);
  auto* sound = input.As<cResourceSound>();
  cSoundFormatReader* reader = sound ? sound->GetReader() : nullptr;
  if (!reader) return;
  reader->GetDuration();
  cSoundReadState state;
  std::vector<uint8_t> buffer(16384);
  // A reader that never ends is bounded: a minute of 48 kHz stereo 16 bits.
  size_t total = 0;
  for (int n; total < 48000u * 4 * 60 && (n = reader->Read(state, buffer.data(), int(buffer.size()))) > 0;)
    total += size_t(n);
  reader->Rewind(state);
  reader->Read(state, buffer.data(), int(buffer.size()));
}

}  // namespace

MV_FUZZ_TARGET(wave) { PlaySound("wav", data, size); }
MV_FUZZ_TARGET(ogg) { PlaySound("ogg", data, size); }
