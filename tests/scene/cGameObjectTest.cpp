/*
 * Exercises cGameObject as a tree: the update and input walks, inherited transform, alpha and
 * flags, lookups, properties, events, deletion, collection for rendering, loading from scene
 * nodes, and handles. Most tests build a small tree of recording objects under one root and
 * compare the shared log of callbacks with the expected order, so a failure shows which call
 * moved. RecordingHooks stands in for the engine around the tree and both feeds values in, such as
 * the modal top or the pick ray, and counts what comes out. Inherited values are resolved by
 * UpdateInheritedFlags, so tests that change a parent call it before they read a child.
 */
#include "SceneTestSupport.h"

#include "foundation/Log.h"
#include "foundation/cPropertyNameTable.h"
#include "scene/cSceneNodeView.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Log = std::vector<std::string>;

class SceneObjectTest : public ::testing::Test
{
protected:
    RecordingHooks hooks;
    Log log;
    // Declared last and so destroyed first: deleting objects reports to the hooks, which must
    // still be there.
    std::unique_ptr<RecObject> root = std::make_unique<RecObject>("root", nullptr, &log);

    RecObject* Add(const std::string& name, cGameObject* parent = nullptr)
    {
        // The tree owns the object, so tests keep plain pointers and never delete them, except
        // where deletion is the subject.
        return new RecObject(name, parent ? parent : root.get(), &log);
    }
};

SharedPtr<cObjectHandler> Handler(std::function<void(cGameObject*)> f)
{
    return SharedPtr<cObjectHandler>(MakeObjectHandler(std::move(f)));
}
} // namespace

// ---------------------------------------------------------------- update walk

TEST_F(SceneObjectTest, DeleteLaterDuringUpdateDiesInTheNextUpdate)
{
    // Marks itself in the middle of the walk, from its own update.
    RecObject* a = Add("a");
    Add("b");
    bool deleted = false;
    a->SetEventHandler("on_delete", Handler([&](cGameObject*) { deleted = true; }));
    a->onUpdate = [](RecObject* self) { self->DeleteLater(); };

    root->Update(0.1f);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(log, (Log{"root:Update", "a:Update", "b:Update"})); // the list did not change
    // One lock and one unlock for the update of all three objects.
    EXPECT_EQ(hooks.locks, 1);
    EXPECT_EQ(hooks.unlocks, 1);

    log.clear();
    root->Update(0.1f);
    EXPECT_TRUE(deleted);
    // The marked object is destroyed before its turn comes, so it gets no second update.
    EXPECT_EQ(log, (Log{"root:Update", "b:Update"}));
    ASSERT_EQ(root->GetChildren().size(), 1u);
}

TEST_F(SceneObjectTest, ChildAppendedDuringUpdateEndsTheWalk)
{
    RecObject* a = Add("a");
    Add("b");
    // Adds a sibling while the root is walking its children. Clearing the callback makes this
    // happen only once.
    a->onUpdate = [this](RecObject* self) {
        Add("late");
        self->onUpdate = nullptr;
    };
    root->Update(0.1f);
    // The walk stops after the child that changed the list, so "b" misses this one update; the
    // next one reaches everybody, "late" included.
    EXPECT_EQ(log, (Log{"root:Update", "a:Update"}));
    log.clear();
    root->Update(0.1f);
    EXPECT_EQ(log, (Log{"root:Update", "a:Update", "b:Update", "late:Update"}));
}

TEST_F(SceneObjectTest, InvisibleChildGetsNothingDisabledChildGetsUpdatesOnly)
{
    RecObject* hidden = Add("hidden");
    Add("inner", hidden);
    RecObject* disabled = Add("disabled");
    hidden->SetVisible(false);
    disabled->SetEnabled(false);
    // Switching an object off is logged as well, so the log is emptied before the walk.
    log.clear();

    root->Update(0.1f);
    // "inner" is missing too: an invisible object cuts off its whole subtree.
    EXPECT_EQ(log, (Log{"root:Update", "disabled:Update"}));
    log.clear();
    root->DispatchInput(false);
    // A disabled object does not even get the prepare step, although it was still updated.
    EXPECT_EQ(log, (Log{"root:Prepare", "root:Input"}));
}

