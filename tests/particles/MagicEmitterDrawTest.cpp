// Drawing "magic_emitter" objects on the recording device, and their state in
// the location profile's streams.

#include <gtest/gtest.h>

#include <cstring>

#include "MagicTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "particles/cMagicEmitterObject.h"
#include "particles/cMagicLock.h"
#include "resources/cResourceManager.h"
#include "support/GraphicsTestSupport.h"
#include "support/cGameBench.h"

namespace {

// DrawIndexedPrimitive(type, base, minIndex, vertices, startIndex, primitives).
struct sMagicDraw {
  // Each particle is a quad of four vertices and two triangles, so a batch of 50 quads shows here
  // as 200 vertices and 100 primitives.
  unsigned vertices = 0, primitives = 0;
  int destinationBlend = 0;  // the last D3DRS_DESTBLEND set before it
};

// Walks the recorded calls in order and carries the latest destination blend along, so each draw
// is paired with the blend in force when it was issued. A draw with no such call before it in the
// recording reports 0.
std::vector<sMagicDraw> MagicDraws() {
  std::vector<sMagicDraw> draws;
  int blend = 0;
  for (const std::string& call : gfxtest::Recorder()->Calls()) {
    unsigned type, base, minIndex, vertices, start, primitives, value;
    // sscanf returns how many values it converted. A call with another name stops at the literal
    // text and converts none, so comparing with the full count also filters by name.
    if (std::sscanf(call.c_str(), "SetRenderState(20,%u)", &value) == 1) blend = int(value);
    if (std::sscanf(call.c_str(), "DrawIndexedPrimitive(%u,%u,%u,%u,%u,%u)", &type, &base, &minIndex, &vertices,
                    &start, &primitives) == 6)
      draws.push_back({vertices, primitives, blend});
  }
  return draws;
}

// PlayAndDraw clears the recorder just before Draw, so a MagicDraws call right after it sees that
// one draw and nothing from the frames played before. Saved and Load move an object's state
// through a memory stream as plain bytes, which lets the tests compare and damage it.
class MagicDrawTest : public magictest::MagicSceneTest {
 protected:
  // Plays the object's emitter for a few frames, then draws it alone.
  cMagicEmitterInstance& PlayAndDraw(const char* name, const char* emitter, int frames = 3, int failingLocks = 0) {
    cMagicEmitterInstance& fx = Object(name)->GetInstance();
    fx.Play(emitter);
    for (int i = 0; i < frames; ++i) m_bench.Step();
    cDirectXGraphics* g = cDirectXGraphics::Existing();
    // Gives the draw a known state to restore. It has to come before ClearCalls, or this call
    // could be mistaken for one made by the draw.
    g->SetZWrite(true);
    gfxtest::Recorder()->ClearCalls();
    // Armed after the frames have been stepped, so that no lock taken during them can use up a
    // failure meant for this draw.
    cDirectXVertexBuffer::FailNextLocks(failingLocks);
    fx.Draw();
    return fx;
  }
  // Adds up the particle counts of the emitter's rendered lists; the walk ends at the first list
  // that reports zero. The guard covers the whole walk because the list is a cursor into the
  // library, which other threads may use as well.
  static size_t Live(cMagicEmitterInstance& fx) {
    cMagicLockGuard lock;
    size_t n = 0;
    sMagicRenderedList list;
    for (lock.Library().CreateFirstRenderedParticlesList(fx.GetEmitterHandle(), &list); list.particleCount;
         lock.Library().CreateNextRenderedParticlesList(&list))
      n += size_t(list.particleCount);
    return n;
  }
  static std::vector<uint8_t> Saved(cMagicEmitterObject* object) {
    cMemoryStream stream;
    object->SaveState(stream);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
  }
  static void Load(cMagicEmitterObject* object, const std::vector<uint8_t>& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), uint32_t(bytes.size()));
    // Writing leaves the position at the end, so without the rewind LoadState would find nothing
    // to read.
    stream.Seek(0, cStream::soBegin);
    object->LoadState(stream);
  }
};

