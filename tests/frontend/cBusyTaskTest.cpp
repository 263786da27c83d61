// Busy tasks and the working form: what constructing and destroying a task
// does to the form in each of its states, the wait for the form's appearing,
// the hand-over of a built object through the scene's deferred actions, and
// stopping a waiting task.

#include "frontend/cBusyTask.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "MessageWindowTestSupport.h"
#include "foundation/cEvent.h"
#include "scene/cGameForm.h"
#include "scene/cSceneResource.h"

namespace {

// Builds "built" outside the tree; with a parent, posts its attachment and
// a completion that deletes the task on the main thread (without one, the
// object stays the task's). Then waits for the
// working form, as every task does before it returns.
class BuildTask : public cBusyTask {
 public:
  BuildTask(bool showWorkingForm, cGameObject* parent, bool* deleted = nullptr)
      : cBusyTask(showWorkingForm), m_parent(parent), m_deleted(deleted) {
    Resume();
  }
  ~BuildTask() override {
    Stop();
    if (!m_parent) delete built;  // never handed over
    if (m_deleted) *m_deleted = true;
  }

  cEvent posted{false, false};
  cEvent waited{false, false};
  cGameObject* built = nullptr;
  std::thread::id completedOn;

 protected:
  bool Run() override {
    built = new cGameObject("built", nullptr);
    if (m_parent) {
      BuildTask* self = this;
      cSceneManager::Existing()->PostDeferred(built, m_parent,
                                              SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) {
                                                self->completedOn = std::this_thread::get_id();
                                                delete self;
                                              })));
    }
    posted.Set();
    WaitForWorkingForm();
    waited.Set();
    return false;
  }

 private:
  cGameObject* m_parent;
  bool* m_deleted;
};

class BusyTaskTest : public mwtest::MessageWindowTest {
 protected:
  void SetUp() override {
    StartWorld();
    form = MakeWorkingForm();
    ASSERT_NE(form, nullptr);
    form->SetStateHandler(gfsAppear, SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { ++appears; })));
    SetWorkingForm(form);
  }
  void TearDown() override {
    SetWorkingForm(nullptr);
    MessageWindowTest::TearDown();
  }
  // The form in a state, as the frames would have left it.
  void PutFormIn(int state) {
    form->SelectState(state);
    appears = 0;
  }

  cGameForm* form = nullptr;
  int appears = 0;
};

TEST_F(BusyTaskTest, ConstructionShowsAndDestructionHidesTheWorkingForm) {
  const struct {
    int state;
    bool show;
    int afterConstruction;
    int appearsStarted;
    int afterDestruction;
  } cases[] = {
      {gfsIdle, true, gfsAppear, 1, gfsDisappear},
      {gfsIdle, false, gfsIdle, 0, gfsIdle},  // an idle form is not made to disappear
      {gfsAppear, true, gfsAppear, 0, gfsDisappear},
      {gfsWorking, true, gfsWorking, 0, gfsDisappear},
      {gfsWorking, false, gfsWorking, 0, gfsDisappear},
      {gfsDisappear, true, gfsAppear, 1, gfsDisappear},
      {gfsDisappear, false, gfsDisappear, 0, gfsDisappear},
      {gfsFinished, false, gfsFinished, 0, gfsFinished},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("state " + std::to_string(c.state) + (c.show ? " shown" : " not shown"));
    PutFormIn(c.state);
    auto* task = new BuildTask(c.show, nullptr);
    EXPECT_EQ(form->GetState(), c.afterConstruction);
    EXPECT_EQ(appears, c.appearsStarted) << "an appearing or working form is not restarted";
    delete task;
    EXPECT_EQ(form->GetState(), c.afterDestruction);
  }
}

TEST_F(BusyTaskTest, WithoutAWorkingFormRunNeverWaits) {
  SetWorkingForm(nullptr);
  auto task = std::make_unique<BuildTask>(true, nullptr);
  EXPECT_EQ(task->waited.Wait(5000), cEvent::kSignalled);
  task.reset();
  EXPECT_EQ(form->GetState(), gfsIdle);
}

TEST_F(BusyTaskTest, RunWaitsUntilTheWorkingFormHasAppeared) {
  auto task = std::make_unique<BuildTask>(true, nullptr);
  ASSERT_EQ(task->posted.Wait(5000), cEvent::kSignalled);
  EXPECT_EQ(task->waited.Wait(100), cEvent::kTimedOut) << "the form is still appearing";
  Frames(20);  // 0.33 s
  EXPECT_EQ(form->GetState(), gfsAppear);
  Frames(15);
  ASSERT_EQ(form->GetState(), gfsWorking);
  EXPECT_EQ(task->waited.Wait(5000), cEvent::kSignalled);
  task.reset();
  EXPECT_EQ(form->GetState(), gfsDisappear);
}

TEST_F(BusyTaskTest, TheBuiltObjectIsHandedOverAtTheNextSceneUpdate) {
  cGameObject* screen = new cGameObject("screen", manager->GetDefaultCamera());
  bool deleted = false;
  auto* task = new BuildTask(true, screen, &deleted);
  ASSERT_EQ(task->posted.Wait(5000), cEvent::kSignalled);
  cGameObject* built = task->built;
  EXPECT_EQ(built->GetParent(), nullptr);
  EXPECT_EQ(manager->GetRoot()->FindChildRecursive("built"), nullptr);
  EXPECT_EQ(form->GetState(), gfsAppear);

  // The task waits on the appearing form; the completion deletes it, which
  // ends the wait.
  Frame();
  EXPECT_EQ(built->GetParent(), screen);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(form->GetState(), gfsDisappear);
  Frames(30);
  EXPECT_FALSE(form->IsOpen());
}

TEST_F(BusyTaskTest, StoppingAllThreadsEndsTheWaitAtOnce) {
  auto task = std::make_unique<BuildTask>(true, nullptr);
  ASSERT_EQ(task->posted.Wait(5000), cEvent::kSignalled);
  ASSERT_EQ(form->GetState(), gfsAppear);
  cThread::StopAll();
  EXPECT_EQ(task->waited.Wait(0), cEvent::kSignalled) << "StopAll returns once the thread has left";
  EXPECT_FALSE(task->IsRunning());
  task.reset();
}

}  // namespace
