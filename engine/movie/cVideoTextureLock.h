#pragma once
// The texture a movie frame is uploaded into, locked on first use; the
// caller unlocks it after the upload when it was locked.

#include <cstdint>

class cDirectXTexture;

class cVideoTextureLock {
 public:
  // 1: colour only, the texture's alpha kept; 2: alpha only, from the
  // frame's luma, the colour kept; 3: colour with opaque alpha.
  enum eMode { kNone = 0, kColor = 1, kAlpha = 2, kOpaque = 3 };

  cVideoTextureLock() = default;
  cVideoTextureLock(cDirectXTexture* texture, int mode) : m_texture(texture), m_mode(mode) {}
  ~cVideoTextureLock() { Unlock(); }
  cVideoTextureLock(const cVideoTextureLock&) = delete;
  cVideoTextureLock& operator=(const cVideoTextureLock&) = delete;

  // Locks the texture unless it is locked; false when it cannot be.
  bool Lock();
  // Unlocks when locked (the device copy is refreshed at the next use).
  void Unlock();
  // Unlocks, then forgets the texture: mode 0, not locked.
  void Clear();
  // Unlocks first, so the next frame locks the new texture.
  void SetTexture(cDirectXTexture* texture) {
    Unlock();
    m_texture = texture;
  }
  // Takes effect at the next upload; a lock held stays held.
  void SetMode(int mode) { m_mode = mode; }

  cDirectXTexture* GetTexture() const { return m_texture; }
  int GetMode() const { return m_mode; }
  bool IsLocked() const { return m_locked; }
  uint8_t* GetBits() const { return m_bits; }
  uint32_t GetPitch() const { return m_pitch; }

 private:
  cDirectXTexture* m_texture = nullptr;
  uint8_t* m_bits = nullptr;
  uint32_t m_pitch = 0;
  int m_mode = kNone;
  bool m_locked = false;
};
