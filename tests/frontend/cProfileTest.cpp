// A player's profile: the settings by format version, the payload's block
// section, what a save stores and what applying the settings changes.
#include "frontend/cProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ProfileTestSupport.h"
#include "frontend/cProfileDataBlock.h"
#include "support/GraphicsTestSupport.h"

namespace proftest {
namespace {

// Copies the bit pattern with memcpy, since reading a float through an integer pointer is
// undefined. U32 then sets the byte order, the same as for the payload's other numbers.
Bytes ProfileF32(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return U32(bits);
}

// A payload of the given format holding volumes 0.25 / 0.5 and every flag set.
Bytes SettingsPayload(uint32_t format) {
  // Two volumes and one flag make 9 bytes in format 100, and the later flags bring it to 13 in
  // format 106. With the two leading numbers, the block section and the counted text, the whole
  // payload grows from 25 to 33 bytes.
  Bytes settings = Cat({ProfileF32(0.25f), ProfileF32(0.5f), Bytes{1}});
  if (format >= 101) settings = Cat({settings, Bytes{1, 1}});
  // The flag added in 106 stands before the one added in 104. Both are 1 here, so it is formats
  // 104 and 105, with just one of the two bytes, that show which setting is which.
  if (format >= 106) settings.push_back(1);
  if (format >= 104) settings.push_back(1);
  // From format 102 on a block section follows the settings; the zero means that it holds no
  // blocks.
  Bytes section = format >= 102 ? U32(0) : Bytes{};
  return Cat({U32(format), U32(7), settings, section, U32(4), Bytes{'s', 'a', 'v', 'e'}});
}

// Stands in the registry just to count how often a profile resets it; loading and saving do
// nothing.
class ResetCountingBlock : public cProfileDataBlock {
 public:
  void Load(const std::u16string&, cStream&, int) override {}
  void Save(const std::u16string&, cStream&) override {}
  void Reset(const std::u16string&) override { ++resets; }
  int resets = 0;
};

// Counts the device resets recorded since the last ClearCalls. Searching backwards from position 0
// can match only at the start of a call, so "Reset(" further inside a text is not counted.
int ProfileDeviceResets() {
  const auto& calls = gfxtest::Recorder()->Calls();
  return static_cast<int>(
      std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Reset(", 0) == 0; }));
}

}  // namespace

TEST(ProfileTest, SettingsAreReadAsTheirFormatVersionHoldsThem) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  ResetCountingBlock block;
  GetProfileDataRegistry()->Register(5, &block, false, true, 0);
  for (uint32_t format : {100u, 101u, 103u, 104u, 105u, 106u}) {
    TestProfile profile;
    profile.SetName(u"Anna");
    // The block is registered once and shared by all the formats, so its count has to start anew
    // for each.
    block.resets = 0;
    cMemoryStream stream;
    const Bytes payload = SettingsPayload(format);
    stream.Write(payload.data(), static_cast<uint32_t>(payload.size()));
    // Writing leaves the position at the end, where the profile would find nothing to read.
    stream.Seek(0, cStream::soBegin);
    ASSERT_TRUE(profile.ReadPayload(&stream, false)) << format;
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), 0.25f) << format;
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), 0.5f) << format;
    EXPECT_TRUE(profile.GetSystemCursor()) << format;
    EXPECT_EQ(profile.GetHardwareCursor(), format >= 101) << format;
    EXPECT_EQ(profile.GetWindowed(), format >= 101) << format;
    EXPECT_EQ(profile.GetWidescreen(), format >= 104) << format;
    EXPECT_EQ(profile.GetLowQuality(), format >= 106) << format;
    // A section without this block's data resets the block once; formats before 102 have no
    // section and leave it alone.
    EXPECT_EQ(block.resets, format >= 102 ? 1 : 0) << format;
    // The text comes after the settings, so it arrives whole only if exactly the right number of
    // setting bytes was read. One flag too many or too few would shift its length.
    EXPECT_EQ(profile.data, "save") << format;
    EXPECT_EQ(profile.loadedVersion, 7) << format;
  }
}

// A player's file is outside input: a stored volume outside 0..1 is read as
// the nearer end, one that is not a number leaves the volume as it was.
TEST(ProfileTest, StoredVolumesOutsideTheirRangeAreKeptInside) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  // The 0.7 in the last row is the volume a new profile starts with. Infinity lies above the range
  // and reads as 1, while a NaN is neither above nor below it.
  const struct {
    float stored, read;
  } cases[] = {{0.25f, 0.25f}, {1.1e29f, 1.0f}, {-3.0f, 0.0f}, {HUGE_VALF, 1.0f}, {std::nanf(""), 0.7f}};
  for (const auto& c : cases) {
    TestProfile profile;
    profile.SetName(u"Anna");
    const Bytes payload =
        Cat({U32(106), U32(7), ProfileF32(c.stored), ProfileF32(c.stored), Bytes{0, 0, 0, 0, 0}, U32(0), U32(0)});
    cMemoryStream stream;
    stream.Write(payload.data(), static_cast<uint32_t>(payload.size()));
    stream.Seek(0, cStream::soBegin);
    profile.ReadPayload(&stream, false);
    EXPECT_FLOAT_EQ(profile.GetSoundVolume(), c.read) << c.stored;
    EXPECT_FLOAT_EQ(profile.GetMusicVolume(), c.read) << c.stored;
  }
}

