#pragma once
// The Vorbis track of one movie play, decoded on the sound thread into
// 16-bit stereo at 44100 Hz. Reads run under the resource-manager lock
// (taken by WebmStream::ReadAudio): they share the movie stream. A track in
// another format goes through one conversion stream for the whole play, so
// packet boundaries leave no mark in the sound; every play (a restart or a
// loop of the sound) opens a new track with a fresh stream.

#include <atomic>
#include <cstdint>
#include <vector>

#include <vorbis/codec.h>

#include "platform/AudioStream.h"

class cWebmReader;
struct sWebmTrack;

class WebmVorbisAudioData {
 public:
  WebmVorbisAudioData(const sWebmTrack& track, cWebmReader& reader);
  ~WebmVorbisAudioData();
  WebmVorbisAudioData(const WebmVorbisAudioData&) = delete;
  WebmVorbisAudioData& operator=(const WebmVorbisAudioData&) = delete;

  // False when a header was refused: the movie then plays without sound.
  bool IsInitialised() const { return m_initialised; }
  // Bytes written, all of `bytes` until the track ends.
  int Read(uint8_t* buffer, int bytes);
  bool IsAtEnd() const { return m_endOfStream.load(); }
  bool IsActive() const { return m_active.load(); }
  void SetActive(bool active) { m_active = active; }

  // A decoded sample as 16-bit PCM: 1.0 -> 32767, -1.0 -> -32767, clamped.
  static int16_t ToSample(float x);

 private:
  bool ReadHeaders(const std::vector<uint8_t>& codecPrivate);
  bool FetchPacket();
  int Drain(uint8_t* buffer, int room);
  int Deliver(const uint8_t* data, int length, uint8_t* buffer, int room);

  std::atomic<bool> m_endOfStream{false};
  bool m_initialised = true;
  bool m_decoderReady = false;
  int64_t m_packetNumber = 0;
  vorbis_info m_info{};
  vorbis_comment m_comment{};
  vorbis_dsp_state m_dsp{};
  vorbis_block m_vorbisBlock{};
  std::vector<uint8_t> m_pending;
  std::atomic<bool> m_active{false};
  platform::cAudioStream m_cvt;
  const sWebmTrack& m_track;
  cWebmReader& m_reader;
  int m_block = -1;
  size_t m_frameInBlock = 0;
  std::vector<uint8_t> m_packet;
  std::vector<int16_t> m_samples;     // one packet's PCM, interleaved
  std::vector<uint8_t> m_converted;  // what the conversion gave out
};
