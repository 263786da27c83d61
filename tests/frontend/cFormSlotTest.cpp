// Form slots and their loader: a build off the main thread (or, with the test
// switch, on it) handed over at the next scene update behind the working
// form, one loader at a time, builds at once, and what the slot does when its
// form or the slot itself goes.

#include "frontend/cFormSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "MessageWindowTestSupport.h"
#include "foundation/cEvent.h"
#include "frontend/cBusyTask.h"
#include "frontend/cFormLoaderThread.h"
#include "scene/cGameForm.h"
#include "scene/cSceneResource.h"

namespace {

class FormSlotTest : public mwtest::MessageWindowTest {
 protected:
  void SetUp() override {
    StartWorld();
    working = MakeWorkingForm();
    ASSERT_NE(working, nullptr);
    SetWorkingForm(working);
    parent = new cGameObject("screens", manager->GetDefaultCamera());
    slot = std::make_unique<cFormSlot>([this](const std::string& name) -> cGameForm* {
      builtOn = std::this_thread::get_id();
      ++builds;
      built.Set();
      return new cGameForm(name, nullptr);
    });
    slot->SetName("screen");
    slot->SetParent(parent);
    slot->SetCreatedCallback(Recorder("created"));
    slot->SetShownCallback(Recorder("shown"));
    slot->SetDeletedCallback(Recorder("deleted"));
  }
  void TearDown() override {
    slot.reset();
    cFormLoaderThread::SetBuildOnCallingThread(false);
    SetWorkingForm(nullptr);
    MessageWindowTest::TearDown();
  }
  SharedPtr<cObjectHandler> Recorder(const std::string& what) {
    return SharedPtr<cObjectHandler>(MakeObjectHandler([this, what](cGameObject* object) {
      calls.push_back(what + (object ? " " + object->GetName() : ""));
    }));
  }

  cGameForm* working = nullptr;
  cGameObject* parent = nullptr;
  std::unique_ptr<cFormSlot> slot;
  std::atomic<int> builds{0};
  std::thread::id builtOn;
  cEvent built{false, false};
  std::vector<std::string> calls;
};

TEST_F(FormSlotTest, ALoaderBuildsOffTheMainThreadAndHandsOverAtTheNextUpdate) {
  slot->ShowOrLoad();
  EXPECT_TRUE(slot->IsLoading());
  EXPECT_EQ(working->GetState(), gfsAppear);
  ASSERT_EQ(built.Wait(5000), cEvent::kSignalled);
  slot->ShowOrLoad();  // still loading: no second loader
  EXPECT_NE(builtOn, std::this_thread::get_id());
  EXPECT_EQ(slot->GetForm(), nullptr);
  EXPECT_TRUE(calls.empty());

  // The deferred action may only be queued a moment after the build.
  for (int i = 0; i < 500 && !slot->GetForm(); ++i) {
    Frame();
    if (!slot->GetForm()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_NE(slot->GetForm(), nullptr);
  EXPECT_EQ(slot->GetForm()->GetParent(), parent);
  EXPECT_FALSE(slot->IsLoading());
  EXPECT_TRUE(slot->GetForm()->IsOpen()) << "shown by the completion handler";
  EXPECT_EQ(calls, (std::vector<std::string>{"created screen", "shown screen"}));
  EXPECT_EQ(working->GetState(), gfsDisappear) << "the loader went with the hand-over";
  EXPECT_EQ(builds.load(), 1);
}

TEST_F(FormSlotTest, TheTestSwitchBuildsOnTheCallingThreadAndStillHandsOverLater) {
  cFormLoaderThread::SetBuildOnCallingThread(true);
  slot->ShowOrLoad();
  EXPECT_EQ(builds.load(), 1);
  EXPECT_EQ(builtOn, std::this_thread::get_id());
  EXPECT_EQ(slot->GetForm(), nullptr);
  Frame();
  ASSERT_NE(slot->GetForm(), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"created screen", "shown screen"}));

  // A held form is shown again without a build.
  slot->GetForm()->SelectState(gfsIdle);
  slot->ShowOrLoad();
  EXPECT_EQ(builds.load(), 1);
  EXPECT_EQ(slot->GetForm()->GetState(), gfsAppear);
}

TEST_F(FormSlotTest, CreateNowAttachesAtOnceAndTheDeletionIsHeardAtTheNextUpdate) {
  slot->SetDeleteWhenFinished(true);
  slot->CreateNow(false);
  cGameForm* form = slot->GetForm();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->m_deleteWhenFinished);
  EXPECT_EQ(form->GetParent(), nullptr) << "the attachment is posted";
  EXPECT_EQ(form->GetState(), gfsIdle);
  EXPECT_EQ(calls, (std::vector<std::string>{"created screen"}));
  slot->CreateNow(true);  // held: nothing
  EXPECT_EQ(builds.load(), 1);
  Frame();
  EXPECT_EQ(form->GetParent(), parent);

