// The OpenAL back end on OpenAL Soft's wave writer: the voice pool, streaming
// through cOpenAlSource, the play position across stops, the sound thread,
// and what ends up in the written WAVE file. Every test that opens a device
// is its own CTest entry (OpenAL Soft reads its configuration once).

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>
#include <thread>

#include "SoundTestSupport.h"
#include "foundation/Delegate.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cFrameSync.h"
#include "platform/OpenAlDevice.h"
#include "sound/cOggFormatReader.h"
#include "sound/cOpenAlSource.h"
#include "sound/cSoundImpl.h"
#include "sound/cWavFormatReader.h"
#include "support/OwnProcess.h"

// Drives the voice pool, a streaming source and the sound thread directly, with no sound manager
// in between. A typical test builds a reader from a fixture, constructs cSoundImpl to open the
// device and puts a CountingSource on top. The source takes a voice, is filled and is played;
// after that either the test itself or a RefillJob on the sound thread calls Fill(false). Results
// come from the source's counters and positions or, once cSoundImpl is destroyed, from the samples
// in the wave file. An installed job holds plain pointers, so the tests call Stop before its
// target goes away.
MV_OWN_PROCESS_SUITE(SoundDeviceTest);
MV_OWN_PROCESS_SUITE(SoundNoDeviceTest);

using namespace sndtest;
using Clock = std::chrono::steady_clock;

namespace {

// The counter is atomic because Fill may report the end on the sound thread while the test thread
// polls m_ends.
class CountingSource : public cOpenAlSource {
 public:
  using cOpenAlSource::cOpenAlSource;
  void OnEnd() override { ++m_ends; }
  std::atomic<int> m_ends{0};
};

std::unique_ptr<cSoundFormatReader> ReaderOfFile(const std::string& file) {
  cSoundFormatRegistry* registry = cSoundFormatRegistry::Instance();
  registry->AddCreator(&cOggFormatReader::Create);
  registry->AddCreator(&cWavFormatReader::Create);
  return std::unique_ptr<cSoundFormatReader>(registry->CreateReader(MemoryStreamOf(ReadBytes(FixturePath(file)))));
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The update job a manager would install: refill every source under the
// sound lock.
struct RefillJob {
  cSoundImpl* impl;
  cOpenAlSource* source;
  // Fill changes the buffer queue, so the lock covers the whole call. A test that reads the queue
  // or drops the voice while the job runs must take the same lock.
  void Step() {
    std::lock_guard<std::recursive_mutex> lock(impl->GetSoundLock());
    source->Fill(false);
  }
};

// The order matters: the voice owns the buffers that Fill(true) loads, and PlayVoice needs them
// queued. Fill(true) is the first fill; later refills pass false.
void Start(cOpenAlSource& source) {
  source.TakeVoice();
  source.Fill(true);
  source.PlayVoice();
}

class SoundDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_wave = WaveOutPath();
    // The configuration must be in place before a cSoundImpl opens the device. A skip here leaves
    // out the test body, but gtest still runs TearDown.
    if (!ConfigureOpenAl(m_wave)) GTEST_SKIP() << testsupport::kOpenAlNeedsOwnProcess;
    LogCapture::Start();
  }
  void TearDown() override {
    // The flag is static and outlives the test's cSoundImpl, so it is put back here.
    cSoundImpl::SetManagerExists(false);
    LogCapture::Stop();
    SingletoneBase::DestroyAll();
  }
  ParsedWave Written() {
    ParsedWave wave;
    EXPECT_TRUE(ParseWave(ReadBytes(m_wave), wave));
    // LoudSpan's two samples per frame and the divisions by 44100 in the tests rely on these two
    // values.
    EXPECT_EQ(wave.channels, 2);
    EXPECT_EQ(wave.rate, 44100);
    return wave;
  }
  std::string m_wave;
};

// Frames of the left channel louder than the threshold: first and last.
std::pair<int, int> LoudSpan(const ParsedWave& w, int threshold) {
  // Both stay -1 when no frame is loud enough, so callers check first before they use the span.
  int first = -1, last = -1;
  for (int i = 0; i < w.Frames(); ++i)
    if (std::abs(w.samples[size_t(i) * 2]) > threshold) {
      if (first < 0) first = i;
      last = i;
    }
  return {first, last};
}

}  // namespace

