/*
 * Exercises the scene manager as the hub of the object tree: building objects from scene nodes,
 * applying deferred reparenting, routing input through the modal stack, ordering draw layers and
 * tearing down. Tests hang recording objects under the manager's root, drive a frame by calling
 * Update or ProcessInput, then compare a shared log or the resulting tree. Deferred records take
 * effect only in Update, including those posted from another thread. Some tests destroy the
 * singletons themselves to observe what the manager does with what it still holds.
 */
#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"

#include "foundation/cInputManager.h"
#include "foundation/cPropertyNameTable.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <functional>
#include <thread>

using scenetest::LoadFixture;
using scenetest::LogCapture;

namespace
{
using Log = std::vector<std::string>;

SharedPtr<cObjectHandler> ManagerHandler(std::function<void(cGameObject*)> f)
{
    return SharedPtr<cObjectHandler>(MakeObjectHandler(std::move(f)));
}

// Records every property that reaches the object, in order.
class PropertyProbe : public cGameObject
{
public:
    using cGameObject::cGameObject;
    using cGameObject::SetProperty;
    // Records before forwarding, so the entry is there whatever the base class returns. The key
    // joins name and id, as in "room:0".
    bool SetProperty(int id, const std::string& text) override
    {
        Seen().emplace_back(GetName() + ":" + std::to_string(id), text);
        return cGameObject::SetProperty(id, text);
    }
    // Static because the factory creates the probes and the test holds no pointer to them. The
    // list outlives a test, so clear it before use.
    static std::vector<std::pair<std::string, std::string>>& Seen()
    {
        static std::vector<std::pair<std::string, std::string>> seen;
        return seen;
    }
};

// Matches the creator signature RegisterType takes; with a null parent the caller owns the result.
template <class T>
cGameObject* Make(const std::string& name, cGameObject* parent)
{
    return new T(name, parent);
}

class SceneManagerTest : public scenetest::SceneFolderTest
{
protected:
    void SetUp() override
    {
        SceneFolderTest::SetUp();
        manager = GetSceneManager();
        root = manager->GetRoot();
    }

    // A null parent means the root. The tree owns the object, and its calls go to the fixture's
    // log.
    RecObject* Add(const std::string& name, cGameObject* parent = nullptr)
    {
        return new RecObject(name, parent ? parent : root, &log);
    }
    std::vector<std::string> ChildNames(const cGameObject* parent)
    {
        std::vector<std::string> names;
        for (const cGameObject* child : parent->GetChildren())
            names.push_back(child->GetName());
        return names;
    }

    cSceneManager* manager = nullptr;
    cGameObject* root = nullptr;
    Log log;
};
} // namespace

// ---------------------------------------------------------------- construction

TEST_F(SceneManagerTest, FixedIdsRootCameraAndTypes)
{
    // The position in this array is the expected id, so "sort" is 0 and "on_input" is 12.
    // Reordering or inserting a name changes what is checked.
    const char* names[] = {"sort",  "visible", "opaque",      "light_rec", "collision", "3d",      "shader",
                           "filter", "model",  "intensive", "alpha_blend", "on_delete", "on_input"};
    for (int id = 0; id < 13; ++id)
        EXPECT_EQ(GetPropertyId(names[id]), id) << names[id];
    EXPECT_EQ(GetPropertyId("sort"), 0) << "interning again keeps the id";

    EXPECT_EQ(root->GetName(), "root");
    EXPECT_EQ(root->GetParent(), nullptr);
    ASSERT_NE(manager->GetDefaultCamera(), nullptr);
    EXPECT_EQ(manager->GetDefaultCamera()->GetName(), "camera");
    EXPECT_EQ(manager->GetDefaultCamera()->GetParent(), root);
    EXPECT_STREQ(manager->GetDefaultCamera()->GetTypeName(), "camera");
    EXPECT_TRUE(manager->GetDefaultCamera()->IsPicking());
    EXPECT_TRUE(manager->m_perInstanceMaterials);
    EXPECT_FALSE(manager->IsDebugOutlines());
    EXPECT_FALSE(manager->IsInputBlocked());
    manager->SetInputBlocked(true);
    EXPECT_TRUE(manager->IsDebugOutlines()) << "one flag under two names";

    EXPECT_EQ(manager->GetFactory().GetIndex("object"), 0);
    EXPECT_EQ(manager->GetFactory().GetIndex("posteffect"), -1) << "the effects switch is off";
    EXPECT_EQ(GetResourceManager()->GetTypeByExtension("rscene"), "scene_resource");
}

