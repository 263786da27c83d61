// Our emitter layer over the ptc fixture, called as the engine calls it.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MagicTestSupport.h"
#include "foundation/MathUtils.h"
#include "foundation/SingletoneBase.h"
#include "particles/cMagicLock.h"
#include "resources/ResourceTestSupport.h"

namespace {

using magictest::ew::WritePtcFile;

// One step of a 60 Hz frame in milliseconds, the unit that Update, GetPosition and SetPosition
// share: 30 steps make 500 ms, 120 make 2000 ms.
constexpr double kMagicFrameMs = 1000.0 / 60.0;

// Each test starts with a newly written three-emitter file opened from memory and two of its
// emitters loaded. The handles are plain numbers with 0 for failure, so the set-up asserts on them
// before a test body uses one.
class MagicLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_bytes = WritePtcFile(magictest::ThreeEmitters());
    m_file = Lib().OpenFileInMemory(m_bytes.data(), static_cast<uint32_t>(m_bytes.size()));
    ASSERT_NE(m_file, 0u);
    sMagicFindRecord find;
    const char* first = Lib().FindFirst(m_file, &find, 3);
    ASSERT_NE(first, nullptr);
    // Passes on the name that the search returned, so the way from FindFirst to LoadEmitter is
    // covered, not just loading by a literal name.
    m_glow = Lib().LoadEmitter(m_file, first);
    m_loop = Lib().LoadEmitter(m_file, "Loop");
    ASSERT_NE(m_glow, 0u);
    ASSERT_NE(m_loop, 0u);
    // Seeded last, so the draws a test sees do not depend on how many the loading took.
    SeedRandom(7);
  }
  void TearDown() override {
    // The guard goes first, while any singleton its destructor may use still exists.
    m_lock.reset();
    SingletoneBase::DestroyAll();
  }
  // Goes through the guard, so it must not be called after TearDown has reset it.
  cMagicLibrary& Lib() { return m_lock->Library(); }
  // Updates in frames of 1/60 s; the result of the last.
  bool Run(uint32_t emitter, int frames) {
    // Zero frames give true. The loop does not stop at a false, so stepping goes on after an
    // emitter has ended.
    bool alive = true;
    for (int i = 0; i < frames; ++i) alive = Lib().Update(emitter, kMagicFrameMs);
    return alive;
  }
  // Walks the lists until one comes back with a count of zero, the sign of the end. The record
  // carries the walk from one list to the next, so the same one is passed on.
  size_t Live(uint32_t emitter) {
    size_t n = 0;
    sMagicRenderedList list;
    for (Lib().CreateFirstRenderedParticlesList(emitter, &list); list.particleCount;
         Lib().CreateNextRenderedParticlesList(&list))
      n += static_cast<size_t>(list.particleCount);
    return n;
  }
  // Saves the emitter into a memory stream opened for writing, then switches the stream to reading
  // and copies the bytes out, so that two states can be compared byte for byte.
  std::vector<uint8_t> State(uint32_t emitter) {
    const uint32_t stream = Lib().StreamOpenMemory(nullptr, 0, 1);
    Lib().SaveArrayToStream(emitter, stream);
    // The position after the write is the size of the block, so it has to be taken before the
    // rewind.
    std::vector<uint8_t> bytes(Lib().StreamGetPosition(stream));
    Lib().StreamSetMode(stream, 0);
    Lib().StreamSetPosition(stream, 0);
    EXPECT_EQ(Lib().StreamRead(stream, bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
    Lib().StreamClose(stream);
    return bytes;
  }
  // The stream is closed whatever the result, so a refused block leaves no stream open.
  int32_t Load(uint32_t emitter, const std::vector<uint8_t>& bytes) {
    const uint32_t stream = Lib().StreamOpenMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
    const int32_t result = Lib().LoadArrayFromStream(emitter, stream);
    Lib().StreamClose(stream);
    return result;
  }

  // Made along with the fixture object, since SetUp already calls Lib().
  std::unique_ptr<cMagicLockGuard> m_lock = std::make_unique<cMagicLockGuard>();
  std::vector<uint8_t> m_bytes;
  uint32_t m_file = 0, m_glow = 0, m_loop = 0;
};

TEST_F(MagicLibraryTest, TheFirstEmitterIsNamedAndDuplicatesRunApart) {
  EXPECT_STREQ(Lib().GetEmitterName(m_glow), "Glow");
  EXPECT_DOUBLE_EQ(Lib().GetDuration(m_glow), 2000.0);
  EXPECT_EQ(Lib().GetLoopMode(m_glow), 0);
  EXPECT_EQ(Lib().GetLoopMode(m_loop), 1);
  EXPECT_EQ(Lib().LoadEmitter(m_file, "glow"), 0u) << "names match exactly";

  const uint32_t a = Lib().DuplicateEmitter(m_glow), b = Lib().DuplicateEmitter(m_glow);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, a);
  EXPECT_TRUE(Run(a, 30));
  // 30 steps of 1000 / 60 ms; the tolerance takes up the rounding of the summed steps.
  EXPECT_NEAR(Lib().GetPosition(a), 500.0, 1e-6);
  EXPECT_GT(Live(a), 0u);
  // b has the same source but was never stepped, so progress here would mean that the duplicates
  // share state.
  EXPECT_EQ(Lib().GetPosition(b), 0.0);
  EXPECT_EQ(Live(b), 0u);
  // A duplicate lives on when its file and source are gone.
  Lib().UnloadEmitter(m_glow);
  Lib().CloseFile(m_file);
  EXPECT_TRUE(Run(a, 1));
  // The handle of an unloaded emitter gives a null name.
  EXPECT_EQ(Lib().GetEmitterName(m_glow), nullptr);
}

