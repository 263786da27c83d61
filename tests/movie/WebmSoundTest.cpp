// The sound track of a movie: reads of exactly the requested size, the
// pending surplus, the end of the track, a conversion seamless across
// packets, the sample conversion, the
// Vorbis header forms, separate plays and the converter staying idle at
// the output rate.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "MovieTestSupport.h"
#include "movie/WebmVorbisAudioData.h"
#include "movie/cWebmReader.h"
#include "movie/cWebmSegment.h"
#include "movie/cWebmSound.h"
#include "platform/AudioStream.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cWin32Application.h"
#include "sound/cSoundManager.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(WebmSoundDeviceTest);

using namespace movietest;

namespace {

constexpr int kBytesPerSecond = 176400;

// Every byte of the movie's sound, read in pieces of `piece` bytes; the
// sizes of the reads that returned bytes go to `sizes`.
std::vector<uint8_t> ReadAllSound(WebmStream& stream, int piece, std::vector<int>* sizes = nullptr) {
  std::vector<uint8_t> all;
  std::vector<uint8_t> buffer(static_cast<size_t>(piece));
  for (int i = 0; i < 100000; ++i) {
    int n = stream.ReadAudio(buffer.data(), piece);
    if (n <= 0) break;
    if (sizes) sizes->push_back(n);
    all.insert(all.end(), buffer.begin(), buffer.begin() + n);
  }
  return all;
}

std::vector<int16_t> Samples(const std::vector<uint8_t>& bytes) {
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Upward zero crossings of the left channel per second.
double LeftFrequency(const std::vector<int16_t>& stereo) {
  int crossings = 0;
  for (size_t i = 2; i < stereo.size(); i += 2)
    if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
  return crossings / (double(stereo.size() / 2) / 44100.0);
}

class WebmSoundTest : public MovieLogTest {};

}  // namespace

TEST_F(WebmSoundTest, MonoAtHalfRateArrivesAsStereoInWholeReads) {
  auto file = OpenMovie("av22");
  WebmStream stream(file.get());
  ASSERT_TRUE(stream.HasAudio());
  int converts = platform::cAudioStream::ConvertCount();
  std::vector<int> sizes;
  std::vector<uint8_t> all = ReadAllSound(stream, 4096, &sizes);
  EXPECT_GT(platform::cAudioStream::ConvertCount(), converts);
  ASSERT_GT(sizes.size(), 2u);
  for (size_t i = 0; i + 1 < sizes.size(); ++i) ASSERT_EQ(sizes[i], 4096) << "read " << i;
  EXPECT_NEAR(double(all.size()), 2.0 * kBytesPerSecond, 0.020 * kBytesPerSecond);
  EXPECT_TRUE(stream.IsAudioAtEnd());

  std::vector<int16_t> samples = Samples(all);
  for (size_t i = 0; i < samples.size(); i += 2) ASSERT_EQ(samples[i], samples[i + 1]) << "frame " << i / 2;
  EXPECT_NEAR(LeftFrequency(samples), 440.0, 2.0);
}

// The mono 22050 Hz track read in pieces against a conversion of all its
// samples at once (as libvorbis decodes them, written by the fixture
// script): converting packet by packet without the resampler's state left a
// spike at every packet boundary, about every 1024 output frames.
TEST_F(WebmSoundTest, AConvertedTrackMatchesAWholeFileConversionAcrossPackets) {
  auto file = OpenMovie("av22");
  WebmStream stream(file.get());
  std::vector<int16_t> got = Samples(ReadAllSound(stream, 4096));

  cFileStream raw(std::string(MV_FIXTURES_DIR) + "/movie/av22.s16", 3, 2, 2);
  std::vector<uint8_t> mono(raw.GetSize());
  ASSERT_EQ(raw.Read(mono.data(), uint32_t(mono.size())), mono.size());
  platform::cAudioStream whole;
  ASSERT_EQ(whole.Build(1, 22050), 1);
  ASSERT_TRUE(whole.Put(mono.data(), int(mono.size())));
  whole.Flush();
  std::vector<uint8_t> converted(size_t(whole.Available()));
  converted.resize(size_t(whole.Get(converted.data(), int(converted.size()))));
  std::vector<int16_t> expected = Samples(converted);

  // Twice the frames, as stereo: all of them, the resampler's tail included
  // (one whole Put keeps that tail back, so the reference is a little shorter).
  EXPECT_EQ(got.size(), mono.size() * 2);
  ASSERT_GT(expected.size(), 150000u);
  const size_t count = std::min(got.size(), expected.size());
  int worst = 0, worstStep = 0, expectedStep = 0;
  size_t worstAt = 0;
  for (size_t i = 0; i < count; ++i) {
    int difference = std::abs(got[i] - expected[i]);
    if (difference > worst) worst = difference, worstAt = i / 2;
    if (i >= 2) {
      worstStep = std::max(worstStep, std::abs(got[i] - got[i - 2]));
      expectedStep = std::max(expectedStep, std::abs(expected[i] - expected[i - 2]));
    }
  }
  EXPECT_LE(worst, 4) << "frame " << worstAt;
  EXPECT_LE(worstStep, expectedStep + 4) << "a jump between neighbouring frames";

  // A restart (or a loop) of the sound converts afresh: no state of the
  // ended play leaks into the new one.
  cWebmSound sound(OpenMovie("av22").release());
  cSoundReadState state;
  std::vector<uint8_t> buffer(4096);
  sound.Rewind(state);
  while (sound.Read(state, buffer.data(), 4096) > 0) {}
  sound.Rewind(state);
  ASSERT_EQ(sound.Read(state, buffer.data(), 4096), 4096);
  EXPECT_TRUE(Samples(buffer) == std::vector<int16_t>(got.begin(), got.begin() + 2048));
}

TEST_F(WebmSoundTest, TheRestOfAPacketComesFirstInTheNextRead) {
  auto wholeFile = OpenMovie("av44");
  WebmStream whole(wholeFile.get());
  std::vector<uint8_t> expected(4196);
  ASSERT_EQ(whole.ReadAudio(expected.data(), 4196), 4196);

  auto file = OpenMovie("av44");
  WebmStream split(file.get());
  std::vector<uint8_t> got(4196);
  EXPECT_EQ(split.ReadAudio(got.data(), 100), 100);
  EXPECT_EQ(split.ReadAudio(got.data() + 100, 4096), 4096);
  EXPECT_TRUE(got == expected);
}

TEST_F(WebmSoundTest, AtTheOutputRateNothingIsConverted) {
  auto file = OpenMovie("av44");
  WebmStream stream(file.get());
  int converts = platform::cAudioStream::ConvertCount();
  std::vector<uint8_t> all = ReadAllSound(stream, 4096);
  EXPECT_EQ(platform::cAudioStream::ConvertCount(), converts);
  EXPECT_NEAR(double(all.size()), 2.0 * kBytesPerSecond, 0.020 * kBytesPerSecond);
  EXPECT_NEAR(LeftFrequency(Samples(all)), 440.0, 2.0);
}

TEST(WebmSampleTest, FloatsBecome16BitSamples) {
  const std::pair<float, int> rows[] = {{1.0f, 32767}, {-1.0f, -32767}, {1.5f, 32767}, {-1.5f, -32768}, {0.0f, 0}};
  for (const auto& [in, out] : rows) EXPECT_EQ(WebmVorbisAudioData::ToSample(in), out) << in;
}

TEST_F(WebmSoundTest, TwoPlaysOfOneSoundHaveTheirOwnStreamsAndClocks) {
  cWebmSound sound(OpenMovie("av44").release());
  EXPECT_TRUE(sound.HasAudio());
  EXPECT_EQ(sound.GetWidth(), 160);
  EXPECT_EQ(sound.GetFormat()->avgBytesPerSec, 176400u);
  cSoundReadState a, b;
  sound.Rewind(a);
  sound.Rewind(b);
  ASSERT_NE(cWebmSound::StreamOf(a), nullptr);
  ASSERT_NE(cWebmSound::StreamOf(a), cWebmSound::StreamOf(b));
  cMovieSource* source = sound.GetMovieSource();
  source->Update(a, 0.5);
  EXPECT_FLOAT_EQ(source->GetTime(a), 0.5f);
  EXPECT_FLOAT_EQ(source->GetTime(b), 0.0f);
  std::vector<uint8_t> buffer(4096);
  EXPECT_EQ(sound.Read(a, buffer.data(), 4096), 4096);
  EXPECT_EQ(a.m_byteCount, 4096);
  EXPECT_EQ(b.m_byteCount, 0);
  source->SetLoop(b, true);
  EXPECT_TRUE(source->IsLooping(b));
  EXPECT_FALSE(source->IsLooping(a));
  platform::sRdRect rect = source->GetRect();
  EXPECT_EQ(rect.right, 160);
  EXPECT_EQ(rect.bottom, 120);
}

TEST_F(WebmSoundTest, RefusedVorbisHeadersLeaveThePictureSilent) {
  auto file = OpenMovie("av44");
  cWebmReader reader;
  reader.SetStream(file.get());
  cWebmSegment segment;
  ASSERT_EQ(segment.Load(reader), cWebmSegment::kLoaded);
  const sWebmTrack* audio = nullptr;
  for (const sWebmTrack& track : segment.GetTracks())
    if (track.type == sWebmTrack::kAudio) audio = &track;
  ASSERT_NE(audio, nullptr);
  const std::vector<uint8_t>& good = audio->codecPrivate;
  // Split the real headers: count byte, two single-byte sizes (ffmpeg's id
  // and comment headers are short), then the three headers.
  ASSERT_GT(good.size(), 3u);
  ASSERT_LT(good[1], 255);
  ASSERT_LT(good[2], 255);
  std::vector<uint8_t> id(good.begin() + 3, good.begin() + 3 + good[1]);
  std::vector<uint8_t> setup(good.begin() + 3 + good[1] + good[2], good.end());

  // A 300-byte comment header: vendor "x" and one comment, framing bit set.
  std::vector<uint8_t> comment = {3, 'v', 'o', 'r', 'b', 'i', 's', 1, 0, 0, 0, 'x', 1, 0, 0, 0};
  const uint32_t textLength = 300 - uint32_t(comment.size()) - 4 - 1;
  for (int i = 0; i < 4; ++i) comment.push_back(uint8_t(textLength >> (8 * i)));
  comment.push_back('A');
  comment.push_back('=');
  comment.resize(comment.size() + textLength - 2, 'a');
  comment.push_back(1);
  ASSERT_EQ(comment.size(), 300u);
  std::vector<uint8_t> long_comment = {2, uint8_t(id.size()), 255, 45};
  long_comment.insert(long_comment.end(), id.begin(), id.end());
  long_comment.insert(long_comment.end(), comment.begin(), comment.end());
  long_comment.insert(long_comment.end(), setup.begin(), setup.end());

  sWebmTrack track = *audio;
  track.codecPrivate = long_comment;
  {
    std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
    WebmVorbisAudioData data(track, reader);
    ASSERT_TRUE(data.IsInitialised()) << "a comment of 255 bytes or more is laced over two bytes";
    std::vector<uint8_t> buffer(44100);
    ASSERT_EQ(data.Read(buffer.data(), int(buffer.size())), int(buffer.size()));
    std::vector<int16_t> samples = Samples(buffer);
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 1000) << "it plays sound";
  }
  EXPECT_EQ(sndtest::LogCapture::Count("webm vorbis init error"), 0);

