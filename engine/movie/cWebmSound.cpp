#include "movie/cWebmSound.h"

#include "foundation/cStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "movie/WebmStream.h"

cWebmSound::cWebmSound(cStream* stream, const std::string& file) : cSoundFormatReader(stream) {
  {
    WebmStream probe(stream, file);
    m_hasAudio = probe.HasAudio();
    m_width = probe.GetVideoWidth();
    m_height = probe.GetVideoHeight();
  }
  m_format.formatTag = 1;
  m_format.channels = 2;
  m_format.samplesPerSec = 44100;
  m_format.avgBytesPerSec = 176400;
  m_format.blockAlign = 4;
  m_format.bitsPerSample = 16;
  m_format.extraSize = 18;
}

int cWebmSound::GetTotalBytes() { return m_stream ? int(m_stream->GetSize()) : 0; }

WebmStream* cWebmSound::StreamOf(cSoundReadState& state) {
  return static_cast<WebmStream*>(state.m_playData.Get());
}

void cWebmSound::Rewind(cSoundReadState& state) {
  cSoundFormatReader::Rewind(state);
  auto* stream = new WebmStream(m_stream);
  stream->SetLoop(state.m_loop);
  state.m_playData.Reset(stream);
}

int cWebmSound::Read(cSoundReadState& state, void* destination, int bytes) {
  WebmStream* stream = StreamOf(state);
  if (!stream) return 0;
  int n = destination ? stream->ReadAudio(static_cast<uint8_t*>(destination), bytes) : 0;
  state.m_byteCount += n;
  state.m_end = stream->IsAudioAtEnd();
  return n;
}

bool cWebmSound::cSource::IsPlaying(cSoundReadState& state) {
  WebmStream* stream = StreamOf(state);
  return stream && stream->IsPlaying();
}

bool cWebmSound::cSource::IsLooping(cSoundReadState& state) { return state.m_loop; }

float cWebmSound::cSource::GetTime(cSoundReadState& state) {
  WebmStream* stream = StreamOf(state);
  return stream ? stream->GetTime() : 0.0f;
}

void cWebmSound::cSource::SetLoop(cSoundReadState& state, bool loop) {
  state.m_loop = loop;
  if (WebmStream* stream = StreamOf(state)) stream->SetLoop(loop);
}

bool cWebmSound::cSource::AdvanceVideo(cSoundReadState& state, cVideoTextureLock& lock) {
  WebmStream* stream = StreamOf(state);
  return stream && stream->AdvanceVideo(lock);
}

void cWebmSound::cSource::Rewind(cSoundReadState& state) {
  if (WebmStream* stream = StreamOf(state)) stream->Rewind();
}

void cWebmSound::cSource::Stop(cSoundReadState& state) {
  if (WebmStream* stream = StreamOf(state)) stream->Stop();
}

void cWebmSound::cSource::Update(cSoundReadState& state, double dt) {
  if (WebmStream* stream = StreamOf(state)) stream->Update(dt);
}

cDirectXTexture* cWebmSound::cSource::CreateTexture(bool withAlpha) {
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  bool yuy2 = !withAlpha && graphics && graphics->IsCapSet(cTextureFormat::kYUY2);
  auto* texture = new cDirectXTexture();
  texture->CreateEmpty(uint32_t(m_sound.m_width), uint32_t(m_sound.m_height),
                       yuy2 ? cTextureFormat::kYUY2 : cTextureFormat::kA8R8G8B8, cDirectXTexture::kPoolManaged,
                       false);
  return texture;
}

platform::sRdRect cWebmSound::cSource::GetRect() { return platform::sRdRect{0, 0, m_sound.m_width, m_sound.m_height}; }