TEST_F(MagicLibraryTest, ANonLoopingEmitterEndsWithItsLastParticleALoopingOneGoesOn) {
  // Counts the steps that returned true; the limit of 1000 keeps the loop finite if the emitter
  // never ended.
  int frames = 0;
  while (Lib().Update(m_glow, kMagicFrameMs) && frames < 1000) ++frames;
  // Emits for 2000 ms (120 frames), then its particles of 1 s die out.
  EXPECT_GE(frames, 120 + 59);
  // One frame of slack either side of 180 covers rounding and the moment at which the last
  // particle was born.
  EXPECT_LE(frames, 120 + 61);
  EXPECT_FALSE(Lib().InInterval(m_glow));
  EXPECT_EQ(Live(m_glow), 0u);
  EXPECT_FALSE(Lib().Update(m_glow, kMagicFrameMs));

  EXPECT_TRUE(Run(m_loop, 300));
  EXPECT_TRUE(Lib().InInterval(m_loop));
  // 300 frames are 5000 ms, so a position still below 1000 must have been wrapped back by the
  // loop.
  EXPECT_LT(Lib().GetPosition(m_loop), 1000.0);
  EXPECT_GT(Live(m_loop), 0u);
  // An interrupt ends the interval at once and the run when its particles die.
  Lib().SetInterrupt(m_loop, true);
  EXPECT_TRUE(Lib().IsInterrupt(m_loop));
  EXPECT_FALSE(Lib().InInterval(m_loop));
  EXPECT_TRUE(Run(m_loop, 1));
  // 61 more frames, about 1017 ms, outlast the particles that were still alive one frame after the
  // interrupt.
  EXPECT_FALSE(Run(m_loop, 61));
  Lib().Restart(m_loop);
  EXPECT_FALSE(Lib().IsInterrupt(m_loop));
  EXPECT_TRUE(Lib().InInterval(m_loop));
}

TEST_F(MagicLibraryTest, SeekingEqualsARestartAndItsUpdates) {
  const uint32_t stepped = Lib().DuplicateEmitter(m_glow), sought = Lib().DuplicateEmitter(m_glow);
  // Ten frames with other draws come first, so that Restart has something to discard; leftovers
  // would show in the comparison.
  Run(stepped, 10);
  SeedRandom(3);
  Lib().Restart(stepped);
  Run(stepped, 30);
  SeedRandom(3);
  // 500 ms are 30 frames. From the same seed, a seek that made one draw more or fewer than the 30
  // updates would give different particles.
  Lib().SetPosition(sought, 500.0);
  EXPECT_EQ(State(sought), State(stepped));
  EXPECT_GT(Live(sought), 0u);
  // Seeks far past the end, or to nonsense, end in bounded time.
  Lib().SetPosition(sought, 1e12);
  EXPECT_EQ(Live(sought), 0u);
  Lib().SetPosition(sought, -5);
  // A negative target is taken as the start.
  EXPECT_EQ(Lib().GetPosition(sought), 0.0);
}

