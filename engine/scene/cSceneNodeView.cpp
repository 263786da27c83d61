/*
 * Reads compiled scene nodes out of shared flat tables and builds such tables from a tree
 * described in code. A node record holds only indices and half-open first/end ranges, so reading
 * means checking these against the table sizes before use. Building walks the tree from the root,
 * appends each node's data to the tables and stores the resulting positions in its record.
 */
#include "scene/cSceneNodeView.h"

#include <algorithm>
#include <deque>

namespace
{
// Size of the part of [first, end) that lies inside the table: first 3, end 10, size 5 gives 2.
uint32_t RangeCount(uint32_t first, uint32_t end, size_t size)
{
    // Must precede the subtraction, which is unsigned and would wrap to a huge count.
    if (first >= size || end <= first)
        return 0;
    return std::min<uint32_t>(end, static_cast<uint32_t>(size)) - first;
}
} // namespace

const std::string& cSceneTables::String(int32_t index) const
{
    // Static, because callers get a reference that must outlive the call.
    static const std::string empty;
    if (index < 0 || static_cast<size_t>(index) >= strings.size())
        return empty;
    return strings[index];
}

cMatrix4 cSceneNode::GetMatrix() const
{
    const int32_t i = Record().matrix;
    return i >= 0 && static_cast<size_t>(i) < m_tables->matrices.size() ? m_tables->matrices[i] : cMatrix4();
}

cSceneColor cSceneNode::GetColor() const
{
    const int32_t i = Record().color;
    return i >= 0 && static_cast<size_t>(i) < m_tables->colors.size() ? m_tables->colors[i] : cSceneColor();
}

uint32_t cSceneNode::GetChildCount() const
{
    return RangeCount(Record().firstChild, Record().endChild, m_tables->nodes.size());
}

uint32_t cSceneNode::GetSpeedCount() const
{
    return RangeCount(Record().firstSpeed, Record().endSpeed, m_tables->speeds.size());
}

uint32_t cSceneNode::GetPropertyCount() const
{
    return RangeCount(Record().firstProperty, Record().endProperty, m_tables->properties.size());
}

uint32_t cSceneNode::GetClipCount() const
{
    return RangeCount(Record().firstClip, Record().endClip, m_tables->clips.size());
}

// The reference points into the children vector, so a later Add on the same parent may invalidate
// it.
cSceneNodeBuilder::Node& cSceneNodeBuilder::Node::Add(const std::string& childType, const std::string& childName)
{
    Node child;
    child.type = childType;
    child.name = childName;
    children.push_back(std::move(child));
    return children.back();
}

cSceneNodeBuilder::Node& cSceneNodeBuilder::Node::Property(const std::string& key, const std::string& value)
{
    properties.emplace_back(key, value);
    return *this;
}

namespace
{
// Always appends, so equal strings get separate entries.
int32_t AddString(cSceneTables& t, const std::string& s)
{
    t.strings.push_back(s);
    return static_cast<int32_t>(t.strings.size() - 1);
}

// Appends all of one node's data in one go, which keeps its ranges contiguous. The child range is
// left to Build.
void FillRecord(cSceneTables& t, const cSceneNodeBuilder::Node& n, cSceneNodeRecord& r)
{
    r.name = AddString(t, n.name);
    r.typeName = AddString(t, n.type);
    r.modelName = n.model.empty() ? -1 : AddString(t, n.model);
    r.motionName = n.motion.empty() ? -1 : AddString(t, n.motion);
    r.matrix = static_cast<int32_t>(t.matrices.size());
    t.matrices.push_back(n.matrix);
    r.color = static_cast<int32_t>(t.colors.size());
    t.colors.push_back(n.color);
    r.condition = n.condition;
    r.visible = n.visible;
    r.enabled = n.enabled;
    r.firstSpeed = static_cast<uint32_t>(t.speeds.size());
    for (const auto& [name, speed] : n.speeds)
        t.speeds.push_back({AddString(t, name), speed});
    r.endSpeed = static_cast<uint32_t>(t.speeds.size());
    r.firstProperty = static_cast<uint32_t>(t.properties.size());
    // An empty value takes no table entry; -1 reads back as the empty string.
    for (const auto& [key, value] : n.properties)
        t.properties.push_back({AddString(t, key), value.empty() ? -1 : AddString(t, value)});
    r.endProperty = static_cast<uint32_t>(t.properties.size());
    r.firstClip = static_cast<uint32_t>(t.clips.size());
    for (const auto& c : n.clips)
        t.clips.push_back({AddString(t, c.name), c.first, c.last, c.length, c.loop});
    r.endClip = static_cast<uint32_t>(t.clips.size());
}
} // namespace

cSceneTables cSceneNodeBuilder::Build(const Node& root)
{
    // Breadth-first, so every node's children occupy one contiguous range.
    cSceneTables t;
    std::deque<std::pair<const Node*, uint32_t>> queue{{&root, 0}};
    t.nodes.emplace_back();
    while (!queue.empty())
    {
        const auto [node, index] = queue.front();
        queue.pop_front();
        // Filled as a local, since growing t.nodes below could move a record referenced in place.
        cSceneNodeRecord record;
        FillRecord(t, *node, record);
        record.firstChild = static_cast<uint32_t>(t.nodes.size());
        for (const Node& child : node->children)
        {
            // The child's slot is the size before the append. A root with children A and B, where
            // A has one child, gets range 1 to 3, A 3 to 4, B 4 to 4.
            queue.emplace_back(&child, static_cast<uint32_t>(t.nodes.size()));
            t.nodes.emplace_back();
        }
        record.endChild = static_cast<uint32_t>(t.nodes.size());
        t.nodes[index] = record;
    }
    return t;
}
