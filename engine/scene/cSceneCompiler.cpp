/*
 * Flattens an XML scene tree into tables of records that refer to each other by index. Each
 * element's children, clips, speeds and properties form half-open ranges from a first index to an
 * end index. CompileChildren reserves the slots of all children, then FillNode fills each one and
 * descends into it, so siblings stay adjacent. Strings, matrices and colours are stored once and
 * shared through lookup maps. Node 0 is the root, made by the constructor before anything else.
 */
#include "scene/cSceneCompiler.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "foundation/cColorRGBA.h"
#include "foundation/cXmlNode.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
const std::string& AttributeText(const cXmlNode& element, const char* name)
{
    // Static, because the function returns a reference that must stay valid when the attribute is
    // missing.
    static const std::string empty;
    const cXmlNode* a = element.FindAttribute(name);
    return a ? a->GetValue() : empty;
}

// Must name the same elements as the first pass of CompileChildren; otherwise the second pass
// would fill more or fewer slots than were reserved.
bool IsRecordElement(const std::string& name)
{
    return name == "add_motion" || name == "animation";
}

uint8_t ColorByte(float v)
{
    // Truncated, as 8-bit colour macros do; clamped so that no value overflows
    // (NaN counts as 0).
    const float scaled = v * 255.0f;
    // The negated comparison also catches NaN. A value of 0.5 scales to 127.5 and becomes 127.
    return !(scaled > 0.0f) ? 0 : scaled >= 255.0f ? 255 : static_cast<uint8_t>(scaled);
}
} // namespace

cSceneCompiler::cSceneCompiler(const std::string& rootName) : m_sceneName(rootName)
{
    // The root's matrix and colour are the first ones stored, so both get index 0.
    cSceneNodeRecord root;
    root.name = String(rootName);
    root.typeName = String("object");
    root.matrix = Matrix(cMatrix4());
    root.color = Color(cSceneColor());
    m_tables.nodes.push_back(root);
}

cSceneTables cSceneCompiler::Compile(const cXmlNode& element, const std::string& rootName)
{
    cSceneCompiler compiler(rootName);
    // Compiling recurses once per level: a deeper tree is refused whole, as
    // a syntax error is, leaving the root alone.
    if (element.NestsDeeperThan(kXmlMaxDepth))
        DK_ERROR("Scene \"%s\" nests deeper than %i levels: refused", rootName.c_str(), kXmlMaxDepth);
    else
        compiler.CompileChildren(element, 0);
    return std::move(compiler.m_tables);
}

// Works in two passes. For a root with children A and B, where A holds C, the nodes come out as
// root 0, A 1, B 2, C 3: B has its slot before A's subtree is added, so the root's range is 1 up
// to 3.
void cSceneCompiler::CompileChildren(const cXmlNode& element, uint32_t node)
{
    const uint32_t first = static_cast<uint32_t>(m_tables.nodes.size());
    m_tables.nodes[node].firstChild = first;
    m_tables.nodes[node].firstSpeed = static_cast<uint32_t>(m_tables.speeds.size());
    m_tables.nodes[node].firstClip = static_cast<uint32_t>(m_tables.clips.size());

    uint32_t objects = 0;
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext())
    {
        if (child->GetName() == "add_motion")
            AddClip(*child);
        else if (child->GetName() == "animation")
            AddSpeed(*child);
        else
            ++objects;
    }
    // This reference is valid only until the resize below, which may move the nodes.
    cSceneNodeRecord& record = m_tables.nodes[node];
    record.endChild = first + objects;
    record.endSpeed = static_cast<uint32_t>(m_tables.speeds.size());
    record.endClip = static_cast<uint32_t>(m_tables.clips.size());
    m_tables.nodes.resize(m_tables.nodes.size() + objects);

    uint32_t i = 0;
    for (const cXmlNode* child = element.GetFirstChild(); child; child = child->GetNext())
        if (!IsRecordElement(child->GetName()))
            FillNode(*child, first + i++);
}

void cSceneCompiler::FillNode(const cXmlNode& element, uint32_t node)
{
    // Filled as a local copy and then stored by index. It must be stored before CompileChildren
    // runs, which writes the child, speed and clip ranges into the stored node and would otherwise
    // be overwritten.
    cSceneNodeRecord record;
    record.typeName = String(element.GetName());
    record.matrix = Matrix(cMatrix4());
    // Index 0 is the root's colour, which serves as the default.
    record.color = 0;
    // All attributes are handled before any child is visited, so this node's properties lie in one
    // unbroken run.
    record.firstProperty = static_cast<uint32_t>(m_tables.properties.size());
    for (const cXmlNode* a = element.GetFirstAttribute(); a; a = a->GetNext())
        ApplyAttribute(*a, record);
    record.endProperty = static_cast<uint32_t>(m_tables.properties.size());
    m_tables.nodes[node] = record;
    CompileChildren(element, node);
}

