/*
 * Converts text between UTF-8 and 16-bit units, lowercases it and computes Adler-32 checksums.
 * Decoding counts the leading one bits of each first byte, and the string overloads forward to the
 * pointer version. Lowercasing maps one unit to one unit, so the length never changes. The
 * checksum passes two running sums by reference from the AVX2 routine, where the CPU has it, to
 * the portable one, which finishes the tail and leaves both below the modulus.
 */
#include "foundation/TextEncoding.h"

#include <algorithm>

#include "platform/CpuFeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Gives 0 for ASCII, 1 for a continuation byte, and 2 or 3 for the lead byte of a sequence that
// long; 0xE2 (1110 0010) gives 3.
int LeadingOnes(unsigned char byte) {
  int n = 0;
  while (n < 8 && (byte & (0x80 >> n))) ++n;
  return n;
}

// Case pairs laid out as alternating upper/lower code points.
bool InAlternatingRange(char16_t c, char16_t first, char16_t last) {
  // Parity is counted from `first`, which must itself be an upper-case code: from 0x100, 0x102
  // passes and 0x103 does not.
  return c >= first && c <= last && ((c - first) % 2 == 0);
}

}  // namespace

void Utf8ToWide(const char* text, std::u16string& out) {
  // Cleared before the null test, so a null pointer gives empty text.
  out.clear();
  if (!text) return;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    int ones = LeadingOnes(*p);
    if (ones == 0) {
      out.push_back(*p++);
    } else if (ones == 2) {
      // A zero here is the terminator; advancing by two would step past it and read on beyond the
      // text.
      if (!p[1]) {
        out.push_back(kReplacement);
        return;
      }
      // Worked example: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      out.push_back(static_cast<char16_t>((p[0] & 0x1F) << 6 | (p[1] & 0x3F)));
      p += 2;
    } else if (ones == 3) {
      // The order matters: p[2] is read only when p[1] is not the terminator.
      if (!p[1] || !p[2]) {
        out.push_back(kReplacement);
        return;
      }
      // Worked example: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
      out.push_back(static_cast<char16_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)));
      p += 3;
    } else {
      // Only one byte is consumed, so the continuation bytes after a rejected lead byte come back
      // here one at a time.
      out.push_back(kReplacement);
      ++p;
    }
  }
}

// Goes through c_str(), so a zero byte inside the string ends the conversion there.
void Utf8ToWide(const std::string& text, std::u16string& out) { Utf8ToWide(text.c_str(), out); }

std::u16string StringToWide(const std::string& text) {
  std::u16string out;
  Utf8ToWide(text.c_str(), out);
  return out;
}

