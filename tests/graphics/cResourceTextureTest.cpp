// The texture resource types over files in a mounted folder: what each type
// makes of its data, the damaged files, the registry and the reload after a
// change of the image format.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/GraphicsTestSupport.h"
#include "TextureTestSupport.h"
#include "graphics/TextureTypes.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceDDSTexture.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cResourceTexture.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceRef.h"
#include "resources/cResourceManager.h"

using namespace textest;

namespace {

// Writes image files into a temporary folder, mounts it and checks what the texture resource types
// make of them. SetUp moves the process into that folder and registers the types, so a test first
// calls Write, then Mount, then Find. Find returns a resource with one more reference, the first
// of which loads it, and the matching Release calls let the last one unload it. The derived
// fixture adds a real device and compares blended pixels read back from the screen. TearDown
// clears the static device hooks, so that no test passes them on to the next.
class cResourceTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = std::filesystem::current_path();
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/mv_tex_XXXXXX";
    m_root = mkdtemp(pattern);
    // Tests use relative paths such as "tex/a.jpg"; they land in the temporary folder only because
    // the process now works there.
    std::filesystem::current_path(m_root);
    // Types are registered before anything is mounted, because a file's extension decides which
    // type of resource is made for it.
    RegisterDdsTextureType();
    RegisterJpgTextureType();
    RegisterJimgTextureType();
    RegisterAlphaTextureType();
    RegisterTextureType();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    // The singletons are gone by now, but these three settings are static and would outlive them.
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    cDirectXGraphics::SetReloadTexturesHook(nullptr);
    // The process leaves the folder before it is deleted, so its working directory stays valid.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_root);
  }

  // Files must be written before their folder is mounted for Find to see them. Missing parent
  // folders are created on the way.
  static void Write(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static void Mount(const std::string& folder) { GetResourceManager()->AddFile(folder); }
  // Lines of warning level and above.
  static std::vector<std::string> Problems() {
    std::vector<std::string> lines;
    // A captured line starts with its level as one digit, as in "2:Texture ...", so anything not
    // starting with 0 is a warning or worse.
    for (const std::string& l : gfxtest::LogLines())
      if (l[0] != '0') lines.push_back(l);
    return lines;
  }
  // The lookup adds a reference: three calls for one name give a count of 3. The caller owes one
  // Release for each call.
  static cResourceITexture* Find(const std::string& name) {
    return static_cast<cResourceITexture*>(cResourceManager::FindTexture(name));
  }

  std::filesystem::path m_root, m_previous;
  gfxtest::sLogCapture m_log;
};

// A texel position, with y counted from the top, and the colour expected there.
struct sPoint {
  int x, y;
  sBgra want;
};

}  // namespace

TEST_F(cResourceTextureTest, EachTypeDecodesItsFiles) {
  const std::string color = TextureFixture("baseline.jpg");
  // The alpha is the mean of the small image's three channels: (96 + 48 + 144) / 3 = 96.
  const sBgra half{kLeft.b, kLeft.g, kLeft.r, (0x60 + 0x30 + 0x90) / 3};
  struct {
    std::string file, bytes;
    sPoint points[2];
  } cases[] = {
      {"jpg.jpg", color, {{4, 4, kLeft}, {60, 28, kRight}}},
      {"progressive.jpg", TextureFixture("progressive.jpg"), {{4, 4, kLeft}, {60, 28, kRight}}},
      {"white.jimg", Pack(color, TextureFixture("alpha_white.jpg")), {{4, 4, kLeft}, {60, 28, kRight}}},
      {"black.jimg",
       Pack(color, TextureFixture("alpha_black.jpg")),
       {{4, 4, {kLeft.b, kLeft.g, kLeft.r, 0}}, {60, 28, {kRight.b, kRight.g, kRight.r, 0}}}},
      // Inside the 32 x 16 alpha image the alpha is the mean of its B, G, R;
      // outside the colour image's own alpha remains.
      {"merged.aimg", Pack(TextureFixture("color.png"), TextureFixture("alpha_small.png")), {{4, 4, half}, {40, 20, kRight}}},
      {"png.png", TextureFixture("color.png"), {{4, 4, kLeft}, {60, 28, kRight}}},
      {"tga.tga", TextureFixture("color.tga"), {{4, 4, kLeft}, {60, 28, kRight}}},
      {"bmp.bmp", TextureFixture("color.bmp"), {{4, 4, kLeft}, {60, 28, kRight}}},
  };
  for (auto& c : cases) Write("tex/" + c.file, c.bytes);
  Mount("tex");
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The resource name is the file name up to the dot, so each case needs a stem of its own.
    cResourceITexture* r = Find(c.file.substr(0, c.file.find('.')));
    ASSERT_NE(r, nullptr);
    cDirectXTexture* t = r->GetTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetFormat(), cTextureFormat::kA8R8G8B8);
    EXPECT_EQ(t->GetRect().right, 64);
    EXPECT_EQ(t->GetRect().bottom, 32);
    // Near allows a small difference, which the JPEG cases need because their compression is
    // lossy.
    for (const sPoint& p : c.points) EXPECT_TRUE(Near(PixelAt(*t, p.x, p.y), p.want)) << p.x << "," << p.y;
    cResourceInfo info;
    r->GetInfo(info);
    // 64 * 32 texels of 4 bytes, 8192 in all, whatever the size of the file.
    EXPECT_EQ(info.m_size, 64 * 32 * 4);
    r->Release();
    // The resource stays in the registry after its last Release, so the pointer can still be used;
    // only its texture is gone.
    EXPECT_EQ(r->GetTexture(), nullptr) << "the last release unloads";
  }
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_EQ(Problems().size(), 0u) << Problems().front();
}