// ---------------------------------------------------------------- input

TEST_F(SceneObjectTest, TrueOnInputShieldsTheSubtreeButNotPrepareInput)
{
    RecObject* a = Add("a");
    Add("a1", a);
    Add("b");
    // Claims the input: "a1" below it gets only the prepare step, while the sibling "b" still gets
    // both.
    a->inputResult = true;
    root->DispatchInput(false);
    EXPECT_EQ(log, (Log{"root:Prepare", "root:Input", "a:Prepare", "a:Input", "a1:Prepare", "b:Prepare", "b:Input"}));
}

TEST_F(SceneObjectTest, FilteredInputReachesOnlyTheModalTopAndItsSubtree)
{
    RecObject* a = Add("a");
    RecObject* modal = Add("modal");
    Add("m1", modal);
    Add("a1", a);
    // With the filter on, everything is prepared, but only this object and those below it get the
    // input itself, so not even the root does.
    hooks.modalTop = modal;
    root->DispatchInput(true);
    EXPECT_EQ(log, (Log{"root:Prepare", "a:Prepare", "a1:Prepare", "modal:Prepare", "modal:Input", "m1:Prepare",
                        "m1:Input"}));
}

TEST_F(SceneObjectTest, InputStopFlagEndsThePass)
{
    RecObject* a = Add("a");
    Add("b");
    // The flag goes up during a's input. "b" then gets nothing, not even the prepare step, unlike
    // after a mere true result.
    a->onInput = [this](RecObject*) { hooks.inputStopped = true; };
    root->DispatchInput(false);
    EXPECT_EQ(log, (Log{"root:Prepare", "root:Input", "a:Prepare", "a:Input"}));
}

TEST_F(SceneObjectTest, OnInputFiresTheOnInputEvent)
{
    cGameObject plain("plain", nullptr);
    int fired = 0;
    // Counts only if the handler is given the object that fired.
    plain.SetEventHandler("on_input", Handler([&](cGameObject* o) { fired += o == &plain; }));
    // Having a handler does not claim the input: the result is still false, so the subtree would
    // not be shielded.
    EXPECT_FALSE(plain.OnInput());
    EXPECT_EQ(fired, 1);
}

// ---------------------------------------------------------------- transform and colour

TEST_F(SceneObjectTest, EffectiveAlphaIsTheMinimumDownTheTree)
{
    RecObject* parent = Add("parent");
    RecObject* child = Add("child", parent);
    parent->GetTransform().SetColor(1, 1, 1, 0.5f);
    // With the parent at 0.5, min(0.5, 0.8) = 0.5 and min(0.5, 0.2) = 0.2; a product would give
    // 0.4 and 0.1.
    const struct { float own, effective; } cases[] = {{0.8f, 0.5f}, {0.2f, 0.2f}};
    for (const auto& c : cases)
    {
        child->GetTransform().SetColor(0.3f, 1, 1, c.own);
        root->UpdateInheritedFlags(false, false);
        EXPECT_FLOAT_EQ(child->GetTransform().GetEffectiveAlpha(), c.effective);
        EXPECT_FLOAT_EQ(child->GetTransform().m_effectiveColor.r, 0.3f);
    }
}

