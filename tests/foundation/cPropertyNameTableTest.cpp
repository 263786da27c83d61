/*
 * Checks that the name table gives each name one lasting id, whether fixed, new or asked for from
 * two threads. The fixture builds a fresh table and registers thirteen fixed names before each
 * test.
 */
#include "foundation/cPropertyNameTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The position in this list is the id, so the order matters and the length must match the 13 in
// SetUp.
const char* const kFixedNames[] = {"sort", "visible", "opaque", "light_rec", "collision",
                                   "3d", "shader", "filter", "model", "intensive",
                                   "alpha_blend", "on_delete", "on_input"};

class cPropertyNameTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    table = GetPropertyNameTable();
    for (int id = 0; id < 13; ++id) table->SetFixedId(kFixedNames[id], id);
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }
  cPropertyNameTable* table = nullptr;
};

TEST_F(cPropertyNameTableTest, FixedNamesKeepTheirIdsAndNewNamesContinueFromTheCount) {
  EXPECT_EQ(table->GetId("sort"), 0);  // not renumbered although 0 is the placeholder
  EXPECT_EQ(table->GetId("visible"), 1);
  EXPECT_EQ(table->GetId("on_input"), 12);
  // An unknown name gets the number of names held plus one: thirteen fixed names give 14, and the
  // first name of an empty table gets 1.
  EXPECT_EQ(table->GetId("text"), 14);
  EXPECT_EQ(table->GetId("text"), 14);
  EXPECT_EQ(table->GetId(""), 15);  // the empty name is a name like any other
  EXPECT_EQ(table->GetId("sort"), 0);
}

TEST_F(cPropertyNameTableTest, NamesInternedBeforeTheFixedIdsKeepTheirEarlyIds) {
  // Destroys the table SetUp filled, so the table member must not be used from here on.
  SingletoneBase::DestroyAll();
  cPropertyNameTable* fresh = GetPropertyNameTable();
  EXPECT_EQ(fresh->GetId("short_name"), 1);
  EXPECT_EQ(fresh->GetId("log_directory"), 2);
  fresh->SetFixedId("sort", 0);
  EXPECT_EQ(fresh->GetId("short_name"), 1);
  EXPECT_EQ(fresh->GetId("sort"), 0);
}

TEST_F(cPropertyNameTableTest, TwoThreadsInterningNewNamesGetDistinctIds) {
  std::vector<int> ids[2];
  auto intern = [this](int thread, std::vector<int>& out) {
    for (int i = 0; i < 1000; ++i) out.push_back(table->GetId("t" + std::to_string(thread) + "_" + std::to_string(i)));
  };
  std::thread a(intern, 0, std::ref(ids[0]));
  std::thread b(intern, 1, std::ref(ids[1]));
  a.join();
  b.join();
  std::set<int> distinct;
  for (const auto& list : ids) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), 2000u);
  EXPECT_EQ(*distinct.begin(), 14);
  // 2000 new names starting at 14 end at 2013, which leaves no gap or duplicate.
  EXPECT_EQ(*distinct.rbegin(), 2013);
  // Asking again gives the same ids.
  EXPECT_EQ(table->GetId("t0_0"), ids[0][0]);
  EXPECT_EQ(table->GetId("t1_999"), ids[1][999]);
}

}  // namespace
