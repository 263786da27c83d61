/*
 * Turns scene tables into the compiled byte form and back. Write encodes the tables into one body
 * while counting records, then puts out a header computed from those counts, followed by the body.
 * Read works in a fixed order: locate the tables, copy the strings, decode the records, then check
 * the indices and the node tree; the first failure ends it with a message. The field order in
 * PutNode and PutClip has to match the offsets used in ReadRecords.
 */
#include "scene/SceneFormat.h"

#include "foundation/cStream.h"
#include "foundation/cXmlNode.h"

#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// This is the order of the header pairs and of the tables in the body; kRecordSize is indexed by
// it, and PutTables appends and counts in it. Eight pairs of 8 bytes fill the 64-byte header, so a
// further table also changes kHeaderSize.
enum eTable
{
    tPool,
    tOffsets,
    tNodes,
    tMatrices,
    tColors,
    tSpeeds,
    tProperties,
    tClips,
    tCount
};
// Written scenes name every pool string once; offsets that name one long
// string many times would make the copies grow with the square of the file.
constexpr uint64_t kSceneTextPerPoolByte = 4;

constexpr uint32_t kRecordSize[tCount] = {1,
                                          4,
                                          SceneFormat::kNodeSize,
                                          SceneFormat::kMatrixSize,
                                          SceneFormat::kColorSize,
                                          SceneFormat::kSpeedSize,
                                          SceneFormat::kPropertySize,
                                          SceneFormat::kClipSize};

// Least significant byte first, whatever the machine's own order: 0x01020304 goes out as 04 03 02
// 01.
void PutU32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutI32(Bytes& out, int32_t v)
{
    PutU32(out, static_cast<uint32_t>(v));
}

void PutF32(Bytes& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutU32(out, bits);
}

void PutZeros(Bytes& out, size_t n)
{
    out.insert(out.end(), n, 0);
}

// Layout of the 72 bytes: zeros at 0, eight range bounds at 8, six indices at 40, the condition at
// 64, the two flags at 68 and 69, then zeros. ReadRecords reads at these offsets.
void PutNode(Bytes& out, const cSceneNodeRecord& n)
{
    PutZeros(out, 8); // link field and reserved word
    for (uint32_t v : {n.firstChild, n.endChild, n.firstSpeed, n.endSpeed, n.firstProperty, n.endProperty,
                       n.firstClip, n.endClip})
        PutU32(out, v);
    for (int32_t v : {n.name, n.typeName, n.modelName, n.motionName, n.matrix, n.color})
        PutI32(out, v);
    PutU32(out, n.condition);
    out.push_back(n.visible ? 1 : 0);
    out.push_back(n.enabled ? 1 : 0);
    PutZeros(out, 2);
}

// The name is at 8, first, last and length at 12, 16 and 20, the loop flag at 24, with zeros up to
// 32.
void PutClip(Bytes& out, const cSceneClipRecord& c)
{
    PutZeros(out, 8);
    PutI32(out, c.name);
    PutF32(out, c.first);
    PutF32(out, c.last);
    PutF32(out, c.length);
    out.push_back(c.loop ? 1 : 0);
    PutZeros(out, 7);
}