TEST(SoundFormatCodeTest, ChannelsAndBitsPickTheOpenAlFormat) {
  // The expected codes are OpenAL's AL_FORMAT_MONO8, AL_FORMAT_MONO16, AL_FORMAT_STEREO8 and
  // AL_FORMAT_STEREO16.
  struct Row {
    uint16_t channels, bits;
    int code;
  } rows[] = {{1, 8, 0x1100}, {1, 16, 0x1101}, {2, 8, 0x1102}, {2, 16, 0x1103}};
  for (const Row& r : rows) {
    sWaveFormat f;
    f.channels = r.channels;
    f.bitsPerSample = r.bits;
    EXPECT_EQ(cSoundImpl::FormatFor(f), r.code) << r.channels << "/" << r.bits;
  }
}

TEST_F(SoundDeviceTest, PoolOf256VoicesLastReleasedTakenFirst) {
  auto reader = ReaderOfFile("tone16_mono.wav");
  cSoundImpl impl;
  ASSERT_TRUE(impl.IsDeviceReady());
  EXPECT_EQ(impl.GetFreeVoiceCount(), 256);
  std::vector<cOpenAlVoice*> voices;
  std::set<unsigned> sources;
  for (int i = 0; i < 256; ++i) {
    voices.push_back(impl.AcquireVoice(reader.get()));
    ASSERT_NE(voices.back(), nullptr) << i;
    sources.insert(voices.back()->m_source);
  }
  EXPECT_EQ(sources.size(), 256u);
  // The pool does not grow: request 257 gets null.
  EXPECT_EQ(impl.AcquireVoice(reader.get()), nullptr);
  // 22050 mono frames of 2 bytes make 44100 bytes.
  EXPECT_EQ(voices[7]->m_data[2].size(), 44100u) << "one second per buffer";
  EXPECT_EQ(voices[7]->m_format, 0x1101);
  EXPECT_EQ(voices[7]->m_frequency, 22050);
  impl.ReleaseVoice(voices[3]);
  impl.ReleaseVoice(voices[10]);
  EXPECT_EQ(impl.AcquireVoice(reader.get()), voices[10]);
  // Voice 10 was taken again above, but voice 3 is still free. Releasing it here would hand it
  // back twice; the other 255 and voice 3 make 256.
  for (cOpenAlVoice* v : voices)
    if (v != voices[3]) impl.ReleaseVoice(v);
  EXPECT_EQ(impl.GetFreeVoiceCount(), 256);
  EXPECT_EQ(LogCapture::Count("error"), 0);
}

TEST_F(SoundDeviceTest, ShortSoundQueuesOneBufferAndEndsThroughOnEnd) {
  auto reader = ReaderOfFile("tone8_mono.wav");  // 0.3 s
  cSoundImpl impl;
  CountingSource source(&impl, reader.get());
  source.TakeVoice();
  source.Fill(true);
  EXPECT_EQ(source.GetQueuedCount(), 1);
  source.PlayVoice();
  Clock::time_point start = Clock::now();
  // No job is installed, so this loop does the refilling, and Fill(false) is what notices that the
  // buffer has played out. The 3 s limit keeps a missing end from hanging the test.
  while (source.m_ends == 0 && Seconds(start) < 3.0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    source.Fill(false);
  }
  EXPECT_EQ(source.m_ends, 1);
  // The reader was already exhausted by Fill(true), so this lower bound shows that the end waits
  // for playback, not for the data to run out.
  EXPECT_GT(Seconds(start), 0.25);
  EXPECT_LT(Seconds(start), 1.5);
  EXPECT_EQ(LogCapture::Count("OpenAL error"), 0);
}

