/*
 * Follows scenes from XML text through the compiler into cSceneTables, on to the compiled byte
 * form and back. Good input is checked against hand-spelled bytes, table contents, path lookups
 * and a trip through a pack. Bad input comes as patched bytes, non-finite numbers, extreme nesting
 * and repeated strings, and must end in a refusal or a default value with a known number of log
 * lines. Where one test counts lines for several inputs, LogCapture::Start precedes each, so the
 * counts do not add up.
 */
#include "SceneFileTestSupport.h"

#include "foundation/cMatrix4.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"
#include "scene/SceneFormat.h"
#include "scene/cSceneCompiler.h"
#include "scene/cSceneResource.h"

#include <cmath>
#include <cstring>
#include <fstream>

using scenetest::CompileText;
using scenetest::Compiled;
using scenetest::LoadFixture;
using scenetest::LogCapture;

namespace
{
// Little-endian bytes written field by field, to spell out expected forms.
struct Bytes
{
    std::string data;
    // Shifts the value out lowest byte first, so the expected bytes do not depend on the byte
    // order of the host.
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Bytes& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    Bytes& Raw(const std::string& s)
    {
        data += s;
        return *this;
    }
    // Also writes padding: n repeats the byte, as in Byte(0, 2) at the end of a node.
    Bytes& Byte(uint8_t b, int n = 1)
    {
        data.append(n, static_cast<char>(b));
        return *this;
    }
    // Link field and reserved word, eight range bounds, six indices, condition, flags.
    Bytes& Node(std::initializer_list<uint32_t> ranges, std::initializer_list<int32_t> indices, uint32_t condition,
                bool visible, bool enabled)
    {
        // One record is 72 bytes: 8 here, 32 of ranges, 24 of indices, 4 of condition, 2 flags and
        // 2 of padding. The offsets patched into damaged forms further down rely on this layout.
        U32(0).U32(0);
        for (uint32_t r : ranges)
            U32(r);
        for (int32_t i : indices)
            U32(static_cast<uint32_t>(i));
        return U32(condition).Byte(visible).Byte(enabled).Byte(0, 2);
    }
    // Writes any list of floats, so the golden test uses it for its colour entries as well.
    Bytes& Matrix(std::initializer_list<float> values)
    {
        for (float v : values)
            F32(v);
        return *this;
    }
};

uint32_t GetU32(const std::string& bytes, size_t at)
{
    // Copied with memcpy because a position in a string need not be aligned for a uint32_t.
    uint32_t v;
    std::memcpy(&v, bytes.data() + at, 4);
    return v;
}

void SetU32(std::string& bytes, size_t at, uint32_t v)
{
    std::memcpy(&bytes[at], &v, 4);
}

// Returns the first node of that name. When there is none the test is marked as failed but goes on
// with a default record, which is static so that the returned reference stays valid.
const cSceneNodeRecord& NodeNamed(const cSceneTables& t, const std::string& name)
{
    for (const cSceneNodeRecord& n : t.nodes)
        if (t.String(n.name) == name)
            return n;
    static const cSceneNodeRecord none;
    ADD_FAILURE() << "no node " << name;
    return none;
}

// Resolves a node's property range into name and value text, in table order. The range is used
// unchecked, so the tables must come from a successful compile or load.
std::vector<std::pair<std::string, std::string>> PropertiesOf(const cSceneTables& t, const cSceneNodeRecord& n)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (uint32_t i = n.firstProperty; i < n.endProperty; ++i)
        out.emplace_back(t.String(t.properties[i].name), t.String(t.properties[i].value));
    return out;
}

class SceneResourceTest : public scenetest::SceneFolderTest
{
};
} // namespace

// ---------------------------------------------------------------- compiling

