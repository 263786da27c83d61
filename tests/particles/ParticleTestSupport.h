#pragma once
// Shared helpers of the particle tests: emitter and psys files written by
// the particle writers into a folder of this process, loaded through real
// "emitter" and "particle" resources, controllers made by the factory with keys from the writer, and
// a captured log.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/TestFolders.h"
#include "foundation/MathUtils.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cMemoryStream.h"
#include "particle_writer/EmitterWriter.h"
#include "particle_writer/PsysWriter.h"
#include "particles/cParticleControllerFactory.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "resources/ResourceTestSupport.h"
#include "resources/cResourceManager.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "support/GraphicsTestSupport.h"

namespace particletest {

namespace ew = emitterwriter;

inline std::string Folder() {
  static const std::string folder = testfolders::MakeProcessFolder("particle-tests");
  return folder;
}

inline std::string WriteBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  const std::string path = Folder() + "/" + fileName;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

inline cMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
  cMemoryStream stream;
  stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream.Seek(0, cStream::soBegin);
  return stream;
}

// A controller from the factory with the writer's keys loaded.
inline std::unique_ptr<cParticleController> MakeController(const ew::sController& c) {
  std::unique_ptr<cParticleController> controller =
      GetParticleControllerFactory()->Create(c.property, c.kind, c.choosable != 0);
  if (!controller) return nullptr;
  cMemoryStream keys = StreamOf(ew::WriteControllerKeys(c));
  if (!controller->Load(keys)) return nullptr;
  return controller;
}

inline ew::sEmitterFile OneEmitter(std::vector<ew::sController> first, std::vector<ew::sController> second = {}) {
  ew::sEmitterFile file;
  file.name = "effect";
  file.emitters.push_back({std::move(first), std::move(second)});
  return file;
}

// A neutral key at time 2 in the first list: duration 2, nothing else changes.
inline ew::sController DurationTwo() { return {ckTime, ppOffset, 0, {ew::Vector(2, 0, 0, 0)}}; }

// A plain system: one particle every 0.125 s all cycle long, living 1 s,
// straight up at 10 units a second, size 10, white, no turn, no fades; mode
// "play" loops over 2 s. Times are exact in binary so steps add up exactly.
inline cParticleSystemDesc PlainPsys() {
  cParticleSystemDesc d =
      psyswriter::EmittingPsys({.count = 1, .interval = 0.125f, .length = 2, .lifetime = 1, .speed = 1, .size = 10});
  d.m_modes = {{"play", 2, true}};
  return d;
}

// "psys_red" of psystem_scene.xml: ten red dots of size 6 every 0.05 s,
// living 3 s where they are born; "play" loops over 2 s, untextured.
inline cParticleSystemDesc RedDots() {
  cParticleSystemDesc d = PlainPsys();
  d.m_emitCount = 10;
  d.m_emitInterval = 0.05f;
  d.m_lifetime = 3;
  d.m_speed = 0;
  d.m_size = 6;
  d.m_colorKeys = {{0, 1, 0, 0, 1}};
  return d;
}

// Each test with a fresh resource manager and its log captured.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    restest::LogCapture::Start();
    GetResourceManager();
  }
  void TearDown() override {
    for (auto& r : m_resources) r->Unregister();
    m_resources.clear();
    for (auto& r : m_systems) r->Unregister();
    m_systems.clear();
    SingletoneBase::DestroyAll();
    SetLogSink(nullptr);
  }
  // A registered "emitter" resource over the bytes, loaded.
  cResourceEmitter* Load(const std::vector<uint8_t>& bytes, const std::string& name = "effect") {
    m_resources.push_back(
        std::make_unique<cResourceEmitter>(name, cResourceSource(WriteBytes(name + ".emitter", bytes), false)));
    m_resources.back()->Register();
    m_resources.back()->Load();
    return m_resources.back().get();
  }
  cResourceEmitter* Load(const ew::sEmitterFile& file, const std::string& name = "effect") {
    return Load(ew::WriteEmitterFile(file), name);
  }

  // A registered "particle" resource over the bytes, loaded.
  cResourceParticle* LoadPsys(const std::vector<uint8_t>& bytes, const std::string& name = "system") {
    m_systems.push_back(
        std::make_unique<cResourceParticle>(name, cResourceSource(WriteBytes(name + ".psys", bytes), false)));
    m_systems.back()->Register();
    m_systems.back()->Load();
    return m_systems.back().get();
  }
  cResourceParticle* LoadPsys(const cParticleSystemDesc& desc, const std::string& name = "system") {
    return LoadPsys(psyswriter::WritePsysFile(desc), name);
  }

  std::vector<std::unique_ptr<cResourceEmitter>> m_resources;
  std::vector<std::unique_ptr<cResourceParticle>> m_systems;
};

// The same over the recording device, the screen view applied and the
// generator seeded.
class ParticleDeviceTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    gfxtest::Screen() = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    m_graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(m_graphics, nullptr);
    gfxtest::ApplyScreenView(m_view);
    SeedRandom(99);
  }
  void TearDown() override {
    cDirectXVertexBuffer::ForgetCurrent();
    ParticleTest::TearDown();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  cDirectXGraphics* m_graphics = nullptr;
  cCameraView m_view;
};

}  // namespace particletest