TEST_F(cResourceTextureTest, CmykJpegKeepsItsChannels) {
  Write("tex/cmyk.jpg", TextureFixture("cmyk.jpg"));
  Mount("tex");
  cResourceITexture* r = Find("cmyk");
  ASSERT_NE(r->GetTexture(), nullptr);
  const uint8_t* first = PixelAt(*r->GetTexture(), 0, 0);
  // The fourth byte carries the JPEG's own fourth channel here; an opaque fill would give 255.
  EXPECT_NE(first[3], 255);
  EXPECT_TRUE(Near(PixelAt(*r->GetTexture(), 50, 30), {first[0], first[1], first[2], first[3]}, 2));
  r->Release();
}

TEST_F(cResourceTextureTest, DdsUploadsTheTopLevelAsStored) {
  // DXT sizes count blocks of 4 x 4 texels, 8 bytes each for DXT1 and 16 for DXT3 and DXT5. At 256
  // x 128, DXT1 has 64 blocks a row, so the pitch is 512, and 32 rows make 16384. ARGB is plain:
  // 64 * 4 = 256 bytes a row, 64 rows.
  struct {
    std::string file, bytes;
    int format;
    uint32_t width, height, pitch, size;
  } cases[] = {
      {"dxt1.dds", TextureFixture("dxt1_256x128.dds"), cTextureFormat::kDXT1, 256, 128, 512, 16384},
      {"dxt5.dds", TextureFixture("dxt5_256x128.dds"), cTextureFormat::kDXT5, 256, 128, 1024, 32768},
      {"dxt3.dds", Dds(64, 32, "DXT3", 0, 0, 0, 0, 64 * 32), cTextureFormat::kDXT3, 64, 32, 256, 2048},
      {"argb.dds", TextureFixture("argb_64x64.dds"), cTextureFormat::kA8R8G8B8, 64, 64, 256, 16384},
  };
  for (auto& c : cases) Write("tex/" + c.file, c.bytes);
  Mount("tex");
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    cResourceITexture* r = Find(c.file.substr(0, c.file.find('.')));
    ASSERT_NE(r, nullptr);
    cDirectXTexture* t = r->GetTexture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetFormat(), c.format);
    EXPECT_EQ(t->GetWidth(), c.width);
    EXPECT_EQ(t->GetHeight(), c.height);
    cDirectXTexture::sLockedRect locked;
    ASSERT_TRUE(t->Lock(locked));
    EXPECT_EQ(locked.pitch, c.pitch);
    // A DDS file has 128 bytes before its pixels, the 4-byte magic and a 124-byte header. The size
    // is checked first so that substr below gets the full range.
    ASSERT_GE(c.bytes.size(), 128 + c.size);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(locked.bits), c.size), c.bytes.substr(128, c.size));
    cResourceInfo info;
    r->GetInfo(info);
    EXPECT_EQ(info.m_size, int(c.width * c.height * 4)) << "DXT counts 4 bytes a pixel";
    r->Release();
  }
  EXPECT_EQ(Problems().size(), 0u) << Problems().front();
}

