// Reads through the Ogg Vorbis and WAVE readers: ends, loops, positions and
// shared readers, checked against the raw WAVE data or a plain vorbisfile
// decode of the same file.

#include <vorbis/vorbisfile.h>

#include <memory>
#include <thread>

#include "SoundTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "sound/cOggFormatReader.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundFormatReader.h"
#include "sound/cWavFormatReader.h"

using namespace sndtest;

namespace {

// Adds both creators on each call because the tests end with DestroyAll, after which the registry
// has to be filled anew. The result is null when no creator accepts the bytes. Tests let go of the
// reader before DestroyAll runs, some of them by an explicit reset.
std::unique_ptr<cSoundFormatReader> ReaderOf(const std::string& bytes) {
  cSoundFormatRegistry* registry = cSoundFormatRegistry::Instance();
  registry->AddCreator(&cOggFormatReader::Create);
  registry->AddCreator(&cWavFormatReader::Create);
  return std::unique_ptr<cSoundFormatReader>(registry->CreateReader(MemoryStreamOf(bytes)));
}

// The whole file decoded by a plain ov_read loop.
std::string DecodeOgg(const std::string& path) {
  OggVorbis_File file;
  EXPECT_EQ(ov_fopen(path.c_str(), &file), 0);
  std::string pcm;
  char buffer[4096];
  int link = 0;
  // ov_read may return fewer bytes than asked, 0 at the end and a negative code on an error, so
  // the loop appends what came and stops on either. The arguments 0, 2, 1 ask for little-endian,
  // 16-bit, signed samples.
  long got;
  while ((got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &link)) > 0) pcm.append(buffer, size_t(got));
  ov_clear(&file);
  return pcm;
}

std::string ReadN(cSoundFormatReader& reader, cSoundReadState& state, int n) {
  std::string out(size_t(n), '\0');
  // Cuts the buffer to the count Read returned, so an empty string means that nothing was read. A
  // negative count must not get here: as a size_t it would be huge and resize would throw.
  out.resize(size_t(reader.Read(state, out.data(), n)));
  return out;
}

struct Decoded {
  std::string file;
  std::string pcm;  // what the reader must produce from sample 0 on
  int frame;        // bytes per sample frame
};

Decoded Wave16Mono() {
  std::string bytes = ReadBytes(FixturePath("tone16_mono.wav"));
  // The samples start at byte 44: 12 for the RIFF header, 24 for the "fmt " chunk and 8 for the
  // "data" header. The fixture has to keep this plain layout, with nothing after the samples.
  return {"tone16_mono.wav", bytes.substr(44), 2};
}
Decoded OggStereo() {
  return {"tone_stereo.ogg", DecodeOgg(FixturePath("tone_stereo.ogg")), 4};
}

// The parameter is a function, not the decoded data, so the files are read when a test runs and
// not while the tests are being registered.
class SoundReaderTest : public ::testing::TestWithParam<Decoded (*)()> {
 protected:
  void TearDown() override { SingletoneBase::DestroyAll(); }
};

}  // namespace

TEST(SoundFormatTest, StereoOggFormatRecord) {
  auto reader = ReaderOf(ReadBytes(FixturePath("tone_stereo.ogg")));
  ASSERT_NE(dynamic_cast<cOggFormatReader*>(reader.get()), nullptr);
  const sWaveFormat& f = *reader->GetFormat();
  EXPECT_EQ(f.formatTag, 1);
  EXPECT_EQ(f.channels, 2);
  EXPECT_EQ(f.samplesPerSec, 44100u);
  // The numbers follow from one another: 44100 frames of 4 bytes are 176400 bytes a second, 1.5 s
  // of that is 264600 bytes, and divided by 4 that is 66150. A "sample" in the total is thus a
  // frame of both channels.
  EXPECT_EQ(f.avgBytesPerSec, 176400u);
  EXPECT_EQ(f.blockAlign, 4);
  EXPECT_EQ(f.bitsPerSample, 16);
  EXPECT_EQ(f.extraSize, 18);
  EXPECT_FLOAT_EQ(reader->GetDuration(), 1.5f);
  EXPECT_EQ(reader->GetTotalBytes(), 264600);
  EXPECT_EQ(reader->GetTotalSamples(), 66150);
  reader.reset();
  SingletoneBase::DestroyAll();
}

