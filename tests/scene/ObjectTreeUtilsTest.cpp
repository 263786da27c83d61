/*
 * Checks the helpers that work on a whole game object tree: showing or hiding a branch, collecting
 * objects by property, switching clicks, merging child boxes and keeping a list unique by name.
 * The visibility, property and click tests look objects up by name in the scene of the clips
 * fixture. The bounds and list tests build small trees under a root on the stack and never delete
 * the children themselves.
 */
#include "scene/ObjectTreeUtils.h"

#include "ClipsSceneTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cBox3.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
using ObjectTreeUtilsTest = clipstest::ClipsSceneTest;

std::vector<std::string> TreeNamesOf(const std::vector<cGameObject*>& objects)
{
    std::vector<std::string> names;
    for (const cGameObject* object : objects)
        names.push_back(object->GetName());
    return names;
}

// A drawn child with a local box of the given corners at a translation.
ComponentObject* Drawn(cGameObject* parent, const cVector3& min, const cVector3& max, float x)
{
    // The world matrix is written directly, so no transform pass has to run before the bounds are
    // read.
    auto* object = new ComponentObject("drawn", parent);
    object->GetTransform().m_localBounds = cBox3(min, max);
    object->GetTransform().m_world.SetTranslation(x, 0, 0);
    return object;
}
} // namespace

TEST_F(ObjectTreeUtilsTest, ShowUpToHiddenRootShowsTheBranchBelowTheOutermostHiddenAncestor)
{
    cGameObject* lamp = Find("lamp");
    // The returned ancestor is where the upward walk ends, and it stays hidden itself; the objects
    // below it on the way to lamp are shown.
    EXPECT_EQ(ShowUpToHiddenRoot(lamp, true), Find("wing"));
    EXPECT_FALSE(Find("wing")->IsVisible());
    EXPECT_TRUE(Find("room")->IsVisible());
    EXPECT_TRUE(lamp->IsVisible());
    // Nothing hidden above any more: the object itself.
    EXPECT_EQ(ShowUpToHiddenRoot(Find("hall"), true), Find("hall"));
    // Hiding walks up through the visible ancestors and hides only the object.
    EXPECT_EQ(ShowUpToHiddenRoot(lamp, false), Find("room"));
    EXPECT_FALSE(lamp->IsVisible());
    EXPECT_TRUE(Find("room")->IsVisible());
    EXPECT_EQ(ShowUpToHiddenRoot(nullptr, true), nullptr);
    // IsVisible reads the object's own flag: lamp reports visible although wing is still hidden.
    SetObjectVisible(lamp, true);
    EXPECT_TRUE(lamp->IsVisible());
}

TEST_F(ObjectTreeUtilsTest, CollectByPropertyIsDepthFirstWithoutTheObjectItself)
{
    const struct
    {
        const char* from;
        const char* value;
        // Names are listed in visiting order, so a correct set in the wrong order fails too.
        std::vector<std::string> names;
    } cases[] = {
        {"shelf", "box", {"lid", "crate", "inner"}}, // "shelf" itself is a box too; "boxes" is not
        {"shelf", "pot", {"jar"}},
        {"", "", {"door", "leaf", "hall", "wing", "room", "lamp"}}, // unset reads as ""
    };
    for (const auto& c : cases)
    {
        cGameObject* from = *c.from ? Find(c.from) : m_root.get();
        // The vector is new for each case, so results of an earlier case cannot leak into the
        // comparison.
        std::vector<cGameObject*> found;
        CollectObjectsByProperty(from, found, "kind", c.value);
        EXPECT_EQ(TreeNamesOf(found), c.names) << c.value;
    }
}

TEST_F(ObjectTreeUtilsTest, ClickEnableReachesEveryDescendant)
{
    cGameObject* shelf = Find("shelf");
    // The second pass proves that disabling overwrites the "true" left by the first.
    for (bool enable : {true, false})
    {
        SetClickEnableRecursive(shelf, enable);
        for (const char* name : {"shelf", "jar", "lid", "crate", "inner", "label"})
            EXPECT_EQ(GetStringProperty(Find(name), "click_enable"), enable ? "true" : "false") << name;
    }
    // The door lies outside the shelf branch and must stay untouched.
    EXPECT_EQ(GetStringProperty(Find("door"), "click_enable"), "");
    SetClickEnableRecursive(nullptr, true);
}

