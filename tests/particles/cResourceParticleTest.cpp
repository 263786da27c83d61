// The "particle" resource type: its psys reader (header offsets, keys,
// modes, damaged files), its registry and its registration by the device.

#include <cstring>
#include <filesystem>

#include "ParticleTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "particles/ParticleLibrary.h"

namespace {

using namespace particletest;

// Adds nothing to the shared fixture; it only gives these tests their own suite name.
class ResourceParticleTest : public ParticleTest {};

// Copies the stored bits unchanged, so float and integer fields can be compared in one table of
// words. A plain conversion would turn the float 2.0 into 2 instead of 0x40000000. The
// static_assert stops a field of another width from being read past its end or cut short.
template <class T>
uint32_t PsysBitsOf(const T& value) {
  static_assert(sizeof(T) == 4);
  uint32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return bits;
}

// Samples fields from both ends of the header (the emit count at offset 0, the fade-out at 140)
// and the variable-length parts behind it, so values left over from a partly read file show up. It
// does not compare every field.
bool IsEmptyPsys(const cParticleSystemDesc& d) {
  return d.m_emitCount == 0 && d.m_emitInterval == 0 && d.m_lifetime == 0 && d.m_fadeOut == 0 && d.m_texture.empty() &&
         d.m_colorKeys.empty() && d.m_modes.empty();
}

// Has one of each variable-length part: a name, keys in the order time, red, green, blue, alpha,
// and two modes. "once" has to stay last and not looping, because a test below patches the file's
// final byte and expects the flag to change.
cParticleSystemDesc KeysAndModes() {
  cParticleSystemDesc d = PlainPsys();
  d.m_texture = "smoke_puff";
  d.m_colorKeys = {{0.2f, 0.1f, 0.2f, 0.3f, 0.4f}, {0.8f, 0.5f, 0.6f, 0.7f, 0.9f}};
  d.m_modes = {{"play", 2, true}, {"once", 1.5f, false}};
  return d;
}

// Every header word holds its own value; each field must read the word at
// its offset, taken as stored.
TEST_F(ResourceParticleTest, EveryHeaderFieldLandsFromItsOffset) {
  std::vector<uint8_t> bytes = psyswriter::WritePsysFile(PlainPsys());
  // (The emit count, at 0, stays within its bound.)
  const auto word = [](uint32_t offset) { return offset == 0 ? 0x4000u : 0x40000000u + offset; };
  // Offset 24 gets 0x40000018, so a field read one word too far would show 0x4000001C and fail.
  // The words at 4 and at 68 to 88 are overwritten too but have no entry in the table below; for
  // them the test only shows that odd values there raise no error.
  for (uint32_t offset = 0; offset < cParticleSystemDesc::kHeaderSize; offset += 4) {
    const uint32_t v = word(offset);
    std::memcpy(&bytes[offset], &v, 4);
  }
  const cParticleSystemDesc& d = LoadPsys(bytes)->GetDesc();
  const std::vector<std::pair<uint32_t, uint32_t>> fields = {
      {0, PsysBitsOf(d.m_emitCount)},         {8, PsysBitsOf(d.m_emitInterval)},
      {12, PsysBitsOf(d.m_rotationTimeScale)}, {16, PsysBitsOf(d.m_emitStart)},
      {20, PsysBitsOf(d.m_emitLength)},       {24, PsysBitsOf(d.m_lifetime)},
      {28, PsysBitsOf(d.m_lifetimeVariance)}, {32, PsysBitsOf(d.m_speed)},
      {36, PsysBitsOf(d.m_speedVariance)},    {40, PsysBitsOf(d.m_size)},
      {44, PsysBitsOf(d.m_sizeVariance)},     {48, PsysBitsOf(d.m_rotationPeriod)},
      {52, PsysBitsOf(d.m_rotationPeriodVariance)}, {56, PsysBitsOf(d.m_startAngle)},
      {60, PsysBitsOf(d.m_startAngleVariance)}, {64, PsysBitsOf(d.m_directionMode)},
      {92, PsysBitsOf(d.m_polarAngle)},       {96, PsysBitsOf(d.m_polarAngleVariance)},
      {100, PsysBitsOf(d.m_azimuth)},         {104, PsysBitsOf(d.m_azimuthVariance)},
      {108, PsysBitsOf(d.m_direction.x)},     {112, PsysBitsOf(d.m_direction.y)},
      {116, PsysBitsOf(d.m_direction.z)},     {120, PsysBitsOf(d.m_gravity.x)},
      {124, PsysBitsOf(d.m_gravity.y)},       {128, PsysBitsOf(d.m_gravity.z)},
      {132, PsysBitsOf(d.m_directionSpread)}, {136, PsysBitsOf(d.m_fadeIn)},
      {140, PsysBitsOf(d.m_fadeOut)}};
  for (const auto& [offset, bits] : fields) EXPECT_EQ(bits, word(offset)) << "offset " << offset;
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
}

TEST_F(ResourceParticleTest, KeysModesAndTheLoopByteReadAsStoredAndTrailingBytesAreIgnored) {
  std::vector<uint8_t> bytes = psyswriter::WritePsysFile(KeysAndModes());
  bytes.back() = 2;  // the loop byte of "once"
  // Read as another count, the four 0xFF bytes would be impossible, so a reader that went on past
  // the last mode would fail here.
  bytes.insert(bytes.end(), {0xFF, 0xFF, 0xFF, 0xFF, 7});
  cResourceParticle* resource = LoadPsys(bytes);
  const cParticleSystemDesc& d = resource->GetDesc();
  EXPECT_EQ(d.m_texture, "smoke_puff");
  ASSERT_EQ(d.m_colorKeys.size(), 2u);
  const cParticleColorKey& k = d.m_colorKeys[1];
  EXPECT_EQ(std::vector<float>({k.m_time, k.m_red, k.m_green, k.m_blue, k.m_alpha}),
            std::vector<float>({0.8f, 0.5f, 0.6f, 0.7f, 0.9f}));
  ASSERT_EQ(d.m_modes.size(), 2u);
  EXPECT_EQ(d.m_modes[0].m_name, "play");
  EXPECT_EQ(d.m_modes[0].m_duration, 2.0f);
  EXPECT_EQ(d.m_modes[1].m_name, "once");
  EXPECT_EQ(d.m_modes[1].m_duration, 1.5f);
  EXPECT_TRUE(d.m_modes[1].m_loop) << "any non-zero loop byte";
  EXPECT_STREQ(resource->TypeName(), "particle");

  cParticleSystemDesc bare = PlainPsys();
  bare.m_modes.clear();
  EXPECT_TRUE(LoadPsys(bare, "bare")->Load()) << "no keys and no modes is a valid file";
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
}

// Every cut of a good file and every count or length set to 0xFFFFFFFF
// leaves the empty description with one error line naming the resource.
TEST_F(ResourceParticleTest, ShortFilesAndImpossibleCountsLeaveAnEmptyDescription) {
  // Receives the byte offset of each count or length word in the written file, so the loop below
  // can damage exactly those words.
  std::vector<size_t> counts;
  const std::vector<uint8_t> good = psyswriter::WritePsysFile(KeysAndModes(), &counts);
  ASSERT_EQ(counts.size(), 5u);  // texture, keys, modes, two mode names
  std::vector<std::vector<uint8_t>> damaged;
  // Runs from the empty file (n = 0) to the one that lacks only its last byte, the loop byte of
  // "once". The whole file is left out because it would load.
  for (size_t n = 0; n < good.size(); ++n) damaged.emplace_back(good.begin(), good.begin() + long(n));
  for (size_t offset : counts) {
    damaged.push_back(good);
    std::memset(&damaged.back()[offset], 0xFF, 4);
  }
  for (size_t i = 0; i < damaged.size(); ++i) {
    // The log is cleared for each case, so the counts below belong to this file alone.
    restest::LogCapture::Clear();
    const std::string name = "cut" + std::to_string(i);
    cResourceParticle* resource = LoadPsys(damaged[i], name);
    EXPECT_FALSE(resource->Load()) << name;  // a reload fails the same way
    EXPECT_TRUE(IsEmptyPsys(resource->GetDesc())) << name;
    // One error comes from the load inside LoadPsys and one from the explicit reload above.
    EXPECT_EQ(restest::LogCapture::Errors(), 2) << name << restest::LogCapture::All();
    // The quotes are part of the match, so "cut1" is not also found in a line about "cut10".
    EXPECT_EQ(restest::LogCapture::Count("\"" + name + "\""), 2) << name;
  }
}

// A count of 2^31 - 1 made one burst add particles until memory ran out.
TEST_F(ResourceParticleTest, ANegativeOrAbsurdEmitCountIsRefused) {
  // Covers both sides of the range: the largest value and the first one over the limit, then the
  // first negative and the lowest.
  for (int32_t count : {INT32_MAX, cParticleSystemDesc::kMaxEmitCount + 1, -1, INT32_MIN}) {
    restest::LogCapture::Clear();
    std::vector<uint8_t> bytes = psyswriter::WritePsysFile(psyswriter::MakeChimneySmoke());
    // The emit count is the first word of the header, so it is patched in the finished bytes. The
    // rest of the file stays good, which means the refusal must also drop a description that would
    // otherwise be valid.
    std::memcpy(bytes.data(), &count, 4);
    const std::string name = "count" + std::to_string(count);
    EXPECT_TRUE(IsEmptyPsys(LoadPsys(bytes, name)->GetDesc())) << name;
    EXPECT_EQ(restest::LogCapture::Errors(), 1) << restest::LogCapture::All();
    EXPECT_EQ(restest::LogCapture::Count("Particle system \"" + name + "\" rejected: emit count " +
                                         std::to_string(count)),
              1)
        << restest::LogCapture::All();
  }
  restest::LogCapture::Clear();
  // The limit itself is still accepted, so the bound is inclusive.
  cParticleSystemDesc most = psyswriter::MakeChimneySmoke();
  most.m_emitCount = cParticleSystemDesc::kMaxEmitCount;
  EXPECT_EQ(LoadPsys(most, "most")->GetDesc().m_emitCount, cParticleSystemDesc::kMaxEmitCount);
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
}

TEST_F(ResourceParticleTest, DataThatCannotBeOpenedLeavesTheZeroHeader) {
  cResourceParticle* resource = LoadPsys(KeysAndModes(), "gone");
  // Makes sure the first load filled the description; otherwise the emptiness checked after the
  // failed reload would prove nothing.
  ASSERT_EQ(resource->GetDesc().m_modes.size(), 2u);
  std::filesystem::remove(Folder() + "/gone.psys");
  // The reload must clear what the first load left, not keep the old modes and keys.
  EXPECT_FALSE(resource->Load());
  EXPECT_TRUE(IsEmptyPsys(resource->GetDesc()));
}

TEST_F(ResourceParticleTest, ADuplicateNameWarnsAndTheLaterResourceKeepsTheEntry) {
  auto earlier = std::make_unique<cResourceParticle>("smoke", cResourceSource());
  auto later = std::make_unique<cResourceParticle>("smoke", cResourceSource());
  earlier->Register();
  later->Register();
  EXPECT_EQ(restest::LogCapture::Count("Duplicated:        particle  \"smoke\""), 1) << restest::LogCapture::All();
  // By now the entry belongs to the later resource, so unregistering the earlier one must not
  // remove it by name alone.
  earlier->Unregister();
  cParticleResourceRef ref;
  EXPECT_TRUE(ref.SetByName("smoke"));
  EXPECT_EQ(ref.Get(), later.get());
  // The reference is dropped before its resource is unregistered and, at the end of the test,
  // destroyed by its unique_ptr.
  ref.Reset();
  later->Unregister();
  // The earlier namesake does not come back once the later one has gone.
  EXPECT_FALSE(ref.SetByName("smoke"));
}

TEST_F(ResourceParticleTest, TheDeviceRegistersTheTypeBeforeFoldersAreMounted) {
  // The order matters: the library is installed before the device is asked for, since the device
  // does the registering, and the folder is added only once the extension is known.
  InstallParticleLibrary();
  GetGraphics();
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("psys"), "particle");
  const std::string folder = testfolders::MakeProcessFolder("psys-mount");
  ASSERT_TRUE(psyswriter::WritePsysFileTo(psyswriter::MakeChimneySmoke(), folder + "/chimney_smoke.psys"));
  GetResourceManager()->AddFile(folder);
  cParticleResourceRef ref;
  // The resource is found by its file name without the extension.
  ASSERT_TRUE(ref.SetByName("chimney_smoke"));
  ASSERT_EQ(ref->GetDesc().m_modes.size(), 1u);
  EXPECT_EQ(ref->GetDesc().m_modes[0].m_name, "main");
  EXPECT_EQ(restest::LogCapture::Errors(), 0) << restest::LogCapture::All();
}

}  // namespace