TEST_F(MagicDrawTest, FourHundredFiftyParticlesGoInBatchesOf200200And50) {
  cMagicEmitterInstance& fx = PlayAndDraw("dense", "dense");
  ASSERT_EQ(Live(fx), 450u);
  const std::vector<sMagicDraw> draws = MagicDraws();
  ASSERT_EQ(draws.size(), 3u);
  // The batches should be 800 vertices and 400 primitives twice, then 200 and 100 for the
  // remaining 50 quads.
  const unsigned quads[] = {200, 200, 50};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(draws[i].vertices, 4 * quads[i]);
    EXPECT_EQ(draws[i].primitives, 2 * quads[i]);
  }
  EXPECT_EQ(fx.GetVertexBuffer().GetFormat(), 322);
  EXPECT_TRUE(fx.GetVertexBuffer().IsDynamic());
  EXPECT_TRUE(cDirectXGraphics::Existing()->GetZWrite()) << "depth writes restored";
  EXPECT_GE(gfxtest::Recorder()->Count("SetRenderState(14,0)"), 1) << "depth writes off while drawing";
}

// "Glow" has three types, and the draws are expected in their order: the intense one, the plain
// one, then the one whose texture is missing. Each type needs live particles by the time of the
// draw, hence ten frames here.
TEST_F(MagicDrawTest, IntenseListsBlendAdditivelyPlainOnesByAlpha) {
  PlayAndDraw("plain", "glow", 10);
  const std::vector<sMagicDraw> draws = MagicDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].destinationBlend, 2) << "one";
  EXPECT_EQ(draws[1].destinationBlend, 6) << "inverse source alpha";
  // This list is drawn last, so the material still holds what it left behind. A null texture below
  // shows that the previous list's texture was cleared and not carried over.
  EXPECT_EQ(draws[2].destinationBlend, 6);
  // The untextured list leaves stage 0 empty.
  EXPECT_EQ(Object("plain")->GetInstance().GetMaterial()->m_stages[0].GetTexture(), nullptr);
}

TEST_F(MagicDrawTest, TheWorldIsTheYFlipOfTheReferenceAtTheOwnersDepth) {
  PlayAndDraw("plain", "glow");
  cMatrix4 expected;
  expected.m[1][1] = -1;
  expected.m[3][2] = 30;
  EXPECT_EQ(GetGraphicsTransforms()->GetWorldMatrix(), expected);

  cMagicEmitterInstance& follower = PlayAndDraw("follower", "glow");
  // The matrix is reused, so the y flip stays and only the translation in row 3 changes.
  expected.m[3][0] = -250;
  expected.m[3][1] = -150;
  expected.m[3][2] = 5;
  EXPECT_EQ(GetGraphicsTransforms()->GetWorldMatrix(), expected);
  // Simulated relative to the carrier: its local place, y flipped.
  float position[2] = {0, 0};
  cMagicLockGuard lock;
  ASSERT_TRUE(lock.Library().GetEmitterPosition(follower.GetEmitterHandle(), position));
  EXPECT_FLOAT_EQ(position[0], 10);
  EXPECT_FLOAT_EQ(position[1], -20);
}

TEST_F(MagicDrawTest, AHalfAlphaTintCapsAlphaAndKeepsDarkerBytes) {
  // The tint is set before the draw because the colours are checked in the vertices it writes. The
  // particles are 0xFF3366FF and the tint is white with alpha 0.5, or 0x7F; taking the smaller
  // byte of each pair gives 0x7F3366FF.
  Object("dense")->GetTransform().SetColor(1, 1, 1, 0.5f);
  cMagicEmitterInstance& fx = PlayAndDraw("dense", "dense");
  ASSERT_EQ(MagicDraws().size(), 3u);
  // The last batch (50 quads) is what the buffer holds now.
  const auto* vertices = reinterpret_cast<const sParticleVertex*>(fx.GetVertexBuffer().GetData());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(vertices[i].color, 0x7F3366FFu) << i;
}

// Only one failure is armed, so a draw that skipped the failed batch and went on would still
// record the other two. An empty list proves that it stopped at the first.
TEST_F(MagicDrawTest, AFailedLockEndsTheDrawWithTheStateRestored) {
  PlayAndDraw("dense", "dense", 3, 1);
  EXPECT_TRUE(MagicDraws().empty());
  EXPECT_TRUE(cDirectXGraphics::Existing()->GetZWrite());
  EXPECT_TRUE(m_bench.LogHas("vertex buffer lock failed"));
  // The next draw is whole again.
  cMagicEmitterInstance& fx = Object("dense")->GetInstance();
  gfxtest::Recorder()->ClearCalls();
  // No frame is stepped in between, so the same 450 particles are drawn, and the armed failure has
  // already been spent.
  fx.Draw();
  EXPECT_EQ(MagicDraws().size(), 3u);
}