TEST_F(ObjectTreeUtilsTest, OnlyTheExactTextTrueEnablesClicks)
{
    const struct
    {
        const char* text; // null: unset
        bool enabled;
    } cases[] = {{nullptr, false}, {"True", false}, {"1", false}, {"true ", false}, {"true", true}};
    for (const auto& c : cases)
    {
        // Each case needs a new object, otherwise the unset case could read text from another
        // case.
        cGameObject object("o", nullptr);
        if (c.text)
            SetStringPropertyFromCString(&object, "click_enable", c.text);
        EXPECT_EQ(IsClickEnabled(&object), c.enabled) << (c.text ? c.text : "unset");
    }
    cGameObject* lid = Find("lid");
    SetClickEnable(lid, true);
    EXPECT_TRUE(IsClickEnabled(lid));
    SetClickEnable(lid, false);
    EXPECT_FALSE(IsClickEnabled(lid));
    EXPECT_FALSE(IsClickEnabled(nullptr));
}

TEST(ObjectTreeBoundsTest, AccumulatesDrawnChildrenAndSkipsDeletedAndHugeBoxes)
{
    cGameObject root("root", nullptr);
    auto* plain = new cGameObject("plain", &root); // no component: only its children count
    // This large box must not reach the result, since plain has no component; only its drawn child
    // counts.
    plain->GetTransform().m_localBounds = cBox3({-100, -100, -100}, {100, 100, 100});
    Drawn(plain, {-1, -1, 0}, {1, 1, 0}, 10);
    Drawn(&root, {0, 0, 0}, {2, 3, 1}, -5);
    ComponentObject* gone = Drawn(&root, {-50, -50, -50}, {50, 50, 50}, 0);
    // The object is still in the tree when the bounds are gathered, so the walk itself has to skip
    // it.
    gone->DeleteLater();
    Drawn(gone, {-60, -60, -60}, {60, 60, 60}, 0); // skipped with its parent
    Drawn(&root, {-FLT_MAX / 2, 0, 0}, {FLT_MAX / 2, 1, 1}, 0); // huge
    new ComponentObject("empty", &root);                        // empty box
    cBox3 box;
    AccumulateChildBounds(&root, box);
    // In x the first box covers 9 to 11 (-1 to 1 moved by 10) and the second -5 to -3 (0 to 2
    // moved by -5), so the union runs from -5 to 11. In y, -1 to 1 and 0 to 3 give -1 to 3.
    EXPECT_EQ(box.min, cVector3(-5, -1, 0));
    EXPECT_EQ(box.max, cVector3(11, 3, 1));
    // The flag must be clear even on an object whose own box is ignored.
    EXPECT_FALSE(plain->GetTransform().m_boundsDirty);
}

TEST(ObjectTreeUniqueTest, PushRefusesAnotherObjectOfAListedName)
{
    cGameObject root("root", nullptr);
    auto* key = new cGameObject("key", &root);
    auto* keyAgain = new cGameObject("key", &root);
    auto* keyUpper = new cGameObject("Key", &root);
    std::vector<cGameObject*> list;
    EXPECT_TRUE(PushUniqueByName(list, key));
    EXPECT_FALSE(PushUniqueByName(list, keyAgain));
    // The same pointer is refused as well, because its name is already listed.
    EXPECT_FALSE(PushUniqueByName(list, key));
    EXPECT_TRUE(PushUniqueByName(list, keyUpper)) << "names compare exactly";
    EXPECT_FALSE(PushUniqueByName(list, nullptr));
    // Pointers are compared, so this also shows that the first key was kept and not replaced by
    // the second.
    EXPECT_EQ(list, (std::vector<cGameObject*>{key, keyUpper}));
}