TEST_F(SceneResourceTest, TinySceneCompilesToTheGoldenBytes)
{
    // Strings: tiny object a 2 sort open; the root's attributes are ignored.
    Bytes golden;
    // Eight pairs of offset and count, with offsets relative to the end of this 64-byte header.
    // The tables lie back to back: 26 pool bytes, 6 string offsets of 4 bytes up to 50, 2 nodes of
    // 72 up to 194, 2 matrices of 64 up to 322, 2 colours of 16 up to 354, no speeds, one property
    // of 8 up to 362 and one clip of 32 up to 394.
    for (uint32_t pair : {0u, 26u, 26u, 6u, 50u, 2u, 194u, 2u, 322u, 2u, 354u, 0u, 354u, 1u, 362u, 1u})
        golden.U32(pair);
    // The literal is split because "\02" would be read as a single octal escape. The length is
    // given because the string would otherwise end at the first zero byte.
    golden.Raw(std::string("tiny\0object\0a\0" "2\0sort\0open\0", 26));
    for (uint32_t offset : {0u, 5u, 12u, 14u, 16u, 21u})
        golden.U32(offset);
    // The root's children are [1, 2) and its other ranges are empty. Name and type are strings 0
    // and 1, -1 marks a string that is not set, and the last two indices pick matrix 0 and colour
    // 0.
    golden.Node({1, 2, 0, 0, 0, 0, 0, 0}, {0, 1, -1, -1, 0, 0}, 0, true, true);
    // The leaf has an empty child range [2, 2) and owns property 0 and clip 0.
    golden.Node({2, 2, 0, 0, 0, 1, 0, 1}, {2, 1, -1, -1, 1, 1}, 0, true, true);
    golden.Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    golden.Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    golden.Matrix({1, 1, 1, 1, 0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1});
    // The property stores its name first: string 4 is "sort", string 3 is "2". The pool holds them
    // the other way round, so the order of strings is part of the golden form too.
    golden.U32(4).U32(3);
    golden.U32(0).U32(0).U32(5).F32(0).F32(10).F32(0.5f).Byte(1).Byte(0, 7);
    ASSERT_EQ(golden.data.size(), 64u + 394u);

    auto scene = LoadFixture("tiny.rscene", "tiny");
    EXPECT_EQ(Compiled(*scene), golden.data);
    EXPECT_EQ(LogCapture::Errors(), 0);
}

TEST_F(SceneResourceTest, CompilingTwiceGivesIdenticalBytes)
{
    auto first = LoadFixture("nested.rscene", "nested");
    auto second = LoadFixture("nested.rscene", "nested");
    // Makes sure the comparison below is between scenes that really loaded.
    ASSERT_NE(first->GetRootNode(), nullptr);
    EXPECT_EQ(Compiled(*first), Compiled(*second));
    EXPECT_EQ(first->GetTables()->nodes.size(), 8u);
}

