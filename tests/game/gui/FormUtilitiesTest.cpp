// Small shared form and object utilities.

#include <gtest/gtest.h>

#include <string>

#include "foundation/PropertyBinding.h"
#include "scene/cGameForm.h"
#include "scene/cGameObject.h"

namespace {

// The handler runs when the form enters gfsDisappear, so the counter tells how often that
// happened. The second call finds the form already disappearing and must not enter the state
// again.
TEST(FormUtilitiesTest, HideUnlessDisappearingHidesOnlyOnce) {
  cGameForm form("form", nullptr);
  int disappearing = 0;
  form.SetStateHandler(gfsDisappear, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                         [&disappearing](cGameObject*) { ++disappearing; })));
  form.Show();
  form.Update(0.01f);
  ASSERT_EQ(form.GetState(), gfsWorking);
  form.HideUnlessDisappearing();
  EXPECT_EQ(form.GetState(), gfsDisappear);
  form.HideUnlessDisappearing();
  EXPECT_EQ(disappearing, 1);
}

class cRebindOwner {
 public:
  // The text starts empty, so a value read through Get must have arrived through Set.
  std::string Get() const { return text; }
  void Set(const std::string& value) { text = value; }
  std::string text;
};

// The value is set before anything is bound, then has to survive two bindings: first to a plain
// string, then to an owner's accessors. Each new binding must take over the current "0.5" instead
// of its target's empty text.
TEST(FormUtilitiesTest, APropertyKeepsItsTextThroughANewBinding) {
  cGameObject object("object", nullptr);
  cBindingTable& bindings = object.GetProperties().GetBindings();
  SetStringPropertyFromString(&object, "volume_hint", "0.5");
  std::string member;
  BindStringProperty(bindings, "volume_hint", member);
  EXPECT_EQ(member, "0.5");
  cRebindOwner owner;
  AddEventHandler(bindings, "volume_hint", &owner, &cRebindOwner::Get, &cRebindOwner::Set);
  EXPECT_EQ(GetStringProperty(&object, "volume_hint"), "0.5");
  // Filled beforehand to show that a failed lookup leaves the output untouched.
  std::string out = "kept";
  EXPECT_FALSE(bindings.GetValue("never_bound_on_this_object", out));
  EXPECT_EQ(out, "kept");
}

TEST(FormUtilitiesTest, SwapExchangesObjectsAndKeepsBothCounts) {
  SharedGameObjectPtr a(new cGameObject("a", nullptr));
  SharedGameObjectPtr b(new cGameObject("b", nullptr));
  const SharedGameObjectPtr alsoB = b;
  cGameObject* objectA = a.Get();
  SharedGameObjectPtr::Swap(a, b);
  EXPECT_EQ(a.Get(), alsoB.Get());
  EXPECT_EQ(b.Get(), objectA);
  // The count belongs to the object, not the pointer: b's object was held by b and alsoB, so a now
  // reports 2.
  EXPECT_EQ(a.UseCount(), 2);
  EXPECT_EQ(b.UseCount(), 1);
  SharedGameObjectPtr empty;
  SharedGameObjectPtr::Swap(empty, b);
  EXPECT_EQ(b.UseCount(), 0);
  EXPECT_EQ(empty.Get(), objectA);
}

}  // namespace