// The demo's portal: a seek still replays every step, as before the bound.
TEST_F(MagicLibraryTest, SeeksOfTheDemoPortalEqualItsSteps) {
  std::ifstream in(std::string(MV_DEMO_SOURCE_DIR) + "/data/particles/portal_glow.ptc", std::ios::binary);
  const std::vector<uint8_t> demo((std::istreambuf_iterator<char>(in)), {});
  const uint32_t file = Lib().OpenFileInMemory(demo.data(), static_cast<uint32_t>(demo.size()));
  const uint32_t portal = Lib().LoadEmitter(file, "Main");
  ASSERT_NE(portal, 0u);
  restest::LogCapture::Start();
  // The targets are 500, 2500 and 5500 ms, the last of them in the second period.
  for (int frames : {30, 150, 330}) {  // within two periods of 3 s: no period is skipped
    const uint32_t stepped = Lib().DuplicateEmitter(portal), sought = Lib().DuplicateEmitter(portal);
    SeedRandom(5);
    Run(stepped, frames);
    SeedRandom(5);
    Lib().SetPosition(sought, frames * kMagicFrameMs);
    EXPECT_EQ(State(sought), State(stepped)) << frames;
    EXPECT_GT(Live(sought), 0u) << frames;
  }
  // The bound on seeks logs when it cuts the stepping short, so a clean log shows that it did not
  // come in here.
  EXPECT_EQ(restest::LogCapture::Problems(), 0) << restest::LogCapture::All();
  SetLogSink(nullptr);
}

// The portal with its glow's rate keys raised from 6 to 24576 and 393216 a
// second keeps 65,536 particles of each type alive: a seek of 2.5 s stepped
// them 150 times.
TEST_F(MagicLibraryTest, ASeekThroughRaisedRatesIsBoundedAndLandsAtItsTarget) {
  emitterwriter::sPtcFile raised = emitterwriter::MakePortalGlow();
  // A reference, so the writes below change the description itself before it is turned into bytes.
  std::vector<emitterwriter::sKey>& rate = raised.emitters[0].types[0].desc.emitterControllers[0].keys;
  ASSERT_EQ(rate.size(), 2u);
  rate[0].value[0] = 24576;
  rate[1].value[0] = 393216;
  const std::vector<uint8_t> bytes = WritePtcFile(raised);
  const uint32_t file = Lib().OpenFileInMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
  const uint32_t portal = Lib().LoadEmitter(file, "Main");
  ASSERT_NE(portal, 0u);
  restest::LogCapture::Start();
  Lib().SetPosition(portal, 2500);
  // The stepping is cut short, yet the position still reads as the full target.
  EXPECT_NEAR(Lib().GetPosition(portal), 2500, 1e-6);
  EXPECT_LE(Live(portal), 2 * cEmitterInstance::kMaxParticles);
  // The text searched for ends before the time at which stepping stopped, so the test does not fix
  // that time.
  EXPECT_EQ(restest::LogCapture::Count("1:Magic emitter \"Main\": a seek to 2500 ms stops stepping at"), 1)
      << restest::LogCapture::All();
  SetLogSink(nullptr);
}

TEST_F(MagicLibraryTest, ListsGoByTypeWithTheirTextureAndBlend) {
  // The temporary vector lives to the end of this statement, long enough for the call but no
  // longer.
  Lib().SetEmitterPosition(m_glow, std::vector<float>{100, -40}.data());
  Run(m_glow, 6);
  struct sSeen {
    int32_t texture;
    uint8_t intense;
  };
  std::vector<sSeen> seen;
  sMagicRenderedList list;
  for (Lib().CreateFirstRenderedParticlesList(m_glow, &list); list.particleCount;
       Lib().CreateNextRenderedParticlesList(&list)) {
    seen.push_back({list.textureIndex, list.intense});
    // The getter is given no list: it reads from the one created last, so each list is read out
    // before the next is created.
    for (int32_t i = 0; i < list.particleCount; ++i) {
      sMagicParticleVertexes v;
      ASSERT_TRUE(Lib().GetNextParticleVertexes(&v));
      // Born in the 20 x 10 box around the position, moved at most 30 px/s.
      EXPECT_NEAR(v.corners[0].x, 100, 40);
      EXPECT_NEAR(v.corners[0].y, -40, 30);
    }
    sMagicParticleVertexes past;
    // One call past the count has to fail instead of running on into the next list.
    EXPECT_FALSE(Lib().GetNextParticleVertexes(&past));
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].texture, 0);
  EXPECT_EQ(seen[0].intense, 1);
  EXPECT_EQ(seen[1].texture, 1);
  EXPECT_EQ(seen[1].intense, 0);
  EXPECT_EQ(seen[2].texture, 2);

  std::vector<std::string> files;
  for (int t = 0; t < Lib().GetParticlesTypeCount(m_glow); ++t) {
    // The texture calls name no type; they answer for the locked one, so each turn locks, reads
    // and unlocks.
    Lib().LockParticlesType(m_glow, t);
    sMagicTextureRecord record;
    ASSERT_EQ(Lib().GetTextureCount(), 1);
    EXPECT_EQ(Lib().GetTexture(0, &record), cMagicLibrary::kSuccess);
    // Index 1 is the first out of range. The file name is read from the same record afterwards, so
    // the refused call must leave it alone.
    EXPECT_EQ(Lib().GetTexture(1, &record), cMagicLibrary::kError);
    files.push_back(record.fileName);
    Lib().UnlockParticlesType();
  }
  EXPECT_EQ(files, (std::vector<std::string>{"Glow_Tex.png", "spark_tex.png", "missing.png"}));
  EXPECT_EQ(Lib().GetTextureCount(), 0) << "no type locked";
}