TEST_P(SoundReaderTest, EndGivesTheRestWithTheEndFlagThenNothing) {
  Decoded d = GetParam()();
  auto reader = ReaderOf(ReadBytes(FixturePath(d.file)));
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->GetTotalBytes(), int(d.pcm.size()));
  int samples = reader->GetTotalSamples();
  cSoundReadState state;
  // 100 frames before the end leave 200 bytes in mono and 400 in stereo, far below the 4096 asked
  // for, so one read meets the end.
  reader->SetPosition(state, samples - 100);
  std::string tail = ReadN(*reader, state, 4096);
  EXPECT_EQ(tail, d.pcm.substr(d.pcm.size() - size_t(100 * d.frame)));
  EXPECT_TRUE(state.m_end);
  EXPECT_EQ(ReadN(*reader, state, 4096), "");
  EXPECT_TRUE(state.m_end);
}

TEST_P(SoundReaderTest, LoopingReadAcrossTheEndGivesTailThenHead) {
  Decoded d = GetParam()();
  auto reader = ReaderOf(ReadBytes(FixturePath(d.file)));
  ASSERT_TRUE(reader);
  cSoundReadState state;
  state.m_loop = true;
  reader->SetPosition(state, reader->GetTotalSamples() - 300);
  // 1000 frames read from 300 before the end are 300 of tail and 700 of head, so the read of 200
  // that follows has to start at frame 700.
  const int n = 1000 * d.frame;
  std::string got = ReadN(*reader, state, n);
  std::string tail = d.pcm.substr(d.pcm.size() - size_t(300 * d.frame));
  EXPECT_EQ(got, tail + d.pcm.substr(0, size_t(n) - tail.size()));
  EXPECT_FALSE(state.m_end);
  // And on from there, as the next refill would.
  EXPECT_EQ(ReadN(*reader, state, 200 * d.frame), d.pcm.substr(size_t(n) - tail.size(), size_t(200 * d.frame)));
}

// A source may switch looping on after its sound has already played out.
TEST_P(SoundReaderTest, LoopSwitchedOnAfterTheEndStartsFromTheHead) {
  Decoded d = GetParam()();
  auto reader = ReaderOf(ReadBytes(FixturePath(d.file)));
  ASSERT_TRUE(reader);
  cSoundReadState state;
  reader->SetPosition(state, reader->GetTotalSamples() - 10);
  ReadN(*reader, state, 4096);
  ASSERT_TRUE(state.m_end);
  // m_end is still set from the read before; with looping on, the next read has to clear it and
  // wrap instead of returning nothing.
  state.m_loop = true;
  const int n = 500 * d.frame;
  EXPECT_EQ(ReadN(*reader, state, n), d.pcm.substr(0, size_t(n)));
  EXPECT_FALSE(state.m_end);
}

TEST_P(SoundReaderTest, TwoReadStatesOnTwoThreadsGetTheirOwnBytes) {
  Decoded d = GetParam()();
  auto reader = ReaderOf(ReadBytes(FixturePath(d.file)));
  ASSERT_TRUE(reader);
  const int chunk = 997 * d.frame;  // odd sizes keep the two positions apart
  // Both threads use one reader, but each has its own state. If one thread's seek could slip in
  // between the other's seek and read, the bytes would get mixed up.
  auto readAll = [&](int startSample, std::string* out) {
    cSoundReadState state;
    reader->SetPosition(state, startSample);
    std::string piece;
    while (!(piece = ReadN(*reader, state, chunk)).empty()) *out += piece;
  };
  std::string a, b;
  int half = reader->GetTotalSamples() / 2;
  std::thread ta(readAll, 0, &a), tb(readAll, half, &b);
  ta.join();
  tb.join();
  EXPECT_TRUE(a == d.pcm) << a.size() << " vs " << d.pcm.size();
  EXPECT_TRUE(b == d.pcm.substr(size_t(half) * d.frame));
}

// The test name is chosen by index, so it has to follow the order in Values.
INSTANTIATE_TEST_SUITE_P(Readers, SoundReaderTest, ::testing::Values(&Wave16Mono, &OggStereo),
                         [](const auto& info) { return info.index == 0 ? "Wave" : "Ogg"; });

TEST(WavReaderTest, SetPositionLandsAtDataStartPlusBytes) {
  struct Row {
    const char* file;
    int samples;
    // The 44 header bytes plus samples times the frame size: 2 bytes for 16-bit mono, 1 for 8-bit
    // mono, 4 for 16-bit stereo.
    int64_t expected;
  } rows[] = {
      {"tone16_mono.wav", 1000, 44 + 2000},
      {"tone8_mono.wav", 1000, 44 + 1000},
      {"tone16_stereo.wav", 1000, 44 + 4000},
  };
  for (const Row& row : rows) {
    auto reader = ReaderOf(ReadBytes(FixturePath(row.file)));
    ASSERT_NE(dynamic_cast<cWavFormatReader*>(reader.get()), nullptr) << row.file;
    cSoundReadState state;
    state.m_end = true;
    reader->SetPosition(state, row.samples);
    EXPECT_EQ(state.m_position, row.expected) << row.file;
    EXPECT_TRUE(state.m_end) << "the WAVE reader leaves the end flag alone";
  }
  SingletoneBase::DestroyAll();
}

