// Vertex and index buffers against the recording device: growth, locks,
// formats, binding, reset behaviour; element offsets; view clones.

#include <gtest/gtest.h>

#include <cstring>

#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cVertexBufferView.h"
#include "graphics/cVertexDeclaration.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

// Puts a supplied device behind the graphics interface without the singleton. The device belongs
// to the test, so the destructor detaches it before the base class is destroyed.
class cBufferGraphics : public cGraphics {
 public:
  explicit cBufferGraphics(cRenderDevice* device) { SetDevice(device); }
  ~cBufferGraphics() override { SetDevice(nullptr); }
};

class cDirectXVertexBufferTest : public ::testing::Test {
 protected:
  // The current buffers are remembered statically. Without this, the next test could compare its
  // buffers with one that no longer exists and skip a bind.
  void TearDown() override {
    cDirectXVertexBuffer::ForgetCurrent();
    cDirectXIndexBuffer::ForgetCurrent();
  }
  // Declared before graphics, so it is built first and destroyed last; graphics keeps a pointer to
  // it.
  cRecordingDevice device{sRdPresentParams{}};
  cBufferGraphics graphics{&device};
};

// The capacity becomes n + n / 10 + 2 in whole numbers, but just when n no longer fits: 10 gives
// 10 + 1 + 2 = 13, 13 still fits, and 14 gives 14 + 1 + 2 = 17. Shrinking changes the count and
// keeps the storage.
TEST_F(cDirectXVertexBufferTest, ResizeGrowsByATenthPlusTwo) {
  cDirectXVertexBuffer vb;
  vb.Init(258);
  // Format 258 is 0x102, a position of three floats and one pair of texture coordinates: 12 + 8 =
  // 20 bytes.
  EXPECT_EQ(vb.GetStride(), 20u);
  vb.Resize(10);
  EXPECT_EQ(vb.GetCapacity(), 13u);
  vb.Resize(13);
  EXPECT_EQ(vb.GetCapacity(), 13u);
  EXPECT_EQ(vb.GetCount(), 13u);
  vb.Resize(14);
  EXPECT_EQ(vb.GetCapacity(), 17u);
  vb.Resize(3);
  EXPECT_EQ(vb.GetCapacity(), 17u);
  EXPECT_EQ(vb.GetCount(), 3u);
}

TEST_F(cDirectXVertexBufferTest, LockRangesAndFlags) {
  cDirectXVertexBuffer vb;
  vb.Init(258);
  vb.Resize(4);
  // The start equals the number of vertices, so it is already past the end and the lock is
  // refused.
  EXPECT_EQ(vb.Lock(4, 1, 0), nullptr);
  // A count of 0 asks for the whole buffer, which makes this pointer the base for the next check.
  uint8_t* all = static_cast<uint8_t*>(vb.Lock(0, 0, 0));
  ASSERT_NE(all, nullptr);
  vb.Unlock();
  // Vertex 2 starts 2 x 20 = 40 bytes in. A count beyond the end is accepted as long as the start
  // is valid.
  EXPECT_EQ(static_cast<uint8_t*>(vb.Lock(2, 100, 0)), all + 40);
  vb.Unlock();
  // A static buffer is never discarded; a dynamic one is.
  vb.Lock(0, 0, cDirectXVertexBuffer::kLockDiscard);
  EXPECT_EQ(vb.GetLastDeviceLock(), uint32_t(cDirectXVertexBuffer::dlNone));
  vb.Unlock();
  // When both flags are given, read-only wins, since discarding would throw away what the caller
  // wants to read.
  vb.Lock(0, 0, cDirectXVertexBuffer::kLockReadOnly | cDirectXVertexBuffer::kLockDiscard);
  EXPECT_EQ(vb.GetLastDeviceLock(), uint32_t(cDirectXVertexBuffer::dlReadOnly));
  vb.Unlock();
  vb.SetDynamic(true);
  // The size is set again after the switch, so that there are four vertices to lock whatever the
  // switch did to the storage.
  vb.Resize(4);
  vb.Lock(0, 0, cDirectXVertexBuffer::kLockDiscard);
  EXPECT_EQ(vb.GetLastDeviceLock(), uint32_t(cDirectXVertexBuffer::dlDiscard));
  vb.Unlock();
}

