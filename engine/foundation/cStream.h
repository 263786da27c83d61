#pragma once
// Positioned byte access. Every file, pack entry and buffer goes through this
// interface; sizes and positions are 32-bit and data is raw bytes.

#include <cstdint>
#include <memory>

class cStream {
 public:
  enum eSeekOrigin { soBegin = 0, soCurrent = 1, soEnd = 2 };

  virtual bool IsEof() const { return false; }
  virtual uint32_t GetSize() const = 0;
  // The whole stream in a new array; the position ends after the data.
  virtual std::unique_ptr<uint8_t[]> ReadAll();
  // Offset of this stream's first byte inside the stream or file it views.
  virtual uint32_t GetBaseOffset() const { return 0; }
  virtual ~cStream() = default;
  virtual void SetSize(uint32_t size) = 0;
  virtual uint32_t Read(void* buffer, uint32_t count) = 0;
  virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
  // Origin: 0 start, 1 current position, 2 end (measured from the size).
  virtual uint32_t Seek(int32_t offset, int origin) = 0;
  // Copies count bytes from the source's position; -1 copies the whole
  // source from its start.
  virtual void WriteFrom(cStream& source, int32_t count);

  // Saved-data writers: the 4 bytes of the value (integer or float bits, as
  // they are), reversed while BigEndianSwitch is set.
  void WriteUInt32(const uint32_t* value);
  void WriteUInt32(const int32_t* value);
  void WriteUInt32(const float* value);
  void WriteInt(int32_t value);

  uint32_t GetPosition() { return Seek(0, soCurrent); }
  // Bytes between the position and the end; readers check lengths with it.
  uint32_t GetBytesLeft();
};