// A damaged file must leave no texture and log one error of level 2 with its name. The loaded flag
// records what a direct Load answers: the DDS cases report false, while the JPG and JIMG cases
// report true although no texture was made.
TEST_F(cResourceTextureTest, DamagedFilesLogAndLeaveNoTexture) {
  const std::string color = TextureFixture("baseline.jpg"), alpha = TextureFixture("alpha_white.jpg");
  const std::string dxt1 = TextureFixture("dxt1_256x128.dds");
  const std::string ddsFailed = "DDS Texture ['%s'] loading failed.\n";
  const std::string failed = "Texture ['%s'] loading failed.\n";
  // Each DDS case isolates one fault: a missing last byte, a header shorter than 128 bytes, a size
  // of 0, a size that is not whole 4 x 4 blocks, and a width of 20000. The last has its full data,
  // 5000 blocks of 8 bytes = 40000, so only the width can be the reason.
  struct {
    std::string file, bytes, line;
    bool loaded;
  } cases[] = {
      {"truncated.dds", dxt1.substr(0, dxt1.size() - 1), ddsFailed, false},
      {"header.dds", dxt1.substr(0, 100), ddsFailed, false},
      {"empty.dds", Dds(0, 0, "DXT1", 0, 0, 0, 0, 0), ddsFailed, false},
      {"odd.dds", Dds(6, 6, "DXT1", 0, 0, 0, 0, 18), ddsFailed, false},
      {"huge.dds", Dds(20000, 4, "DXT1", 0, 0, 0, 0, 40000), ddsFailed, false},
      {"colorpast.jimg", Pack(color, alpha, int64_t(color.size() + alpha.size())), failed, true},
      {"alphapast.jimg", Pack(color, alpha, -1, int64_t(alpha.size() + 1)), failed, true},
      {"garbage.jpg", "garbage bytes, not a picture", failed, true},
  };
  for (auto& c : cases) Write("tex/" + c.file, c.bytes);
  Mount("tex");
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string name = c.file.substr(0, c.file.find('.'));
    cResourceITexture* r = Find(name);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetTexture(), nullptr);
    std::string line = c.line;
    // The message is kept as a format string, and its two characters %s are replaced by the
    // resource name.
    line.replace(line.find("%s"), 2, name);
    EXPECT_EQ(m_log.Count("2:" + line), 1) << line;
    r->Release();
    // The direct Load below fails again and may log again, so the lines are dropped first.
    gfxtest::LogLines().clear();
    EXPECT_EQ(r->Load(), c.loaded);
    // Load was called without taking a reference, so no Release would undo it and Unload is called
    // by hand.
    r->Unload();
  }
}

// Here a texture object does exist after the failure, unlike in the damaged files above. All four
// channels must be exactly 0, so the tolerance is 0, and a blended draw would show nothing.
TEST_F(cResourceTextureTest, FailedDecodesLeaveTransparentBlack) {
  // A greyscale "jpg" is not decoded; a damaged alpha part fails the JIMG.
  Write("tex/grey.jpg", TextureFixture("grey.jpg"));
  Write("tex/badalpha.jimg", Pack(TextureFixture("baseline.jpg"), "garbage"));
  Mount("tex");
  for (const char* name : {"grey", "badalpha"}) {
    SCOPED_TRACE(name);
    cResourceITexture* r = Find(name);
    ASSERT_NE(r->GetTexture(), nullptr);
    EXPECT_EQ(m_log.Count(std::string("2:Texture ['") + name + "'] loading failed.\n"), 1);
    for (auto [x, y] : {std::pair{0, 0}, {4, 4}, {63, 31}})
      EXPECT_TRUE(Near(PixelAt(*r->GetTexture(), x, y), {0, 0, 0, 0}, 0));
    r->Release();
  }
}

TEST_F(cResourceTextureTest, UnknownDdsFormatIsRefusedButCountsAsLoaded) {
  // The masks describe 5, 6 and 5 bits, so 8 x 8 texels of 2 bytes need the 128 bytes given. The
  // file is complete and only its format is refused.
  Write("tex/rgb565.dds", Dds(8, 8, "", 0, 0xf800, 0x07e0, 0x001f, 128));
  Mount("tex");
  cResourceITexture* r = Find("rgb565");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetTexture(), nullptr);
  std::vector<std::string> lines = Problems();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "2:DXT format unrecognized");
  EXPECT_EQ(lines[1], "2:Texture ['rgb565'] loading failed. DXT textures is not supported.\n");
  // Load answers true although GetTexture returned null, so its result does not prove that there
  // is a texture.
  EXPECT_TRUE(r->Load());
  r->Release();
}

