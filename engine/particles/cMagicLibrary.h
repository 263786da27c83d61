#pragma once
// Our emitter layer: "ptc" files opened from memory, emitters loaded from
// them and duplicated, run in milliseconds, and handed out as rendered lists
// of particle quads; emitter states saved to and loaded from memory streams.
// Handles are 32-bit values, 0 = none; an unknown handle does nothing and
// answers 0, false or null. Not thread-safe: every caller holds cMagicLock.
// Positions are in the layer's space, whose y points down.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "particles/cMagicEmitter.h"
#include "particles/cMagicFile.h"

// What the caller keeps between FindFirst calls; its content is ours.
struct sMagicFindRecord {
  uint32_t file = 0;
  uint32_t next = 0;
};

// A texture of the locked particle type. The file name is a field of its
// own (a pointer does not fit the 32-bit slot the record once had).
struct sMagicTextureRecord {
  int32_t index = -1;
  std::string fileName;
};

// One rendered list: the live particles of one particle type.
struct sMagicRenderedList {
  int32_t particleCount = 0;  // 0: no (more) lists
  int32_t textureIndex = -1;
  uint8_t intense = 0;
};

class cMagicLibrary {
 public:
  static constexpr int32_t kSuccess = -1;
  static constexpr int32_t kError = -2;

  cMagicLibrary();
  ~cMagicLibrary();
  cMagicLibrary(const cMagicLibrary&) = delete;
  cMagicLibrary& operator=(const cMagicLibrary&) = delete;

  // Files. The data is parsed at once, inside [data, data + size).
  uint32_t OpenFileInMemory(const void* data, uint32_t size);
  // The name of the file's first emitter; null for none.
  const char* FindFirst(uint32_t file, sMagicFindRecord* find, int mode);
  uint32_t LoadEmitter(uint32_t file, const char* name);
  void UnloadEmitter(uint32_t emitter);
  void CloseFile(uint32_t file);

  // Emitters.
  uint32_t DuplicateEmitter(uint32_t emitter);
  void SetEmitterPositionMode(uint32_t emitter, int mode);
  void SetEmitterDirectionMode(uint32_t emitter, int mode);
  void SetEmitterPosition(uint32_t emitter, const float* xy);
  void SetEmitterDirection(uint32_t emitter, const float* degrees);
  bool GetEmitterPosition(uint32_t emitter, float* xy) const;
  float GetEmitterDirection(uint32_t emitter) const;
  void Restart(uint32_t emitter);
  void Stop(uint32_t emitter);
  bool Update(uint32_t emitter, double ms);
  bool InInterval(uint32_t emitter) const;
  double GetDuration(uint32_t emitter) const;
  // Restarts and advances in 1/60 s steps to ms.
  void SetPosition(uint32_t emitter, double ms);
  double GetPosition(uint32_t emitter) const;
  void SetInterrupt(uint32_t emitter, bool interrupt);
  bool IsInterrupt(uint32_t emitter) const;
  void SetLoopMode(uint32_t emitter, int mode);
  int GetLoopMode(uint32_t emitter) const;
  void SetRandomMode(uint32_t emitter, bool random);
  bool GetRandomMode(uint32_t emitter) const;
  const char* GetEmitterName(uint32_t emitter) const;

  // Textures of one particle type at a time.
  int GetParticlesTypeCount(uint32_t emitter) const;
  void LockParticlesType(uint32_t emitter, int type);
  void UnlockParticlesType();
  int GetTextureCount() const;
  int32_t GetTexture(int index, sMagicTextureRecord* record) const;

  // Rendered lists: one per particle type with live particles, in type order.
  void CreateFirstRenderedParticlesList(uint32_t emitter, sMagicRenderedList* list);
  void CreateNextRenderedParticlesList(sMagicRenderedList* list);
  // The next particle of the current list; false past its end.
  bool GetNextParticleVertexes(sMagicParticleVertexes* vertexes);

  // State streams: mode 1 writes into a growing buffer, mode 0 reads a copy
  // of the size bytes at buffer.
  uint32_t StreamOpenMemory(const void* buffer, uint32_t size, int mode);
  void SaveArrayToStream(uint32_t emitter, uint32_t stream);
  // kSuccess, or kError with the emitter unchanged.
  int32_t LoadArrayFromStream(uint32_t emitter, uint32_t stream);
  uint32_t StreamGetPosition(uint32_t stream) const;
  void StreamSetMode(uint32_t stream, int mode);
  void StreamSetPosition(uint32_t stream, uint32_t position);
  // Copies at most count bytes from the position; the number copied.
  uint32_t StreamRead(uint32_t stream, void* destination, uint32_t count);
  void StreamClose(uint32_t stream);

  size_t GetEmitterCount() const { return m_emitters.size(); }
  size_t GetFileCount() const { return m_files.size(); }

 private:
  struct sStream {
    std::vector<uint8_t> bytes;
    uint32_t position = 0;
    int mode = 0;
  };
  struct sListCursor {
    uint32_t emitter = 0;
    size_t type = 0;
    size_t particle = 0;
  };

  uint32_t NewHandle();
  cMagicEmitter* Emitter(uint32_t handle) const;
  sStream* Stream(uint32_t handle);
  const sStream* Stream(uint32_t handle) const;
  const sMagicParticleType* LockedType() const;
  // The first type at or after `from` with live particles, into the list.
  void FillListFrom(size_t from, sMagicRenderedList* list);

  uint32_t m_lastHandle = 0;
  std::map<uint32_t, std::unique_ptr<cMagicFile>> m_files;
  std::map<uint32_t, std::unique_ptr<cMagicEmitter>> m_emitters;
  std::map<uint32_t, sStream> m_streams;
  uint32_t m_lockedEmitter = 0;
  int m_lockedType = -1;
  sListCursor m_list;
};
