#pragma once
// Conversion of signed 16-bit little-endian PCM to 16-bit stereo at 44100 Hz
// through SDL2's audio stream; no audio device is involved. The stream keeps
// its resampler state from one piece of input to the next, so a track fed
// packet by packet comes out as if it had been converted whole.

#include <cstdint>
#include <memory>

namespace platform {

class cAudioStream {
 public:
  cAudioStream();
  ~cAudioStream();
  cAudioStream(const cAudioStream&) = delete;
  cAudioStream& operator=(const cAudioStream&) = delete;

  // 1: conversion needed, 0: the input already is the output format (the
  // stream stays unused), -1: refused (logged by the caller).
  int Build(int channels, int rate);
  bool IsConverting() const;
  // Queues `len` bytes of whole input frames; false when refused.
  bool Put(const uint8_t* data, int len);
  // The input has ended: hands out what the resampler still holds back.
  void Flush();
  // Converted bytes waiting, always whole output frames.
  int Available() const;
  // Moves up to `len` bytes (whole output frames) out; returns the count.
  int Get(uint8_t* out, int len);

  // Pieces of input converted in this process (for tests).
  static int ConvertCount();

 private:
  struct sImpl;
  std::unique_ptr<sImpl> m_impl;
};

}  // namespace platform