TEST(WavReaderTest, PastTheDataReadsNothing) {
  auto reader = ReaderOf(ReadBytes(FixturePath("tone16_mono.wav")));
  cSoundReadState state;
  // Ten frames past the end the bytes left would come out negative; the reader has to answer 0
  // instead.
  reader->SetPosition(state, reader->GetTotalSamples() + 10);
  EXPECT_EQ(ReadN(*reader, state, 512), "");
  reader.reset();
  SingletoneBase::DestroyAll();
}

// Files as common tools write them, with a "LIST" chunk ahead of "data": one
// holds the word "data" in a comment, one puts "data" off the 4-byte grid.
TEST(WavReaderTest, ChunksAreWalkedBySize) {
  for (const char* file : {"ffmpeg_comment.wav", "ffmpeg_offgrid.wav", "tone16_mono.wav"}) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadBytes(FixturePath(file));
    ParsedWave wave;
    ASSERT_TRUE(ParseWave(bytes, wave));
    auto reader = ReaderOf(bytes);
    ASSERT_NE(dynamic_cast<cWavFormatReader*>(reader.get()), nullptr);
    EXPECT_EQ(reader->GetTotalSamples(), wave.Frames());
    cSoundReadState state;
    // In the WAVE reader m_position counts from the start of the file, so Rewind has to move it to
    // wherever the samples begin in this one.
    reader->Rewind(state);
    const std::string pcm(reinterpret_cast<const char*>(wave.samples.data()), wave.samples.size() * 2);
    // Asks for 64 bytes more than the samples take, so a reader running on past "data" would be
    // noticed.
    EXPECT_TRUE(ReadN(*reader, state, int(pcm.size()) + 64) == pcm);
  }
  EXPECT_EQ(ReaderOf(ReadBytes(FixturePath("ffmpeg_comment.wav")))->GetTotalSamples(), 2205);
  SingletoneBase::DestroyAll();
}

TEST(WavReaderTest, ChunkPastTheEndIsRefusedWithOneLine) {
  LogCapture::Start();
  const std::string pcm(64, '\x10');
  // A search for the word "data" would find it here. A walk by sizes must stop at the "LIST" chunk
  // instead, whose size of 0x7fff0000 runs far past the file.
  EXPECT_FALSE(ReaderOf(WaveBytes({}, "LIST" + Le32(0x7fff0000) + "data" + DataChunk(pcm))));
  EXPECT_EQ(LogCapture::Count("runs past the end of the file"), 1);
  // A cut "data" chunk plays what is there.
  auto cut = ReaderOf(WaveBytes({}, "data" + Le32(1000) + pcm));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->GetTotalBytes(), 64);
  // Still 1: the cut "data" chunk is shortened to the 64 bytes present without logging this line.
  EXPECT_EQ(LogCapture::Count("runs past the end of the file"), 1);
  LogCapture::Stop();
  cut.reset();
  SingletoneBase::DestroyAll();
}

// A looping read of nothing must end instead of rewinding forever.
TEST(WavReaderTest, EmptyLoopingDataEndsAtOnce) {
  auto reader = ReaderOf(WaveBytes({}, DataChunk("")));
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->GetTotalBytes(), 0);
  EXPECT_FLOAT_EQ(reader->GetDuration(), 0.f);
  cSoundReadState state;
  state.m_loop = true;
  reader->Rewind(state);
  EXPECT_EQ(ReadN(*reader, state, 512), "");
  EXPECT_TRUE(state.m_end);
  reader.reset();
  SingletoneBase::DestroyAll();
}

TEST(OggReaderTest, FailedSeekIsLoggedAndReadingGoesOn) {
  LogCapture::Start();
  auto reader = ReaderOf(ReadBytes(FixturePath("tone_mono.ogg")));
  cSoundReadState state;
  // 2^40 is far past the end of the file, so the seek fails; the read goes on nonetheless and
  // fills the 256 bytes.
  state.m_position = int64_t(1) << 40;
  std::string got = ReadN(*reader, state, 256);
  EXPECT_EQ(LogCapture::Count("ogg seek error"), 1);
  EXPECT_EQ(got.size(), 256u);  // from wherever the decoder stood: the start
  LogCapture::Stop();
  reader.reset();
  SingletoneBase::DestroyAll();
}