void WideToUtf8(const std::u16string& text, std::string& out) {
  out.clear();
  // The exact size for pure ASCII and a lower bound otherwise; the string grows as needed.
  out.reserve(text.size());
  for (char16_t u : text) {
    if (u <= 0x7F) {
      out.push_back(static_cast<char>(u));
    } else if (u <= 0x7FF) {
      // The shift binds tighter than the OR: 0xE9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
      out.push_back(static_cast<char>(0xC0 | u >> 6));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | u >> 12));
      out.push_back(static_cast<char>(0x80 | (u >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
}

std::string WideToString(const std::u16string& text) {
  std::string out;
  WideToUtf8(text, out);
  return out;
}

std::string ToLowerNarrow(const std::string& text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

char16_t ToLowerWideChar(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  // Latin-1: À..Þ except ×.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
  // Latin Extended-A.
  if (c == 0x130) return u'i';
  // 0x130 fits the first range too and has to be handled before it, or it would become 0x131, the
  // dotless i.
  if (InAlternatingRange(c, 0x100, 0x136) || InAlternatingRange(c, 0x14A, 0x176)) return c + 1;
  // In these two runs the upper-case codes are the odd ones, for example 0x139 to 0x13A.
  if ((c >= 0x139 && c <= 0x147 && c % 2 == 1) || (c >= 0x179 && c <= 0x17D && c % 2 == 1)) return c + 1;
  if (c == 0x178) return 0xFF;
  // Greek.
  if (c == 0x386) return 0x3AC;
  // The accented vowels lie at irregular distances from their lower forms: 0x388 + 37 = 0x3AD
  // here, 0x38E + 63 = 0x3CD below.
  if (c >= 0x388 && c <= 0x38A) return static_cast<char16_t>(c + 37);
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return static_cast<char16_t>(c + 63);
  // 0x3A2 is unassigned; shifting it would produce 0x3C2, the final sigma.
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
  // Cyrillic.
  if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
  if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
  if (InAlternatingRange(c, 0x460, 0x480) || InAlternatingRange(c, 0x48A, 0x4BE)) return c + 1;
  // The lower form sits at the far end of the run, which is why the pairs in between have odd
  // upper-case codes.
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CD && c % 2 == 1) return c + 1;
  if (InAlternatingRange(c, 0x4D0, 0x52E)) return c + 1;
  // Armenian.
  if (c >= 0x531 && c <= 0x556) return static_cast<char16_t>(c + 0x30);
  // Latin Extended Additional (Vietnamese and others).
  if (InAlternatingRange(c, 0x1E00, 0x1E94) || InAlternatingRange(c, 0x1EA0, 0x1EFE)) return c + 1;
  if (c == 0x1E9E) return 0xDF;
  // Full-width Latin.
  if (c >= 0xFF21 && c <= 0xFF3A) return static_cast<char16_t>(c + 0x20);
  return c;
}

std::u16string ToLowerWide(const std::u16string& text) {
  std::u16string out(text);
  for (char16_t& c : out) c = ToLowerWideChar(c);
  return out;
}

namespace {

// The largest prime below 65536, so a reduced sum fits in 16 bits.
constexpr uint64_t kAdlerMod = 65521;

// The bytes run in 32 lanes: per lane the byte sum and the sum of the lane's
// earlier sums, which the compiler turns into vector adds. Runs of 128 rows
// (4 KiB) keep the lane sums inside 32 bits; the rest goes byte by byte.
void AdlerSumLanes(const unsigned char* p, size_t length, uint64_t& a, uint64_t& b) {
  constexpr size_t kAdlerLanes = 32, kAdlerRows = 128;
  while (length >= kAdlerLanes) {
    const size_t rows = std::min(length / kAdlerLanes, kAdlerRows);
    uint32_t sums[kAdlerLanes] = {}, earlier[kAdlerLanes] = {};
    for (size_t row = 0; row < rows; ++row, p += kAdlerLanes)
      for (size_t lane = 0; lane < kAdlerLanes; ++lane) {
        // Must come before the row's bytes are added: each byte then counts once for every later
        // row of the run.
        earlier[lane] += sums[lane];
        sums[lane] += p[lane];
      }
    length -= rows * kAdlerLanes;
    uint64_t sum = 0, earlierSum = 0, weighted = 0;
    for (size_t lane = 0; lane < kAdlerLanes; ++lane) {
      sum += sums[lane];
      earlierSum += earlier[lane];
      weighted += (kAdlerLanes - lane) * uint64_t(sums[lane]);
    }
    // A byte in lane n counts 32 - n times for its own row and 32 times for each later row, and
    // the old `a` counts once per byte. `b` therefore has to be updated before `a`.
    b = (b + kAdlerLanes * rows * a + kAdlerLanes * earlierSum + weighted) % kAdlerMod;
    a = (a + sum) % kAdlerMod;
  }
  // At most 31 bytes remain, so reducing once after the loop is enough.
  while (length--) {
    a += *p++;
    b += a;
  }
  a %= kAdlerMod;
  b %= kAdlerMod;
}

#if defined(__x86_64__)
// The same sums 32 bytes per step with AVX2: byte sums by SAD, the weights
// 32..1 by a multiply-add. 256 steps (8 KiB) keep every lane inside 32 bits
// (earlier sums at most 256 * 255 / 2 * 2040). Returns the bytes summed.
__attribute__((target("avx2"))) size_t AdlerSumAvx2(const unsigned char* p, size_t length, uint64_t& a,
                                                    uint64_t& b) {
  constexpr size_t kStep = 32, kStepsPerRun = 256;
  const __m256i weights = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                           14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  const __m256i ones = _mm256_set1_epi16(1), zero = _mm256_setzero_si256();
  size_t done = 0;
  while (length - done >= kStep) {
    const size_t steps = std::min((length - done) / kStep, kStepsPerRun);
    __m256i sum = zero, earlier = zero, weighted = zero;
    for (size_t k = 0; k < steps; ++k, p += kStep) {
      const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      earlier = _mm256_add_epi32(earlier, sum);
      // Each SAD result adds eight bytes, at most 8 * 255 = 2040.
      sum = _mm256_add_epi32(sum, _mm256_sad_epu8(bytes, zero));
      // The 16-bit pair sums reach at most 255 * (32 + 31) = 16065, so the saturating multiply-add
      // never clips; the second one widens them to 32 bits.
      weighted = _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
    }
    done += steps * kStep;
    alignas(32) uint32_t sums[8], earliers[8], weighteds[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sums), sum);
    _mm256_store_si256(reinterpret_cast<__m256i*>(earliers), earlier);
    _mm256_store_si256(reinterpret_cast<__m256i*>(weighteds), weighted);
    uint64_t sumAll = 0, earlierAll = 0, weightedAll = 0;
    for (int lane = 0; lane < 8; ++lane) {
      sumAll += sums[lane];
      earlierAll += earliers[lane];
      weightedAll += weighteds[lane];
    }
    b = (b + kStep * steps * a + kStep * earlierAll + weightedAll) % kAdlerMod;
    a = (a + sumAll) % kAdlerMod;
  }
  // A multiple of 32; the caller must sum the remaining bytes.
  return done;
}
#endif

}  // namespace

uint32_t Adler32(const void* data, size_t length) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  uint64_t a = 1, b = 0;
#if defined(__x86_64__)
  if (platform::HasAvx2()) {
    const size_t done = AdlerSumAvx2(p, length, a, b);
    p += done;
    length -= done;
  }
#endif
  AdlerSumLanes(p, length, a, b);
  // For the single byte 0x61 both sums are 98, giving 0x00620062.
  return static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a);
}
