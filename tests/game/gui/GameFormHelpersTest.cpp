/*
 * Checks the two helpers that a form's overrides hand over to, one for state changes and one for
 * the frame update. A small form routes SelectState and Update through them and records what its
 * hooks see. Both tests use the global scene manager, so they take their forms off its modal stack
 * and then destroy the singletons.
 */
#include "gui/GameFormHelpers.h"

#include <gtest/gtest.h>

#include "foundation/SingletoneBase.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

namespace {

// A pause-like form: modal by state, no per-frame work of its own.
class cModalStateForm : public cGameForm {
 public:
  cModalStateForm() : cGameForm("pause", nullptr) {}
  void SelectState(int state) override { ModalFormSelectState(*this, state); }
  void Update(float dt) override {
    ++updates;
    PlainFormUpdate(*this, dt);
  }
  // Looks at the stack from inside the change, so a stack updated only afterwards would be caught.
  void OnStateChanged(int state) override { modalAtChange = GetSceneManager()->GetModalTop() == this; }
  bool OnWork(float dt) override {
    ++works;
    return false;
  }

  int updates = 0;
  int works = 0;
  bool modalAtChange = false;
};

TEST(GameFormHelpers, TheModalStackFollowsTheStateBeforeTheFormChangesState) {
  struct sRow {
    int state;
    bool modal;
  };
  const sRow rows[] = {{gfsIdle, false}, {gfsAppear, true}, {gfsWorking, true}, {gfsDisappear, true},
                       {gfsFinished, false}};
  for (const sRow& row : rows) {
    SCOPED_TRACE(row.state);
    cGameForm below("below", nullptr);
    GetSceneManager()->SetModal(&below, true);
    cModalStateForm form;
    // Starts from another state, so that selecting the row's state is a real change and overwrites
    // modalAtChange.
    form.SelectState(row.state == gfsWorking ? gfsAppear : gfsWorking);
    form.SelectState(row.state);
    EXPECT_EQ(form.GetState(), row.state);
    EXPECT_EQ(GetSceneManager()->GetModalTop() == &form, row.modal);
    EXPECT_EQ(form.modalAtChange, row.modal);
    if (!row.modal) EXPECT_EQ(GetSceneManager()->GetModalTop(), &below) << "only the form leaves the stack";
    // The forms are locals of the loop, so they must leave the stack before they are destroyed.
    GetSceneManager()->SetModal(&form, false);
    GetSceneManager()->SetModal(&below, false);
  }
  SingletoneBase::DestroyAll();
}

TEST(GameFormHelpers, APlainUpdateRunsOnlyTheBaseUpdate) {
  cModalStateForm form;
  form.SelectState(gfsWorking);
  form.Update(0.1f);
  // A helper that called Update virtually would come back into the override and count more than
  // once.
  EXPECT_EQ(form.updates, 1) << "the override is not entered again";
  EXPECT_EQ(form.works, 1);
  GetSceneManager()->SetModal(&form, false);
  SingletoneBase::DestroyAll();
}

}  // namespace
