/*
 * Connects sound resources to the format readers. Load opens a stream over the resource's data and
 * hands it to the format registry, which picks a reader by content. That reader stays in m_reader
 * until Unload, another Load or the destructor deletes it. RegisterSoundResources supplies both
 * ends: the factory that makes the resource and the creators that CreateReader tries.
 */
#include "sound/cResourceSound.h"

#include <memory>

#include "foundation/cMemoryStream.h"
#include "foundation/cSubStream.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "sound/cOggFormatReader.h"
#include "sound/cSoundFormatReader.h"
#include "sound/cWavFormatReader.h"

namespace {

// A window over the whole source stream that keeps the stream alive, since
// the source descriptor shares it.
class cSourceWindow : public cSubStream {
 public:
  // The base is built before m_stream, so the parameter still holds the stream when it is
  // dereferenced and is moved from only afterwards.
  explicit cSourceWindow(std::shared_ptr<cStream> stream)
      : cSubStream(*stream, 0, stream->GetSize()), m_stream(std::move(stream)) {}

 private:
  std::shared_ptr<cStream> m_stream;
};

}  // namespace

cResourceSound::cResourceSound(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceSound::~cResourceSound() { delete m_reader; }

cStream* cResourceSound::OpenSourceStream() {
  // With a method set, the data is unpacked into a memory stream of its own; if that fails, the
  // unique_ptr frees it and the caller gets null.
  if (!GetSource().GetMethod().empty()) {
    auto memory = std::make_unique<cMemoryStream>();
    return GetSource().OpenStream(*memory) ? memory.release() : nullptr;
  }
  if (std::shared_ptr<cStream> own = GetSource().GetStream()) return new cSourceWindow(std::move(own));
  return nullptr;
}

bool cResourceSound::Load() {
  cSoundFormatReader* reader = cSoundFormatRegistry::Instance()->CreateReader(OpenSourceStream());
  // A repeated Load drops the earlier reader even when the new attempt failed, so m_reader is then
  // null and Load returns false.
  if (reader != m_reader) delete m_reader;
  m_reader = reader;
  return m_reader != nullptr;
}

bool cResourceSound::Unload() {
  delete m_reader;
  m_reader = nullptr;
  return true;
}

void cResourceSound::Register() { RegisterIn(GetSoundRegistry()); }
void cResourceSound::Unregister() { UnregisterFrom(GetSoundRegistry()); }

void RegisterSoundResources() {
  cResourceManager* manager = GetResourceManager();
  manager->RegisterType("sound", [](const std::string& name, const cResourceSource& source) {
    return static_cast<cResource*>(new cResourceSound(name, source));
  });
  // The extension only selects the resource type. Ogg data in a file named .wav still gets the Ogg
  // reader, whose creator is tried first.
  for (const char* extension : {"vag", "wav", "ogg"}) manager->RegisterExtension(extension, "sound");
  cSoundFormatRegistry* registry = cSoundFormatRegistry::Instance();
  registry->AddCreator(&cOggFormatReader::Create);
  registry->AddCreator(&cWavFormatReader::Create);
}