TEST_F(SceneResourceTest, CompilerEdgeCases)
{
    // Each element covers one rule of the compiler: ignored root attributes, default clip and
    // speed values, shared matrices and colours, the type attribute, flag parsing, short matrices,
    // hex colours and unreadable or empty values.
    auto scene = CompileText(R"(<scene name="top" local="9 9 9" sort="5">
        <animation name="spin"/>
        <add_motion name="wave" first="1" last="2"/>
        <object name="a" local="1 0 0 0 1 0 0 0 1 3 4 5" color="1 0.5 0.5 0.5" motion="Walk_Cycle"/>
        <object name="b" local="1 0 0 0 1 0 0 0 1 3 4 5" color="1 0.5 0.501 0.5"/>
        <object name="c" type="button" visible="yes" enable="true"/>
        <object name="d" local="2 0 0 0 3" color="80ff0000" shader_req="other"/>
        <object name="e" color="zz" empty=""/>
    </scene>)",
                             "resname");
    const cSceneTables& t = *scene->GetTables();
    const cSceneNodeRecord& root = t.nodes[0];
    // The name comes from the resource, not from name="top" in the text.
    EXPECT_EQ(t.String(root.name), "resname");
    EXPECT_EQ(t.String(root.typeName), "object");
    EXPECT_EQ(root.endProperty - root.firstProperty, 0u) << "root attributes are ignored";
    EXPECT_EQ(t.matrices[root.matrix], cMatrix4());

    ASSERT_EQ(root.endSpeed - root.firstSpeed, 1u);
    // The animation gives no speed, so it runs at 1; the clip below gives no length, so it gets 0.
    EXPECT_EQ(t.speeds[root.firstSpeed].speed, 1.0f);
    ASSERT_EQ(root.endClip - root.firstClip, 1u);
    EXPECT_EQ(t.clips[root.firstClip].length, 0.0f);
    EXPECT_EQ(t.clips[root.firstClip].last, 2.0f);
    EXPECT_FALSE(t.clips[root.firstClip].loop);

    const cSceneNodeRecord &a = NodeNamed(t, "a"), &b = NodeNamed(t, "b"), &c = NodeNamed(t, "c");
    const cSceneNodeRecord &d = NodeNamed(t, "d"), &e = NodeNamed(t, "e");
    EXPECT_EQ(a.matrix, b.matrix) << "one shared matrix entry";
    // The green values 0.5 and 0.501 differ by 0.001, less than 1/255 (about 0.0039), so b reuses
    // the entry a has already written.
    EXPECT_EQ(a.color, b.color) << "colours within 1/255 share an entry";
    EXPECT_FLOAT_EQ(t.colors[a.color].g, 0.5f) << "the first one written wins";
    // The text says Walk_Cycle: motion names are stored in lower case.
    EXPECT_EQ(t.String(a.motionName), "walk_cycle");
    EXPECT_EQ(t.String(c.typeName), "object") << "the tag name is the type";
    // A type attribute has no special meaning and is kept as an ordinary property.
    EXPECT_EQ(PropertiesOf(t, c), (std::vector<std::pair<std::string, std::string>>{{"type", "button"}}));
    // "yes" does not count as true, while "true" does.
    EXPECT_FALSE(c.visible);
    EXPECT_TRUE(c.enabled);
    EXPECT_EQ(d.condition, 0u);
    // Numbers fill a 3x3 part row by row before the translation: 2 0 0 is the first row and 0 3
    // begins the second. The rest stays as in the identity, such as the 1 in the third row.
    EXPECT_EQ(t.matrices[d.matrix], cMatrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1))
        << "missing numbers keep the identity's";
    const cSceneColor hex = t.colors[d.color];
    // Eight hex digits are read as alpha, red, green, blue: 80 is 128, then ff, 00, 00.
    EXPECT_FLOAT_EQ(hex.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(hex.r, 1.0f);
    EXPECT_FLOAT_EQ(hex.g, 0.0f);
    // Entry 0 of the colour table is white, so index 0 means the default.
    EXPECT_EQ(e.color, 0) << "an unreadable colour stays white";
    EXPECT_EQ(PropertiesOf(t, e), (std::vector<std::pair<std::string, std::string>>{{"empty", ""}}));
    // PropertiesOf shows "" for this value; the index proves that no string was stored for it.
    EXPECT_EQ(t.properties[e.firstProperty].value, -1);
    // Several nodes are of type object, yet the text is stored once and shared by index.
    EXPECT_EQ(std::count(t.strings.begin(), t.strings.end(), "object"), 1);
}

TEST_F(SceneResourceTest, NestedFixtureKeepsRecordsOnTheirNodes)
{
    auto scene = LoadFixture("nested.rscene", "nested");
    const cSceneTables& t = *scene->GetTables();
    const cSceneNodeRecord& room = NodeNamed(t, "room");
    EXPECT_EQ(t.String(room.modelName), "room.main");
    EXPECT_EQ(t.String(room.motionName), "room_anim");
    // Clips, speeds and children are ranges into tables shared by the whole scene. These checks
    // would fail if a record were filed under a neighbouring node.
    ASSERT_EQ(room.endClip - room.firstClip, 2u);
    EXPECT_EQ(t.String(t.clips[room.firstClip].name), "open");
    EXPECT_EQ(t.clips[room.firstClip].length, 1.5f);
    EXPECT_TRUE(t.clips[room.firstClip].loop);
    ASSERT_EQ(room.endSpeed - room.firstSpeed, 1u);
    EXPECT_EQ(t.String(t.speeds[room.firstSpeed].motionName), "swing");
    EXPECT_EQ(room.endChild - room.firstChild, 4u);
    EXPECT_EQ(t.speeds[t.nodes[0].firstSpeed].speed, 2.5f);
    EXPECT_EQ(NodeNamed(t, "glow").condition, 1u);
    EXPECT_EQ(NodeNamed(t, "flat").condition, 2u);
    EXPECT_FALSE(NodeNamed(t, "shade").enabled);
    // Equal matrices are shared across the whole tree, not just among siblings: lamp lies under
    // room, knob under panel.
    EXPECT_EQ(NodeNamed(t, "lamp").matrix, NodeNamed(t, "knob").matrix);
    EXPECT_EQ(NodeNamed(t, "lamp").matrix, room.matrix);
    for (uint32_t i = 0; i < t.nodes.size(); ++i)
    {
        // Leaves are skipped, as an empty range names no child to compare. For the others, a first
        // child beyond the parent means that going down the tree cannot loop.
        if (t.nodes[i].firstChild != t.nodes[i].endChild)
        {
            EXPECT_GT(t.nodes[i].firstChild, i) << "children follow their parent";
        }
    }
}