// Tables in file order; `counts` receives each table's record count.
Bytes PutTables(const cSceneTables& t, uint32_t (&counts)[tCount])
{
    Bytes pool, rest;
    Bytes offsets;
    // Each offset is the pool size before its string goes in: "ab" and "c" get offsets 0 and 3,
    // and the pool ends up 5 bytes long, terminators included. A string holding a zero byte would
    // be read back cut at that byte.
    for (const std::string& s : t.strings)
    {
        PutU32(offsets, static_cast<uint32_t>(pool.size()));
        pool.insert(pool.end(), s.begin(), s.end());
        pool.push_back(0);
    }
    Bytes out = pool;
    out.insert(out.end(), offsets.begin(), offsets.end());
    for (const cSceneNodeRecord& n : t.nodes)
        PutNode(out, n);
    for (const cMatrix4& m : t.matrices)
        for (int i = 0; i < 16; ++i)
            PutF32(out, m.Data()[i]);
    for (const cSceneColor& c : t.colors)
        for (float v : {c.r, c.g, c.b, c.a})
            PutF32(out, v);
    for (const cSceneSpeedRecord& s : t.speeds)
    {
        PutI32(out, s.motionName);
        PutF32(out, s.speed);
    }
    for (const cScenePropertyRecord& p : t.properties)
    {
        PutI32(out, p.name);
        PutI32(out, p.value);
    }
    for (const cSceneClipRecord& c : t.clips)
        PutClip(out, c);
    const size_t sizes[tCount] = {pool.size(),         t.strings.size(), t.nodes.size(),      t.matrices.size(),
                                  t.colors.size(),     t.speeds.size(),  t.properties.size(), t.clips.size()};
    for (int i = 0; i < tCount; ++i)
        counts[i] = static_cast<uint32_t>(sizes[i]);
    return out;
}

// ---------------------------------------------------------------- reading

uint32_t U32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t I32(const uint8_t* p)
{
    return static_cast<int32_t>(U32(p));
}

