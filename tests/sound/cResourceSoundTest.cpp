// "sound" resources mounted from folders and packs: the content picks the
// reader, refused data leaves no reader, and the name registry behind
// cSoundRef and FindSound.

#include <unistd.h>

#include "SoundTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cFileStream.h"
#include "resources/cResourceManager.h"
#include "sound/cOggFormatReader.h"
#include "sound/cResourceSound.h"
#include "sound/cWavFormatReader.h"

using namespace sndtest;
namespace fs = std::filesystem;

namespace {

enum eKind { kOgg, kWave, kRefused };

struct Row {
  const char* file;
  eKind kind;
};

// Two names disagree with their content: ogg_named.vag holds Ogg and wave_named.ogg holds WAVE, so
// a choice by extension would fail on them.
const Row kFixtureRows[] = {
    {"tone16_mono.wav", kWave},   {"tone8_mono.wav", kWave},   {"tone16_stereo.wav", kWave},
    {"tone_stereo.ogg", kOgg},    {"tone_mono.ogg", kOgg},     {"ogg_named.vag", kOgg},
    {"wave_named.ogg", kWave},    {"ffmpeg_offgrid.wav", kWave},  {"ffmpeg_comment.wav", kWave},
};

std::string Pcm(size_t n) { return std::string(n, '\x10'); }

WaveSpec With(void (*change)(WaveSpec&)) {
  WaveSpec s;
  change(s);
  return s;
}

// Malformed (and two odd but valid) WAVE files written by the test.
std::vector<std::pair<std::string, std::pair<std::string, eKind>>> WrittenRows() {
  const std::string data = DataChunk(Pcm(64));
  std::string canonical = WaveBytes({}, data);
  // The fields agree (8000 frames of 4 bytes give 32000), and eight zero bytes stand between "fmt
  // " and "data". Read as a chunk they are a zero id with size 0, so a walk by sizes lands right
  // on "data".
  std::string nonPcm = WaveBytes(With([](WaveSpec& s) { s.tag = 3, s.bits = 32, s.align = 4, s.avg = 32000; }),
                                 std::string(8, '\0') + data);
  // Where rate or align is 0 the average is set to 0 as well, so the fields still agree and the
  // refusal has to come from the zero itself. The cut at 30 bytes falls inside the "fmt " fields,
  // which run from byte 20 to 36.
  return {
      {"canonical.wav", {canonical, kWave}},
      {"emptydata.wav", {WaveBytes({}, DataChunk("")), kWave}},
      {"nonpcm_extra.wav", {nonPcm, kWave}},
      {"fmt18.wav", {WaveBytes({}, data, 18), kRefused}},
      {"nodata.wav", {WaveBytes({}, "LIST" + Le32(4) + "abcd"), kRefused}},
      {"truncated.wav", {canonical.substr(0, 30), kRefused}},
      {"channels0.wav", {WaveBytes(With([](WaveSpec& s) { s.channels = 0; }), data), kRefused}},
      {"rate0.wav", {WaveBytes(With([](WaveSpec& s) { s.rate = 0, s.avg = 0; }), data), kRefused}},
      {"align0.wav", {WaveBytes(With([](WaveSpec& s) { s.align = 0, s.avg = 0; }), data), kRefused}},
      {"bits4.wav", {WaveBytes(With([](WaveSpec& s) { s.bits = 4; }), data), kRefused}},
      {"avgbad.wav", {WaveBytes(With([](WaveSpec& s) { s.avg = 0x7fffffff; }), data), kRefused}},
      {"nonpcm_noextra.wav", {WaveBytes(With([](WaveSpec& s) { s.tag = 2; }), ""), kRefused}},
      {"text.wav", {"just some words, no sound\n", kRefused}},
  };
}

// Resources are looked up by file name without the extension, so the rows need distinct stems:
// "a.wav" and "a.ogg" would share one name.
std::string NameOf(const std::string& file) { return fs::path(file).stem().string(); }

class SoundResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/mv_sound_XXXXXX";
    m_root = mkdtemp(pattern);
    m_previous = fs::current_path();
    LogCapture::Start();
  }
  void TearDown() override {
    // The singletons go first, while the mounted folder still exists. The working folder is put
    // back before m_root is deleted, so the process is not left standing in a removed one.
    SingletoneBase::DestroyAll();
    LogCapture::Stop();
    fs::current_path(m_previous);
    fs::remove_all(m_root);
  }
  // Destroys the previous manager along with its mounts, so a manager pointer from before the call
  // must not be used after it.
  cResourceManager* FreshManager() {
    SingletoneBase::DestroyAll();
    cResourceManager* manager = GetResourceManager();
    RegisterSoundResources();
    return manager;
  }
  // Mounts the folder, writes it as a pack and mounts only the pack.
  std::string PackOf(const fs::path& folder) {
    cResourceManager* manager = FreshManager();
    manager->AddFile(folder.string());
    std::string pack = (m_root / (folder.filename().string() + ".pak")).string();
    {
      // The inner scope closes the stream before the path is returned, so that the caller mounts a
      // finished file.
      cFileStream out(pack, 0, 6, 2);
      manager->SavePack(folder.string(), out, 0);
    }
    return pack;
  }
  fs::path m_root, m_previous;
};

}  // namespace

