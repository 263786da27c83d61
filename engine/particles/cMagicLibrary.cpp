/*
 * Keeps opened files, emitters and memory streams in maps keyed by handle, and forwards emitter
 * calls to the cMagicEmitter behind the handle. A file is opened first, an emitter is loaded from
 * it by name and may be duplicated, then it is updated and its particles are walked list by list.
 * The locked particle type and the list cursor are single values shared by all emitters, so one
 * emitter's texture queries or particle walk must finish before another's begins. Calls with an
 * unknown handle change no emitter and return a neutral value or an error.
 */
#include "particles/cMagicLibrary.h"

#include <algorithm>
#include <cstring>

#include "foundation/Log.h"

cMagicLibrary::cMagicLibrary() = default;
cMagicLibrary::~cMagicLibrary() = default;

// One counter serves all three maps, so live handles of different kinds never collide either. If
// the counter comes round to 0 that value is skipped, and so is 1 while something still holds it.
uint32_t cMagicLibrary::NewHandle() {
  // 0 is "none" and a live handle is never handed out twice.
  do {
    ++m_lastHandle;
  } while (m_lastHandle == 0 || m_files.count(m_lastHandle) || m_emitters.count(m_lastHandle) ||
           m_streams.count(m_lastHandle));
  return m_lastHandle;
}

// The map keeps ownership; the pointer is good until the emitter is unloaded, so callers look it
// up anew each time.
cMagicEmitter* cMagicLibrary::Emitter(uint32_t handle) const {
  auto it = m_emitters.find(handle);
  return it == m_emitters.end() ? nullptr : it->second.get();
}

uint32_t cMagicLibrary::OpenFileInMemory(const void* data, uint32_t size) {
  auto file = std::make_unique<cMagicFile>();
  std::string error;
  if (!file->Parse(static_cast<const uint8_t*>(data), size, error)) {
    DK_LOG("ptc file refused: %s", error.c_str());
    return 0;
  }
  const uint32_t handle = NewHandle();
  m_files[handle] = std::move(file);
  return handle;
}

const char* cMagicLibrary::FindFirst(uint32_t file, sMagicFindRecord* find, int mode) {
  auto it = m_files.find(file);
  // Written before the lookup, so the caller's record is filled even when null is returned.
  if (find) *find = sMagicFindRecord{file, 1};
  if (it == m_files.end() || it->second->GetEmitters().empty()) return nullptr;
  return it->second->GetEmitters().front()->name.c_str();
}

// With duplicate names the first emitter in file order wins. Each call makes a separate emitter
// with its own handle, sharing the template.
uint32_t cMagicLibrary::LoadEmitter(uint32_t file, const char* name) {
  auto it = m_files.find(file);
  if (it == m_files.end() || !name) return 0;
  for (const auto& source : it->second->GetEmitters()) {
    if (source->name != name) continue;
    const uint32_t handle = NewHandle();
    m_emitters[handle] = std::make_unique<cMagicEmitter>(source);
    return handle;
  }
  return 0;
}

// The type lock and the list cursor refer to emitters by handle, so both are reset when they point
// at the one going away.
void cMagicLibrary::UnloadEmitter(uint32_t emitter) {
  m_emitters.erase(emitter);
  if (m_lockedEmitter == emitter) UnlockParticlesType();
  if (m_list.emitter == emitter) m_list = sListCursor();
}

void cMagicLibrary::CloseFile(uint32_t file) { m_files.erase(file); }

// The map holds owning pointers, so the source stays where it is while an entry for the copy is
// added.
uint32_t cMagicLibrary::DuplicateEmitter(uint32_t emitter) {
  cMagicEmitter* source = Emitter(emitter);
  if (!source) return 0;
  const uint32_t handle = NewHandle();
  m_emitters[handle] = source->Duplicate();
  return handle;
}

void cMagicLibrary::SetEmitterPositionMode(uint32_t emitter, int mode) {
  if (cMagicEmitter* e = Emitter(emitter)) e->m_positionMode = mode;
}

void cMagicLibrary::SetEmitterDirectionMode(uint32_t emitter, int mode) {
  if (cMagicEmitter* e = Emitter(emitter)) e->m_directionMode = mode;
}

void cMagicLibrary::SetEmitterPosition(uint32_t emitter, const float* xy) {
  cMagicEmitter* e = Emitter(emitter);
  if (!e || !xy) return;
  e->m_x = xy[0];
  e->m_y = xy[1];
}

void cMagicLibrary::SetEmitterDirection(uint32_t emitter, const float* degrees) {
  cMagicEmitter* e = Emitter(emitter);
  if (e && degrees) e->m_direction = *degrees;
}

bool cMagicLibrary::GetEmitterPosition(uint32_t emitter, float* xy) const {
  const cMagicEmitter* e = Emitter(emitter);
  if (!e || !xy) return false;
  xy[0] = e->m_x;
  xy[1] = e->m_y;
  return true;
}