TEST_F(SceneObjectTest, SetParentKeepsWorldOrLocal)
{
    RecObject* p1 = Add("p1");
    RecObject* p2 = Add("p2");
    RecObject* child = Add("child", p1);
    p1->GetTransform().m_local.SetTranslation(10, 0, 0);
    p2->GetTransform().m_local.SetScaleTranslation({0, 5, 0}, {2, 2, 2});
    // Both local matrices were written directly, so the world matrices must be marked as out of
    // date by hand.
    p1->GetTransform().m_worldDirty = p2->GetTransform().m_worldDirty = true;
    child->GetTransform().m_local.SetTranslation(1, 2, 3);
    root->UpdateInheritedFlags(false, false);
    // A copy, since the child's own matrix is computed anew after each change of parent.
    const cMatrix4 world = child->GetTransform().m_world;
    EXPECT_EQ(world.GetTranslation(), cVector3(11, 2, 3));

    // Keeps the place in the world, so a new local matrix is worked out from the new parent.
    child->SetParent(p2, true);
    EXPECT_EQ(p2->GetChildren().back(), child);
    EXPECT_TRUE(p1->GetChildren().empty());
    root->UpdateInheritedFlags(false, false);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(child->GetTransform().m_world.m[r][c], world.m[r][c], 1e-5f);
    const cMatrix4 local = child->GetTransform().m_local;
    // p2 doubles its children's offsets, so world x 11 becomes local x 11 / 2 = 5.5.
    EXPECT_NEAR(local.m[3][0], 5.5f, 1e-5f);

    // Keeps the local matrix instead, so the object moves: 10 + 5.5 = 15.5 in x.
    child->SetParent(p1, false);
    root->UpdateInheritedFlags(false, false);
    EXPECT_EQ(child->GetTransform().m_local, local);
    EXPECT_NEAR(child->GetTransform().m_world.m[3][0], 15.5f, 1e-5f);
}

TEST_F(SceneObjectTest, SetParentRefusesAnAncestorLoop)
{
    RecObject* a = Add("a");
    RecObject* b = Add("b", a);
    // b is already below a, so this would close a circle. The call is dropped and both parent
    // links stay as they were.
    a->SetParent(b, false);
    EXPECT_EQ(a->GetParent(), root.get());
    EXPECT_EQ(b->GetParent(), a);
}

TEST_F(SceneObjectTest, LocalPickRayAndHitTest)
{
    RecObject* a = Add("a");
    a->GetTransform().m_local.SetScaleTranslation({10, 0, 0}, {2, 2, 2});
    a->GetTransform().m_worldDirty = true;
    root->UpdateInheritedFlags(false, false);
    hooks.pickRay = cRay({10, 0, -4}, {0, 0, 2});
    const cRay local = a->GetLocalPickRay();
    // The inverse takes off the offset and then the scale: x (10 - 10) / 2 = 0, z -4 / 2 = -2. The
    // direction is only scaled, 2 / 2 = 1.
    EXPECT_EQ(local.origin, cVector3(0, 0, -2));
    EXPECT_EQ(local.direction, cVector3(0, 0, 1));
    // No shape yet: a collision name gives an invalid shape that never hits.
    EXPECT_TRUE(a->SetProperty("collision", "box.dummy"));
    EXPECT_TRUE(a->GetTransform().m_localBounds.IsEmpty());
    EXPECT_FALSE(root->HitTestRecursive());
}

// ---------------------------------------------------------------- lookups and order