TEST_F(cDirectXVertexBufferTest, SettingTheSameFormatKeepsEverything) {
  sVertexElement first[] = {{0, 0, cVertexDeclaration::dtFloat3, 0, cVertexDeclaration::duPosition, 0},
                            {0xff, 0, cVertexDeclaration::dtUnused, 0, 0, 0}};
  sVertexElement second[] = {{0, 0, cVertexDeclaration::dtFloat4, 0, cVertexDeclaration::duPosition, 0},
                             {0xff, 0, cVertexDeclaration::dtUnused, 0, 0, 0}};
  cDirectXVertexBuffer vb;
  vb.Init(-1, first, 2);
  vb.Resize(5);
  // The second layout would need 16 bytes a vertex, yet the stride stays 12. The format code -1 is
  // unchanged, and that alone decides that nothing is rebuilt. The capacity is still 5 + 0 + 2 =
  // 7.
  vb.SetFormat(-1, second, 2);
  EXPECT_EQ(vb.GetStride(), 12u);
  EXPECT_EQ(vb.GetCapacity(), 7u);
  // A different code does start afresh: the storage is dropped, and so is the declaration, because
  // 258 describes the vertex by itself.
  vb.SetFormat(258);
  EXPECT_EQ(vb.GetStride(), 20u);
  EXPECT_EQ(vb.GetCapacity(), 0u);
  EXPECT_EQ(vb.GetDeclaration(), nullptr);
}

TEST_F(cDirectXVertexBufferTest, BindingTwiceSetsTheStreamOnce) {
  float v[5 * 4] = {};
  cDirectXVertexBuffer vb;
  vb.Init(258);
  // Assigning four vertices goes through the same growth as Resize, hence room for six on the
  // device.
  vb.Assign(v, 4);
  vb.Bind();
  vb.Bind();
  EXPECT_EQ(device.Count("SetStreamSource"), 1);
  EXPECT_EQ(device.Count("SetFVF(102)"), 1);
  EXPECT_EQ(device.Count("CreateVertexBuffer(120,0)"), 1);  // 6 x 20 bytes
  EXPECT_EQ(device.Count("UpdateVertexBuffer"), 1);
  // Writing into the bound buffer reaches the device at once.
  vb.Lock(1, 1, 0);
  vb.Unlock();
  EXPECT_TRUE(device.Has("UpdateVertexBuffer(1,20,20)"));
}

TEST_F(cDirectXVertexBufferTest, IndexBufferAssignSizesExactly) {
  const uint16_t idx[6] = {0, 1, 2, 2, 3, 0};
  cDirectXIndexBuffer ib;
  // Unlike the vertex buffer, assigning here leaves no spare room: six indices of two bytes make
  // 12 bytes. An explicit Resize does add the reserve, so 10 gives 13.
  ib.Assign(idx, 6);
  EXPECT_EQ(ib.GetCapacity(), 6u);
  EXPECT_EQ(ib.GetCount(), 6u);
  ib.SetCurrent();
  ib.SetCurrent();
  EXPECT_EQ(device.Count("SetIndices"), 1);
  EXPECT_EQ(device.Count("CreateIndexBuffer(12,0)"), 1);
  EXPECT_EQ(ib.Lock(6, 0, 0), nullptr);
  ib.Resize(10);
  EXPECT_EQ(ib.GetCapacity(), 13u);
}