TEST_F(cResourceTextureTest, FailedAlphaImageIsFatal) {
  Write("tex/bad.aimg", Pack("not an image", "nor this"));
  Write("tex/nothing.aimg", "");
  Mount("tex");
  for (const char* name : {"bad", "nothing"}) {
    cResourceITexture* r = Find(name);
    EXPECT_EQ(r->GetTexture(), nullptr);
    // Level 3 is the fatal level. Both files reach it once, and the empty one also logs the same
    // text at level 2, which the check after the loop counts.
    EXPECT_EQ(m_log.Count(std::string("3:Texture ['") + name + "' ] empty.\n"), 1) << name;
    r->Release();
  }
  EXPECT_EQ(m_log.Count("2:Texture ['nothing' ] empty.\n"), 1);
}

TEST_F(cResourceTextureTest, CompressibleByTypeAndSourceName) {
  // For the "texture" type the ending decides, and it is compared exactly: ".png" and ".jpg" are
  // not compressible, but ".PNG" counts as a different ending and a bare "png" has no dot. The
  // other types give one fixed answer here.
  struct {
    const char* type;
    const char* path;
    bool compressible;
  } cases[] = {
      {"texture", "a/pic.png", false}, {"texture", "a/pic.tga", true},   {"texture", "a/pic.PNG", true},
      {"texture", "a/pic.jpg", false}, {"texture", "png", true},         {"dds_texture", "a.dds", false},
      {"jpg_texture", "a.jpg", false}, {"jimg_texture", "a.jimg", false}, {"alpha_texture", "a.aimg", true},
  };
  for (auto& c : cases) {
    // The resource is only created, never loaded, so the paths need not exist. The caller owns it
    // and deletes it at the end of the pass.
    cResource* r = GetResourceManager()->CreateResource(c.type, "r", cResourceSource(c.path, false));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->TypeName()), c.type);
    EXPECT_EQ(r->IsCompressible(), c.compressible) << c.type << " " << c.path;
    EXPECT_TRUE(r->CanWriteUnloaded());
    delete r;
  }
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("gim"), "texture");
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("aimg"), "alpha_texture");
}

// Both files become the name "a" in one registry shared by all texture types, so the order of the
// mounts decides. The replacement gives one warning, which names the later type.
TEST_F(cResourceTextureTest, LaterDuplicateNameWins) {
  Write("one/a.jpg", TextureFixture("baseline.jpg"));
  Write("two/a.dds", TextureFixture("dxt1_256x128.dds"));
  Mount("one");
  Mount("two");
  int warnings = 0;
  for (const std::string& l : Problems())
    if (l.find("Duplicated:") != std::string::npos) {
      ++warnings;
      EXPECT_NE(l.find("dds_texture"), std::string::npos) << l;
    }
  EXPECT_EQ(warnings, 1);
  cResourceITexture* a = Find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->TypeName(), "dds_texture");
  a->Release();
}

TEST_F(cResourceTextureTest, TextureRefHoldsOneReference) {
  Write("tex/pic.png", TextureFixture("color.png"));
  Mount("tex");
  {
    cTextureRef ref;
    ASSERT_TRUE(ref.SetByName("pic"));
    cDirectXTexture* loaded = ref->GetTexture();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(ref.SetByName("pic"));
    EXPECT_EQ(ref->GetRefCount(), 1);
    EXPECT_EQ(ref->GetTexture(), loaded) << "setting the same name again does not reload";
    // A failed lookup drops the reference held so far. It was the only one, so the texture is
    // unloaded while the resource stays registered.
    EXPECT_FALSE(ref.SetByName("missing"));
    EXPECT_EQ(static_cast<cResourceITexture*>(GetTextureRegistry()["pic"])->GetTexture(), nullptr);
  }
}

TEST_F(cResourceTextureTest, TheDeviceRegistersTheTypes) {
  // This wipes what SetUp registered, so the types found below can come only from creating the
  // graphics object.
  SingletoneBase::DestroyAll();
  cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
  cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  GetGraphics();
  for (auto [extension, type] : {std::pair{"dds", "dds_texture"}, {"jpg", "jpg_texture"}, {"jimg", "jimg_texture"},
                                 {"aimg", "alpha_texture"}, {"png", "texture"}, {"bmp", "texture"}})
    EXPECT_EQ(GetResourceManager()->GetTypeByExtension(extension), type);
}

