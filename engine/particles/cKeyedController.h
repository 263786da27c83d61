#pragma once
// The code controllers share by value type (scalar, vector or colour): the
// keys, their stored layout, and the three evaluations (a curve, a blend
// between the low and high curves of a pair list, an impulse window).

#include <vector>

#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "foundation/cVector3.h"
#include "particles/ParticleProperties.h"
#include "particles/cParticle.h"
#include "particles/cParticleController.h"

// Stored layouts and blending of each value type.
inline bool ReadKeyedValue(cStream& s, float& v) { return StreamReadFloat(s, v); }
inline bool ReadKeyedValue(cStream& s, cVector3& v) {
  return StreamReadFloat(s, v.x) && StreamReadFloat(s, v.y) && StreamReadFloat(s, v.z);
}
inline bool ReadKeyedValue(cStream& s, cColorRGBA& v) {
  return StreamReadFloat(s, v.a) && StreamReadFloat(s, v.r) && StreamReadFloat(s, v.g) && StreamReadFloat(s, v.b);
}
inline void WriteKeyedValue(cStream& s, const float& v) { s.WriteUInt32(&v); }
inline void WriteKeyedValue(cStream& s, const cVector3& v) {
  for (const float* f : {&v.x, &v.y, &v.z}) s.WriteUInt32(f);
}
inline void WriteKeyedValue(cStream& s, const cColorRGBA& v) {
  for (const float* f : {&v.a, &v.r, &v.g, &v.b}) s.WriteUInt32(f);
}
inline float BlendKeyedValues(float a, float b, float f) { return (1.0f - f) * a + f * b; }
inline cVector3 BlendKeyedValues(const cVector3& a, const cVector3& b, float f) { return a * (1.0f - f) + b * f; }
// Blended colours go through the packed form, as the renderer's colours do.
inline cColorRGBA BlendKeyedValues(const cColorRGBA& a, const cColorRGBA& b, float f) {
  cColorRGBA blended;
  ArgbToColor(ColorToArgb(BlendKeyedValues(a.a, b.a, f), BlendKeyedValues(a.r, b.r, f), BlendKeyedValues(a.g, b.g, f),
                          BlendKeyedValues(a.b, b.b, f)),
              blended.a, blended.r, blended.g, blended.b);
  return blended;
}

template <class V>
class cKeyedController : public cParticleController {
 public:
  struct sKey {
    float time = 0;
    V value{};
  };
  static constexpr uint32_t kStoredKeySize = 4u * (1u + sizeof(V) / sizeof(float));

  using cParticleController::cParticleController;

  bool Load(cStream& stream) override {
    m_keys.clear();
    m_usable = false;
    uint32_t count = 0;
    if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / kStoredKeySize) return false;
    m_keys.resize(count);
    for (sKey& key : m_keys)
      if (!StreamReadFloat(stream, key.time) || !ReadKeyedValue(stream, key.value)) return false;
    m_usable = IsRandomControllerKind(m_kind) ? HasPairs() : !m_keys.empty();
    return true;
  }
  void Save(cStream& stream) const override {
    StreamWriteU32(stream, static_cast<uint32_t>(m_keys.size()));
    for (const sKey& key : m_keys) {
      stream.WriteUInt32(&key.time);
      WriteKeyedValue(stream, key.value);
    }
  }
  float GetLength() const override {
    float length = 0;
    for (const sKey& key : m_keys)
      if (key.time > length) length = key.time;
    return length;
  }
  uint32_t GetKeyCount() const override { return static_cast<uint32_t>(m_keys.size()); }
  const std::vector<sKey>& GetKeys() const { return m_keys; }

 protected:
  // The first of `count` times (every `stride`-th key from 0) above x.
  uint32_t UpperBound(float x, uint32_t stride) const {
    uint32_t lo = 0, hi = static_cast<uint32_t>(m_keys.size()) / stride;
    while (lo < hi) {
      const uint32_t mid = lo + (hi - lo) / 2;
      if (m_keys[mid * stride].time > x)
        hi = mid;
      else
        lo = mid + 1;
    }
    return lo;
  }
  // Needs a key. Before the first key its value, after the last the last's.
  V CurveAt(float x) const {
    const uint32_t k = UpperBound(x, 1);
    if (m_keys.size() == 1 || k == 0) return m_keys.front().value;
    if (k == m_keys.size()) return m_keys.back().value;
    const sKey& a = m_keys[k - 1];
    const sKey& b = m_keys[k];
    return BlendKeyedValues(a.value, b.value, (x - a.time) / (b.time - a.time));
  }
  // Needs pairs. Before the first pair that pair's own blend, as a curve
  // gives its first key there; after the last pair the last pair's.
  V PairBlendAt(float x, float r) const {
    const uint32_t pairs = static_cast<uint32_t>(m_keys.size()) / 2;
    const uint32_t j = UpperBound(x, 2);
    if (pairs == 1 || j == 0) return BlendPair(0, r);
    if (j == pairs) return BlendPair(pairs - 1, r);
    const sKey& lowA = m_keys[2 * j - 2];
    const sKey& lowB = m_keys[2 * j];
    const float f = (x - lowA.time) / (lowB.time - lowA.time);
    const V low = BlendKeyedValues(lowA.value, lowB.value, f);
    const V high = BlendKeyedValues(m_keys[2 * j - 1].value, m_keys[2 * j + 1].value, f);
    return BlendKeyedValues(low, high, r);
  }
  V BlendPair(uint32_t pair, float r) const {
    return BlendKeyedValues(m_keys[2 * pair].value, m_keys[2 * pair + 1].value, r);
  }
  // The one key that fires in the window (t - step, t]: the first after its
  // lower end, when it is not past t. Stride 2 walks pairs.
  bool ImpulseIn(float t, float step, uint32_t stride, uint32_t& key) const {
    const uint32_t k = UpperBound(t - step, stride) * stride;
    if (k >= m_keys.size() || m_keys[k].time > t) return false;
    key = k;
    return true;
  }

  std::vector<sKey> m_keys;
  // Set by Load: a key at least, and for the random kinds pairs of equal time.
  bool m_usable = false;

 private:
  bool HasPairs() const {
    if (m_keys.empty() || m_keys.size() % 2 != 0) return false;
    for (size_t i = 0; i < m_keys.size(); i += 2)
      if (m_keys[i].time != m_keys[i + 1].time) return false;
    return true;
  }
};