// OpenAL Soft counts the offset from the head of the queue, the processed
// buffer included: adding the processed buffers again would give 2.3 s. The
// loopback device of a counted run mixes exactly 1.3 s, whatever the load.
TEST_F(SoundDeviceTest, DropVoiceRecordsThePositionAndFillResumesThere) {
  const std::string raw = ReadBytes(FixturePath("tone16_stereo.wav"));
  auto reader = ReaderOfFile("tone16_stereo.wav");
  // The counted setting matters while cSoundImpl is constructed. It is global, so it is put back
  // right afterwards.
  cFrameSync::SetCounted(true);
  cSoundImpl impl;
  cFrameSync::SetCounted(false);
  ASSERT_TRUE(impl.IsFrameStepped());
  CountingSource source(&impl, reader.get());
  Start(source);
  // The last step mixes up to 13 / 10.0 = 1.3 s, which is 1.3 * 44100 = 57330 frames. No Fill runs
  // in between; what Start queued covers the whole time.
  for (int step = 0; step <= 13; ++step) impl.MixUntil(step / 10.0);
  source.DropVoice();
  int position = source.GetPlayPosition();
  EXPECT_EQ(position, 57330) << "1.3 s at 44100 Hz";

  source.TakeVoice();
  source.Fill(true);
  // A 44-byte header, then 4 bytes per frame of two 16-bit samples: 44 + 57330 * 4 = 229364.
  size_t offset = 44 + size_t(position) * 4;
  ASSERT_LT(offset, raw.size());
  const std::vector<uint8_t>& block = source.GetVoice()->m_data[0];
  size_t rest = raw.size() - offset;
  EXPECT_EQ(source.GetQueuedCount(), 1);
  EXPECT_TRUE(std::string(block.begin(), block.begin() + long(rest)) == raw.substr(offset))
      << "resumes byte-exact at the recorded position";
  // The read position counts bytes of the file, header included, while the play position counts
  // frames.
  EXPECT_EQ(source.GetReadState().m_position, int64_t(raw.size()));
}

