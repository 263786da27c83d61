// "sound_control": cues read from "sound1", "sound2", ... and played as the
// object's clip passes them, through a recording sound bridge.

#include "FakeSound.h"
#include "scene/cGameSoundControl.h"

#include "SceneFileTestSupport.h"
#include "AnimationTestSupport.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
using scenetest::FakeSound;

// The arguments of one PlaySound call, kept so that a test can compare them later. The sound is a
// plain pointer, compared by address.
struct Played
{
    cResource* sound;
    bool loop;
    float fadeIn, volume;
};

// Stands in for the game's sound output: PlaySound calls are stored in order and music is ignored.
class RecordingControlSounds : public IFormSounds
{
public:
    void PlaySound(cResource* sound, bool loop, float fadeIn, float volume) override
    {
        played.push_back({sound, loop, fadeIn, volume});
    }
    void PlayMusic(cResource*, float, float, bool) override {}
    std::vector<Played> played;
};

// "cues" has blanks around its fields and no sound3, which puts sound4 behind a gap. "odd" has an
// entry without a comma and one with empty fields at its end.
const char* const kSoundControlScene = R"(<scene>
  <sound_control name="cues" sound1="1.5,  click , loop" sound2="0,click" sound4="2,click"/>
  <sound_control name="odd" sound1="nocomma" sound2="0.5,click,,"/>
</scene>)";

class SoundControlTest : public ::testing::Test
{
protected:
    // The sound must be registered before CreateObject, since the cues already point to it once
    // the scene is built. The bridge is set before any clip can play.
    void SetUp() override
    {
        GetResourceManager();
        manager = GetSceneManager();
        SetFormSounds(&sounds);
        click.Register();
        scenes = std::make_unique<gscenetest::cScenes>();
        scenes->Add("anim", animtest::MakeAnimScene());
        resource = scenetest::CompileText(kSoundControlScene);
        scene = manager->CreateObject(resource->GetRootNode(), manager->GetRoot());
        cues = dynamic_cast<cGameSoundControl*>(scene->FindChild("cues"));
    }
    void TearDown() override
    {
        // The scene goes first, while the sound its cues refer to is still registered and the
        // services still exist. The bridge is then cleared before the recorder, a member of this
        // fixture, is destroyed.
        delete scene;
        click.Unregister();
        SetFormSounds(nullptr);
        scenes.reset(); // every service goes with it
        FixScenePropertyIds();
    }
    // A looping 3 s clip over the "walk" node animation.
    void PlayClip()
    {
        // The clip is added over this animation, so the animation is set first.
        cues->GetAnimation().SetAnimation("anim.walk");
        cues->GetAnimation().AddClip("run", 0, 4, 3.0f, true);
        cues->GetAnimation().Play("run");
    }

    std::unique_ptr<gscenetest::cScenes> scenes;
    RecordingControlSounds sounds;
    FakeSound click{"click"};
    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> resource;
    cGameObject* scene = nullptr;
    cGameSoundControl* cues = nullptr;
};

TEST_F(SoundControlTest, CuesStopAtTheFirstGap)
{
    ASSERT_NE(cues, nullptr);
    EXPECT_STREQ(cues->GetTypeName(), "sound_control");
    ASSERT_EQ(cues->GetCues().size(), 2u) << "no sound3: sound4 is never read";
    EXPECT_FLOAT_EQ(cues->GetCues()[0].time, 1.5f);
    EXPECT_TRUE(cues->GetCues()[0].loop);
    // The attribute holds "  click ", so the blanks were trimmed before the lookup by name.
    EXPECT_EQ(cues->GetCues()[0].sound.Get(), &click);
    EXPECT_FALSE(cues->GetCues()[1].loop);
    EXPECT_EQ(cues->GetCues()[1].sound.Get(), &click);

    auto* odd = dynamic_cast<cGameSoundControl*>(scene->FindChild("odd"));
    // An entry that cannot be split still takes a place in the list, so reading goes on to sound2
    // and does not stop as it does at a gap.
    ASSERT_EQ(odd->GetCues().size(), 2u);
    EXPECT_EQ(odd->GetCues()[0].time, 0.0f) << "no comma: a silent cue";
    EXPECT_EQ(odd->GetCues()[0].sound.Get(), nullptr);
    EXPECT_EQ(odd->GetCues()[1].sound.Get(), &click);
    EXPECT_FALSE(odd->GetCues()[1].loop);
}

// The steps fit one rule: a cue plays when the previous time is below it and the new time has
// reached it. 0.5 to 1.5 plays the cue at 1.5, 1.5 to 2.5 does not repeat it, and 0 to 0.5 leaves
// out the cue at 0.
TEST_F(SoundControlTest, CuePlaysOnceWhenPassedAndAgainAfterARestart)
{
    ASSERT_NE(cues, nullptr);
    PlayClip();
    cues->Update(0.0f); // the first update plays nothing
    EXPECT_TRUE(sounds.played.empty());
    cues->Update(0.5f); // 0 -> 0.5 (time taken after the base update)
    EXPECT_TRUE(sounds.played.empty());
    cues->Update(1.0f); // 0.5 -> 1.5
    ASSERT_EQ(sounds.played.size(), 1u);
    EXPECT_EQ(sounds.played[0].sound, &click);
    EXPECT_TRUE(sounds.played[0].loop);
    // The cue text has fields for time, sound and loop only, so it is played with no fade and at
    // full volume.
    EXPECT_EQ(sounds.played[0].fadeIn, 0.0f);
    EXPECT_EQ(sounds.played[0].volume, 1.0f);
    cues->Update(1.0f); // 1.5 -> 2.5
    EXPECT_EQ(sounds.played.size(), 1u) << "played once; the cue at 0 never plays";
    // The jump makes the new time, 0.3, lower than the last one, 2.5. That step plays nothing, but
    // the cue at 1.5 lies ahead again and plays on the way to 1.8.
    cues->GetAnimation().SetTime("run", 0.2f); // jumps back
    cues->Update(0.1f);                         // 2.5 -> 0.3
    cues->Update(0.5f);                         // 0.3 -> 0.8
    EXPECT_EQ(sounds.played.size(), 1u);
    cues->Update(1.0f); // 0.8 -> 1.8
    EXPECT_EQ(sounds.played.size(), 2u);
}
} // namespace
