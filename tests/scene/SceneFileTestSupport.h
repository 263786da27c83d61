#pragma once
// Log capture, a scratch working folder and scene compiling helpers for the
// scene manager and scene file tests.

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "scene/cGameObject.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scenetest
{
struct LogCapture
{
    static std::vector<std::pair<int, std::string>>& Lines()
    {
        static std::vector<std::pair<int, std::string>> lines;
        return lines;
    }
    static void Sink(int level, const char*, int, const char* message) { Lines().emplace_back(level, message); }
    static void Start()
    {
        Lines().clear();
        SetLogSink(&Sink);
    }
    static void Stop() { SetLogSink(nullptr); }
    static int Errors()
    {
        return static_cast<int>(std::count_if(Lines().begin(), Lines().end(),
                                              [](const auto& l) { return l.first >= llError; }));
    }
    static bool HasError(const std::string& message)
    {
        return std::any_of(Lines().begin(), Lines().end(),
                           [&](const auto& l) { return l.first == llError && l.second == message; });
    }
};

inline std::string Fixture(const std::string& name)
{
    return std::string(MV_FIXTURES_DIR) + "/scenes/" + name;
}

// A scene resource compiled from XML text.
inline std::unique_ptr<cSceneResource> CompileText(const std::string& xml, const std::string& name = "scene")
{
    auto resource = std::make_unique<cSceneResource>(name, cResourceSource());
    cXmlDocument document;
    document.ParseText(xml);
    resource->LoadFromXml(document.GetRoot());
    return resource;
}

// A scene resource loaded from a fixture file, as from a resource folder.
inline std::unique_ptr<cSceneResource> LoadFixture(const std::string& file, const std::string& name)
{
    auto resource = std::make_unique<cSceneResource>(name, cResourceSource(Fixture(file), false));
    resource->Load();
    return resource;
}

inline std::string Compiled(cSceneResource& resource)
{
    cMemoryStream stream;
    resource.WriteData(stream);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// Runs each test in a fresh working folder with the log captured; every
// service is destroyed afterwards.
class SceneFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = std::filesystem::current_path();
        char pattern[] = "/tmp/mv_scene_XXXXXX";
        m_root = mkdtemp(pattern);
        std::filesystem::current_path(m_root);
        LogCapture::Start();
    }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        // The new name table must give the fixed ids again to objects made without a manager.
        FixScenePropertyIds();
        LogCapture::Stop();
        std::filesystem::current_path(m_previous);
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root, m_previous;
};
} // namespace scenetest