TEST_F(SceneObjectTest, PathRecursiveAndNumberedLookups)
{
    RecObject* a = Add("a");
    RecObject* x = Add("x");
    // Two objects named "b": this one two levels below x, the next directly below a.
    RecObject* deep = Add("b", Add("y", x));
    RecObject* direct = Add("b", a);
    EXPECT_EQ(root->FindChildByPath("a/b"), direct);
    // Each step of a path looks only at direct children, so the deeper "b" is not found.
    EXPECT_EQ(root->FindChildByPath("x/b"), nullptr);
    EXPECT_EQ(root->FindChildByPath("x/y/b"), deep);
    EXPECT_EQ(root->FindChildByPath("a/c"), nullptr);
    EXPECT_EQ(root->FindChildRecursive("b"), direct); // a's subtree is searched before x
    EXPECT_EQ(root->FindChildRecursive("y")->GetParent(), x);
    EXPECT_EQ(x->FindChildRecursive("b"), deep);
    // Looks at direct children only, although there are two deeper matches.
    EXPECT_EQ(root->FindChild("b"), nullptr);
    std::vector<cGameObject*> all;
    root->FindAllByName(all, "b");
    EXPECT_EQ(all, (std::vector<cGameObject*>{direct, deep}));

    RecObject* b1 = Add("button_1");
    // Never collected by number: 1 is looked up as "button_1", without a leading zero.
    Add("button_01");
    RecObject* b2 = Add("button_2");
    RecObject* b4 = Add("button_4");
    RecObject* nested3 = Add("button_3", a);
    std::vector<cGameObject*> numbered;
    root->CollectNumberedChildren(numbered, "button_", 1);
    // Counts up from 1 and stops at the first gap. "button_3" is not a direct child, so "button_4"
    // is not reached.
    EXPECT_EQ(numbered, (std::vector<cGameObject*>{b1, b2}));
    numbered.clear();
    root->CollectNumberedDescendants(numbered, "button_", 2);
    // Searching all descendants finds "button_3" under a, so the run goes on to 4. The order is by
    // number, not by place in the tree.
    EXPECT_EQ(numbered, (std::vector<cGameObject*>{b2, nested3, b4}));
    numbered.clear();
    root->CollectNumberedChildren(numbered, "button_", 0);
    // There is no "button_0", so the run ends before it starts.
    EXPECT_TRUE(numbered.empty());

    std::vector<cGameObject*> prefixed;
    root->FindAllByNamePrefix(prefixed, "button_");
    // A prefix search does not read the number, so "button_01" counts here.
    EXPECT_EQ(prefixed.size(), 5u);
    EXPECT_EQ(prefixed[0], nested3) << "tree order: a's subtree before the later children";
    prefixed.clear();
    a->FindAllByNamePrefix(prefixed, "b");
    // A name equal to the prefix matches as well.
    EXPECT_EQ(prefixed, (std::vector<cGameObject*>{direct, nested3}));
}

TEST_F(SceneObjectTest, MoveInParentAndSortOrder)
{
    RecObject* a = Add("a");
    RecObject* b = Add("b");
    RecObject* inner = Add("inner", a);
    b->MoveInParent(true);
    EXPECT_EQ(root->GetChildren().front(), b);
    b->MoveInParent(false);
    EXPECT_EQ(root->GetChildren().back(), b);
    a->SetSortOrder(3);
    // The sort order is handed down to the children; the sibling keeps its own.
    EXPECT_EQ(inner->GetSortOrder(), 3);
    EXPECT_EQ(b->GetSortOrder(), 0);
}

// ---------------------------------------------------------------- properties

TEST_F(SceneObjectTest, FixedPropertiesAndTextFallback)
{
    RecObject* a = Add("a");
    // Not empty, so that a getter that leaves its output alone would be noticed.
    std::string text = "stale";
    EXPECT_TRUE(a->SetProperty("visible", "yes"));
    // "yes" is accepted as a value but reads as false, which hides the object.
    EXPECT_FALSE(a->IsVisible());
    EXPECT_TRUE(a->SetProperty("visible", "1"));
    EXPECT_TRUE(a->IsVisible());
    a->GetProperty("visible", text);
    // The getter writes the state as its own word and does not give back the "1" that was set.
    EXPECT_EQ(text, "true");

    EXPECT_TRUE(a->SetProperty("sort", "7"));
    EXPECT_EQ(a->GetSortOrder(), 7);
    EXPECT_EQ(GetStringProperty(a, "sort"), "7");

    EXPECT_TRUE(a->SetProperty("opaque", "true"));
    // The whole flag word is compared, so a stray bit set by the earlier properties would show up
    // here.
    EXPECT_EQ(a->GetProperties().GetFlags(), 0x18u);
    EXPECT_EQ(GetStringProperty(a, "opaque"), "true");
    a->SetProperty("light_rec", "1");
    EXPECT_TRUE(a->GetProperties().HasFlag(ofLightRec));

    // Id 5 without component: the slot declines and the container keeps the text.
    EXPECT_FALSE(a->cGameObject::SetProperty(sp3d, "on"));
    EXPECT_TRUE(a->SetProperty("3d", "on"));
    EXPECT_EQ(GetStringProperty(a, "3d"), "on");
    EXPECT_EQ(GetStringProperty(a, "never_stored_property"), "");
    // A null object reads as empty text, so callers need not check first.
    EXPECT_EQ(GetStringProperty(nullptr, "sort"), "");
}