TEST_F(SoundDeviceTest, ThreadRunsTheJobOnlyWhileTheManagerExists) {
  // Declared before impl and so destroyed after it: the job's target outlives the object that
  // calls it.
  struct Counter {
    std::atomic<int> steps{0};
    void Step() { ++steps; }
  } counter;
  cSoundImpl impl;
  impl.SetUpdateJob(MakeDelegate(&counter, &Counter::Step));
  cSoundImpl::SetManagerExists(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  EXPECT_EQ(counter.steps, 0) << "not resumed yet";
  // Cleared before Resume, so that the next wait sees a resumed thread without a manager. Left
  // set, it would let steps through.
  cSoundImpl::SetManagerExists(false);
  impl.Resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(counter.steps, 0) << "no manager yet";
  cSoundImpl::SetManagerExists(true);
  Clock::time_point start = Clock::now();
  while (counter.steps < 2 && Seconds(start) < 2.0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(counter.steps, 2);
  // Two steps lie one period apart wherever the first one falls; 0.15 leaves some slack.
  EXPECT_GT(Seconds(start), 0.15) << "a step every 200 ms";
  impl.Stop();
  int after = counter.steps;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(counter.steps, after);
}

TEST_F(SoundDeviceTest, ThreadStreamsTheStereoToneToTheEnd) {
  auto reader = ReaderOfFile("tone_stereo.ogg");
  {
    cSoundImpl impl;
    CountingSource source(&impl, reader.get());
    RefillJob job{&impl, &source};
    Start(source);
    impl.SetUpdateJob(MakeDelegate(&job, &RefillJob::Step));
    cSoundImpl::SetManagerExists(true);
    impl.Resume();
    Clock::time_point start = Clock::now();
    while (source.m_ends == 0 && Seconds(start) < 4.0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // At least one, not exactly one: the job goes on calling Fill until Stop, which may report the
    // end again.
    EXPECT_GE(source.m_ends, 1);
    impl.Stop();
    source.DropVoice();
  }  // the wave writer finishes its header when the device closes
  ParsedWave wave = Written();
  auto [first, last] = LoudSpan(wave, 2000);
  // Without a loud frame the span is zero, and the frequency below would divide by it.
  ASSERT_GE(first, 0);
  EXPECT_NEAR((last - first) / 44100.0, 1.5, 0.1);
  int crossings = 0;
  for (int i = first + 1; i <= last; ++i)
    if ((wave.samples[size_t(i - 1) * 2] < 0) != (wave.samples[size_t(i) * 2] < 0)) ++crossings;
  // A tone crosses zero twice per period: about 1320 crossings in 1.5 s give 1320 / 2 / 1.5 = 440
  // Hz.
  EXPECT_NEAR(crossings / 2.0 / ((last - first) / 44100.0), 440.0, 15.0);
  EXPECT_EQ(LogCapture::Count("OpenAL error"), 0);
}

TEST_F(SoundDeviceTest, LoopingShortSoundPlaysWithoutGaps) {
  auto reader = ReaderOfFile("tone8_mono.wav");  // 0.3 s, refilled as it loops
  int queuedAtEnd = 0;
  {
    cSoundImpl impl;
    CountingSource source(&impl, reader.get());
    // Set before Start, because the first fill already depends on it: this sound queues one buffer
    // without looping and three with it.
    source.GetReadState().m_loop = true;
    RefillJob job{&impl, &source};
    Start(source);
    impl.SetUpdateJob(MakeDelegate(&job, &RefillJob::Step));
    cSoundImpl::SetManagerExists(true);
    impl.Resume();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    {
      // The job is still running here, so the count and the drop happen under its lock.
      std::lock_guard<std::recursive_mutex> lock(impl.GetSoundLock());
      queuedAtEnd = source.GetQueuedCount();
      source.DropVoice();
    }
    impl.Stop();
    EXPECT_EQ(source.m_ends, 0);
  }
  EXPECT_EQ(queuedAtEnd, 3) << "a looping sound keeps three buffers queued";
  ParsedWave wave = Written();
  auto [first, last] = LoudSpan(wave, 2000);
  ASSERT_GE(first, 0);
  EXPECT_GT((last - first) / 44100.0, 1.8);
  int run = 0, longest = 0;
  for (int i = first; i <= last; ++i) {
    // Counts neighbouring quiet frames; a louder one resets the run. The limit of 441 frames is 10
    // ms at 44100 Hz.
    run = std::abs(wave.samples[size_t(i) * 2]) < 300 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  EXPECT_LT(longest, 441) << "no silent gap over 10 ms";
}

// After a stall longer than the three queued seconds, the next refill
// queues new buffers and starts the voice again.
TEST_F(SoundDeviceTest, SourceThatRanDryPlaysAgainOnTheNextRefill) {
  auto reader = ReaderOfFile("tone8_mono.wav");
  cSoundImpl impl;
  CountingSource source(&impl, reader.get());
  source.GetReadState().m_loop = true;
  Start(source);
  EXPECT_EQ(source.GetQueuedCount(), 3);
  unsigned voice = source.GetVoice()->m_source;
  // No job is installed, so nothing refills the queue while this loop waits for it to run out.
  Clock::time_point start = Clock::now();
  while (openal::IsPlaying(voice) && Seconds(start) < 5.0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(openal::IsPlaying(voice));
  EXPECT_GT(Seconds(start), 2.5);
  source.Fill(false);
  EXPECT_TRUE(openal::IsPlaying(voice));
  EXPECT_EQ(source.GetQueuedCount(), 3);
  // Running dry is not an end for a looping source, so OnEnd must not have been called.
  EXPECT_EQ(source.m_ends, 0);
  // The division drops the fraction: 66150 / 22050 = 3, and positions up to just under four
  // seconds pass too.
  EXPECT_EQ(source.GetPlayPosition() / 22050, 3) << "three played seconds, the new queue just started";
}

// The wave writer without a file: the default device fails to open.
TEST(SoundNoDeviceTest, RunsSilentlyAndSaysSoOnce) {
  if (!ConfigureOpenAl("")) GTEST_SKIP() << testsupport::kOpenAlNeedsOwnProcess;
  LogCapture::Start();
  auto reader = ReaderOfFile("tone8_mono.wav");
  {
    cSoundImpl impl;
    EXPECT_FALSE(impl.IsDeviceReady());
    EXPECT_EQ(impl.GetFreeVoiceCount(), 0);
    EXPECT_EQ(impl.AcquireVoice(reader.get()), nullptr);
    CountingSource source(&impl, reader.get());
    source.TakeVoice();
    EXPECT_FALSE(source.HasVoice());
    // Fill reports the end although nothing was played, so code that waits for OnEnd is not left
    // waiting.
    source.Fill(true);
    EXPECT_EQ(source.m_ends, 1) << "a source without a voice ends at once";
    source.PlayVoice();
    source.SetGain(0.5f);
    source.DropVoice();
    EXPECT_EQ(source.GetPlayPosition(), 0);
    impl.Resume();
  }
  // Counted after impl is gone, so the refused voice, the calls on the source and Resume have
  // added no second message.
  EXPECT_EQ(LogCapture::Count("cSoundImpl: Error!! Unable Initialize sound device!"), 1);
  LogCapture::Stop();
  SingletoneBase::DestroyAll();
}
