/*
 * Drives cGameForm through its states, numbered idle 0, appear 1, working 2, disappear 3 and
 * finished 4, and checks which call or update causes each change. Forms are loaded from fixture
 * scenes by Build, then moved on with Show, Hide, SelectState and Update. Sound requests go to a
 * recorder installed for the length of one block, and log lines to a capture that runs from SetUp
 * to TearDown. The modal form is tested apart from the fixture, on the real scene manager, and
 * destroys the singletons itself.
 */
#include "FakeSound.h"
#include "scene/cGameForm.h"

#include "AnimationTestSupport.h"
#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneNodeView.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using scenetest::FakeSound;

// One request to the player. Sounds and music share this record and one list, so a test can also
// check the order between them.
struct SoundCall
{
    std::string kind, sound;
    bool loop;
    float fade, volume;
};

class RecordingSounds : public IFormSounds
{
public:
    // The recorder is installed for exactly its own lifetime; the destructor puts null back so
    // that no form can call a recorder that is gone.
    RecordingSounds() { SetFormSounds(this); }
    ~RecordingSounds() override { SetFormSounds(nullptr); }
    void PlaySound(cResource* s, bool loop, float fadeIn, float volume) override
    {
        // A null resource is recorded under an empty name.
        calls.push_back({"sound", s ? s->GetName() : "", loop, fadeIn, volume});
    }
    void PlayMusic(cResource* s, float fade, float volume, bool loop) override
    {
        calls.push_back({"music", s ? s->GetName() : "", loop, fade, volume});
    }
    std::vector<SoundCall> calls;
};

class GameFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scenes.Add("anim", animtest::MakeAnimScene());
        // With the fallback on, a node type that has no maker in the hooks still gives an object,
        // so the children in the fixture files get built.
        m_hooks.fallback = true;
        scenetest::LogCapture::Start();
    }
    void TearDown() override { scenetest::LogCapture::Stop(); }

    // The form built from a fixture under tests/fixtures/forms.
    cGameForm* Build(const std::string& file, cGameObject* parent = nullptr)
    {
        // The resource is a local and dies on return, so the loaded form must not depend on its
        // nodes afterwards.
        cSceneResource scene(file, cResourceSource(std::string(MV_FIXTURES_DIR) + "/forms/" + file, false));
        EXPECT_TRUE(scene.Load());
        auto* form = new cGameForm("form", parent);
        form->Load(*scene.GetRootNode());
        // A form without a parent belongs to the fixture, and a second such Build in the same test
        // would delete the first. With a parent, the parent deletes it.
        if (!parent)
            m_owned.reset(form);
        return form;
    }

    gscenetest::cScenes m_scenes;
    RecordingHooks m_hooks;
    // Declared last and so destroyed first, while the hooks and the animation scene are still
    // there.
    std::unique_ptr<cGameForm> m_owned;
};

TEST_F(GameFormTest, PlainFormRunsTheWholeCycleOneTransitionPerUpdate)
{
    cGameForm* form = Build("plain.rscene");
    EXPECT_EQ(form->GetState(), gfsIdle);
    EXPECT_FALSE(form->IsVisible());
    std::vector<int> entered;
    // Each handler copies its own state number but shares the list, which then holds the order of
    // entry.
    for (int s = 0; s <= 4; ++s)
        form->SetStateHandler(s, SharedPtr<cObjectHandler>(MakeObjectHandler([&entered, s](cGameObject*) {
            entered.push_back(s);
        })));
    form->Show();
    EXPECT_EQ(form->GetState(), gfsAppear);
    EXPECT_TRUE(form->IsVisible());
    EXPECT_FALSE(form->IsAnimated());
    // Nothing is animated, so one update is enough to end the appear state.
    form->Update(0.01f);
    EXPECT_EQ(form->GetState(), gfsWorking);
    form->Update(5.0f);  // no working animation: waits for Hide
    EXPECT_EQ(form->GetState(), gfsWorking);
    form->Hide();
    EXPECT_EQ(form->GetState(), gfsDisappear);
    form->Update(0.01f);
    EXPECT_EQ(form->GetState(), gfsFinished);
    EXPECT_FALSE(form->IsVisible());
    form->Update(0.01f);
    EXPECT_EQ(form->GetState(), gfsIdle);
    // 0 comes last: the form was already idle when the handlers were set, so only the return to
    // idle is recorded.
    EXPECT_EQ(entered, (std::vector<int>{1, 2, 3, 4, 0}));
}

