#pragma once
// What a movie player drives of one play: clock, picture and loop. Each
// call takes the play's read state, whose play data is its WebmStream.

#include "platform/RenderDevice.h"

class cDirectXTexture;
class cVideoTextureLock;
struct cSoundReadState;

class cMovieSource {
 public:
  virtual bool IsPlaying(cSoundReadState& state) = 0;
  virtual bool IsLooping(cSoundReadState& state) = 0;
  virtual float GetTime(cSoundReadState& state) = 0;
  virtual void SetLoop(cSoundReadState& state, bool loop) = 0;
  virtual ~cMovieSource() = default;
  virtual bool AdvanceVideo(cSoundReadState& state, cVideoTextureLock& lock) = 0;
  virtual void Rewind(cSoundReadState& state) = 0;
  virtual void Stop(cSoundReadState& state) = 0;
  virtual void Update(cSoundReadState& state, double dt) = 0;
  // A managed texture of the movie's size: YUY2 when no alpha is wanted and
  // the device has the format, else A8R8G8B8. The caller owns it.
  virtual cDirectXTexture* CreateTexture(bool withAlpha) = 0;
  virtual platform::sRdRect GetRect() = 0;
};
