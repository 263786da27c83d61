// Setting model and XML handles by name, and reading a property by a name
// never used before.

#include "ClipsSceneTestSupport.h"
#include "foundation/cPropertyNameTable.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

#include <gtest/gtest.h>

namespace
{
using ResourceHandleSettersTest = clipstest::ClipsSceneTest;

// Sets the handle to the held name, then to an unknown one.
template <class Set, class Get>
void ExpectCountsThroughSetters(const char* name, Set set, Get get)
{
    set(name);
    // This plain pointer adds no reference, so the count moves only through the handle.
    cResource* held = get();
    ASSERT_NE(held, nullptr) << name;
    // Read after the first set, so it includes the handle's own reference. If it is 2, setting the
    // same name must leave 2 and the unknown name must bring it down to 1.
    const int count = held->GetRefCount();
    set(name);
    EXPECT_EQ(get(), held) << name;
    EXPECT_EQ(held->GetRefCount(), count) << name;
    set("no_such_resource");
    EXPECT_EQ(get(), nullptr) << name;
    EXPECT_EQ(held->GetRefCount(), count - 1) << name;
}
} // namespace

TEST_F(ResourceHandleSettersTest, SettingTheHeldNameKeepsTheCountAndAnUnknownNameReleases)
{
    // The lambdas hide the different setter names, so both handle types pass through the same
    // checks.
    cModelRef model;
    ExpectCountsThroughSetters(
        "spare", [&](const char* name) { model.SetByName(name); }, [&]() -> cResource* { return model.Get(); });
    cXmlResourceRef xml;
    ExpectCountsThroughSetters(
        "settings", [&](const char* name) { xml.Assign(name); }, [&]() -> cResource* { return xml.Get(); });
}

TEST_F(ResourceHandleSettersTest, GetStringPropertyInternsANewName)
{
    const int before = GetPropertyNameTable()->Count();
    // The name must be absent beforehand, or the count could not grow by one. Merely reading the
    // property then registers it.
    ASSERT_EQ(GetPropertyNameTable()->Find("never_used_before"), -1);
    EXPECT_EQ(GetStringProperty(Find("door"), "never_used_before"), "");
    EXPECT_EQ(GetPropertyNameTable()->Count(), before + 1);
    EXPECT_NE(GetPropertyNameTable()->Find("never_used_before"), -1);
}