TEST_F(SceneObjectTest, PropertiesReachComponentAndBindings)
{
    auto* o = new ComponentObject("o", root.get());
    o->component.handledId = spShader;
    EXPECT_TRUE(SetStringPropertyFromCString(o, "shader", "glow"));
    EXPECT_EQ(o->component.handledText, "glow");
    std::string text;
    EXPECT_FALSE(o->cGameObject::GetProperty(sp3d, text));

    int width = 0;
    // The text "42" is parsed straight into the local variable, and reading the property turns the
    // number back into text.
    BindIntProperty(o->GetProperties().GetBindings(), "width_for_test", width);
    EXPECT_TRUE(SetStringPropertyFromString(o, "width_for_test", "42"));
    EXPECT_EQ(width, 42);
    EXPECT_EQ(GetStringProperty(o, "width_for_test"), "42");

    EXPECT_TRUE(SetWideStringProperty(o, "caption_for_test", u"Gr\u00fc\u00dfe"));
    // The wide text comes back as UTF-8: U+00FC becomes C3 BC and U+00DF becomes C3 9F. The
    // literal is split because the "e" would otherwise be read as part of the hex escape.
    EXPECT_EQ(GetStringProperty(o, "caption_for_test"), "Gr\xc3\xbc\xc3\x9f" "e");
}

TEST_F(SceneObjectTest, FindChildByPropertyUsesTheNameTable)
{
    RecObject* a = Add("a");
    RecObject* b = Add("b");
    SetStringPropertyFromString(a, "kind_for_test", "door");
    SetStringPropertyFromString(b, "kind_for_test", "key");
    RecObject* nested = Add("n", b);
    SetStringPropertyFromString(nested, "kind_for_test", "coin");
    EXPECT_EQ(root->FindChildByProperty("kind_for_test", "key"), b);
    // The value exists, but only one level further down, where the search among direct children
    // does not look.
    EXPECT_EQ(root->FindChildByProperty("kind_for_test", "coin"), nullptr);
    EXPECT_EQ(root->FindByPropertyRecursive("kind_for_test", "coin"), nested);
    b->SetSortOrder(4);
    // Built-in properties can be searched too; the number 4 is compared as text.
    EXPECT_EQ(root->FindChildByProperty("sort", "4"), b);
}

TEST_F(SceneObjectTest, EventsFireAndSlotsStay)
{
    RecObject* a = Add("a");
    int clicks = 0;
    // Asking for a slot creates it empty. The reference is kept to show that a handler set later
    // lands in this same slot.
    SharedPtr<cObjectHandler>& slot = a->GetEventSlot("on_click");
    EXPECT_FALSE(slot);
    a->FireEvent("on_click"); // nothing bound: nothing happens
    // A wrong sender would add 100 and stand out in the total.
    a->SetEventHandler("on_click", Handler([&](cGameObject* o) { clicks += o == a ? 1 : 100; }));
    EXPECT_TRUE(slot);
    a->FireEvent("on_click");
    slot->Invoke(a);
    EXPECT_EQ(clicks, 2);
}

TEST_F(SceneObjectTest, EnabledSetterCallsOnEnabledChangedAndFlagsPropagate)
{
    RecObject* a = Add("a");
    RecObject* a1 = Add("a1", a);
    log.clear();
    a->SetEnabled(false);
    a->SetVisible(false);
    // Only the enabled setter calls back; changing visibility does not.
    EXPECT_EQ(log, (Log{"a:Enabled"}));
    // The child still has its old inherited value, because flags move down the tree only in
    // UpdateInheritedFlags.
    EXPECT_TRUE(a1->GetProperties().IsEffectiveEnabled());
    root->UpdateInheritedFlags(false, false);
    EXPECT_FALSE(a1->GetProperties().IsEffectiveEnabled());
    EXPECT_FALSE(a1->GetProperties().IsEffectiveVisible());
    // The child's own flag is untouched; only the effective value follows the parent.
    EXPECT_TRUE(a1->IsEnabled());
}

// ---------------------------------------------------------------- deletion

