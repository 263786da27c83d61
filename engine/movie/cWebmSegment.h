#pragma once
// Our index of one WebM segment, built by one pass of the callback parser:
// the time scale and duration, the tracks in file order and, per track, its
// blocks with the position and size of every laced frame. Frames are not
// read here; decoders read them through the reader when they need them.

#include <cstdint>
#include <string>
#include <vector>

class cWebmReader;

struct sWebmFrame {
  uint64_t position = 0;
  uint64_t size = 0;
};

struct sWebmBlock {
  int64_t timeNs = 0;  // from the segment start
  bool key = false;
  std::vector<sWebmFrame> frames;
};

struct sWebmTrack {
  enum eType { kVideo = 1, kAudio = 2 };
  uint64_t number = 0;
  int type = 0;
  std::string codecId;
  std::vector<uint8_t> codecPrivate;
  int width = 0, height = 0;     // video
  double frameRate = 0;          // video; 0 when the file gives none
  uint64_t defaultDuration = 0;  // ns; 0 when absent
  int channels = 0;              // audio
  double sampleRate = 0;         // audio
  // Entry i is block i; entry blocks.size() is the end of the stream.
  std::vector<sWebmBlock> blocks;

  int EndEntry() const { return int(blocks.size()); }
  bool IsEnd(int entry) const { return entry >= EndEntry(); }
  // Moves a read position (block, frame within it) on to the next block once
  // every frame of the current one was read; -1 (before the first) becomes 0.
  void StepPastReadBlock(int& block, size_t& frameInBlock) const {
    if (block < 0) {
      block = 0;
      frameInBlock = 0;
    } else if (!IsEnd(block) && frameInBlock >= blocks[size_t(block)].frames.size()) {
      ++block;
      frameInBlock = 0;
    }
  }
};

class cWebmSegment {
 public:
  enum eLoadResult { kLoaded, kNoSegment, kLoadFailed };

  // Parses the whole stream of the reader; the caller holds the
  // resource-manager lock.
  eLoadResult Load(cWebmReader& reader);

  uint64_t GetTimeScale() const { return m_timeScale; }
  // In nanoseconds.
  double GetDuration() const { return m_duration; }
  const std::vector<sWebmTrack>& GetTracks() const { return m_tracks; }

 private:
  friend class cWebmIndexBuilder;
  uint64_t m_timeScale = 1000000;
  double m_duration = 0;
  std::vector<sWebmTrack> m_tracks;
};
