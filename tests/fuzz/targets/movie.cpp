// Movies: the "webm" resource as the game loads it, then one looping play
// of its picture and sound for three seconds of frames; subtitles read and
// looked up over time.

#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXTexture.h"
#include "movie/MovieColorTables.h"
#include "movie/WebmStream.h"
#include "movie/WebmVideoData.h"
#include "movie/cSubtitleResource.h"
#include "movie/cVideoTextureLock.h"

// Plays a movie from a memory copy of the input, stepping picture, sound and clock together, and
// in a second target totals the text of parsed subtitles. The stream reads through the memory
// stream, so the bytes are written and rewound before it is built.
MV_FUZZ_TARGET(webm) {
  fuzz::cInputResource input("webm", data, size);
  FillMovieColorTables();
  cMemoryStream bytes;
  bytes.Write(data, uint32_t(size));
  bytes.Seek(0, 0);
  WebmStream stream(&bytes);
  const int width = stream.GetVideoWidth(), height = stream.GetVideoHeight();
  cDirectXTexture texture;
  // The range checks come first, so a header claiming 5000 by 20 never reaches the texture
  // creation. When this is false the lock gets no texture and the loop skips the picture, while
  // sound and clock still advance.
  const bool sized = width > 0 && height > 0 && width <= 1024 && height <= 1024 &&
                     texture.CreateEmpty(uint32_t(width), uint32_t(height), cTextureFormat::kA8R8G8B8,
                                         cDirectXTexture::kPoolManaged, false);
  cVideoTextureLock lock(sized ? &texture : nullptr, cVideoTextureLock::kOpaque);
  stream.SetLoop(true);
  stream.Rewind();
  std::vector<uint8_t> sound(4096);
  for (int frame = 0; frame < 90 && stream.IsPlaying(); ++frame) {
    if (sized) {
      stream.AdvanceVideo(lock);
      lock.Unlock();
    }
    if (stream.HasAudio()) stream.ReadAudio(sound.data(), int(sound.size()));
    stream.Update(1.0 / 30);
  }
}

MV_FUZZ_TARGET(subtitles) {
  fuzz::cInputResource input("srt", data, size);
  auto* subtitles = input.As<cSubtitleResource>();
  if (!subtitles) return;
  size_t text = 0;
  for (const sSubtitle& entry : subtitles->GetEntries()) text += entry.text.size();
  (void)text;
}