// A loader thread's scope shares materials there only; the main thread's
// setting is neither read nor written by it.
TEST_F(SceneManagerTest, SharedMaterialsScopeActsOnTheCallingThreadOnly)
{
    bool onLoader = true, onLoaderAfter = false;
    {
        cSharedMaterialsScope outer;
        // Joined while the outer scope is still open: the other thread reads true at the moment
        // this one reads false.
        std::thread([&] { onLoader = manager->UsesPerInstanceMaterials(); }).join();
        EXPECT_FALSE(manager->UsesPerInstanceMaterials());
        {
            // Closing the inner scope must bring back the outer scope's setting, not the default,
            // so the next read is still false.
            cSharedMaterialsScope nested;
        }
        EXPECT_FALSE(manager->UsesPerInstanceMaterials()) << "scopes nest";
    }
    EXPECT_TRUE(onLoader);
    EXPECT_TRUE(manager->UsesPerInstanceMaterials());
    std::thread([&] {
        cSharedMaterialsScope loader;
        onLoaderAfter = manager->UsesPerInstanceMaterials();
    }).join();
    EXPECT_FALSE(onLoaderAfter);
    // The scopes leave the manager's own flag alone; only what UsesPerInstanceMaterials answers on
    // the calling thread changes.
    EXPECT_TRUE(manager->m_perInstanceMaterials);
}

TEST_F(SceneManagerTest, TypeRegisteredTwiceResolvesToTheLaterCreator)
{
    cGameObjectFactory& factory = manager->GetFactory();
    factory.RegisterType("probe", &Make<cGameObject>);
    const int first = factory.GetIndex("probe");
    factory.RegisterType("probe", &Make<PropertyProbe>);
    // Registration appends instead of replacing, so the second entry sits right after the first
    // and the lookup by name picks the later one. An index taken earlier keeps its old creator.
    EXPECT_EQ(factory.GetIndex("probe"), first + 1);
    std::unique_ptr<cGameObject> made(factory.CreateByIndex(factory.GetIndex("probe"), "p", nullptr));
    EXPECT_NE(dynamic_cast<PropertyProbe*>(made.get()), nullptr);
    std::unique_ptr<cGameObject> old(factory.CreateByIndex(first, "q", nullptr));
    EXPECT_EQ(dynamic_cast<PropertyProbe*>(old.get()), nullptr) << "the old creator stays in the list";

    // An index outside the list gives null while the fallback is off. With it on, -1 yields an
    // object with the requested name.
    EXPECT_EQ(factory.CreateByIndex(-1, "x", nullptr), nullptr);
    EXPECT_EQ(factory.CreateByIndex(9999, "x", nullptr), nullptr);
    factory.SetFallback(true);
    std::unique_ptr<cGameObject> plain(factory.CreateByIndex(-1, "x", nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetName(), "x");
}

// ---------------------------------------------------------------- objects from scenes

TEST_F(SceneManagerTest, CreateObjectBuildsTheTreeWithPropertiesInSceneOrder)
{
    // Replaces the creator for "object" before the scene is built, so its nodes become probes and
    // their properties are recorded.
    manager->GetFactory().RegisterType("object", &Make<PropertyProbe>);
    PropertyProbe::Seen().clear();
    auto scene = LoadFixture("nested.rscene", "nested");
    cGameObject* top = manager->CreateObject(scene->GetRootNode(), root);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetName(), "nested");
    EXPECT_EQ(top->GetParent(), root);
    EXPECT_EQ(ChildNames(top), (Log{"room", "panel"}));
    cGameObject* room = top->FindChild("room");
    EXPECT_EQ(ChildNames(room), (Log{"lamp", "shade", "flat"})) << "\"must_be\" is never built";
    EXPECT_FALSE(room->FindChild("lamp")->IsVisible());
    EXPECT_FALSE(room->FindChild("shade")->IsEnabled());
    EXPECT_EQ(room->GetTransform().m_local.GetTranslation(), cVector3(10, 20, 30));
    EXPECT_EQ(room->GetSortOrder(), 3);
    EXPECT_EQ(GetStringProperty(room, "hint"), "door");

    // Ids below 13 are the fixed ones: 0 is "sort", 2 "opaque", 3 "light_rec". The others are
    // looked up because their number depends on the order of interning. Lamp's visibility, shade's
    // enabled state and room's position are checked above but absent here, so they reach the
    // object by another path than SetProperty. An unknown attribute still arrives, with empty
    // text.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"room:0", "3"},
        {"room:" + std::to_string(GetPropertyId("hint")), "door"},
        {"shade:2", "true"},
        {"panel:" + std::to_string(GetPropertyId("type")), "button"},
        {"panel:3", "true"},
        {"panel:" + std::to_string(GetPropertyId("unknown_attr")), ""},
    };
    EXPECT_EQ(PropertyProbe::Seen(), expected);
    EXPECT_EQ(LogCapture::Errors(), 0);
}

