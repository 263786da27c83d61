/*
 * Checks the list through which device resources hear of a lost and a reset device. Probe objects
 * write a letter for the event and their own name into a shared trace string, so a single
 * comparison shows both who was called and in what order. Each test clears the trace first,
 * because it outlives them.
 */
#include <gtest/gtest.h>

#include <string>

#include "graphics/cDeviceResource.h"

namespace {

std::string g_trace;

class cProbe : public cDeviceResource {
 public:
  explicit cProbe(char name) : m_name(name) {}
  void OnLostDevice() override { g_trace += std::string("L") + m_name; }
  void OnResetDevice() override { g_trace += std::string("R") + m_name; }

 private:
  char m_name;
};

TEST(cDeviceResourceTest, ListKeepsOneEntryPerObjectInInsertionOrder) {
  g_trace.clear();
  // Other resources may already be listed, so the counts are compared with this starting value.
  int before = cDeviceResourceList::Count();
  cProbe a('a'), b('b');
  EXPECT_TRUE(cDeviceResourceList::Add(&a));
  EXPECT_TRUE(cDeviceResourceList::Add(&b));
  EXPECT_FALSE(cDeviceResourceList::Add(&a));
  EXPECT_EQ(cDeviceResourceList::Count(), before + 2);
  cDeviceResourceList::LostAll();
  cDeviceResourceList::ResetAll();
  // The refused second Add leaves no trace: each probe is called once per walk, in the order of
  // adding.
  EXPECT_EQ(g_trace, "LaLbRaRb");
  cDeviceResourceList::Remove(&a);
  cDeviceResourceList::Remove(&a);  // absent: nothing
  EXPECT_EQ(cDeviceResourceList::Count(), before + 1);
  EXPECT_TRUE(cDeviceResourceList::Contains(&b));
}

TEST(cDeviceResourceTest, DestroyedMembersAreNotWalked) {
  g_trace.clear();
  auto* gone = new cProbe('x');
  cProbe kept('k');
  cDeviceResourceList::Add(gone);
  cDeviceResourceList::Add(&kept);
  // Nothing calls Remove here, so destroying the object must itself take it off the list;
  // otherwise LostAll would call into freed memory.
  delete gone;
  EXPECT_FALSE(cDeviceResourceList::Contains(gone));
  cDeviceResourceList::LostAll();
  EXPECT_EQ(g_trace, "Lk");
}

}  // namespace