float cMagicLibrary::GetEmitterDirection(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e ? e->m_direction : 0.0f;
}

void cMagicLibrary::Restart(uint32_t emitter) {
  if (cMagicEmitter* e = Emitter(emitter)) e->Restart();
}

void cMagicLibrary::Stop(uint32_t emitter) {
  if (cMagicEmitter* e = Emitter(emitter)) e->Stop();
}

bool cMagicLibrary::Update(uint32_t emitter, double ms) {
  cMagicEmitter* e = Emitter(emitter);
  return e && e->Update(ms);
}

bool cMagicLibrary::InInterval(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e && e->InInterval();
}

double cMagicLibrary::GetDuration(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e ? e->GetDuration() : 0.0;
}

// Position here means time in milliseconds along the run; the place on the plane is set by
// SetEmitterPosition.
void cMagicLibrary::SetPosition(uint32_t emitter, double ms) {
  if (cMagicEmitter* e = Emitter(emitter)) e->Seek(ms);
}

double cMagicLibrary::GetPosition(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e ? e->GetTime() : 0.0;
}

void cMagicLibrary::SetInterrupt(uint32_t emitter, bool interrupt) {
  if (cMagicEmitter* e = Emitter(emitter)) e->m_interrupt = interrupt;
}

bool cMagicLibrary::IsInterrupt(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e && e->m_interrupt;
}

// Only 1 means looping; any other mode turns it off, which is why GetLoopMode answers just 0 or 1.
void cMagicLibrary::SetLoopMode(uint32_t emitter, int mode) {
  if (cMagicEmitter* e = Emitter(emitter)) e->m_loop = mode == 1;
}

int cMagicLibrary::GetLoopMode(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e && e->m_loop ? 1 : 0;
}

void cMagicLibrary::SetRandomMode(uint32_t emitter, bool random) {
  if (cMagicEmitter* e = Emitter(emitter)) e->m_random = random;
}

bool cMagicLibrary::GetRandomMode(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e && e->m_random;
}

const char* cMagicLibrary::GetEmitterName(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e ? e->GetName().c_str() : nullptr;
}

int cMagicLibrary::GetParticlesTypeCount(uint32_t emitter) const {
  const cMagicEmitter* e = Emitter(emitter);
  return e ? static_cast<int>(e->GetTypeCount()) : 0;
}

// An invalid emitter or type clears the previous lock, so the texture queries that follow find
// nothing instead of answering for the old type.
void cMagicLibrary::LockParticlesType(uint32_t emitter, int type) {
  const cMagicEmitter* e = Emitter(emitter);
  const bool valid = e && type >= 0 && static_cast<size_t>(type) < e->GetTypeCount();
  m_lockedEmitter = valid ? emitter : 0;
  m_lockedType = valid ? type : -1;
}

void cMagicLibrary::UnlockParticlesType() {
  m_lockedEmitter = 0;
  m_lockedType = -1;
}

// The emitter is looked up again on each call, while the type index is range-checked only when the
// lock is taken.
const sMagicParticleType* cMagicLibrary::LockedType() const {
  const cMagicEmitter* e = Emitter(m_lockedEmitter);
  return e && m_lockedType >= 0 ? &e->GetType(static_cast<size_t>(m_lockedType)) : nullptr;
}

// A particle type carries at most one texture, so index 0 is the only one GetTexture accepts.
int cMagicLibrary::GetTextureCount() const {
  const sMagicParticleType* type = LockedType();
  return type && !type->texture.empty() ? 1 : 0;
}

int32_t cMagicLibrary::GetTexture(int index, sMagicTextureRecord* record) const {
  const sMagicParticleType* type = LockedType();
  if (!record || !type || index != 0 || type->texture.empty()) return kError;
  record->index = type->textureIndex;
  record->fileName = type->texture;
  return kSuccess;
}

// Finds the next type with live particles and points the cursor at it. With particle counts 5, 0,
// 3 the first call gives type 0, the next starts at 1, skips it and gives type 2, and the one
// after that resets the cursor and leaves a default list.
void cMagicLibrary::FillListFrom(size_t from, sMagicRenderedList* list) {
  *list = sMagicRenderedList();
  const cMagicEmitter* e = Emitter(m_list.emitter);
  if (!e) return;
  for (size_t t = from; t < e->GetTypeCount(); ++t) {
    const size_t count = e->GetParticles(t).size();
    if (count == 0) continue;
    m_list.type = t;
    m_list.particle = 0;
    list->particleCount = static_cast<int32_t>(count);
    list->textureIndex = e->GetType(t).textureIndex;
    list->intense = e->GetType(t).intense ? 1 : 0;
    return;
  }
  m_list = sListCursor();
}