TEST_F(SceneManagerTest, UnknownTypesAreLoggedAndTheirSiblingsBuilt)
{
    auto scene = LoadFixture("bad_types.rscene", "bad_types");
    cGameObject* top = manager->CreateObject(scene->GetRootNode(), root);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(ChildNames(top), (Log{"first", "last"}));
    EXPECT_TRUE(LogCapture::HasError("Parent: bad_types\n"));
    EXPECT_TRUE(LogCapture::HasError("Create object failed: ghost, no_such_type \n"));
    EXPECT_TRUE(LogCapture::HasError("Create object failed: bloom, posteffect \n"));
    // Two nodes fail, and each accounts for a parent line and a create line, hence four.
    EXPECT_EQ(LogCapture::Errors(), 4);
}

TEST_F(SceneManagerTest, CreateObjectEdges)
{
    auto scene = LoadFixture("bad_types.rscene", "bad_types");
    const cSceneNode* ghost = scene->FindNode("bad_types/ghost");
    ASSERT_NE(ghost, nullptr);
    // A node whose type cannot be created gives null, with or without an explicit name.
    EXPECT_EQ(manager->CreateObject(ghost, root), nullptr);
    EXPECT_EQ(manager->CreateObjectNamed(ghost, "x", root), nullptr);
    EXPECT_EQ(manager->CreateObjectNamed(nullptr, "x", root), nullptr);

    // A null node is treated differently by the two calls: CreateObject makes an object called
    // "empty", while CreateObjectNamed returns null.
    cGameObject* empty = manager->CreateObject(nullptr, root);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetName(), "empty");
    cGameObject* named = manager->CreateObjectNamed(scene->FindNode("bad_types/first"), "dynamic_item0", root);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetName(), "dynamic_item0");
    // Also shows that the failed calls above left nothing attached to the root.
    EXPECT_EQ(ChildNames(root), (Log{"camera", "empty", "dynamic_item0"}));
}

// ---------------------------------------------------------------- deferred actions

