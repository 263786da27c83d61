#pragma once
// Shared pieces of the tests of our emitter layer: "ptc" fixtures written
// with the ptc writer, and their textures beside them.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "particle_writer/PtcWriter.h"
#include "particles/cMagicEmitterObject.h"
#include "particles/cMagicLock.h"
#include "resources/cResourceManager.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace magictest {

namespace ew = emitterwriter;

// A steady type: `rate` particles a second, each living the default second.
inline ew::sPtcType SteadyType(const std::string& texture, uint8_t intense, float rate) {
  ew::sPtcType type;
  type.texture = texture;
  type.intense = intense;
  type.desc.emitterControllers = {{ckTime, ppRate, 0, {ew::Scalar(0, rate), ew::Scalar(10, rate)}},
                                  {ckTime, ppSize, 0, {ew::Scalar(0, 10)}},
                                  {ckTime, ppSpawnArea, 0, {ew::Vector(0, 20, 10, 0)}}};
  type.desc.particleControllers = {{ckAgeSeeded, ppVelocity, 0, {ew::Vector(0, -30, -30, 0), ew::Vector(0, 30, 30, 0)}}};
  return type;
}

// "Glow" (2000 ms, no loop: an intense, a plain and a missing texture),
// "Loop" (1000 ms, looping) and "Third".
inline ew::sPtcFile ThreeEmitters() {
  ew::sPtcEmitter glow;
  glow.name = "Glow";
  glow.durationMs = 2000;
  glow.types = {SteadyType("Glow_Tex.png", 1, 60), SteadyType("spark_tex.png", 0, 60),
                SteadyType("missing.png", 0, 60)};
  ew::sPtcEmitter loop;
  loop.name = "Loop";
  loop.durationMs = 1000;
  loop.loop = 1;
  loop.types = {SteadyType("spark_tex.png", 0, 30)};
  ew::sPtcEmitter third;
  third.name = "Third";
  third.durationMs = 500;
  third.types = {SteadyType("", 0, 10)};
  ew::sPtcFile file;
  file.emitters = {glow, loop, third};
  return file;
}

// "Dense": one plain type that bursts 450 particles at once (living 3 s:
// new particles take the lifetime held before a step),
// coloured 0xFF3366FF.
inline ew::sPtcFile DenseEmitter() {
  ew::sPtcType burst;
  burst.texture = "spark_tex.png";
  burst.desc.emitterControllers = {{ckImpulse, ppRate, 0, {ew::Scalar(0.001f, 450)}},
                                   {ckTime, ppLifetime, 0, {ew::Scalar(0, 10)}},
                                   {ckTime, ppSize, 0, {ew::Scalar(0, 4)}}};
  burst.desc.particleControllers = {{ckAge, ppColor, 0, {ew::Colour(0, 0.2f, 0.4f, 1, 1), ew::Colour(1, 0.2f, 0.4f, 1, 1)}}};
  ew::sPtcEmitter dense;
  dense.name = "Dense";
  dense.durationMs = 5000;
  dense.types = {burst};
  ew::sPtcFile file;
  file.emitters = {dense};
  return file;
}

// A folder of this process holding "magic_fx.ptc" (ThreeEmitters),
// "magic_dense.ptc" (DenseEmitter), their two textures and, when given, the
// scene fixture as "<scene>.rscene".
inline std::string MakeMagicFolder(const std::string& scene = "") {
  const std::string folder = testfolders::MakeProcessFolder("magic");
  ew::WritePtcFileTo(ThreeEmitters(), folder + "/magic_fx.ptc");
  ew::WritePtcFileTo(DenseEmitter(), folder + "/magic_dense.ptc");
  const std::string textures = std::string(MV_FIXTURES_DIR) + "/textures/";
  std::filesystem::copy_file(textures + "color.png", folder + "/glow_tex.png");
  std::filesystem::copy_file(textures + "alpha_small.png", folder + "/spark_tex.png");
  if (!scene.empty())
    std::filesystem::copy_file(std::string(MV_FIXTURES_DIR) + "/particles/" + scene + ".xml",
                               folder + "/" + scene + ".rscene");
  return folder;
}

// The game on magic_scene.xml and the magic files beside it.
class MagicSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = MakeMagicFolder("magic_scene");
    ASSERT_TRUE(m_bench.Start());
    GetResourceManager()->AddFile(folder);
    ASSERT_NE(m_bench.LoadScene("magic_scene"), nullptr);
  }
  cMagicEmitterObject* Object(const char* name) {
    auto* object = dynamic_cast<cMagicEmitterObject*>(m_bench.Find(name));
    EXPECT_NE(object, nullptr) << name;
    return object;
  }
  cMagicEmitterInstance& Fx(const char* name) { return Object(name)->GetInstance(); }

  testsupport::cGameBench m_bench;
};

}  // namespace magictest