TEST_F(SceneObjectTest, DeletionOrder)
{
    RecObject* a = Add("a");
    RecObject* a1 = Add("a1", a);
    RecObject* a2 = Add("a2", a);
    Add("a2x", a2);
    Add("b");
    auto note = [this](const char* what) { return Handler([this, what](cGameObject*) { log.push_back(what); }); };
    a->SetEventHandler("on_delete", note("a"));
    a1->SetEventHandler("on_delete", note("a1"));
    a2->SetEventHandler("on_delete", note("a2"));
    log.clear();

    delete a;
    // The object's own handler runs first, while its children still exist, then the children go
    // from last to first. "a2x" has no handler and so leaves no entry.
    EXPECT_EQ(log, (Log{"a", "a2", "a1"}));
    EXPECT_EQ(std::count(hooks.removedModal.begin(), hooks.removedModal.end(), a), 1);
    EXPECT_EQ(std::count(hooks.removedDeferred.begin(), hooks.removedDeferred.end(), a), 1);
    EXPECT_EQ(hooks.removedModal.size(), 4u); // a, a2, a2x, a1
    // The deleted object has taken itself out of its parent's list.
    ASSERT_EQ(root->GetChildren().size(), 1u);
    EXPECT_EQ(root->GetChildren()[0]->GetName(), "b");
}

// ---------------------------------------------------------------- rendering hooks

TEST_F(SceneObjectTest, CollectRenderablesAndOutline)
{
    auto* drawn = new ComponentObject("drawn", root.get());
    auto* faded = new ComponentObject("faded", root.get());
    // Its own alpha is 1, but the faded parent prunes the whole subtree.
    new ComponentObject("under_faded", faded);
    auto* hidden = new ComponentObject("hidden", root.get());
    RecObject* group = Add("group");
    auto* opaque = new ComponentObject("opaque", group);
    drawn->SetProperty("opaque", "true");
    drawn->GetTransform().SetColor(1, 1, 1, 0.5f);
    opaque->SetProperty("opaque", "true");
    faded->GetTransform().SetColor(1, 1, 1, 0.00005f);
    hidden->GetProperties().SetFlag(ofHidden, true);
    root->UpdateInheritedFlags(false, false);

    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    root->CollectRenderables(entries, camera);
    // "group" has no component and adds no entry, yet its child is collected.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].object, drawn);
    // The opaque flag counts only at full alpha: at 0.5 the key is 0, while the object at alpha 1
    // gets kOpaqueKey.
    EXPECT_EQ(entries[0].sortKey, 0u); // opaque but translucent
    EXPECT_EQ(entries[1].object, opaque);
    EXPECT_EQ(entries[1].sortKey, cRenderEntry::kOpaqueKey);

    group->SetOutlineMode(2);
    group->Draw();
    drawn->Draw();
    // An object without a component can still draw its outline, and "drawn", which has no outline
    // mode, adds none.
    EXPECT_EQ(hooks.outlines, (std::vector<const cGameObject*>{group}));
    EXPECT_EQ(drawn->component.draws, 1);
    hidden->Draw();
    // The hidden flag is checked again in Draw, so even a direct call draws nothing.
    EXPECT_EQ(hidden->component.draws, 0);
}

// ---------------------------------------------------------------- loading