TEST_F(SceneManagerTest, DeferredActionsRunAtTheNextUpdateInOrder)
{
    cGameObject* loaded = new cGameObject("loaded", nullptr);
    RecObject* target = Add("target");
    Log order;
    // The record moves the object first and calls the handler afterwards, so the handler already
    // sees "target" as the parent.
    manager->PostDeferred(loaded, target, ManagerHandler([&](cGameObject* o) {
                              order.push_back("first:" + o->GetParent()->GetName());
                              // Posted while the queue runs: waits for the next update.
                              manager->PostDeferred(nullptr, nullptr,
                                                    ManagerHandler([&](cGameObject*) { order.push_back("late"); }));
                          }));
    manager->PostDeferred(nullptr, nullptr, ManagerHandler([&](cGameObject*) { order.push_back("second"); }));
    // Posting alone changes nothing in the tree.
    EXPECT_EQ(loaded->GetParent(), nullptr);

    manager->Update(0.0f);
    EXPECT_EQ(order, (Log{"first:target", "second"}));
    // The one record left is "late": a run takes only what was queued when it began, so a handler
    // that posts again cannot keep the same Update going.
    EXPECT_EQ(manager->GetDeferredCount(), 1u);
    manager->Update(0.0f);
    EXPECT_EQ(order, (Log{"first:target", "second", "late"}));

    // A null parent detaches; the object lives on with its holder.
    manager->PostDeferred(loaded, nullptr, nullptr);
    manager->Update(0.0f);
    EXPECT_EQ(loaded->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(target), Log{});
    // Once detached, the object belongs to no parent, and the test has to delete it.
    delete loaded;
}

TEST_F(SceneManagerTest, DeletingANamedObjectDropsItsActions)
{
    RecObject* parent = Add("parent");
    cGameObject* moved = new cGameObject("moved", nullptr);
    cGameObject* other = new cGameObject("other", nullptr);
    int invoked = 0;
    manager->PostDeferred(moved, parent, ManagerHandler([&](cGameObject*) { ++invoked; }));
    manager->PostDeferred(other, parent, ManagerHandler([&](cGameObject*) { ++invoked; }));
    manager->PostDeferred(other, moved, ManagerHandler([&](cGameObject*) { ++invoked; }));
    // Of the three records, the first names it as the object and the third as the new parent. Both
    // go, and only the move of "other" under "parent" remains.
    delete moved; // as object and as new parent
    EXPECT_EQ(manager->GetDeferredCount(), 1u);
    manager->Update(0.0f);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(other->GetParent(), parent);

    // A handler deleting an object named by a later record of the same run.
    cGameObject* victim = new cGameObject("victim", nullptr);
    // The first record's handler frees the object the second one names, in the middle of a run.
    // The second must be dropped at that point, or Update would reparent a deleted object; invoked
    // therefore stays at 1.
    manager->PostDeferred(nullptr, nullptr, ManagerHandler([&](cGameObject*) { delete victim; }));
    manager->PostDeferred(victim, parent, ManagerHandler([&](cGameObject*) { ++invoked; }));
    manager->Update(0.0f);
    EXPECT_EQ(invoked, 1);
    EXPECT_EQ(ChildNames(parent), (Log{"other"}));
}

TEST_F(SceneManagerTest, DestroyingTheManagerDeletesQueuedObjects)
{
    int deletes = 0, invoked = 0;
    // Counts deletions through the "on_delete" handler, so a missed object or one deleted twice
    // would change the total.
    auto counted = [&](const std::string& name, cGameObject* parent) {
        cGameObject* o = new cGameObject(name, parent);
        o->SetEventHandler("on_delete", ManagerHandler([&](cGameObject*) { ++deletes; }));
        return o;
    };
    cGameObject* a = counted("a", nullptr);
    cGameObject* child = counted("child", a);
    cGameObject* b = counted("b", nullptr);
    // The queue overlaps on purpose: child is queued itself and is also owned by a, which is
    // queued too. Deleting a takes child with it, so teardown must not delete child again. Three
    // objects give exactly three deletions, and the handlers do not run.
    manager->PostDeferred(child, b, ManagerHandler([&](cGameObject*) { ++invoked; }));
    manager->PostDeferred(a, root, ManagerHandler([&](cGameObject*) { ++invoked; }));
    manager->PostDeferred(b, a, nullptr);
    // Leaves the default camera on the modal stack, so teardown also starts with a stack that is
    // not empty.
    manager->SetModal(root->GetChildren()[0], true);

    SingletoneBase::DestroyAll();
    EXPECT_EQ(deletes, 3);
    EXPECT_EQ(invoked, 0);
    EXPECT_FALSE(cSceneManager::IsAlive());
    EXPECT_EQ(GetSceneHooks(), nullptr);
}