  std::vector<uint8_t> pastTheEnd(good.begin(), good.begin() + 3 + good[1] + good[2] / 2);
  const std::vector<uint8_t> broken[] = {pastTheEnd, {2, 30}};
  for (const std::vector<uint8_t>& variant : broken) {
    sndtest::LogCapture::Start();
    track.codecPrivate = variant;
    std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
    WebmVorbisAudioData data(track, reader);
    EXPECT_FALSE(data.IsInitialised()) << variant.size() << " bytes";
    EXPECT_EQ(sndtest::LogCapture::Count("webm vorbis init error"), 1) << variant.size() << " bytes";
    uint8_t byte;
    EXPECT_EQ(data.Read(&byte, 1), 0);
  }
  reader.SetStream(nullptr);
}

// The device's flag decides whether a track delivers; each test opens its
// own OpenAL configuration, so it runs in a process of its own.
class WebmSoundDeviceTest : public WebmSoundTest {
 protected:
  bool OpenDevice(const std::string& wave) {
    if (!sndtest::ConfigureOpenAl(wave)) return false;
    // The sound thread reads the application clock: the application must
    // outlive the manager, as in every sound test.
    GetApplicationConfig();
    GetWin32Application();
    GetSoundManager();
    return true;
  }
};

TEST_F(WebmSoundDeviceTest, TheLastReadWithBytesKeepsTheTrackActive) {
  if (!OpenDevice(sndtest::WaveOutPath())) GTEST_SKIP() << testsupport::kOpenAlNeedsOwnProcess;
  ASSERT_TRUE(GetSoundManager()->IsDeviceReady());
  auto file = OpenMovie("av22");
  WebmStream stream(file.get());
  ASSERT_TRUE(stream.GetAudio()->IsActive());
  EXPECT_TRUE(stream.IsPlaying());
  std::vector<uint8_t> buffer(4096);
  int last = 0;
  for (int i = 0; i < 1000; ++i) {
    int n = stream.ReadAudio(buffer.data(), 4096);
    if (n == 0) break;
    last = n;
    ASSERT_TRUE(stream.GetAudio()->IsActive()) << "read " << i << " delivered " << n;
  }
  EXPECT_GT(last, 0);
  EXPECT_FALSE(stream.GetAudio()->IsActive()) << "the read that returned 0 ended the track";
}

TEST_F(WebmSoundDeviceTest, WithoutADeviceTheTrackIsInactive) {
  if (!OpenDevice("")) GTEST_SKIP() << testsupport::kOpenAlNeedsOwnProcess;
  ASSERT_FALSE(GetSoundManager()->IsDeviceReady());
  auto file = OpenMovie("aonly");
  WebmStream stream(file.get());
  ASSERT_TRUE(stream.HasAudio());
  EXPECT_FALSE(stream.GetAudio()->IsActive());
  EXPECT_FALSE(stream.IsPlaying());
}