void cMagicLibrary::CreateFirstRenderedParticlesList(uint32_t emitter, sMagicRenderedList* list) {
  if (!list) return;
  m_list = sListCursor{emitter, 0, 0};
  FillListFrom(0, list);
}

// Continues the walk begun by CreateFirstRenderedParticlesList, moving past the current type even
// if not all its particles were fetched.
void cMagicLibrary::CreateNextRenderedParticlesList(sMagicRenderedList* list) {
  if (!list) return;
  if (!Emitter(m_list.emitter)) {
    *list = sMagicRenderedList();
    return;
  }
  FillListFrom(m_list.type + 1, list);
}

// Hands out one particle per call and stops at the end of the current type; the caller then asks
// for the next list. The bound is checked against the current particles, not the count given
// earlier, so a list that has shrunk is not overrun.
bool cMagicLibrary::GetNextParticleVertexes(sMagicParticleVertexes* vertexes) {
  const cMagicEmitter* e = Emitter(m_list.emitter);
  if (!vertexes || !e || m_list.type >= e->GetTypeCount()) return false;
  const std::vector<cParticle>& particles = e->GetParticles(m_list.type);
  if (m_list.particle >= particles.size()) return false;
  e->GetVertexes(particles[m_list.particle++], *vertexes);
  return true;
}

cMagicLibrary::sStream* cMagicLibrary::Stream(uint32_t handle) {
  auto it = m_streams.find(handle);
  return it == m_streams.end() ? nullptr : &it->second;
}

const cMagicLibrary::sStream* cMagicLibrary::Stream(uint32_t handle) const {
  auto it = m_streams.find(handle);
  return it == m_streams.end() ? nullptr : &it->second;
}

// Mode 0 copies the buffer, so the caller may free it afterwards. Other modes ignore the buffer
// and start empty; SaveArrayToStream writes only in mode 1.
uint32_t cMagicLibrary::StreamOpenMemory(const void* buffer, uint32_t size, int mode) {
  sStream stream;
  stream.mode = mode;
  if (mode == 0 && buffer && size) {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    stream.bytes.assign(bytes, bytes + size);
  }
  const uint32_t handle = NewHandle();
  m_streams[handle] = std::move(stream);
  return handle;
}

void cMagicLibrary::SaveArrayToStream(uint32_t emitter, uint32_t stream) {
  const cMagicEmitter* e = Emitter(emitter);
  sStream* s = Stream(stream);
  if (!e || !s || s->mode != 1) return;
  std::vector<uint8_t> block;
  e->SaveState(block);
  // Saving drops whatever lay beyond the position. With 100 bytes, position 40 and a 20-byte
  // block, the stream ends up 60 bytes long with its position at 60.
  s->bytes.resize(s->position);
  s->bytes.insert(s->bytes.end(), block.begin(), block.end());
  s->position = static_cast<uint32_t>(s->bytes.size());
}

// After a save the position stands at the end, so it must be set back before loading. It advances
// by the bytes the emitter used, and only on success, so consecutive blocks can be loaded in turn.
int32_t cMagicLibrary::LoadArrayFromStream(uint32_t emitter, uint32_t stream) {
  cMagicEmitter* e = Emitter(emitter);
  sStream* s = Stream(stream);
  if (!e || !s || s->position > s->bytes.size()) return kError;
  size_t used = 0;
  if (!e->LoadState(s->bytes.data() + s->position, s->bytes.size() - s->position, used)) return kError;
  s->position += static_cast<uint32_t>(used);
  return kSuccess;
}

uint32_t cMagicLibrary::StreamGetPosition(uint32_t stream) const {
  const sStream* s = Stream(stream);
  return s ? s->position : 0;
}

void cMagicLibrary::StreamSetMode(uint32_t stream, int mode) {
  if (sStream* s = Stream(stream)) s->mode = mode;
}

// Clamping keeps the position within the bytes, which the unsigned subtraction in StreamRead
// relies on: 500 in a 60-byte stream becomes 60.
void cMagicLibrary::StreamSetPosition(uint32_t stream, uint32_t position) {
  if (sStream* s = Stream(stream)) s->position = std::min<uint32_t>(position, static_cast<uint32_t>(s->bytes.size()));
}

uint32_t cMagicLibrary::StreamRead(uint32_t stream, void* destination, uint32_t count) {
  sStream* s = Stream(stream);
  if (!s || !destination) return 0;
  // A read near the end is cut short: 16 bytes wanted at position 50 of 60 gives 10, and the next
  // read gives 0.
  const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(s->bytes.size()) - s->position);
  if (n) std::memcpy(destination, s->bytes.data() + s->position, n);
  s->position += n;
  return n;
}

void cMagicLibrary::StreamClose(uint32_t stream) { m_streams.erase(stream); }