  delete form;
  EXPECT_EQ(slot->GetForm(), nullptr);
  EXPECT_EQ(calls.size(), 1u);
  Frame();
  EXPECT_EQ(calls.back(), "deleted");

  slot->ShowOrCreate();
  ASSERT_NE(slot->GetForm(), nullptr);
  EXPECT_EQ(slot->GetForm()->GetState(), gfsAppear);
  EXPECT_EQ(calls.back(), "shown screen");
}

TEST_F(FormSlotTest, TheSlotsEndFlagsAFormInTheTreeAndDeletesOneOutsideIt) {
  slot->CreateNow(false);
  Frame();
  cGameForm* inTree = slot->GetForm();
  slot.reset();
  EXPECT_TRUE(inTree->IsDeleteLater());
  Frame();
  EXPECT_EQ(parent->FindChild("screen"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"created screen"})) << "no callback after the slot went";

  cFormSlot outside(MakeFormCreator<cGameForm>());
  outside.SetName("loose");
  outside.CreateNow(false);  // no parent: stays outside the tree, deleted with the slot (ASan)
  ASSERT_NE(outside.GetForm(), nullptr);
}

}  // namespace

namespace {

// Hand-overs still queued when the slot or the scene goes: the queued form
// is deleted once and the loader with it (ASan and LSan watch).
TEST_F(FormSlotTest, QueuedHandOversEndCleanlyWhenTheSlotOrTheSceneGoes) {
  slot->CreateNow(false);  // attachment queued
  ASSERT_NE(slot->GetForm(), nullptr);
  slot.reset();
  EXPECT_EQ(manager->GetDeferredCount(), 0u) << "the queued attachment went with the form";

  cFormLoaderThread::SetBuildOnCallingThread(true);
  cFormSlot pending(MakeFormCreator<cGameForm>());
  pending.SetName("pending");
  pending.SetParent(parent);
  pending.ShowOrLoad();
  EXPECT_EQ(manager->GetDeferredCount(), 1u);
  // The world's teardown drops the hand-over with its form and loader.
}

// The build mode is the one at the loader's construction: a switch flipped
// before its thread first runs (as a test's teardown does) must not build
// the form a second time, with a second hand-over owning the same loader.
TEST_F(FormSlotTest, ALoaderBuildsOnceWhateverTheSwitchSaysLater) {
  std::atomic<int> onceBuilds{0};
  for (int round = 0; round < 20; ++round) {
    cFormLoaderThread::SetBuildOnCallingThread(true);
    cFormSlot once([&](const std::string& name) -> cGameForm* {
      ++onceBuilds;
      return new cGameForm(name, nullptr);
    });
    once.SetName("once");
    once.SetParent(parent);
    once.ShowOrLoad();
    cFormLoaderThread::SetBuildOnCallingThread(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(onceBuilds.load(), round + 1);
    Frame();  // the hand-over attaches the form and ends the loader
    ASSERT_NE(once.GetForm(), nullptr);
  }
}

}  // namespace
