// Every input the fuzzers ever found, replayed through its target's entry
// point without libFuzzer: the stored ones of tests/fixtures/bad_inputs and
// tests/fuzz/findings/<target>/, and those made here from the project's
// own files and writers. Each must run through under the sanitizers; where
// the reader refuses it, the refusal is the line the reader logs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlNode.h"
#include "particle_writer/PsysWriter.h"
#include "particle_writer/PtcWriter.h"
#include "scene/SceneFormat.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReplayBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

struct sReplay {
  std::string target;
  std::string what;
  std::vector<uint8_t> bytes;
  std::string line;  // a log line the input must give; empty: none asked
};

// The fuzzed files kept as found, by the reader that read them.
std::vector<sReplay> StoredBadInputs() {
  const struct {
    const char* extension;
    const char* target;
  } readers[] = {{".bfont", "font"}, {".resource", "description"}, {".rscene", "scene_xml"}, {".png", "image"},
                 {".tga", "image"},  {".xcf", "image"},            {".svg", "image"},         {".ogg", "ogg"}};
  std::vector<sReplay> replays;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(MV_FIXTURES_DIR) / "bad_inputs")) {
    for (const auto& reader : readers)
      if (entry.path().extension() == reader.extension)
        replays.push_back({reader.target, entry.path().filename().string(), ReplayBytes(entry.path()), ""});
  }
  return replays;
}

// What the fuzzers of every target found since, kept under their target.
std::vector<sReplay> Findings() {
  std::vector<sReplay> replays;
  const fs::path root = fs::path(MV_FUZZ_DIR) / "findings";
  if (!fs::exists(root)) return replays;
  for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
    if (!folder.is_directory()) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
      if (entry.is_regular_file() && entry.path().filename() != "README")
        replays.push_back({folder.path().filename().string(), entry.path().filename().string(),
                           ReplayBytes(entry.path()), ""});
  }
  return replays;
}

