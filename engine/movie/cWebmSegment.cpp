/*
 * Builds an index of a WebM file: its tracks and, for each, the blocks with their time, key flag
 * and frame positions. Load feeds the reader through the parser, whose callbacks go to
 * cWebmIndexBuilder. Track entries must come before the clusters that use them, because a block is
 * matched to its track by number as it arrives. The frame data itself is not kept, just where it
 * lies.
 */
#include "movie/cWebmSegment.h"

#include <map>

#include <webm/callback.h>
#include <webm/webm_parser.h>

#include "movie/cWebmReader.h"

// Parser callbacks that fill a segment; frames are recorded and skipped.
class cWebmIndexBuilder : public webm::Callback {
 public:
  explicit cWebmIndexBuilder(cWebmSegment& segment) : m_segment(segment) {}

  bool SawSegment() const { return m_sawSegment; }

  webm::Status OnSegmentBegin(const webm::ElementMetadata&, webm::Action* action) override {
    m_sawSegment = true;
    *action = webm::Action::kRead;
    return Ok();
  }
  webm::Status OnInfo(const webm::ElementMetadata&, const webm::Info& info) override {
    m_segment.m_timeScale = info.timecode_scale.value();
    // The file gives the duration in ticks and the scale in nanoseconds per tick: 5000 ticks at
    // 1000000 make 5e9 ns, or 5 s.
    m_segment.m_duration = info.duration.value() * double(m_segment.m_timeScale);
    return Ok();
  }
  webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override {
    sWebmTrack track;
    track.number = entry.track_number.value();
    track.type = int(entry.track_type.value());
    track.codecId = entry.codec_id.value();
    track.codecPrivate = entry.codec_private.value();
    // 0 means that the file gives no default duration.
    track.defaultDuration = entry.default_duration.is_present() ? entry.default_duration.value() : 0;
    if (entry.video.is_present()) {
      const webm::Video& video = entry.video.value();
      track.width = int(video.pixel_width.value());
      track.height = int(video.pixel_height.value());
      track.frameRate = video.frame_rate.is_present() ? video.frame_rate.value() : 0;
    }
    if (entry.audio.is_present()) {
      track.channels = int(entry.audio.value().channels.value());
      track.sampleRate = entry.audio.value().sampling_frequency.value();
    }
    m_block = nullptr;  // the track list may move
    // Taken before the push, the size is the index the new track will have. A repeated track
    // number sends later blocks to the newer entry.
    m_trackIndex[track.number] = m_segment.m_tracks.size();
    m_segment.m_tracks.push_back(std::move(track));
    return Ok();
  }
  webm::Status OnClusterBegin(const webm::ElementMetadata&, const webm::Cluster& cluster,
                              webm::Action* action) override {
    // Block times are relative to their cluster, so this is kept for the blocks that follow.
    m_clusterTime = int64_t(cluster.timecode.value());
    *action = webm::Action::kRead;
    return Ok();
  }
  webm::Status OnSimpleBlockBegin(const webm::ElementMetadata&, const webm::SimpleBlock& block,
                                  webm::Action* action) override {
    // A simple block carries its own key flag, so nothing has to be corrected later.
    BeginBlock(block, block.is_key_frame);
    *action = webm::Action::kRead;
    return Ok();
  }
  webm::Status OnBlockBegin(const webm::ElementMetadata&, const webm::Block& block, webm::Action* action) override {
    // A grouped block is a key frame unless its group references another.
    BeginBlock(block, true);
    *action = webm::Action::kRead;
    return Ok();
  }
  webm::Status OnBlockGroupEnd(const webm::ElementMetadata&, const webm::BlockGroup& group) override {
    // The group's references are known once it ends, so the key flag set at the block's start is
    // settled here.
    if (m_block) m_block->key = group.references.empty();
    m_block = nullptr;
    return Ok();
  }
  webm::Status OnFrame(const webm::FrameMetadata& frame, webm::Reader* reader, std::uint64_t* remaining) override {
    // A laced block holds several frames, so this may run more than once for one block.
    if (m_block) m_block->frames.push_back(sWebmFrame{frame.position, frame.size});
    // The base callback skips the frame's bytes, which moves the parser on to the next element.
    return webm::Callback::OnFrame(frame, reader, remaining);
  }

 private:
  static webm::Status Ok() { return webm::Status(webm::Status::kOkCompleted); }

  void BeginBlock(const webm::Block& block, bool key) {
    // Cleared first so that frames of a block with an unknown track number are not added to the
    // previous block.
    m_block = nullptr;
    auto it = m_trackIndex.find(block.track_number);
    if (it == m_trackIndex.end()) return;
    sWebmTrack& track = m_segment.m_tracks[it->second];
    sWebmBlock entry;
    // Cluster time 2000 and block time 40 at a scale of 1000000 give 2040000000 ns. The block's
    // time is signed, so it may lie before the cluster's.
    entry.timeNs = (m_clusterTime + block.timecode) * int64_t(m_segment.m_timeScale);
    entry.key = key;
    track.blocks.push_back(std::move(entry));
    // Valid until this block list grows again, and the next block replaces the pointer at that
    // moment.
    m_block = &track.blocks.back();
  }

  cWebmSegment& m_segment;
  std::map<uint64_t, size_t> m_trackIndex;
  int64_t m_clusterTime = 0;
  // The block that receives frames; null when its track is not listed or its group has ended.
  sWebmBlock* m_block = nullptr;
  bool m_sawSegment = false;
};

cWebmSegment::eLoadResult cWebmSegment::Load(cWebmReader& reader) {
  cWebmIndexBuilder builder(*this);
  webm::WebmParser parser;
  webm::Status status = parser.Feed(&builder, &reader);
  // Tested before the status, so input in which no segment began gives kNoSegment even if the
  // parser also failed.
  if (!builder.SawSegment()) return kNoSegment;
  if (status.code != webm::Status::kOkCompleted) {
    // Drops the part of the index read before the failure; the time scale and duration are left as
    // they were read.
    m_tracks.clear();
    return kLoadFailed;
  }
  return kLoaded;
}