TEST_F(GameFormTest, AppearEndsInTheUpdateItsClipEndsAndLoopingWorkingStays)
{
    cGameForm* form = Build("animated.rscene");
    cGameObject* panel = form->FindChild("panel");
    ASSERT_NE(panel, nullptr);
    // The timing below rests on the panel's clips; without a player nothing would hold the appear
    // state.
    ASSERT_NE(panel->GetAnimation().GetPlayer(), nullptr);
    form->Show();
    EXPECT_TRUE(form->IsAnimated());
    // The invisible ghost plays its 3 s "appear" but does not hold the state.
    EXPECT_TRUE(form->GetAnimation().IsCurrent("appear"));
    // Still appearing at 0.3 s and working at 0.6 s, so the panel's clip ends between the two.
    form->Update(0.3f);
    EXPECT_EQ(form->GetState(), gfsAppear);
    form->Update(0.3f);
    EXPECT_EQ(form->GetState(), gfsWorking);
    EXPECT_TRUE(form->IsAnimated());
    // 20 * 0.37 = 7.4 s. A looping clip never counts as ended, so only Hide leaves this state.
    for (int i = 0; i < 20; ++i)
        form->Update(0.37f);
    EXPECT_EQ(form->GetState(), gfsWorking);
    EXPECT_TRUE(form->GetAnimation().IsLooping("working"));

    form->Hide();
    EXPECT_EQ(form->GetState(), gfsDisappear);
    form->Update(0.4f);
    EXPECT_EQ(form->GetState(), gfsDisappear);
    // 0.4 + 0.2 = 0.6 s: the disappear clip has run out and the state ends in this same update.
    form->Update(0.2f);
    EXPECT_EQ(form->GetState(), gfsFinished);
    form->Update(0.2f);
    EXPECT_EQ(form->GetState(), gfsIdle);
}

TEST_F(GameFormTest, HideDuringAppearEntersDisappearAtOnce)
{
    cGameForm* form = Build("animated.rscene");
    form->Show();
    // 0.1 s is well inside the appear clip, so Hide has to cut it short.
    form->Update(0.1f);
    form->Hide();
    EXPECT_EQ(form->GetState(), gfsDisappear);
    EXPECT_TRUE(form->GetAnimation().IsPlaying("disappear"));
}

TEST_F(GameFormTest, NoWorkingAnimationFlagKeepsWorkingOpen)
{
    cGameForm* form = Build("animated.rscene");
    // Set before the state is entered, so that entering it already counts as not animated.
    form->m_noWorkingAnimation = true;
    form->SelectState(gfsWorking);
    EXPECT_FALSE(form->IsAnimated());
    // With every clip stopped, an animated state would have nothing left to wait for; this one
    // must still stay until Hide.
    form->GetAnimation().StopAll();
    form->Update(0.1f);
    EXPECT_EQ(form->GetState(), gfsWorking);
}

TEST_F(GameFormTest, UnknownStateIsLoggedAndIgnored)
{
    cGameForm* form = Build("plain.rscene");
    form->Show();
    // 5 is one past the last state. The form keeps the state it had, and the refusal shows up only
    // as an info line.
    form->SelectState(5);
    EXPECT_EQ(form->GetState(), gfsAppear);
    const auto& lines = scenetest::LogCapture::Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().first, llInfo);
    EXPECT_EQ(lines.back().second, "cGameForm::SelectState : unknown state 5 received");
}

TEST_F(GameFormTest, DeleteWhenFinishedLeavesTheTreeInTheParentsNextUpdate)
{
    // The parent owns the form here, so m_owned stays empty and nothing deletes the form twice.
    cGameObject parent("parent", nullptr);
    cGameForm* form = Build("plain.rscene", &parent);
    form->m_deleteWhenFinished = true;
    bool finishedRan = false;
    form->SetStateHandler(gfsFinished, SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject* o) {
        finishedRan = o == form;
    })));
    form->Show();
    form->Hide();
    parent.Update(0.01f);  // 3 -> 4
    EXPECT_EQ(form->GetState(), gfsFinished);
    EXPECT_TRUE(finishedRan);
    // Entering the finished state only marks the form. It stays in the parent's list until the
    // parent's next update, after which the pointer must not be used.
    EXPECT_TRUE(form->IsDeleteLater());
    ASSERT_EQ(parent.GetChildren().size(), 1u);
    parent.Update(0.01f);
    EXPECT_TRUE(parent.GetChildren().empty());
}

