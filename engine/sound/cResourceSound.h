#pragma once
// The "sound" resource: a file whose content, not its extension, picks the
// reader. Nothing is decoded up front; the reader lives from the first
// reference to the last release and is shared by every source of the sound.

#include "resources/cResource.h"
#include "resources/cResourceRef.h"

class cSoundFormatReader;
class cStream;

class cResourceSound : public cResource {
 public:
  cResourceSound(const std::string& name, const cResourceSource& source);
  ~cResourceSound() override;

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "sound"; }

  cSoundFormatReader* GetReader() const { return m_reader; }

 protected:
  // A new stream over the resource's data (decompressed, or a window on the
  // shared source stream); null when there is none.
  cStream* OpenSourceStream();
  // Replaces the reader without deleting the old one: the caller owns that.
  void SetReader(cSoundFormatReader* reader) { m_reader = reader; }

 private:
  cSoundFormatReader* m_reader = nullptr;
};

// Registers the "sound" type, its extensions and both format readers.
void RegisterSoundResources();