TEST_F(MagicDrawTest, AnInactiveStateIsFiveBytesAndStopsTheRunWhenLoaded) {
  cMagicEmitterObject* object = Object("plain");
  // The leading u32 holds 1, low byte first, and the fifth byte is the active flag at 0. Nothing
  // follows it when no effect runs.
  EXPECT_EQ(Saved(object), (std::vector<uint8_t>{1, 0, 0, 0, 0}));
  object->GetInstance().Play("glow");
  m_bench.Step();
  ASSERT_TRUE(object->GetInstance().IsAnyPlaying());
  Load(object, {1, 0, 0, 0, 0});
  EXPECT_FALSE(object->GetInstance().IsAnyPlaying());
  EXPECT_FALSE(object->GetInstance().IsStarted());
}

TEST_F(MagicDrawTest, AStateRoundTripsIntoAnotherObjectMidEffect) {
  cMagicEmitterObject* source = Object("plain");
  // The target is never told to loop, so IsLooping on it can only come from the loaded state.
  source->GetInstance().PlayMode("glow", true);
  source->GetInstance().Play("glow");
  m_bench.Run(0.75);
  const std::vector<uint8_t> saved = Saved(source);
  // The fields before the block take 15 bytes with its length, so more than 20 means that the
  // block itself has content.
  ASSERT_GT(saved.size(), 20u);

  cMagicEmitterObject* target = Object("follower");
  Load(target, saved);
  cMagicEmitterInstance& fx = target->GetInstance();
  EXPECT_TRUE(fx.IsAnyPlaying());
  EXPECT_FLOAT_EQ(fx.GetElapsed(), source->GetInstance().GetElapsed());
  EXPECT_TRUE(fx.IsLooping());
  EXPECT_EQ(Live(fx), Live(source->GetInstance()));
  // Saving the copy again compares the whole record, including the parts that no getter above
  // shows.
  EXPECT_EQ(Saved(target), saved);
  EXPECT_FALSE(m_bench.LogHas("DK_VERIFY FAILED: ret != MAGIC_ERROR"));
}

TEST_F(MagicDrawTest, DamagedStatesAreRefusedWithoutReadingPastThem) {
  cMagicEmitterObject* object = Object("plain");
  object->GetInstance().Play("glow");
  m_bench.Run(0.5);
  const std::vector<uint8_t> saved = Saved(object);
  // Leading u32, active, elapsed, loop, interrupt, then the block's length.
  constexpr size_t kLengthAt = 4 + 1 + 4 + 1 + 1;
  ASSERT_GT(saved.size(), kLengthAt + 4);
  // Rebuilds the saved record with another block length, low byte first, and leaves all other
  // bytes as they were. The claimed length then disagrees with the bytes that really follow.
  const auto withLength = [&](uint32_t n) {
    std::vector<uint8_t> bytes(saved.begin(), saved.begin() + kLengthAt);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(n >> (8 * i)));
    bytes.insert(bytes.end(), saved.begin() + kLengthAt + 4, saved.end());
    return bytes;
  };
  const uint32_t blockLength = uint32_t(saved.size() - kLengthAt - 4);
  // The lengths claim the largest u32 and a single byte too many. The third record is cut at 7
  // bytes, two bytes into the elapsed time, so it ends before any length is reached.
  for (const std::vector<uint8_t>& bad : {withLength(0xFFFFFFFFu), withLength(blockLength + 1),
                                          std::vector<uint8_t>(saved.begin(), saved.begin() + 7)}) {
    // Each refused load leaves the object stopped, so it is started again to show that the next
    // one stops it too.
    object->GetInstance().Play("glow");
    m_bench.Step();
    const int before = int(m_bench.LogLines().size());
    Load(object, bad);
    EXPECT_FALSE(object->GetInstance().IsAnyPlaying());
    EXPECT_EQ(int(m_bench.LogLines().size()), before + 1);
  }

  // A block of the right length but not ours: one failed check, and the run
  // plays on from the record's time.
  std::vector<uint8_t> garbled = saved;
  // Flips the block's first byte only; the length still fits, so the record gets past the length
  // check and fails in the library.
  garbled[kLengthAt + 4] ^= 0xFF;
  object->GetInstance().Play("glow");
  Load(object, garbled);
  EXPECT_EQ(m_bench.LogCount("DK_VERIFY FAILED: ret != MAGIC_ERROR"), 1);
  EXPECT_TRUE(object->GetInstance().IsAnyPlaying());
  // Play has just restarted the effect, so a time near 0.5 must come from the record.
  EXPECT_NEAR(object->GetInstance().GetElapsed(), 0.5f, 0.02f);
}

}  // namespace