// ---------------------------------------------------------------- modal stack and input

TEST_F(SceneManagerTest, OnlyTheModalTopGetsInput)
{
    RecObject* first = Add("first");
    RecObject* second = Add("second");
    RecObject* inner = Add("inner", second);
    RecObject* plain = Add("plain");

    manager->SetModal(first, true);
    manager->SetModal(second, true);
    manager->ProcessInput();
    // Prepare reaches all the objects in tree order, and Input follows directly for those in the
    // modal top's subtree. Inner gets it as a child of second; first is modal too, but not on top.
    EXPECT_EQ(log, (Log{"first:Prepare", "second:Prepare", "second:Input", "inner:Prepare", "inner:Input",
                        "plain:Prepare"}));

    log.clear();
    manager->SetModal(second, false);
    manager->ProcessInput();
    EXPECT_EQ(log, (Log{"first:Prepare", "first:Input", "second:Prepare", "inner:Prepare", "plain:Prepare"}));

    manager->SetModal(second, true);
    // Already in the stack, so it is moved and not entered twice; one release is then enough to
    // remove it and uncover second.
    manager->SetModal(first, true); // moves to the top
    EXPECT_EQ(manager->GetModalTop(), first);
    manager->SetModal(first, false);
    EXPECT_EQ(manager->GetModalTop(), second);
    delete second; // leaves the stack with its destructor
    EXPECT_EQ(manager->GetModalTop(), nullptr);
    (void)inner;
    (void)plain;
}

// A window that lets the input go keeps drawing over the screen below it
// while it fades out; hidden, or deleted, it leaves its layer.
TEST_F(SceneManagerTest, AWindowKeepsItsDrawLayerUntilItIsHidden)
{
    RecObject* menu = Add("menu");
    RecObject* window = Add("window");
    manager->SetModal(menu, true);
    manager->SetModal(window, true);
    manager->SetModal(window, false);
    EXPECT_EQ(manager->GetModalTop(), menu);
    // Layers run from bottom to top. Losing the modal state takes the window off the input stack
    // but not out of this list.
    EXPECT_EQ(manager->GetDrawLayers(), (std::vector<cGameObject*>{menu, window}));
    window->SetVisible(false);
    EXPECT_EQ(manager->GetDrawLayers(), (std::vector<cGameObject*>{menu}));
    // Taken again, it draws over what took the stack before it.
    window->SetVisible(true);
    // Hiding removed the window's layer, so it is entered anew above menu. Taking menu again then
    // raises menu over it, which gives window, menu.
    manager->SetModal(window, true);
    manager->SetModal(menu, true);
    EXPECT_EQ(manager->GetDrawLayers(), (std::vector<cGameObject*>{window, menu}));
    delete menu;
    EXPECT_EQ(manager->GetDrawLayers(), (std::vector<cGameObject*>{window}));
}

TEST_F(SceneManagerTest, TheDefaultCameraSetsThePickRayInEveryInputPass)
{
    cGameCamera* camera = manager->GetDefaultCamera();
    camera->GetView().SetOrtho(-512, -384, 1024, 768, 1, 2000);
    RecObject* modal = Add("modal");
    cRay seen;
    // Copies the ray while input is being delivered, which shows it was set before the object's
    // turn came.
    modal->onInput = [&](RecObject*) { seen = manager->GetPickRay(); };
    // A reference, so assigning to it in the loop changes the position the input manager itself
    // holds.
    cInputVector& mouse = GetInputManager()->GetPosition(cInputManager::kMousePosition);
    // The second pass has a modal open: the camera is still prepared.
    for (bool modalOpen : {false, true})
    {
        manager->SetModal(modal, modalOpen);
        // The mouse moves from x 300 to x 10 between the passes, so a ray left over from the first
        // would fail the second comparison.
        mouse = {modalOpen ? 10.0f : 300.0f, 20.0f, 0};
        manager->ProcessInput();
        const cRay expected = camera->GetView().GetPickRay(mouse.x, mouse.y, cMatrix4::Identity());
        EXPECT_EQ(seen.origin, expected.origin) << modalOpen;
        EXPECT_EQ(seen.direction, expected.direction) << modalOpen;
    }
    // Its subtree (the screens of the game) is drawn with its view.
    auto* form = new ComponentObject("form", camera);
    cRenderEntryList entries;
    // Collection starts without a camera; the form's entry gets its view from the camera it hangs
    // under.
    cCameraView* none = nullptr;
    root->CollectRenderables(entries, none);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].object, form);
    EXPECT_EQ(entries[0].camera, &camera->GetView());
}

