#include "movie/WebmVorbisAudioData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "movie/cWebmReader.h"
#include "movie/cWebmSegment.h"
#include "sound/cSoundManager.h"

namespace {

constexpr size_t kVorbisPacketReserve = 4096;

// One Xiph-laced size (a run of 255s plus the closing byte); false when the
// run leaves the data.
bool ReadXiphLacedSize(const std::vector<uint8_t>& data, size_t& pos, size_t& size) {
  size = 0;
  uint8_t byte = 255;
  while (byte == 255) {
    if (pos >= data.size()) return false;
    byte = data[pos++];
    size += byte;
  }
  return true;
}

ogg_packet MakeVorbisPacket(const uint8_t* data, size_t size, bool first, int64_t number) {
  ogg_packet packet{};
  packet.packet = const_cast<unsigned char*>(data);
  packet.bytes = long(size);
  packet.b_o_s = first ? 1 : 0;
  packet.packetno = number;
  return packet;
}

}  // namespace

WebmVorbisAudioData::WebmVorbisAudioData(const sWebmTrack& track, cWebmReader& reader)
    : m_track(track), m_reader(reader) {
  m_packet.reserve(kVorbisPacketReserve);
  vorbis_info_init(&m_info);
  vorbis_comment_init(&m_comment);
  if (!ReadHeaders(track.codecPrivate)) {
    DK_LOG("webm vorbis init error");
    m_initialised = false;
    return;
  }
  vorbis_synthesis_init(&m_dsp, &m_info);
  vorbis_block_init(&m_dsp, &m_vorbisBlock);
  m_decoderReady = true;
  if (m_cvt.Build(m_info.channels, int(m_info.rate)) < 0) {
    DK_LOG("webm vorbis init error");
    m_initialised = false;
    return;
  }
  cSoundManager* sound = cSoundManager::Existing();
  m_active = sound && sound->IsDeviceReady();
}

WebmVorbisAudioData::~WebmVorbisAudioData() {
  if (m_decoderReady) {
    vorbis_block_clear(&m_vorbisBlock);
    vorbis_dsp_clear(&m_dsp);
  }
  vorbis_comment_clear(&m_comment);
  vorbis_info_clear(&m_info);
}

// The three headers in Xiph lacing: a count byte, the laced sizes of the
// first two, then the headers; the setup header takes the rest. All three
// must lie inside the data.
bool WebmVorbisAudioData::ReadHeaders(const std::vector<uint8_t>& data) {
  size_t pos = 1, sizes[3];
  if (!ReadXiphLacedSize(data, pos, sizes[0]) || !ReadXiphLacedSize(data, pos, sizes[1])) return false;
  if (pos > data.size() || sizes[0] > data.size() - pos || sizes[1] > data.size() - pos - sizes[0]) return false;
  sizes[2] = data.size() - pos - sizes[0] - sizes[1];
  if (sizes[2] == 0) return false;
  for (int i = 0; i < 3; ++i) {
    ogg_packet packet = MakeVorbisPacket(data.data() + pos, sizes[i], i == 0, m_packetNumber++);
    if (vorbis_synthesis_headerin(&m_info, &m_comment, &packet) != 0) return false;
    pos += sizes[i];
  }
  return true;
}

int16_t WebmVorbisAudioData::ToSample(float x) {
  double v = std::floor(double(x) * 32767.0 + 0.5);
  return int16_t(std::clamp(v, -32768.0, 32767.0));
}

// Steps to the next frame of the track and feeds it to the decoder; false
// at the end of the stream.
bool WebmVorbisAudioData::FetchPacket() {
  m_track.StepPastReadBlock(m_block, m_frameInBlock);
  if (m_track.IsEnd(m_block)) {
    m_endOfStream = true;
    m_cvt.Flush();
    return false;
  }
  const sWebmBlock& block = m_track.blocks[size_t(m_block)];
  size_t index = m_frameInBlock++;
  // A frame outside the file is skipped.
  if (index >= block.frames.size() || block.frames[index].size > INT32_MAX) return true;
  m_packet.resize(size_t(block.frames[index].size));
  if (!m_reader.ReadAt(block.frames[index].position, block.frames[index].size, m_packet.data())) return true;
  ogg_packet packet = MakeVorbisPacket(m_packet.data(), m_packet.size(), false, m_packetNumber++);
  if (vorbis_synthesis(&m_vorbisBlock, &packet) == 0) vorbis_synthesis_blockin(&m_dsp, &m_vorbisBlock);
  return true;
}

// Moves every decoded sample out, converted when the track needs it:
// straight into the caller's room while nothing waits before it, the rest
// behind the pending bytes. Returns the bytes written into `buffer`.
int WebmVorbisAudioData::Drain(uint8_t* buffer, int room) {
  int written = 0;
  float** pcm = nullptr;
  const int channels = m_info.channels;
  int samples;
  while ((samples = vorbis_synthesis_pcmout(&m_dsp, &pcm)) > 0) {
    m_samples.resize(size_t(samples) * size_t(channels));
    for (int s = 0; s < samples; ++s)
      for (int c = 0; c < channels; ++c) m_samples[size_t(s * channels + c)] = ToSample(pcm[c][s]);
    vorbis_synthesis_read(&m_dsp, samples);
    const auto* bytes = reinterpret_cast<const uint8_t*>(m_samples.data());
    const int length = samples * channels * 2;
    if (m_cvt.IsConverting())
      m_cvt.Put(bytes, length);
    else
      written += Deliver(bytes, length, buffer + written, room - written);
  }
  if (m_cvt.IsConverting() && m_cvt.Available() > 0) {
    m_converted.resize(size_t(m_cvt.Available()));
    const int converted = m_cvt.Get(m_converted.data(), int(m_converted.size()));
    written += Deliver(m_converted.data(), converted, buffer + written, room - written);
  }
  return written;
}

// Copies what fits into the room when nothing is pending; the rest waits.
int WebmVorbisAudioData::Deliver(const uint8_t* data, int length, uint8_t* buffer, int room) {
  const int direct = m_pending.empty() ? std::clamp(room, 0, length) : 0;
  std::memcpy(buffer, data, size_t(direct));
  m_pending.insert(m_pending.end(), data + direct, data + length);
  return direct;
}

int WebmVorbisAudioData::Read(uint8_t* buffer, int bytes) {
  if (bytes < 1 || !m_decoderReady) return 0;
  int written = 0;
  while (written < bytes) {
    if (!m_pending.empty()) {
      int take = int(std::min<size_t>(size_t(bytes - written), m_pending.size()));
      std::memcpy(buffer + written, m_pending.data(), size_t(take));
      m_pending.erase(m_pending.begin(), m_pending.begin() + take);
      written += take;
      continue;
    }
    if (!m_endOfStream) FetchPacket();
    written += Drain(buffer + written, bytes - written);
    if (m_pending.empty() && m_endOfStream) {
      m_active = written > 0;
      return written;
    }
  }
  return written;
}
