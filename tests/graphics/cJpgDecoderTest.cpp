// The JPEG and JIMG decoders over fixture files: where each channel lands in
// the texture pixels, and damaged data failing without touching memory
// outside the image.

#include "graphics/cJpgDecoder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "TextureTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cJimgDecoder.h"

using namespace textest;

namespace {

// Decodes small JPEG and JIMG fixtures into a buffer filled with this marker byte, so that a byte
// nobody wrote can be told from a decoded one. DecodeInto reads the header and then the pixels
// with either decoder, and its result tells the two stages apart. The pixel checks sample points
// near the edges and compare them with the expected left and right colours. The final test leaves
// the raw buffer behind and goes from streams to finished textures.
constexpr uint8_t kUnwritten = 0xAB;

// A 64 x 32 target with a padded pitch, pre-filled so that untouched bytes
// show; the padding must stay as it is.
struct sTarget {
  // Each row holds 256 bytes of pixels and 12 of padding, 268 in all, so a decoder that ignores
  // the pitch writes into the padding.
  static constexpr uint32_t kPitch = 64 * 4 + 12;
  std::vector<uint8_t> bits = std::vector<uint8_t>(size_t(kPitch) * 32, kUnwritten);
  // Steps by pitch and not by width: pixel (4, 4) starts at byte 4 * 268 + 4 * 4 = 1088.
  const uint8_t* At(int x, int y) const { return bits.data() + size_t(y) * kPitch + size_t(x) * 4; }
  bool PaddingUntouched() const {
    for (int y = 0; y < 32; ++y)
      for (uint32_t i = 64 * 4; i < kPitch; ++i)
        if (bits[size_t(y) * kPitch + i] != kUnwritten) return false;
    return true;
  }
  bool Untouched() const {
    for (uint8_t b : bits)
      if (b != kUnwritten) return false;
    return true;
  }
};

// Returns 0 when the header does not read, and otherwise whatever Decode returns, so a -1 means
// that the header was fine and the pixels failed. Width and height are set by the header read and
// stay usable after a failed decode.
template <class Decoder>
int DecodeInto(const std::string& data, sTarget& target, int& w, int& h) {
  Decoder decoder(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  if (decoder.ReadHeader(w, h) != 1) return 0;
  return decoder.Decode(target.bits.data(), sTarget::kPitch);
}

}  // namespace

TEST(cJpgDecoderTest, ThreeChannelJpegsGiveBgrWithOpaqueAlpha) {
  // Both encodings have to give the same picture, so they share one set of checks.
  for (const char* file : {"baseline.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(file);
    sTarget t;
    int w = 0, h = 0;
    ASSERT_EQ(DecodeInto<cJpgDecoder>(TextureFixture(file), t, w, h), 1);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_TRUE(Near(t.At(4, 4), kLeft));
    EXPECT_TRUE(Near(t.At(0, 31), kLeft));
    EXPECT_TRUE(Near(t.At(60, 20), kRight));
    EXPECT_TRUE(Near(t.At(63, 0), kRight));
    EXPECT_TRUE(t.PaddingUntouched());
  }
}

TEST(cJpgDecoderTest, CmykJpegKeepsItsFourBytes) {
  sTarget t;
  int w = 0, h = 0;
  ASSERT_EQ(DecodeInto<cJpgDecoder>(TextureFixture("cmyk.jpg"), t, w, h), 1);
  // The picture has a single colour, so its first pixel serves as the reference for the others and
  // no converted CMYK value has to be written down here.
  const uint8_t* first = t.At(0, 0);
  EXPECT_NE(first[3], 255) << "alpha is the fourth channel, not forced";
  for (auto [x, y] : {std::pair{10, 5}, {33, 17}, {63, 31}})
    EXPECT_TRUE(Near(t.At(x, y), {first[0], first[1], first[2], first[3]}, 2)) << x << "," << y;
  EXPECT_TRUE(t.PaddingUntouched());
}

TEST(cJpgDecoderTest, GreyJpegFailsWithoutWriting) {
  sTarget t;
  int w = 0, h = 0;
  // The -1 comes from the pixel stage, since a header failure would have given 0.
  EXPECT_EQ(DecodeInto<cJpgDecoder>(TextureFixture("grey.jpg"), t, w, h), -1);
  EXPECT_EQ(w, 64) << "the header itself reads";
  EXPECT_TRUE(t.Untouched());
}

TEST(cJpgDecoderTest, DamagedDataFailsOrStaysInside) {
  std::string good = TextureFixture("baseline.jpg");
  int w = 0, h = 0;
  // The three inputs are text that is no JPEG, no bytes at all, and a real file cut after 20
  // bytes, before its header is complete.
  for (const std::string& bad : {std::string("not a jpeg at all"), std::string(), good.substr(0, 20)}) {
    cJpgDecoder decoder(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
    EXPECT_EQ(decoder.ReadHeader(w, h), -1) << bad.size();
    uint8_t pixel[4] = {};
    // Decoding without a successful header read must be refused, because the image size is not
    // known.
    EXPECT_EQ(decoder.Decode(pixel, 4), -1) << "no header read";
  }
  // Cut in the middle of the scan: the library pads the missing rows.
  sTarget t;
  EXPECT_EQ(DecodeInto<cJpgDecoder>(good.substr(0, good.size() - 30), t, w, h), 1);
  EXPECT_TRUE(t.PaddingUntouched());
  // A pitch too small for the header's width is refused.
  cJpgDecoder decoder(reinterpret_cast<const uint8_t*>(good.data()), good.size());
  ASSERT_EQ(decoder.ReadHeader(w, h), 1);
  // The buffer has room for the whole image, so the pitch of 192 bytes, less than the 256 a row
  // needs, is the only thing wrong.
  std::vector<uint8_t> small(64 * 4 * 32);
  EXPECT_EQ(decoder.Decode(small.data(), 64 * 3), -1);
}

TEST(cJimgDecoderTest, AlphaJpegGivesTheAlpha) {
  std::string color = TextureFixture("baseline.jpg");
  // The colour part is the same in each case, so only the alpha byte may change between them.
  struct {
    const char* alpha;
    int value;
  } cases[] = {{"alpha_white.jpg", 255}, {"alpha_black.jpg", 0}, {"alpha_large.jpg", 0x60}};
  for (auto c : cases) {
    SCOPED_TRACE(c.alpha);
    sTarget t;
    int w = 0, h = 0;
    ASSERT_EQ(DecodeInto<cJimgDecoder>(Pack(color, TextureFixture(c.alpha)), t, w, h), 1);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    // The bytes lie in memory as blue, green, red, alpha, and the alpha comes from the second
    // JPEG.
    EXPECT_TRUE(Near(t.At(4, 4), {kLeft.b, kLeft.g, kLeft.r, c.value}));
    EXPECT_TRUE(Near(t.At(63, 31), {kRight.b, kRight.g, kRight.r, c.value}));
    // The larger alpha image is clipped to the colour image.
    EXPECT_TRUE(t.PaddingUntouched());
  }
}

TEST(cJimgDecoderTest, BadPartsFail) {
  std::string color = TextureFixture("baseline.jpg"), alpha = TextureFixture("alpha_white.jpg");
  int w = 0, h = 0;
  struct {
    const char* what;
    std::string data;
  } headerFails[] = {
      {"colour length past the end", Pack(color, alpha, int64_t(color.size() + alpha.size() + 9))},
      {"alpha length past the end", Pack(color, alpha, -1, int64_t(alpha.size() + 1))},
      {"too short", "\x04\0\0"},
      {"garbage colour", Pack("garbage", alpha)},
  };
  for (auto& c : headerFails) {
    sTarget t;
    // A 0 shows that the header read already turned the data down, so no pixel decode was tried.
    // The failures further down give -1 instead.
    EXPECT_EQ(DecodeInto<cJimgDecoder>(c.data, t, w, h), 0) << c.what;
  }
  // A colour part the BGR pass cannot convert skips the alpha pass.
  sTarget t;
  EXPECT_EQ(DecodeInto<cJimgDecoder>(Pack(TextureFixture("cmyk.jpg"), alpha), t, w, h), -1);
  EXPECT_TRUE(t.Untouched());
  // A damaged alpha part fails after the colours landed.
  sTarget u;
  EXPECT_EQ(DecodeInto<cJimgDecoder>(Pack(color, "garbage"), u, w, h), -1);
  // The colour pass writes three bytes per pixel and leaves the fourth alone, so the alpha still
  // holds the marker.
  EXPECT_TRUE(Near(u.At(4, 4), {kLeft.b, kLeft.g, kLeft.r, kUnwritten}));
}

TEST(cJpgDecoderTest, TexturesFromStreams) {
  // The four leading bytes are not image data. The seek steps over them, so decoding works only if
  // it starts at the stream position and not at the beginning.
  std::string bytes = "skip" + TextureFixture("baseline.jpg");
  cMemoryStream stream;
  stream.Write(bytes.data(), uint32_t(bytes.size()));
  stream.Seek(4, cStream::soBegin);
  bool decoded = false;
  std::unique_ptr<cDirectXTexture> t(cJpgDecoder::CreateTexture(stream, true, decoded));
  ASSERT_NE(t, nullptr) << "decodes from the stream position";
  EXPECT_TRUE(decoded);
  EXPECT_EQ(t->GetFormat(), cTextureFormat::kA8R8G8B8);
  EXPECT_EQ(t->GetWidth(), 64u);
  EXPECT_TRUE(Near(PixelAt(*t, 40, 10), kRight));

  cMemoryStream empty;
  // Without a readable header there is no size to create a texture from, so the result is null.
  EXPECT_EQ(cJpgDecoder::CreateTexture(empty, true, decoded), nullptr);

  // A failed decode leaves a transparent black texture.
  std::string grey = TextureFixture("grey.jpg");
  cMemoryStream greyStream;
  greyStream.Write(grey.data(), uint32_t(grey.size()));
  // Writing leaves the position at the end, so the stream has to be rewound before it is read.
  greyStream.Seek(0, cStream::soBegin);
  std::unique_ptr<cDirectXTexture> g(cJpgDecoder::CreateTexture(greyStream, true, decoded));
  ASSERT_NE(g, nullptr);
  // The texture and the flag are separate results: the grey header reads, so a texture exists,
  // while the flag reports that its pixels did not decode.
  EXPECT_FALSE(decoded);
  EXPECT_TRUE(Near(PixelAt(*g, 10, 10), {0, 0, 0, 0}, 0));

  // The device texture's own entry points run the same decoders.
  std::string jimg = Pack(TextureFixture("baseline.jpg"), TextureFixture("alpha_black.jpg"));
  cMemoryStream jimgStream;
  jimgStream.Write(jimg.data(), uint32_t(jimg.size()));
  jimgStream.Seek(0, cStream::soBegin);
  std::unique_ptr<cDirectXTexture> j(cDirectXTexture::CreateFromJimg(jimgStream, true));
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(Near(PixelAt(*j, 4, 4), {kLeft.b, kLeft.g, kLeft.r, 0}));
  // The earlier decode has moved the position, so the same stream is rewound for a second read.
  greyStream.Seek(0, cStream::soBegin);
  std::unique_ptr<cDirectXTexture> fromJpg(cDirectXTexture::CreateFromJpg(greyStream, true));
  EXPECT_NE(fromJpg, nullptr) << "the header reads; the pixels stay cleared";
}