TEST_F(cDirectXVertexBufferTest, ElementOffsets) {
  sVertexElement decl[] = {{0, 0, cVertexDeclaration::dtFloat3, 0, cVertexDeclaration::duPosition, 0},
                           {0, 12, cVertexDeclaration::dtFloat3, 0, cVertexDeclaration::duNormal, 0},
                           {0, 24, cVertexDeclaration::dtColor, 0, cVertexDeclaration::duColor, 0},
                           {0, 28, cVertexDeclaration::dtFloat2, 0, cVertexDeclaration::duTexCoord, 0},
                           {0, 36, cVertexDeclaration::dtFloat2, 0, cVertexDeclaration::duTexCoord, 1},
                           {0xff, 0, cVertexDeclaration::dtUnused, 0, 0, 0}};
  // An element that the vertex lacks gives the stride, not an error: 64 in format 258 gives 20,
  // and 16 in format 322 gives 24. Texture coordinates are counted in steps of 256, so 512 is the
  // second set.
  struct {
    cVertexDeclaration format;
    uint32_t element, offset;
  } cases[] = {
      {cVertexDeclaration(258u), 2, 0},      {cVertexDeclaration(258u), 256, 12},
      {cVertexDeclaration(258u), 512, 20},   {cVertexDeclaration(258u), 64, 20},
      {cVertexDeclaration(322u), 64, 12},    {cVertexDeclaration(322u), 256, 16},
      {cVertexDeclaration(322u), 16, 24},    {cVertexDeclaration(0x112u), 16, 12},
      {cVertexDeclaration(0x112u), 256, 24}, {cVertexDeclaration(0x112u), 64, 32},
      {cVertexDeclaration(decl, 6), 2, 0},   {cVertexDeclaration(decl, 6), 16, 12},
      {cVertexDeclaration(decl, 6), 256, 28}, {cVertexDeclaration(decl, 6), 512, 36},
      {cVertexDeclaration(decl, 6), 768, 44}, {cVertexDeclaration(decl, 6), 64, 44},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.format.GetElementOffset(c.element), c.offset) << c.format.GetFvf() << " element " << c.element;
  // The last element starts at 36 and takes two floats, 36 + 8 = 44. The closing 0xff entry adds
  // nothing.
  EXPECT_EQ(cVertexDeclaration(decl, 6).GetStride(), 44u);
  // The sum of the standard flags: position 0x002, normal 0x010, diffuse colour 0x040 and two
  // texture coordinate sets 0x200.
  EXPECT_EQ(cVertexDeclaration(decl, 6).ToFvf(), 0x252u);
}

TEST_F(cDirectXVertexBufferTest, ViewCloneCopiesTheRange) {
  float v[5 * 6];
  for (int i = 0; i < 30; ++i) v[i] = float(i);
  cDirectXVertexBuffer vb;
  vb.Init(258);
  vb.Assign(v, 6);
  // The end is exclusive, so this view covers vertices 2, 3 and 4. With five floats a vertex, its
  // data starts at v + 10.
  cVertexBufferView view{&vb, 2, 5};
  auto copy = view.Clone(true);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetCount(), 3u);
  EXPECT_EQ(copy->GetFormat(), 258);
  EXPECT_TRUE(copy->IsDynamic());
  EXPECT_EQ(std::memcmp(copy->GetData(), v + 10, 3 * 20), 0);
  // The end lies beyond the six vertices. The clone is refused as a whole instead of being cut to
  // the two that exist.
  cVertexBufferView past{&vb, 4, 9};
  EXPECT_EQ(past.Clone(false), nullptr);
}

// Resets are driven by the graphics singleton, so these tests use it with the recording factory in
// place of the small class above.
class cBufferResetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
};

TEST_F(cBufferResetTest, ResetLosesDynamicContentUntilAssigned) {
  cDirectXGraphics* g = GetGraphics();
  cVideoSettings s = g->GetSettings();
  s.window = true;
  ASSERT_TRUE(g->CreateDevice(s));
  float v[5 * 4] = {1, 2, 3};
  cDirectXVertexBuffer dynamicVb, staticVb;
  dynamicVb.Init(258);
  dynamicVb.SetDynamic(true);
  // Repeating the call must not register the buffer twice: the single SetDynamic(false) at the end
  // has to take it off the list.
  dynamicVb.SetDynamic(true);
  EXPECT_TRUE(cDeviceResourceList::Contains(&dynamicVb));
  staticVb.Init(258);
  dynamicVb.Assign(v, 4);
  staticVb.Assign(v, 4);
  dynamicVb.Bind();
  // The request just marks the reset as due; ResetIfNeeded carries it out.
  g->RequestReset();
  ASSERT_TRUE(g->ResetIfNeeded());
  EXPECT_TRUE(dynamicVb.IsContentLost());
  EXPECT_FALSE(staticVb.IsContentLost());
  // The reset takes the device buffer and the content, not the bookkeeping. Capacity and count
  // stay, so the owner can fill the buffer again without sizing it, and assigning clears the lost
  // state.
  EXPECT_EQ(dynamicVb.GetCapacity(), 6u);
  EXPECT_EQ(dynamicVb.GetCount(), 4u);
  EXPECT_EQ(dynamicVb.GetHandle(), 0u);
  dynamicVb.Assign(v, 4);
  EXPECT_FALSE(dynamicVb.IsContentLost());
  dynamicVb.SetDynamic(false);
  EXPECT_FALSE(cDeviceResourceList::Contains(&dynamicVb));
}

}  // namespace
