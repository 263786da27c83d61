/*
 * Keeps one texture lock across calls; m_locked is set after the texture's lock succeeds, so bits
 * and pitch hold good exactly while it is true.
 */
#include "movie/cVideoTextureLock.h"

#include "graphics/cDirectXTexture.h"

bool cVideoTextureLock::Lock() {
  if (m_locked) return true;
  cDirectXTexture::sLockedRect rect;
  if (!m_texture || !m_texture->Lock(rect)) return false;
  m_bits = rect.bits;
  m_pitch = rect.pitch;
  m_locked = true;
  return true;
}

void cVideoTextureLock::Unlock() {
  if (!m_locked) return;
  m_texture->Unlock();
  m_locked = false;
  m_bits = nullptr;
  m_pitch = 0;
}

void cVideoTextureLock::Clear() {
  Unlock();
  m_texture = nullptr;
  m_mode = kNone;
}