// The inputs that are made from good files: the same bytes the fuzzers
// found, written here rather than kept.
std::vector<sReplay> MadeInputs() {
  std::vector<sReplay> replays;
  // A real PNG cut after its "cHRM" chunk: libpng never returned.
  std::vector<uint8_t> png = ReplayBytes(fs::path(MV_FIXTURES_DIR) / "images/checker4.png");
  png.resize(std::min<size_t>(png.size(), 93));
  replays.push_back({"image", "PNG cut after cHRM", png, "2:Image refused: PNG ends before its IEND chunk"});
  // chimney_smoke.psys with its emit count at 2^31 - 1: one burst ate memory.
  std::vector<uint8_t> psys = psyswriter::WritePsysFile(psyswriter::MakeChimneySmoke());
  const int32_t count = INT32_MAX;
  std::memcpy(psys.data(), &count, 4);
  replays.push_back({"psys", "emit count 2^31 - 1", psys,
                     "2:Particle system \"fuzz_input\" rejected: emit count 2147483647"});
  // gray.webm with its Duration overwritten by a Void element of the same
  // size: a looping play set its clock to NaN.
  std::vector<uint8_t> webm = ReplayBytes(fs::path(MV_FIXTURES_DIR) / "movie/gray.webm");
  const uint8_t duration[] = {0x44, 0x89, 0x88};
  auto at = std::search(webm.begin(), webm.end(), std::begin(duration), std::end(duration));
  if (at != webm.end()) {
    at[0] = 0xEC;
    at[1] = 0x89;
    std::fill_n(at + 2, 9, 0);
  }
  replays.push_back({"webm", "gray.webm without Duration", webm, ""});
  // portal_glow.ptc with two rate keys of its glow raised from 6 to 24576
  // and 393216 a second: a seek of 2.5 s stepped 65,536 particles 150 times.
  emitterwriter::sPtcFile portal = emitterwriter::MakePortalGlow();
  std::vector<emitterwriter::sKey>& rate = portal.emitters[0].types[0].desc.emitterControllers[0].keys;
  rate[0].value[0] = 24576;
  rate[1].value[0] = 393216;
  replays.push_back({"ptc", "portal_glow with raised rates", emitterwriter::WritePtcFile(portal),
                     "1:Magic emitter \"Main\": a seek to 2500 ms stops stepping at"});
  // A compiled scene whose 64 strings all start at the one 256 KB string
  // of its pool: 16 MB of copies from 256 KB.
  cSceneTables shared;
  shared.strings.assign(64, std::string());
  shared.strings[0].assign(256 * 1024, 's');
  shared.nodes.resize(1);
  shared.nodes[0].name = 63;
  cMemoryStream compiled;
  SceneFormat::Write(compiled, shared);
  std::vector<uint8_t> scene(compiled.GetData(), compiled.GetData() + compiled.GetSize());
  uint32_t offsets = 0;
  std::memcpy(&offsets, scene.data() + 8, 4);
  std::fill_n(scene.begin() + SceneFormat::kHeaderSize + offsets, 64 * 4, 0);
  replays.push_back({"scene_compiled", "64 strings sharing 256 KB", scene,
                     "2:Scene \"fuzz_input\" is damaged: strings repeat the pool too often"});
  // XML and an XML scene nested 20,000 deep: reading and compiling recursed
  // once a level.
  std::string open, close;
  for (int level = 0; level < 20000; ++level) open += "<a>", close += "</a>";
  const std::string deep = open + close;
  replays.push_back({"xml_text", "XML nested 20000 deep", std::vector<uint8_t>(deep.begin(), deep.end()),
                     "2:XML resource \"fuzz_input\" nests deeper than " + std::to_string(kXmlMaxDepth)});
  const std::string deepScene = "<scene>" + deep + "</scene>";
  replays.push_back({"scene_xml", "scene nested 20000 deep", std::vector<uint8_t>(deepScene.begin(), deepScene.end()),
                     "2:Scene \"fuzz_input\" nests deeper than " + std::to_string(kXmlMaxDepth)});
  // Track lines of the bonus section saving under a name that climbs out of
  // the music folder and under a plain one.
  const std::string tracks =
      "<scene><playlist_entry name=\"track_1\" scene=\"track_line\" track=\"theme\" save_name=\"../../theme\"/>"
      "<playlist_entry name=\"track_2\" scene=\"track_line\" track=\"theme\" save_name=\"kept\"/></scene>";
  replays.push_back({"bonus", "a track saved as ../../theme", std::vector<uint8_t>(tracks.begin(), tracks.end()),
                     "1:Playlist: \"../../theme\" cannot be a file name"});
  return replays;
}

class FuzzReplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fuzz::StartGame(); }
  static void TearDownTestSuite() { fuzz::StopGame(); }

  static void Replay(const std::vector<sReplay>& replays) {
    for (const sReplay& replay : replays) {
      const fuzz::sTarget* target = fuzz::FindTarget(replay.target);
      ASSERT_NE(target, nullptr) << replay.target;
      fuzz::ClearInputLog();
      target->run(replay.bytes.data(), replay.bytes.size());
      if (replay.line.empty()) continue;
      const std::vector<std::string> log = fuzz::InputLog();
      EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                              [&](const std::string& l) { return l.rfind(replay.line, 0) == 0; }))
          << replay.target << ": " << replay.what << " should log \"" << replay.line << "\"";
    }
  }
};

TEST_F(FuzzReplayTest, StoredBadInputsRunThroughTheirReaders) {
  const std::vector<sReplay> stored = StoredBadInputs();
  EXPECT_EQ(stored.size(), 10u);
  Replay(stored);
}

TEST_F(FuzzReplayTest, InputsMadeFromGoodFilesAreRefusedOrBounded) { Replay(MadeInputs()); }

TEST_F(FuzzReplayTest, FindingsOfEveryTargetRunThrough) { Replay(Findings()); }

// An empty input and one byte reach every target's error paths.
TEST_F(FuzzReplayTest, EveryTargetTakesEmptyAndTinyInputs) {
  ASSERT_GE(fuzz::Targets().size(), 20u);
  for (const fuzz::sTarget& target : fuzz::Targets()) {
    SCOPED_TRACE(target.name);
    const uint8_t byte = 0;
    target.run(nullptr, 0);
    target.run(&byte, 1);
  }
}

}  // namespace