// A save stores what is configured at that moment, whatever the profile held.
TEST(ProfileTest, SavingStoresTheConfiguredSettings) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  GetApplicationConfig()->SetString("sound_volume", "0.5");
  GetApplicationConfig()->SetString("hardware_cursor", "1");
  GetApplicationConfig()->SetString("video.widescreen", "yes");
  TestProfile profile;
  profile.SetName(u"Anna");
  ASSERT_TRUE(profile.Save());
  const Bytes file = ReadBytes(ProfileFile(u"Anna"));
  // Has to be fatal: the next check copies up to byte 29 and would run past the end of a shorter
  // file.
  ASSERT_GE(file.size(), 29u);
  // Bytes 16 to 28 are the settings: 4 + 4 for the volumes and 5 flags. Music was not configured
  // and is stored as 0.7. The "1" for the hardware cursor counts as set, but the "yes" for
  // widescreen does not, so its flag is 0.
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 29),
            Cat({ProfileF32(0.5f), ProfileF32(0.7f), Bytes{0, 1, 0, 0, 0}}));
  // A second profile, so that the values can come only from the file.
  TestProfile back;
  back.SetName(u"Anna");
  ASSERT_TRUE(back.Load());
  EXPECT_FLOAT_EQ(back.GetSoundVolume(), 0.5f);
  EXPECT_EQ(back.data, "test");
}

TEST(ProfileTest, ApplyingResetsTheDeviceOnlyWhenWindowOrWidescreenChanges) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  ASSERT_NE(gfxtest::CreateRecordingGraphics(), nullptr);
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("video.window", "true");
  config->SetString("video.widescreen", "false");
  // Drops the calls made while the graphics were created, so that the counts below start at zero.
  gfxtest::Recorder()->ClearCalls();

  TestProfile profile;  // defaults: neither windowed nor widescreen
  profile.SetName(u"Anna");
  profile.ApplySettings(false);
  EXPECT_EQ(ProfileDeviceResets(), 1);
  EXPECT_EQ(config->GetString("video.window"), "false");
  EXPECT_EQ(config->GetString("sound_volume"), "0.700000");
  EXPECT_EQ(config->GetString("system_cursor"), "false");
  EXPECT_EQ(profile.applied, 1);
  // The first call already wrote the profile's values to the configuration, so nothing differs now
  // and the total stays at 1. The settings are still applied again.
  profile.ApplySettings(false);
  EXPECT_EQ(ProfileDeviceResets(), 1);
  EXPECT_EQ(profile.applied, 2);

  // Widescreen alone changes too.
  config->SetString("video.widescreen", "1");
  profile.ApplySettings(false);
  EXPECT_EQ(ProfileDeviceResets(), 2);
  EXPECT_EQ(config->GetString("video.widescreen"), "false");
}

// A damaged own file: nothing applied, the profile invalid, the bytes kept.
TEST(ProfileTest, ADamagedFileAppliesNothingAndIsKept) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  TestProfile saved;
  saved.SetName(u"Anna");
  ASSERT_TRUE(saved.Save());
  Bytes bytes = ReadBytes(ProfileFile(u"Anna"));
  // XOR flips one bit, so the byte is sure to change whatever it held, and the file keeps its
  // length.
  bytes[12] ^= 0x40;
  WriteBytes(ProfileFile(u"Anna"), bytes);

  GetApplicationConfig()->SetString("sound_volume", "0.1");
  TestProfile profile;
  profile.SetName(u"Anna");
  profile.data = "mine";
  // With true the player's own file is read before anything is applied, which is where the damage
  // shows.
  profile.ApplySettings(true);
  EXPECT_FALSE(profile.IsValid());
  EXPECT_EQ(profile.applied, 0);
  EXPECT_EQ(profile.data, "mine");
  // An applied profile would have replaced this 0.1 with its own volume.
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.1");
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna").string() + ".damaged"), bytes);

  // No file at all is a new player: valid, values kept.
  std::filesystem::remove(ProfileFile(u"Anna"));
  // The same profile that was just found invalid: a missing file makes it valid again, and the
  // count goes from 0 to 1.
  profile.ApplySettings(true);
  EXPECT_TRUE(profile.IsValid());
  EXPECT_EQ(profile.applied, 1);
}

}  // namespace proftest