float F32(const uint8_t* p)
{
    const uint32_t bits = U32(p);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

struct cTableSpan
{
    const uint8_t* data = nullptr;
    uint32_t count = 0;
};

class cReader
{
public:
    cReader(const uint8_t* data, uint32_t size) : m_data(data), m_size(size) {}

    std::unique_ptr<cSceneTables> Read(std::string& error);

private:
    bool Fail(const char* why)
    {
        m_error = why;
        return false;
    }
    bool LocateTables();
    bool ReadStrings(cSceneTables& t);
    void ReadRecords(cSceneTables& t);
    bool CheckString(int32_t index) const;
    bool CheckIndices(const cSceneTables& t);
    bool CheckNodes(const cSceneTables& t);

    const uint8_t* m_data;
    uint32_t m_size;
    cTableSpan m_tables[tCount];
    size_t m_stringCount = 0;
    std::string m_error;
};

bool cReader::LocateTables()
{
    if (m_size < SceneFormat::kHeaderSize)
        return Fail("header cut short");
    const uint64_t body = m_size - SceneFormat::kHeaderSize;
    for (int i = 0; i < tCount; ++i)
    {
        const uint64_t offset = U32(m_data + 8 * i), count = U32(m_data + 8 * i + 4);
        // The product needs 64 bits: 59652324 nodes of 72 bytes would come out as 32 in 32-bit
        // arithmetic and pass. Testing the offset first keeps body - offset from wrapping below
        // zero. Overlapping tables and gaps are accepted; only the bounds count.
        if (offset > body || count * kRecordSize[i] > body - offset)
            return Fail("table outside the data");
        m_tables[i] = {m_data + SceneFormat::kHeaderSize + offset, static_cast<uint32_t>(count)};
    }
    return true;
}

bool cReader::ReadStrings(cSceneTables& t)
{
    const cTableSpan& pool = m_tables[tPool];
    const cTableSpan& offsets = m_tables[tOffsets];
    const uint64_t budget = kSceneTextPerPoolByte * pool.count;
    uint64_t total = 0;
    t.strings.reserve(offsets.count);
    for (uint32_t i = 0; i < offsets.count; ++i)
    {
        const uint32_t at = U32(offsets.data + 4 * i);
        if (at >= pool.count)
            return Fail("string outside the pool");
        // The search stops at the pool's end, so a missing terminator cannot lead it into the next
        // table.
        const void* end = std::memchr(pool.data + at, 0, pool.count - at);
        if (!end)
            return Fail("string without terminator");
        const size_t length = static_cast<const uint8_t*>(end) - (pool.data + at);
        total += length;
        // With a pool of 1000 bytes the budget is 4000: four copies of a 999-character string
        // total 3996 and pass, a fifth makes 4995 and fails.
        if (total > budget)
            return Fail("strings repeat the pool too often");
        t.strings.emplace_back(reinterpret_cast<const char*>(pool.data + at), length);
    }
    // CheckString compares with this count, so the strings must be read before any index is
    // checked.
    m_stringCount = t.strings.size();
    return true;
}

// Needs no bounds tests of its own, because LocateTables has shown that the records lie inside the
// data; that also limits the resizes. Indices and ranges are only copied here, and nothing may
// follow them until CheckIndices and CheckNodes have passed.
void cReader::ReadRecords(cSceneTables& t)
{
    const cTableSpan& nodes = m_tables[tNodes];
    t.nodes.resize(nodes.count);
    for (uint32_t i = 0; i < nodes.count; ++i)
    {
        const uint8_t* p = nodes.data + i * SceneFormat::kNodeSize;
        cSceneNodeRecord& n = t.nodes[i];
        uint32_t* ranges[8] = {&n.firstChild, &n.endChild,      &n.firstSpeed, &n.endSpeed,
                               &n.firstProperty, &n.endProperty, &n.firstClip,  &n.endClip};
        for (int k = 0; k < 8; ++k)
            *ranges[k] = U32(p + 8 + 4 * k);
        int32_t* indices[6] = {&n.name, &n.typeName, &n.modelName, &n.motionName, &n.matrix, &n.color};
        for (int k = 0; k < 6; ++k)
            *indices[k] = I32(p + 40 + 4 * k);
        n.condition = U32(p + 64);
        n.visible = p[68] != 0;
        n.enabled = p[69] != 0;
    }
    t.matrices.resize(m_tables[tMatrices].count);
    for (uint32_t i = 0; i < t.matrices.size(); ++i)
        for (int k = 0; k < 16; ++k)
            t.matrices[i].Data()[k] = F32(m_tables[tMatrices].data + i * SceneFormat::kMatrixSize + 4 * k);
    t.colors.resize(m_tables[tColors].count);
    for (uint32_t i = 0; i < t.colors.size(); ++i)
    {
        const uint8_t* p = m_tables[tColors].data + i * SceneFormat::kColorSize;
        t.colors[i] = {F32(p), F32(p + 4), F32(p + 8), F32(p + 12)};
    }
    t.speeds.resize(m_tables[tSpeeds].count);
    for (uint32_t i = 0; i < t.speeds.size(); ++i)
    {
        const uint8_t* p = m_tables[tSpeeds].data + i * SceneFormat::kSpeedSize;
        t.speeds[i] = {I32(p), F32(p + 4)};
    }
    t.properties.resize(m_tables[tProperties].count);
    for (uint32_t i = 0; i < t.properties.size(); ++i)
    {
        const uint8_t* p = m_tables[tProperties].data + i * SceneFormat::kPropertySize;
        t.properties[i] = {I32(p), I32(p + 4)};
    }
    t.clips.resize(m_tables[tClips].count);
    for (uint32_t i = 0; i < t.clips.size(); ++i)
    {
        const uint8_t* p = m_tables[tClips].data + i * SceneFormat::kClipSize;
        t.clips[i] = {I32(p + 8), F32(p + 12), F32(p + 16), F32(p + 20), p[24] != 0};
    }
}

bool cReader::CheckString(int32_t index) const
{
    return index == -1 || (index >= 0 && static_cast<size_t>(index) < m_stringCount);
}

bool InTable(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// An empty range may stand at the very end: with 5 records, 5..5 passes, while 4..6 and 3..2 fail.
bool RangeOk(uint32_t first, uint32_t end, size_t count)
{
    return first <= end && end <= count;
}

// Speed, property and clip records are checked even if no node refers to them. A node may lack a
// name or a model but must have a matrix and a colour, since InTable has no -1 case.
bool cReader::CheckIndices(const cSceneTables& t)
{
    for (const cSceneSpeedRecord& s : t.speeds)
        if (!CheckString(s.motionName))
            return Fail("bad motion-speed name");
    for (const cScenePropertyRecord& p : t.properties)
        if (!CheckString(p.name) || !CheckString(p.value))
            return Fail("bad property string");
    for (const cSceneClipRecord& c : t.clips)
        if (!CheckString(c.name))
            return Fail("bad clip name");
    for (const cSceneNodeRecord& n : t.nodes)
    {
        if (!CheckString(n.name) || !CheckString(n.typeName) || !CheckString(n.modelName) ||
            !CheckString(n.motionName))
            return Fail("bad node string");
        if (!InTable(n.matrix, t.matrices.size()) || !InTable(n.color, t.colors.size()))
            return Fail("bad matrix or colour index");
        if (!RangeOk(n.firstSpeed, n.endSpeed, t.speeds.size()) ||
            !RangeOk(n.firstProperty, n.endProperty, t.properties.size()) ||
            !RangeOk(n.firstClip, n.endClip, t.clips.size()))
            return Fail("bad record range");
    }
    return true;
}

// Relies on children having higher indices than their parent: when the loop reaches a node its
// depth is already final, so one pass is enough. Nodes that no child range names are accepted and
// keep depth 0.
bool cReader::CheckNodes(const cSceneTables& t)
{
    if (t.nodes.empty())
        return Fail("no root node");
    std::vector<bool> hasParent(t.nodes.size(), false);
    // Objects are built by recursion, one level per node depth.
    std::vector<uint16_t> depth(t.nodes.size(), 0);
    for (size_t i = 0; i < t.nodes.size(); ++i)
    {
        const cSceneNodeRecord& n = t.nodes[i];
        if (!RangeOk(n.firstChild, n.endChild, t.nodes.size()))
            return Fail("bad child range");
        if (n.firstChild == n.endChild)
            continue;
        // Children always follow their parent: building objects then ends.
        if (n.firstChild <= i)
            return Fail("child range before its parent");
        // A node at the limit may exist but may not have children.
        if (depth[i] >= kXmlMaxDepth)
            return Fail("nodes nested too deep");
        // The end is exclusive. With root 0 owning 1..3 and node 1 owning 3..5, nodes 1 and 2 get
        // depth 1, nodes 3 and 4 depth 2. If node 2 then claimed 4..6, node 4 would have a second
        // parent and the form is refused.
        for (uint32_t c = n.firstChild; c < n.endChild; ++c)
        {
            if (hasParent[c])
                return Fail("node with two parents");
            hasParent[c] = true;
            depth[c] = static_cast<uint16_t>(depth[i] + 1);
        }
    }
    return true;
}

std::unique_ptr<cSceneTables> cReader::Read(std::string& error)
{
    auto t = std::make_unique<cSceneTables>();
    bool ok = LocateTables() && ReadStrings(*t);
    if (ok)
    {
        ReadRecords(*t);
        ok = CheckIndices(*t) && CheckNodes(*t);
    }
    if (ok)
        return t;
    error = m_error;
    return nullptr;
}
} // namespace

void SceneFormat::Write(cStream& stream, const cSceneTables& tables)
{
    uint32_t counts[tCount];
    const Bytes body = PutTables(tables, counts);
    Bytes header;
    // Tables follow each other without padding: a 5-byte pool and two offsets put the nodes at
    // byte 13 of the body, so values have to be assembled from single bytes on reading.
    uint32_t offset = 0;
    for (int i = 0; i < tCount; ++i)
    {
        PutU32(header, offset);
        PutU32(header, counts[i]);
        offset += counts[i] * kRecordSize[i];
    }
    stream.Write(header.data(), static_cast<uint32_t>(header.size()));
    if (!body.empty())
        stream.Write(body.data(), static_cast<uint32_t>(body.size()));
}

std::unique_ptr<cSceneTables> SceneFormat::Read(const uint8_t* data, uint32_t size, std::string& error)
{
    // The result holds copies, so the data may be freed once this returns.
    return cReader(data, size).Read(error);
}