TEST_F(MagicLibraryTest, AStateLoadsIntoAFreshDuplicateAndSavesAlike) {
  Lib().SetLoopMode(m_glow, 1);
  Lib().SetRandomMode(m_glow, true);
  Run(m_glow, 40);
  Lib().SetInterrupt(m_glow, true);
  Run(m_glow, 2);
  const std::vector<uint8_t> saved = State(m_glow);
  const uint32_t fresh = Lib().DuplicateEmitter(m_glow);
  // The source now loops and the duplicate might have taken that over; setting 0 makes sure the 1
  // found below came from the block.
  Lib().SetLoopMode(fresh, 0);
  ASSERT_EQ(Load(fresh, saved), cMagicLibrary::kSuccess);
  // Saving again has to give the same bytes, which also covers state that has no getter.
  EXPECT_EQ(State(fresh), saved);
  EXPECT_EQ(Lib().GetLoopMode(fresh), 1);
  EXPECT_TRUE(Lib().IsInterrupt(fresh));
  EXPECT_TRUE(Lib().GetRandomMode(fresh));
  EXPECT_EQ(Live(fresh), Live(m_glow));

  // Cut, lengthened or foreign blocks are refused and change nothing.
  const std::vector<uint8_t> before = State(fresh);
  for (size_t cut : {size_t(0), size_t(4), size_t(8), saved.size() / 2, saved.size() - 1}) {
    EXPECT_EQ(Load(fresh, std::vector<uint8_t>(saved.begin(), saved.begin() + cut)), cMagicLibrary::kError) << cut;
  }
  std::vector<uint8_t> longer = saved;
  // Raises the stored length and adds bytes to back it, so the stream is long enough and the
  // refusal has to come from the contents.
  longer[4] += 1;
  longer.push_back(0);
  longer.push_back(0);
  EXPECT_EQ(Load(fresh, longer), cMagicLibrary::kError) << "length past the block's own contents";
  EXPECT_EQ(Load(fresh, State(m_loop)), cMagicLibrary::kError) << "another type count";
  // Compared after all the refusals, so a load that wrote even part of its block before failing
  // would show.
  EXPECT_EQ(State(fresh), before);
}

TEST_F(MagicLibraryTest, ForeignTagsRandomBytesAndEveryPrefixOpenNothing) {
  // The contents match the file that opens; the tag alone has to cause the refusal.
  const std::vector<uint8_t> foreign = WritePtcFile(magictest::ThreeEmitters(), "MGPT");
  EXPECT_EQ(Lib().OpenFileInMemory(foreign.data(), static_cast<uint32_t>(foreign.size())), 0u);
  std::vector<uint8_t> noise(4096);
  SeedRandom(11);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(Random());
  EXPECT_EQ(Lib().OpenFileInMemory(noise.data(), static_cast<uint32_t>(noise.size())), 0u);
  // The noise now follows the letters PTCM and the bytes 1, 0, 0, 0, so a reader that gets past
  // these still has to reject the rest.
  noise[0] = 'P', noise[1] = 'T', noise[2] = 'C', noise[3] = 'M', noise[4] = 1, noise[5] = noise[6] = noise[7] = 0;
  EXPECT_EQ(Lib().OpenFileInMemory(noise.data(), static_cast<uint32_t>(noise.size())), 0u);
  // Each prefix gets a buffer of exactly its length, so ASan sees any read past it.
  for (size_t n = 0; n < m_bytes.size(); ++n) {
    std::vector<uint8_t> prefix(m_bytes.begin(), m_bytes.begin() + n);
    EXPECT_EQ(Lib().OpenFileInMemory(prefix.data(), static_cast<uint32_t>(n)), 0u) << n;
  }
  // Only the file from SetUp counts; the refused opens left no entry behind.
  EXPECT_EQ(Lib().GetFileCount(), 1u);
  EXPECT_EQ(Lib().OpenFileInMemory(nullptr, 100), 0u);
}

}  // namespace
