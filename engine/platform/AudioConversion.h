#pragma once
// Conversion of signed 16-bit little-endian PCM to 16-bit stereo at 44100 Hz
// through SDL2's audio converter; no audio device is involved.

#include <cstdint>
#include <memory>

namespace platform {

class cAudioConversion {
 public:
  cAudioConversion();
  ~cAudioConversion();
  cAudioConversion(const cAudioConversion&) = delete;
  cAudioConversion& operator=(const cAudioConversion&) = delete;

  // 1: conversion needed, 0: the input already is the output format,
  // -1: refused (logged by the caller).
  int Build(int channels, int rate);
  // Buffer factor: a buffer for `len` input bytes needs len x this.
  int LengthMultiplier() const;
  // Converts `len` bytes in place in `buffer`, which holds at least
  // len x LengthMultiplier() bytes; returns the converted length, or -1.
  int Convert(uint8_t* buffer, int len);

  // Conversions run in this process (for tests).
  static int ConvertCount();

 private:
  struct sImpl;
  std::unique_ptr<sImpl> m_impl;
};

}  // namespace platform