TEST_F(cResourceTextureTest, ReloadAfterFormatChangeKeepsReferences) {
  cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
  cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  // The hook is what makes a format change reach the textures; SelectTextureFormat calls it to
  // have them loaded again.
  cDirectXGraphics::SetReloadTexturesHook(&cResourceITexture::ReloadAll);
  cDirectXGraphics* g = GetGraphics();
  ASSERT_TRUE(g->CreateDevice(g->GetSettings()));
  g->SelectTextureFormat(true);
  ASSERT_EQ(cDirectXGraphics::GetImageFormat(), cTextureFormat::kA8R8G8B8);

  Write("tex/pic.png", TextureFixture("color.png"));
  Write("tex/idle.png", TextureFixture("color.png"));
  Mount("tex");
  cResourceITexture* pic = Find("pic");
  // The extra lookups raise the count to 3, so a reload that dropped or doubled references would
  // show.
  Find("pic");
  Find("pic");
  ASSERT_EQ(pic->GetRefCount(), 3);
  EXPECT_EQ(pic->GetTexture()->GetFormat(), cTextureFormat::kA8R8G8B8);

  g->SelectTextureFormat(false);
  EXPECT_EQ(pic->GetRefCount(), 3);
  // The texture is fetched again after the change, because a reload may replace the object an
  // earlier pointer referred to.
  ASSERT_NE(pic->GetTexture(), nullptr);
  EXPECT_EQ(pic->GetTexture()->GetFormat(), cTextureFormat::kDXT3) << "loaded again in the new format";
  EXPECT_EQ(pic->GetTexture()->GetRect().right, 64);
  // Reading the registry takes no reference, so "idle" stays at 0, and the reload must not load a
  // texture that nobody holds.
  cResource* idle = GetTextureRegistry()["idle"];
  EXPECT_EQ(idle->GetRefCount(), 0);
  EXPECT_EQ(static_cast<cResourceITexture*>(idle)->GetTexture(), nullptr);

  g->SelectTextureFormat(true);
  EXPECT_EQ(pic->GetTexture()->GetFormat(), cTextureFormat::kA8R8G8B8);
  for (int i = 0; i < 3; ++i) pic->Release();
  EXPECT_EQ(pic->GetTexture(), nullptr);
}

namespace {

// Texture resources drawn through the OpenGL device on the offscreen driver,
// blended over a black and white checker.
class cResourceTextureDrawTest : public cResourceTextureTest {
 protected:
  // Five floats, 20 bytes, in the order that vertex format 258 expects: position, then one texture
  // set.
  struct sVertex {
    float x, y, z, u, v;
  };

  void SetUp() override {
    cResourceTextureTest::SetUp();
    // The last argument 0 keeps a driver already set in the environment. This must come before the
    // device is created, which is when SDL reads it.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
    gfxtest::Screen() = platform::sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    graphics = GetGraphics();
    cVideoSettings s = graphics->GetSettings();
    s.window = true;
    ASSERT_TRUE(graphics->CreateDevice(s)) << "no OpenGL 3.3 device";
    // The 32-bit format is chosen before any texture loads, so the pixels compared later have not
    // been through DXT compression on loading.
    graphics->SelectTextureFormat(true);
    m_transforms.SetPixelOffset(true);
    graphics->BeginFrame();
    gfxtest::ApplyScreenView(m_camera);
    cSamplerState point;
    // Point sampling takes a single texel, so colours next to an edge in the checker or the image
    // do not mix.
    point.filter = cSamplerState::kPoint;
    graphics->SetSamplerState(0, graphics->GetSamplerState(point));
    // Black top-left and bottom-right, white elsewhere.
    const uint8_t px[16] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255};
    // Two texels of 4 bytes give a pitch of 8, and two rows give 16 bytes.
    ASSERT_TRUE(m_checker.CreateFromPixels(2, 2, cTextureFormat::kA8R8G8B8, px, 16, 8));
  }
  // The vertex buffer is freed and the record of the bound one cleared while the device still
  // exists; the base TearDown destroys it.
  void TearDown() override {
    m_quad.reset();
    cDirectXVertexBuffer::ForgetCurrent();
    cResourceTextureTest::TearDown();
  }