TEST_F(SceneObjectTest, LoadBuildsTheTreeFromNodes)
{
    // Only "rec" and "comp" have makers, so the "mystery" node further down cannot be created.
    hooks.types["rec"] = [this](const std::string& name, cGameObject* parent) {
        return new RecObject(name, parent, &log);
    };
    hooks.types["comp"] = [](const std::string& name, cGameObject* parent) {
        return new ComponentObject(name, parent);
    };
    std::vector<std::string> lines;
    // The sink is a plain function and its lambda captures nothing, so it reaches the local list
    // through this static pointer.
    static std::vector<std::string>* sink = nullptr;
    sink = &lines;
    SetLogSink([](int level, const char* file, int, const char* message) {
        sink->push_back(std::to_string(level) + "|" + file + "|" + message);
    });

    cSceneNodeBuilder::Node top;
    top.type = "rec";
    top.name = "scene";
    top.matrix.SetTranslation(5, 0, 0);
    top.color = {1, 1, 1, 0.5f};
    top.Property("sort", "3").Property("note_for_test", "hello");
    cSceneNodeBuilder::Node& comp = top.Add("comp", "model_obj");
    comp.model = "box";
    comp.speeds = {{"idle", 2.0f}};
    comp.enabled = false;
    comp.visible = false;
    // A node that cannot be made takes its children with it, so "never" is not created either.
    top.Add("mystery", "ghost").Add("rec", "never");
    // Condition 1 wants the effects switch on, condition 2 wants it off, so each load makes
    // exactly one of the two.
    top.Add("rec", "effects_only").condition = 1;
    top.Add("rec", "plain_only").condition = 2;
    const cSceneTables tables = cSceneNodeBuilder::Build(top);

    log.clear();
    RecObject loaded("scene", root.get(), &log);
    loaded.Load(cSceneNode(tables, 0));
    // Taken out before the list it writes to goes out of scope.
    SetLogSink(nullptr);

    EXPECT_EQ(loaded.GetSortOrder(), 3);
    EXPECT_EQ(GetStringProperty(&loaded, "note_for_test"), "hello");
    // No UpdateInheritedFlags is called here: world position and effective alpha are ready when
    // Load returns.
    EXPECT_EQ(loaded.GetTransform().m_world.GetTranslation(), cVector3(5, 0, 0));
    EXPECT_FLOAT_EQ(loaded.GetTransform().GetEffectiveAlpha(), 0.5f);

    // Four nodes give two children: "ghost" has no maker, and "effects_only" is left out while the
    // switch is off.
    ASSERT_EQ(loaded.GetChildren().size(), 2u);
    auto* model = dynamic_cast<ComponentObject*>(loaded.GetChildren()[0]);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->component.models, (std::vector<std::string>{"box"}));
    ASSERT_EQ(model->component.speeds.size(), 1u);
    EXPECT_EQ(model->component.speeds[0], std::make_pair(std::string("idle"), 2.0f));
    EXPECT_FALSE(model->IsEnabled());
    EXPECT_FALSE(model->IsVisible());
    EXPECT_EQ(loaded.GetChildren()[1]->GetName(), "plain_only");
    // A child is loaded before its parent reports loaded, so OnLoaded code in the parent can count
    // on its children.
    EXPECT_EQ(log, (Log{"plain_only:Enabled", "plain_only:Loaded", "scene:Loaded"}));

    // One failure gives two lines, first the parent and then the name and type of the object.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "2|source\\cGameObject|Parent: scene\n");
    EXPECT_EQ(lines[1], "2|source\\cGameObject|Create object failed: ghost, mystery \n");

    // With the effects switch on the other conditional child is made instead.
    hooks.effectsOn = true;
    hooks.fallback = true;
    cGameObject second("second", nullptr);
    // The same tables are loaded a second time, so Load must leave them unchanged.
    second.Load(cSceneNode(tables, 0));
    ASSERT_EQ(second.GetChildren().size(), 3u);
    // The fallback makes an object for the unknown type, and its child is then loaded as well.
    EXPECT_EQ(second.GetChildren()[1]->GetName(), "ghost");
    EXPECT_EQ(second.GetChildren()[1]->GetChildren()[0]->GetName(), "never");
    EXPECT_EQ(second.GetChildren()[2]->GetName(), "effects_only");
}

TEST(SceneObjectHandle, ReadsNullOnceTheObjectIsDestroyed)
{
    cGameObjectHandle empty;
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_FALSE(empty.IsSet());

    auto* parent = new cGameObject("parent", nullptr);
    cGameObject* child = new cGameObject("child", parent);
    cGameObjectHandle first = child->GetHandle();
    // A second handle to the same object, to show that both learn of its end.
    cGameObjectHandle second = child->GetHandle();
    EXPECT_EQ(first.Get(), child);
    EXPECT_EQ(second.Get(), child);
    delete parent; // the child goes with it
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_FALSE(second);
    // IsSet stays true, which tells a handle whose object is gone from one that was never bound.
    EXPECT_TRUE(second.IsSet());
}