TEST_F(SceneManagerTest, InputStopEndsThePassAndIsClearedNextFrame)
{
    RecObject* button = Add("button");
    Add("after");
    button->onInput = [](RecObject*) { cSceneManager::StopInput(); };
    manager->ProcessInput();
    // The button's own Input is still logged, since the stop is requested from inside it. "after"
    // gets neither Input nor Prepare: the whole traversal ends.
    EXPECT_EQ(log, (Log{"button:Prepare", "button:Input"}));

    log.clear();
    button->onInput = nullptr;
    // The stop flag is not reset by the test. The next ProcessInput has to clear it, or "after"
    // would stay silent.
    manager->ProcessInput();
    EXPECT_EQ(std::count(log.begin(), log.end(), "after:Input"), 1);
}

TEST_F(SceneManagerTest, UpdatePropagatesAndUpdateVisibilityForcesASubtree)
{
    RecObject* parent = Add("parent");
    RecObject* child = Add("child", parent);
    parent->SetVisible(false);
    manager->Update(0.1f);
    EXPECT_FALSE(child->GetProperties().IsEffectiveVisible());
    // Update does not descend into a hidden parent's children, but their effective visibility is
    // refreshed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:Update"), 0);

    parent->SetVisible(true);
    parent->GetTransform().m_local.SetTranslation(1, 2, 3);
    // Brings the subtree up to date without waiting for Update. The child has no offset of its
    // own, so its world position equals the parent's (1, 2, 3).
    manager->UpdateVisibility(parent);
    EXPECT_TRUE(child->GetProperties().IsEffectiveVisible());
    EXPECT_EQ(child->GetTransform().m_world.GetTranslation(), cVector3(1, 2, 3));
}

TEST_F(SceneManagerTest, LoaderThreadHandsASubtreeOver)
{
    cGameObject* target = Add("target");
    // The loader builds a subtree with no parent and touches the live tree only by posting. The
    // move itself happens in Update on the main thread, which is why target is still empty after
    // the join.
    std::thread loader([this, target] {
        cGameObject* built = new cGameObject("built", nullptr);
        new cGameObject("part", built);
        manager->PostDeferred(built, target, nullptr);
    });
    loader.join();
    EXPECT_EQ(ChildNames(target), Log{});
    manager->Update(0.0f);
    ASSERT_EQ(ChildNames(target), (Log{"built"}));
    EXPECT_EQ(ChildNames(target->GetChildren()[0]), (Log{"part"}));
}

TEST_F(SceneManagerTest, LightsLeftAtTeardownAreSwitchedOff)
{
    // The slot starts out true, so a later false can only come from Disable.
    struct Light : iSceneLight
    {
        void Enable() override { slot = true; }
        void Disable() override { slot = false; }
        bool HasSlot() const override { return slot; }
        bool slot = true;
    } kept, removed;
    // Adding the same light twice is allowed and must not upset the teardown.
    manager->AddLight(&kept);
    manager->AddLight(&kept);
    manager->AddLight(&removed);
    ASSERT_NE(manager->FindLight(&kept), nullptr);
    manager->RemoveLight(&removed);
    EXPECT_EQ(manager->FindLight(&removed), nullptr);
    SingletoneBase::DestroyAll();
    EXPECT_FALSE(kept.slot);
    // RemoveLight only forgets the light and does not call Disable, so its slot stays on.
    // Switching off is done for lights still registered when the manager goes, which means they
    // must outlive it.
    EXPECT_TRUE(removed.slot);
}
