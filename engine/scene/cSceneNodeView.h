#pragma once
// Read-only view of one compiled scene node and the tables it indexes. The
// scene-file reader fills cSceneTables; cSceneNodeBuilder fills them from a
// tree described in code.

#include "foundation/cMatrix4.h"

#include <cstdint>
#include <string>
#include <vector>

struct cSceneColor
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct cSceneNodeRecord
{
    uint32_t firstChild = 0, endChild = 0;
    uint32_t firstSpeed = 0, endSpeed = 0;
    uint32_t firstProperty = 0, endProperty = 0;
    uint32_t firstClip = 0, endClip = 0;
    int32_t name = -1;
    int32_t typeName = -1;
    int32_t modelName = -1;
    int32_t motionName = -1;
    int32_t matrix = -1;
    int32_t color = -1;
    uint32_t condition = 0; // 0 always, 1 effects on only, 2 effects off only
    bool visible = true;
    bool enabled = true;
};

struct cSceneSpeedRecord
{
    int32_t motionName = -1;
    float speed = 0.0f;
};

struct cScenePropertyRecord
{
    int32_t name = -1;
    int32_t value = -1;
};

struct cSceneClipRecord
{
    int32_t name = -1;
    float first = 0.0f;
    float last = 0.0f;
    float length = 0.0f;
    bool loop = false;
};

struct cSceneTables
{
    std::vector<cSceneNodeRecord> nodes;
    std::vector<cMatrix4> matrices;
    std::vector<cSceneColor> colors;
    std::vector<cSceneSpeedRecord> speeds;
    std::vector<cScenePropertyRecord> properties;
    std::vector<cSceneClipRecord> clips;
    std::vector<std::string> strings;

    // Out-of-range indices (-1 among them) read as the empty string.
    const std::string& String(int32_t index) const;
};

class cSceneNode
{
public:
    cSceneNode(const cSceneTables& tables, uint32_t index) : m_tables(&tables), m_index(index) {}

    const cSceneNodeRecord& Record() const { return m_tables->nodes[m_index]; }
    const std::string& GetName() const { return m_tables->String(Record().name); }
    const std::string& GetTypeName() const { return m_tables->String(Record().typeName); }
    const std::string& GetModelName() const { return m_tables->String(Record().modelName); }
    const std::string& GetMotionName() const { return m_tables->String(Record().motionName); }
    // Identity / white when the index is out of range.
    cMatrix4 GetMatrix() const;
    cSceneColor GetColor() const;
    uint32_t GetCondition() const { return Record().condition; }
    bool IsVisible() const { return Record().visible; }
    bool IsEnabled() const { return Record().enabled; }

    // Ranges are clamped to the tables, so a damaged record cannot index past them.
    uint32_t GetChildCount() const;
    cSceneNode GetChild(uint32_t i) const { return {*m_tables, Record().firstChild + i}; }
    uint32_t GetSpeedCount() const;
    const cSceneSpeedRecord& GetSpeed(uint32_t i) const { return m_tables->speeds[Record().firstSpeed + i]; }
    uint32_t GetPropertyCount() const;
    const cScenePropertyRecord& GetProperty(uint32_t i) const { return m_tables->properties[Record().firstProperty + i]; }
    uint32_t GetClipCount() const;
    const cSceneClipRecord& GetClip(uint32_t i) const { return m_tables->clips[Record().firstClip + i]; }
    const std::string& String(int32_t index) const { return m_tables->String(index); }

private:
    const cSceneTables* m_tables;
    uint32_t m_index;
};

// Builds node tables from a tree described in code (tests, generated scenes).
// Children of one node are stored contiguously, as in compiled scenes.
class cSceneNodeBuilder
{
public:
    struct Clip
    {
        std::string name;
        float first = 0, last = 0, length = 0;
        bool loop = false;
    };
    struct Node
    {
        std::string type = "object";
        std::string name;
        std::string model;  // empty: none
        std::string motion; // empty: none
        cMatrix4 matrix;
        cSceneColor color;
        uint32_t condition = 0;
        bool visible = true;
        bool enabled = true;
        std::vector<std::pair<std::string, float>> speeds;
        std::vector<std::pair<std::string, std::string>> properties;
        std::vector<Clip> clips;
        std::vector<Node> children;

        Node& Add(const std::string& childType, const std::string& childName);
        Node& Property(const std::string& key, const std::string& value);
    };

    // The root node is at index 0 of the result.
    static cSceneTables Build(const Node& root);
};