  // A 64 x 32 quad whose lower-left corner is at world (x, 100); v = 0 on top.
  void DrawQuad(float x) {
    const float y = 100, w = 64, h = 32;
    // The corners run lower left, upper left, upper right, lower right. World y grows upwards but
    // texture rows count down, so v is 1 at y = 100 and 0 at y = 132.
    const sVertex v[4] = {{x, y, 0, 0, 1}, {x, y + h, 0, 0, 0}, {x + w, y + h, 0, 1, 0}, {x + w, y, 0, 1, 1}};
    m_quad = std::make_unique<cDirectXVertexBuffer>();
    m_quad->Init(258);
    m_quad->Assign(v, 4);
    m_quad->Bind();
    graphics->GetDevice()->SetIndices(graphics->GetQuadIndexBuffer());
    // The checker and the texture are drawn at the same depth, so a depth test could reject the
    // second quad.
    graphics->SetZEnable(false);
    // Four vertices and two triangles, using the shared index buffer for quads.
    graphics->DrawIndexed(0, 4, 0, 2);
  }
  // Switching on uses the defaults of cBlendState. Switching off also marks the six operation and
  // factor fields as unused.
  void SetBlend(bool on) {
    cBlendState blend;
    blend.enable = on;
    if (!on) blend.blendOp = blend.source = blend.destination = blend.alphaOp = blend.alphaSource =
        blend.alphaDestination = cBlendState::kUnused;
    graphics->SetBlendState(graphics->GetBlendState(blend));
  }
  // Texel (tx, ty) of a quad drawn at world x; rows count from the top.
  std::array<uint8_t, 4> Read(float x, int tx, int ty) {
    std::vector<uint8_t> px;
    // The view is 768 pixels high and the quad's top edge is at world y 132, so texture row 0 is
    // screen row 768 - 132 = 636. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(graphics->GetDevice()->ReadPixels(0, uint32_t(x) + tx, 768 - 132 + ty, 1, 1, px));
    // The alpha read from the screen is replaced by 255, so the comparison covers the three colour
    // channels only.
    return {px[0], px[1], px[2], 255};
  }

  cDirectXGraphics* graphics = nullptr;
  cGraphicsTransforms m_transforms;
  cCameraView m_camera;
  cDirectXTexture m_checker;
  std::unique_ptr<cDirectXVertexBuffer> m_quad;
};

}  // namespace

TEST_F(cResourceTextureDrawTest, BlendedOverTheChecker) {
  Write("tex/jpg.jpg", TextureFixture("baseline.jpg"));
  Write("tex/jimg.jimg", Pack(TextureFixture("baseline.jpg"), TextureFixture("alpha_large.jpg")));
  Write("tex/aimg.aimg", Pack(TextureFixture("color.png"), TextureFixture("alpha_small.png")));
  Write("tex/dds.dds", TextureFixture("dxt5_256x128.dds"));
  Mount("tex");
  // Only the aimg case has two alphas: its small alpha image covers the top-left 32 x 16 texels,
  // and elsewhere the colour image stays opaque.
  struct {
    const char* name;
    int alphaTopLeft, alphaElsewhere;
  } cases[] = {{"jpg", 255, 255}, {"jimg", 0x60, 0x60}, {"aimg", 96, 255}, {"dds", 128, 128}};
  float x = 100;
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    cResourceITexture* r = Find(c.name);
    ASSERT_NE(r->GetTexture(), nullptr);
    // The checker goes down first without blending, so whatever an earlier draw left there cannot
    // show through.
    SetBlend(false);
    m_checker.Bind(0);
    DrawQuad(x);
    SetBlend(true);
    r->GetTexture()->Bind(0);
    DrawQuad(x);
    // Texel, its colour, the checker under it.
    struct {
      int tx, ty;
      sBgra color;
      int background;
      bool topLeft;
    } points[] = {{8, 4, kLeft, 0, true}, {40, 4, kRight, 255, false}, {8, 20, kLeft, 255, false},
                  {56, 28, kRight, 0, false}};
    for (auto& p : points) {
      int a = p.topLeft ? c.alphaTopLeft : c.alphaElsewhere;
      // Ordinary source-alpha blending in whole numbers: a channel of 200 with alpha 96 gives 200
      // * 96 / 255 = 75 over black, and (19200 + 255 * 159) / 255 = 234 over white. The tolerance
      // of 8 absorbs rounding and JPEG loss.
      auto mix = [&](int s) { return (s * a + p.background * (255 - a)) / 255; };
      EXPECT_TRUE(Near(Read(x, p.tx, p.ty).data(), {mix(p.color.b), mix(p.color.g), mix(p.color.r), 255}, 8))
          << p.tx << "," << p.ty;
    }
    r->Release();
    // The quads are 64 wide, so steps of 100 keep them apart.
    x += 100;
  }
}