TEST_F(SoundResourceTest, ContentPicksTheReaderInFoldersAndPacks) {
  fs::path folder = m_root / "sounds";
  std::vector<std::pair<std::string, eKind>> rows;
  for (const Row& row : kFixtureRows) {
    fs::create_directories(folder);
    fs::copy_file(FixturePath(row.file), folder / row.file);
    rows.push_back({row.file, row.kind});
  }
  for (auto& [file, content] : WrittenRows()) {
    WriteBytes(folder / file, content.first);
    rows.push_back({file, content.second});
  }
  for (bool fromPack : {false, true}) {
    // PackOf mounts the folder to build the pack. The FreshManager call after it drops that mount,
    // so in the pack round the names can come from the pack alone.
    std::string mount = fromPack ? PackOf(folder) : folder.string();
    FreshManager()->AddFile(mount);
    for (auto& [file, kind] : rows) {
      SCOPED_TRACE(file + (fromPack ? " (pack)" : " (folder)"));
      cSoundRef ref;
      // A refused file still registers its name, so the handle fills for those rows too; what is
      // missing is the reader.
      ASSERT_TRUE(ref.SetByName(NameOf(file)));
      cSoundFormatReader* reader = ref->GetReader();
      // dynamic_cast of a null reader gives null, so a refused row expects false from both casts.
      EXPECT_EQ(dynamic_cast<cOggFormatReader*>(reader) != nullptr, kind == kOgg);
      EXPECT_EQ(dynamic_cast<cWavFormatReader*>(reader) != nullptr, kind == kWave);
      EXPECT_EQ(ref->Load(), kind != kRefused);
      if (reader) {
        EXPECT_GT(ref->GetReader()->GetFormat()->avgBytesPerSec, 0u);
      }
    }
  }
}

TEST_F(SoundResourceTest, RegistrationIsOneCallAndSoundsAreStoredUncompressed) {
  cResourceManager* manager = FreshManager();
  // FreshManager has registered once already; a second call must not add creators, or the count
  // below would pass 2.
  RegisterSoundResources();
  for (const char* ext : {"vag", "wav", "ogg"}) EXPECT_EQ(manager->GetTypeByExtension(ext), "sound");
  EXPECT_EQ(cSoundFormatRegistry::Instance()->GetCreatorCount(), 2u);
  cResourceSound sound("x", cResourceSource());
  EXPECT_FALSE(sound.IsCompressible());
  EXPECT_STREQ(sound.TypeName(), "sound");
  EXPECT_FALSE(sound.Load()) << "no source, no reader";
}

TEST_F(SoundResourceTest, RepeatedNameWarnsAndTheLaterOneIsFound) {
  fs::path a = m_root / "a", b = m_root / "b";
  fs::create_directories(a);
  fs::create_directories(b);
  fs::copy_file(FixturePath("tone8_mono.wav"), a / "click.wav");
  fs::copy_file(FixturePath("tone16_mono.wav"), b / "click.wav");
  // Built ahead of the loop because PackOf replaces the manager.
  std::string packOfA = PackOf(a);
  for (const std::string& first : {a.string(), packOfA}) {
    SCOPED_TRACE(first);
    cResourceManager* manager = FreshManager();
    // Starting again empties the captured lines; otherwise the second round would count the first
    // round's warning too.
    LogCapture::Start();
    manager->AddFile(first);
    manager->AddFile(b.string());
    EXPECT_EQ(LogCapture::Count("Duplicated:           sound  \"click\""), 1);
    cResource* found = cResourceManager::FindSound("click");
    ASSERT_NE(found, nullptr);
    auto* sound = static_cast<cResourceSound*>(found);
    ASSERT_NE(sound->GetReader(), nullptr);
    // a's click has 8 bits and b's has 16, so the value tells which of the two was found.
    EXPECT_EQ(sound->GetReader()->GetFormat()->bitsPerSample, 16) << "b's click";
    cResourceManager::ReleaseResource(found);
  }
}

TEST_F(SoundResourceTest, SoundRefByName) {
  fs::path folder = m_root / "s";
  fs::create_directories(folder);
  fs::copy_file(FixturePath("tone8_mono.wav"), folder / "click.wav");
  FreshManager()->AddFile(folder.string());

  cSoundRef ref;
  EXPECT_FALSE(ref.SetByName(""));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ref.SetByNameC("nothing_here"));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(ref.SetByNameC(nullptr));

  ASSERT_TRUE(ref.SetByNameC("click"));
  cResourceSound* sound = ref.Get();
  cSoundFormatReader* reader = sound->GetReader();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(sound->GetRefCount(), 1);
  // Reassigning the held name keeps it loaded: the same reader, one reference.
  ASSERT_TRUE(ref.SetByName("click"));
  EXPECT_EQ(ref.Get(), sound);
  EXPECT_EQ(sound->GetReader(), reader);
  EXPECT_EQ(sound->GetRefCount(), 1);

  EXPECT_EQ(cResourceManager::FindSound("click"), sound);
  // FindSound hands out a counted reference, so a found sound has to be given back with
  // ReleaseResource; the null results below need no release.
  EXPECT_EQ(sound->GetRefCount(), 2);
  cResourceManager::ReleaseResource(sound);
  EXPECT_EQ(cResourceManager::FindSound(""), nullptr);
  EXPECT_EQ(cResourceManager::FindSound("none"), nullptr);

  // An unknown name empties the handle and unloads the sound it held.
  EXPECT_FALSE(ref.SetByName("none"));
  // The raw pointer is still used at count 0: dropping the last reference unloads the reader but
  // does not delete the resource.
  EXPECT_EQ(sound->GetRefCount(), 0);
  EXPECT_EQ(sound->GetReader(), nullptr);
}