TEST_F(GameFormTest, SoundsAndMusicReachThePlayer)
{
    std::vector<std::unique_ptr<FakeSound>> sounds;
    for (const char* name : {"open", "close", "theme"})
    {
        sounds.push_back(std::make_unique<FakeSound>(name));
        // Registered before any SetByName, so that the references can find the sounds by name.
        sounds.back()->Register();
    }
    {
        RecordingSounds player;
        cGameForm* form = Build("plain.rscene");
        form->Show();  // no sounds set: empty references, no music
        // Show asks for the open sound even when none is set, but leaves music out, hence one call
        // and not two.
        ASSERT_EQ(player.calls.size(), 1u);
        EXPECT_EQ(player.calls[0].sound, "");
        player.calls.clear();

        form->m_openSound.SetByName("open");
        form->m_closeSound.SetByName("close");
        form->m_music.SetByName("theme");
        // The form is still appearing from the first Show; a second one enters the state again and
        // plays its sounds again.
        form->Show();
        form->Hide();
        // The open sound and the music come from Show, the close sound from Hide.
        ASSERT_EQ(player.calls.size(), 3u);
        const SoundCall& open = player.calls[0];
        EXPECT_EQ(open.kind + open.sound, "soundopen");
        EXPECT_FALSE(open.loop);
        EXPECT_EQ(open.fade, 0.0f);
        EXPECT_EQ(open.volume, 1.0f);
        const SoundCall& music = player.calls[1];
        EXPECT_EQ(music.kind + music.sound, "musictheme");
        EXPECT_TRUE(music.loop);
        EXPECT_EQ(music.volume, 1.0f);
        const SoundCall& close = player.calls[2];
        EXPECT_EQ(close.kind + close.sound, "soundclose");
        EXPECT_FALSE(close.loop);
        EXPECT_EQ(close.volume, 1.0f);
        m_owned.reset();  // releases the references while the sounds exist
    }
    for (auto& s : sounds)
        s->Unregister();
}

TEST_F(GameFormTest, ShowingAndOpenFollowTheState)
{
    cGameForm* form = Build("plain.rscene");
    // A disappearing form (3) still counts as showing and open; only idle and finished do not.
    const struct
    {
        int state;
        bool showing, open;
    } table[] = {{0, false, false}, {1, true, true}, {2, true, true}, {3, true, true}, {4, false, false}};
    for (const auto& row : table)
    {
        form->SelectState(row.state);
        EXPECT_EQ(form->IsShowing(), row.showing) << row.state;
        EXPECT_EQ(form->IsOpen(), row.open) << row.state;
    }
}

TEST(ModalForm, TakesTheModalStackFromShowUntilHide)
{
    cSceneManager* manager = GetSceneManager();
    auto* modal = new cModalForm("modal", manager->GetRoot());
    modal->Show();
    EXPECT_EQ(modal->GetState(), gfsAppear);
    EXPECT_EQ(manager->GetModalTop(), modal);
    // Hide frees the modal stack at once, without waiting for an update or for the form to finish.
    modal->Hide();
    EXPECT_EQ(modal->GetState(), gfsDisappear);
    EXPECT_EQ(manager->GetModalTop(), nullptr);
    SingletoneBase::DestroyAll();
    FixScenePropertyIds();
}

TEST_F(GameFormTest, BindChildEventFindsDescendants)
{
    cGameForm* form = Build("plain.rscene");
    int clicks = 0;
    SharedPtr<cObjectHandler> handler(MakeObjectHandler([&](cGameObject*) { ++clicks; }));
    // By name at any depth, by path from the form, and a name that does not exist, which must be
    // harmless.
    form->BindChildEvent("close", "on_click", handler);
    form->BindChildEventByPath("panel/close", "on_click", handler);
    form->BindChildEvent("missing", "on_click", handler);
    form->FindChildRecursive("close")->FireEvent("on_click");
    // Both bindings reach the same slot and the second replaces the first, so one event gives one
    // click.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