// ---------------------------------------------------------------- paths

TEST_F(SceneResourceTest, FindNodeFollowsPathsBelowTheRoot)
{
    auto scene = LoadFixture("nested.rscene", "nested");
    const cSceneNode* root = scene->GetRootNode();
    ASSERT_NE(root, nullptr);
    // Without a start node the path begins with the root's own name. With one it begins at the
    // children of that node, so "room/lamp" from the root finds the same object.
    const cSceneNode* lamp = scene->FindNode("nested/room/lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetName(), "lamp");
    EXPECT_EQ(scene->FindNode("room/lamp", root), lamp);
    EXPECT_EQ(scene->FindNode("lamp", scene->FindNode("nested/room")), lamp);
    EXPECT_EQ(scene->FindNode("nested/panel/knob")->GetName(), "knob");

    EXPECT_EQ(scene->FindNode("nested"), nullptr) << "never the root itself";
    EXPECT_EQ(scene->FindNode("nested/room/none"), nullptr);
    EXPECT_EQ(scene->FindNode("nested/none/lamp"), nullptr);
    EXPECT_EQ(scene->FindNode("other/room"), nullptr);
    EXPECT_EQ(scene->FindNode("lamp", root), nullptr) << "only children of the start node";

    scene->Unload();
    // After Unload the lookups return null. Node pointers obtained earlier, such as lamp, are not
    // used past this point.
    EXPECT_EQ(scene->GetRootNode(), nullptr);
    EXPECT_EQ(scene->FindNode("nested/room"), nullptr);
}

// ---------------------------------------------------------------- packs

TEST_F(SceneResourceTest, PackedSceneReadsBackToIdenticalTables)
{
    std::filesystem::create_directories("data/scenes");
    for (const char* name : {"tiny", "nested"})
        std::filesystem::copy_file(scenetest::Fixture(std::string(name) + ".rscene"),
                                   std::string("data/scenes/") + name + ".rscene");
    cSceneResource::RegisterType();
    for (const char* mount : {"data", "data1", "localization", "SaveSlots", "splash", "wallpapers"})
        GetResourceManager()->AddFile(mount);
    // The compiled bytes of the loose files, kept to compare with what the pack gives back.
    std::string loose[2];
    for (int i = 0; i < 2; ++i)
    {
        cSceneResource* scene = cSceneResource::Find(i == 0 ? "tiny" : "nested");
        ASSERT_NE(scene, nullptr);
        loose[i] = Compiled(*scene);
        cResourceManager::ReleaseResource(scene);
    }

    // False is the result expected of a good run; the pack written to out/data is mounted next.
    EXPECT_FALSE(RunPackTool("-pack -o out", "../data", ""));
    GetResourceManager()->AddFile("out/data"); // the packed copies replace the loose ones by name
    for (int i = 0; i < 2; ++i)
    {
        cSceneResource* scene = cSceneResource::Find(i == 0 ? "tiny" : "nested");
        ASSERT_NE(scene, nullptr);
        // An empty source path tells the packed copy from the loose file. Without this check the
        // test would also pass if the loose file were simply read again.
        EXPECT_TRUE(scene->GetSource().GetPath().empty()) << "read from the pack";
        ASSERT_NE(scene->GetRootNode(), nullptr);
        EXPECT_EQ(Compiled(*scene), loose[i]);
        cResourceManager::ReleaseResource(scene);
    }
    EXPECT_EQ(LogCapture::Errors(), 0);
}

// ---------------------------------------------------------------- damaged compiled forms

TEST_F(SceneResourceTest, DamagedCompiledFormsAreRefusedWithOneLine)
{
    auto source = LoadFixture("nested.rscene", "nested");
    const std::string good = Compiled(*source);
    // Finds a header field of a table: field 0 is the offset, field 1 the count.
    auto header = [&](int table, int field) -> size_t { return 8 * table + 4 * field; };
    // Turns a table's relative offset into a position in the file. It reads the good form, not the
    // copy being damaged, so patched offsets do not move later positions.
    auto table = [&](int t) { return 64 + GetU32(good, header(t, 0)); };
    // Position of a field inside the 72-byte record of node i. Child bounds are at 8 and 12,
    // speeds at 16 and 20, properties at 24 and 28, clips at 32 and 36, the name at 40, the matrix
    // at 56 and the colour at 60.
    auto node = [&](int i, int field) { return table(2) + 72 * i + field; };
    const uint32_t poolSize = GetU32(good, header(0, 1));

    // One way to spoil a good form, with a text that names it when a check fails. The functions
    // capture by reference and are used only inside this test.
    struct Case
    {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // Each case breaks one rule in an otherwise good form of eight nodes. The range cases are
    // chosen to stay apart: end 9 exceeds the count, 5 to 4 is reversed, and a range of [1, 2) in
    // node 3 stays in bounds but points back up the tree. Starting node 2's children at 6 makes
    // them overlap the four children of the node before it.
    const Case cases[] = {
        {"header cut short", [](std::string& b) { b.resize(40); }},
        {"last table cut short", [](std::string& b) { b.pop_back(); }},
        {"table offset past the end", [&](std::string& b) { SetU32(b, header(2, 0), 0xFFFFFF00u); }},
        {"node count too large", [&](std::string& b) { SetU32(b, header(2, 1), 100000); }},
        {"no nodes", [&](std::string& b) { SetU32(b, header(2, 1), 0); }},
        {"string outside the pool", [&](std::string& b) { SetU32(b, table(1), poolSize + 10); }},
        {"string without terminator", [&](std::string& b) { b[table(0) + poolSize - 1] = 'x'; }},
        {"child end past the count", [&](std::string& b) { SetU32(b, node(2, 12), 9); }},
        {"child first after end", [&](std::string& b) { SetU32(b, node(1, 8), 5), SetU32(b, node(1, 12), 4); }},
        {"root among its own children", [&](std::string& b) { SetU32(b, node(0, 8), 0); }},
        {"child range loops back", [&](std::string& b) { SetU32(b, node(3, 8), 1), SetU32(b, node(3, 12), 2); }},
        {"node with two parents", [&](std::string& b) { SetU32(b, node(2, 8), 6); }},
        {"matrix index", [&](std::string& b) { SetU32(b, node(1, 56), 99); }},
        {"colour index", [&](std::string& b) { SetU32(b, node(1, 60), static_cast<uint32_t>(-5)); }},
        {"node string index", [&](std::string& b) { SetU32(b, node(1, 40), 999); }},
        {"speed range", [&](std::string& b) { SetU32(b, node(0, 16), 1), SetU32(b, node(0, 20), 0); }},
        {"property range", [&](std::string& b) { SetU32(b, node(1, 28), 99); }},
        {"clip range", [&](std::string& b) { SetU32(b, node(1, 36), 99); }},
        {"property value string", [&](std::string& b) { SetU32(b, table(6) + 4, 999); }},
    };
    for (const Case& c : cases)
    {
        // Damage is done to a fresh copy, so the cases do not build on each other.
        std::string bad = good;
        c.damage(bad);
        cSceneResource scene("broken", cResourceSource());
        LogCapture::Start();
        EXPECT_FALSE(scene.LoadCompiled(reinterpret_cast<const uint8_t*>(bad.data()),
                                        static_cast<uint32_t>(bad.size())))
            << c.what;
        EXPECT_EQ(scene.GetRootNode(), nullptr) << c.what;
        // Exactly one line, which must be an error and name the resource. A reader that reported a
        // fault at several levels would fail here.
        ASSERT_EQ(LogCapture::Lines().size(), 1u) << c.what;
        EXPECT_NE(LogCapture::Lines()[0].second.find("\"broken\""), std::string::npos) << c.what;
        EXPECT_EQ(LogCapture::Errors(), 1) << c.what;
    }
    // The untouched form still loads, so the refusals above come from the damage alone.
    cSceneResource scene("fine", cResourceSource());
    EXPECT_TRUE(scene.LoadCompiled(reinterpret_cast<const uint8_t*>(good.data()), static_cast<uint32_t>(good.size())));
}

// ---------------------------------------------------------------- fuzzed inputs

namespace
{
// Counts the warnings logged since the last LogCapture::Start.
int SceneWarnings()
{
    return static_cast<int>(std::count_if(LogCapture::Lines().begin(), LogCapture::Lines().end(),
                                          [](const auto& l) { return l.first == llWarning; }));
}

// Builds elements nested the given number of levels deep below the scene, which gives levels + 1
// nodes with the root.
std::string NestedSceneText(int levels)
{
    std::string xml = "<scene>";
    for (int i = 0; i < levels; ++i)
        xml += "<a>";
    for (int i = 0; i < levels; ++i)
        xml += "</a>";
    return xml + "</scene>";
}

// A chain of nodes, each the only child of the one before.
std::string CompiledNodeChain(int depth)
{
    cSceneTables t;
    t.matrices.resize(1);
    t.colors.resize(1);
    t.nodes.resize(depth + 1);
    for (int i = 0; i <= depth; ++i)
    {
        // All nodes share the single matrix and colour added above.
        t.nodes[i].matrix = t.nodes[i].color = 0;
        // Node i has the one child i + 1, given as the range [i + 1, i + 2). The last node keeps
        // its default range.
        if (i < depth)
            t.nodes[i].firstChild = i + 1, t.nodes[i].endChild = i + 2;
    }
    cMemoryStream stream;
    SceneFormat::Write(stream, t);
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}
} // namespace

TEST_F(SceneResourceTest, NonFiniteNumbersKeepTheirDefaultsWithOneWarningEach)
{
    // The fuzzed scene: colour "nan 0 0 1".
    cSceneResource fuzzed("color-nan", cResourceSource(std::string(MV_FIXTURES_DIR) + "/bad_inputs/color-nan.rscene", false));
    LogCapture::Start();
    fuzzed.Load();
    ASSERT_NE(fuzzed.GetTables(), nullptr);
    EXPECT_EQ(NodeNamed(*fuzzed.GetTables(), "o").color, 0) << "the default white";
    EXPECT_EQ(SceneWarnings(), 1);
    EXPECT_EQ(LogCapture::Errors(), 0);

    LogCapture::Start();
    // Five bad numbers: first, length (1e999 is too large for a float), speed, and one each in
    // local and color.
    auto scene = CompileText(R"(<scene>
        <add_motion name="w" first="nan" last="2" length="1e999"/>
        <animation name="s" speed="-inf"/>
        <object name="m" local="1 0 0 0 inf 0" color="1 0.5 inf 0"/>
    </scene>)");
    const cSceneTables& t = *scene->GetTables();
    const cSceneClipRecord& clip = t.clips[t.nodes[0].firstClip];
    EXPECT_EQ(clip.first, 0.0f);
    // A bad neighbour does not spoil a good value: last is kept while first falls back to 0.
    EXPECT_EQ(clip.last, 2.0f);
    EXPECT_EQ(clip.length, 0.0f);
    EXPECT_EQ(t.speeds[t.nodes[0].firstSpeed].speed, 1.0f);
    EXPECT_EQ(t.matrices[NodeNamed(t, "m").matrix], cMatrix4());
    // One bad component discards the whole colour. Replacing only the inf would have given a
    // colour other than white and a new entry.
    EXPECT_EQ(NodeNamed(t, "m").color, 0);
    EXPECT_EQ(SceneWarnings(), 5);
    // Alpha 1 fills the top byte and the NaN red adds nothing.
    EXPECT_EQ(cSceneCompiler::PackColor({std::nanf(""), 0.0f, 0.0f, 1.0f}), 0xff000000u) << "NaN packs as 0";
}

TEST_F(SceneResourceTest, NestingDeeperThanTheLimitIsRefusedWithOneLine)
{
    // 20000 levels as fuzzed; compiling recursed once per level.
    for (int levels : {kXmlMaxDepth, kXmlMaxDepth + 1, 20000})
    {
        LogCapture::Start();
        auto scene = CompileText(NestedSceneText(levels), "deep");
        const bool refused = levels > kXmlMaxDepth;
        ASSERT_NE(scene->GetTables(), nullptr) << levels;
        // A refused scene still has tables, but only with the root in them: 1 node instead of
        // levels + 1.
        EXPECT_EQ(scene->GetTables()->nodes.size(), refused ? 1u : levels + 1u) << levels;
        EXPECT_EQ(LogCapture::Lines().size(), refused ? 1u : 0u) << levels;
        if (refused)
        {
            EXPECT_TRUE(LogCapture::HasError("Scene \"deep\" nests deeper than 512 levels: refused")) << levels;
        }
    }
    // Compiled forms: objects are built by recursion too.
    for (int depth : {kXmlMaxDepth, kXmlMaxDepth + 1})
    {
        // The same limit holds for the reader, which returns null and an error text instead of a
        // bare root.
        const std::string form = CompiledNodeChain(depth);
        std::string error;
        auto tables = SceneFormat::Read(reinterpret_cast<const uint8_t*>(form.data()),
                                        static_cast<uint32_t>(form.size()), error);
        EXPECT_EQ(tables != nullptr, depth <= kXmlMaxDepth) << depth;
        EXPECT_EQ(error, depth <= kXmlMaxDepth ? "" : "nodes nested too deep") << depth;
    }
}

TEST_F(SceneResourceTest, StringsNamingOnePoolStringOverAndOverAreRefused)
{
    // The fuzzed form in small: every offset names one long pool string, so
    // the copies would grow with the square of the file (16 MB here).
    const uint32_t poolBytes = 16384, offsets = 1024;
    Bytes b;
    // The header: the pool at 0, the offsets right behind it, and six empty tables that all start
    // at the end, 16384 + 4 * 1024 = 20480.
    b.U32(0).U32(poolBytes).U32(poolBytes).U32(offsets);
    for (int table = 2; table < 8; ++table)
        b.U32(poolBytes + 4 * offsets).U32(0);
    // One string of 16383 characters with its terminator fills the pool. 1024 copies of it would
    // take about 16 MB from a file of some 20 KB.
    b.Raw(std::string(poolBytes - 1, 'a')).Byte(0);
    for (uint32_t i = 0; i < offsets; ++i)
        b.U32(0);
    cSceneResource scene("shared", cResourceSource());
    LogCapture::Start();
    EXPECT_FALSE(scene.LoadCompiled(reinterpret_cast<const uint8_t*>(b.data.data()),
                                    static_cast<uint32_t>(b.data.size())));
    // The form has no nodes either, which is refused as well; this message shows that the strings
    // are checked first.
    EXPECT_TRUE(LogCapture::HasError("Scene \"shared\" is damaged: strings repeat the pool too often"));
    EXPECT_EQ(LogCapture::Lines().size(), 1u);

    // A string named twice stays well inside the bound.
    auto source = LoadFixture("nested.rscene", "nested");
    std::string good = Compiled(*source);
    // The word at 8 is the offset of table 1, the string offsets. Its second entry is then set
    // equal to the first, so two strings name the same text.
    const size_t offsetTable = 64 + GetU32(good, 8);
    SetU32(good, offsetTable + 4, GetU32(good, offsetTable));
    // The scene that refused the form above can still load a good one.
    EXPECT_TRUE(scene.LoadCompiled(reinterpret_cast<const uint8_t*>(good.data()), static_cast<uint32_t>(good.size())));
}
