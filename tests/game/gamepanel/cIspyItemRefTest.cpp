// A listed item's companions, display name and found look, on the shelf of
// tests/fixtures/ispy.
#include "gamepanel/cIspyItemRef.h"

#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"
#include "scene/cSceneManager.h"

namespace {

using ispytest::IspyTest;

class IspyItemRefTest : public IspyTest {
 protected:
  cIspyItemRef Bound(const std::string& path) {
    cIspyItemRef item;
    item.Bind(shelf, ShelfObject(path));
    return item;
  }
  // Turns a companion that was not found into "none". An object that was found must have a parent,
  // as it is read without a check.
  static std::string ParentName(const cGameObject* object) {
    return object ? object->GetParent()->GetName() : std::string("none");
  }
};

TEST_F(IspyItemRefTest, CompanionsAndDisplayNamesFollowTheirLookupOrder) {
  ASSERT_NE(OpenShelf(), nullptr);
  const std::string root = shelf->GetSceneRoot()->GetName();
  struct Case {
    const char* path;
    std::string shadowParent, pictureParent, clickParent;
    std::u16string name;
  };
  // The parent's name tells which of two possible places a companion came from: the shadow of
  // "sub.box" is found beside it under "sub", its picture only at the root.
  const Case cases[] = {
      // The full name's phrase first, then the name cut at "@".
      {"lamp@2", root, root, root, u"lamp two"},
      {"key@1", "none", root, "none", u"key"},
      // Beside the item first, else at the scene root.
      {"sub.box", "sub", root, "none", u"box"},
      // Only the bonus chapter names it.
      {"ring", "none", "none", "none", u"ring"},
  };
  for (const Case& test : cases) {
    const cIspyItemRef item = Bound(test.path);
    EXPECT_EQ(item.object, ShelfObject(test.path)) << test.path;
    EXPECT_EQ(item.location, shelf) << test.path;
    EXPECT_EQ(ParentName(item.shadow), test.shadowParent) << test.path;
    EXPECT_EQ(ParentName(item.invObject), test.pictureParent) << test.path;
    EXPECT_EQ(ParentName(item.clickShape), test.clickParent) << test.path;
    EXPECT_EQ(item.displayName, test.name) << test.path;
  }
}

TEST_F(IspyItemRefTest, HideLogsAlphaThenVisibilityAndShowsThePicture) {
  ASSERT_NE(OpenShelf(), nullptr);
  cIspyItemRef lamp = Bound("lamp@2");
  lamp.Hide();
  const auto& log = shelf->GetRecord()->m_commands;
  std::vector<std::string> tail;
  // Hide logs two commands for each of three objects, so its work is the last six entries.
  // Stepping back six needs a log at least that long.
  for (auto it = std::prev(log.end(), 6); it != log.end(); ++it)
    tail.push_back(it->path + " " + std::to_string(it->type) + " " + it->args[0]);
  // Type 4 carries an alpha and type 6 a visibility. The order is part of the expectation: item,
  // shadow, then picture, each with its alpha first.
  EXPECT_EQ(tail, (std::vector<std::string>{"lamp@2 4 0.000000", "lamp@2 6 false", "lamp@2_sh 4 0.000000",
                                            "lamp@2_sh 6 false", "lamp@2_inv 4 1.000000", "lamp@2_inv 6 true"}));
  EXPECT_FALSE(lamp.object->IsVisible());
  EXPECT_FALSE(lamp.shadow->IsVisible());
  EXPECT_TRUE(lamp.invObject->IsVisible());

  lamp.Show();
  EXPECT_TRUE(lamp.object->IsVisible());
  EXPECT_FALSE(lamp.invObject->IsVisible());
  // Show reverses the picture too: it is hidden and its alpha is logged as 0 again.
  EXPECT_EQ(LastLogged("lamp@2_inv", 4), "0.000000");
}

TEST_F(IspyItemRefTest, AnObjectOutsideTheLocationStaysUntouched) {
  ASSERT_NE(OpenShelf(), nullptr);
  // Its parent is the default camera, so the object exists in the scene but not in the shelf's
  // tree.
  auto* stray = new cGameObject("stray", bench.Scene()->GetDefaultCamera());
  cIspyItemRef item;
  item.Bind(shelf, stray);
  // Bind still records the location, so an item with a location set may hold an object that does
  // not belong to it.
  EXPECT_EQ(item.location, shelf);
  // Comparing the length of the log shows that Hide wrote no command at all, not merely that the
  // object stayed visible.
  const size_t logged = shelf->GetRecord()->m_commands.size();
  item.Hide();
  EXPECT_EQ(shelf->GetRecord()->m_commands.size(), logged);
  EXPECT_TRUE(stray->IsVisible());
}

}  // namespace