void cSceneCompiler::ApplyAttribute(const cXmlNode& attribute, cSceneNodeRecord& record)
{
    const std::string& name = attribute.GetName();
    const std::string& value = attribute.GetValue();
    if (name == "name")
        record.name = String(value);
    else if (name == "shader_req")
        record.condition = value == "must_be" ? 1 : value == "must_not_be" ? 2 : 0;
    else if (name == "local")
    {
        const cMatrix4 local = ParseLocal(value);
        if (AllFinite(local.Data(), 16, attribute))
            record.matrix = Matrix(local);
    }
    else if (name == "model")
        record.modelName = String(value);
    else if (name == "motion")
        record.motionName = String(ToLowerNarrow(value));
    else if (name == "enable")
        record.enabled = ParseBoolValue(value);
    else if (name == "visible")
        record.visible = ParseBoolValue(value);
    else if (name == "color")
    {
        const cSceneColor color = ParseColor(value);
        // One bad channel rejects the whole colour, and the node keeps the default index.
        const float channels[4] = {color.a, color.r, color.g, color.b};
        if (AllFinite(channels, 4, attribute))
            record.color = Color(color);
    }
    else
    {
        // The value is stored before the name, which fixes the order in which new strings enter
        // the table.
        const int32_t valueIndex = String(value);
        m_tables.properties.push_back({String(name), valueIndex});
    }
}

void cSceneCompiler::AddClip(const cXmlNode& element)
{
    cSceneClipRecord clip;
    clip.name = String(AttributeText(element, "name"));
    clip.first = AttributeFloat(element, "first", 0.0f);
    clip.last = AttributeFloat(element, "last", 0.0f);
    clip.length = AttributeFloat(element, "length", 0.0f);
    clip.loop = ParseBoolValue(AttributeText(element, "loop"));
    m_tables.clips.push_back(clip);
}

void cSceneCompiler::AddSpeed(const cXmlNode& element)
{
    // A missing or non-finite speed becomes 1, whereas the numbers of a clip fall back to 0.
    m_tables.speeds.push_back({String(AttributeText(element, "name")), AttributeFloat(element, "speed", 1.0f)});
}

// Non-finite numbers would reach byte casts and matrix products: the
// attribute keeps its default instead.
bool cSceneCompiler::AllFinite(const float* values, int count, const cXmlNode& attribute) const
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i]))
        {
            DK_WARNING("Scene \"%s\": %s=\"%s\" is not a finite number, default used", m_sceneName.c_str(),
                       attribute.GetName().c_str(), attribute.GetValue().c_str());
            return false;
        }
    return true;
}

float cSceneCompiler::AttributeFloat(const cXmlNode& element, const char* name, float missing) const
{
    const cXmlNode* a = element.FindAttribute(name);
    if (!a)
        return missing;
    const float v = ParseFloat(a->GetValue());
    return AllFinite(&v, 1, *a) ? v : missing;
}

int32_t cSceneCompiler::String(const std::string& text)
{
    // Empty text takes no table entry, so readers must check for -1 before indexing.
    if (text.empty())
        return -1;
    // The current size is the index a new string will get; for a known string the map keeps the
    // old one. Storing "a", "b", "a" returns 0, 1, 0.
    auto [it, added] = m_stringIndex.try_emplace(text, static_cast<int32_t>(m_tables.strings.size()));
    if (added)
        m_tables.strings.push_back(text);
    return it->second;
}

int32_t cSceneCompiler::Matrix(const cMatrix4& matrix)
{
    // The key is the raw 64 bytes, so only bit-identical matrices are shared; 0.0 and -0.0 make
    // separate entries.
    const std::string key(reinterpret_cast<const char*>(matrix.Data()), sizeof(float) * 16);
    auto [it, added] = m_matrixIndex.try_emplace(key, static_cast<int32_t>(m_tables.matrices.size()));
    if (added)
        m_tables.matrices.push_back(matrix);
    return it->second;
}

int32_t cSceneCompiler::Color(const cSceneColor& color)
{
    // Colours are compared after packing to 8 bits a channel, and the first one stored stands for
    // its equals: 0.5 and 0.501 both pack to 127, so the second reuses the 0.5.
    auto [it, added] = m_colorIndex.try_emplace(PackColor(color), static_cast<int32_t>(m_tables.colors.size()));
    if (added)
        m_tables.colors.push_back(color);
    return it->second;
}

cMatrix4 cSceneCompiler::ParseLocal(const std::string& text)
{
    cMatrix4 m;
    ParseMatrix3x4(text, m);
    return m;
}

cSceneColor cSceneCompiler::ParseColor(const std::string& text)
{
    cColorRGBA c;
    ::ParseColor(text, c);
    return cSceneColor{c.r, c.g, c.b, c.a};
}

uint32_t cSceneCompiler::PackColor(const cSceneColor& c)
{
    // Alpha takes the top byte, then red, green and blue: alpha 1, red 1, green 0.5, blue 0 gives
    // 0xFFFF7F00.
    return uint32_t(ColorByte(c.a)) << 24 | uint32_t(ColorByte(c.r)) << 16 | uint32_t(ColorByte(c.g)) << 8 |
           ColorByte(c.b);
}
