/*
 * Decodes the values of a saved state from a stream under one shared flag, m_ok. A read tests the
 * flag first and reports a shortfall through Fail, which clears it, so callers may chain reads and
 * look at the last result alone. I32, Count and Block are built on U32 and inherit its checks.
 * WriteStateBlock writes the layout that Block reads back.
 */
#include "shell/cStateReader.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cMemoryStream.h"

bool cStateReader::Fail() {
  // Logged just on the change from good to failed, so later reads that end here add no more lines.
  if (m_ok) DK_ERROR("cStateReader: the saved game state is cut short or damaged; the rest is left as it was");
  m_ok = false;
  return false;
}

uint32_t cStateReader::BytesLeft() const { return m_stream.GetBytesLeft(); }

bool cStateReader::U32(uint32_t& value) {
  // Read into a local first, so a short read leaves the caller's value as it was.
  uint32_t read = 0;
  if (!m_ok || !StreamReadU32(m_stream, read)) return Fail();
  value = read;
  return true;
}

bool cStateReader::I32(int32_t& value) {
  uint32_t bits = 0;
  if (!U32(bits)) return false;
  value = static_cast<int32_t>(bits);
  return true;
}

bool cStateReader::F32(float& value) {
  if (!m_ok || BytesLeft() < 4) return Fail();
  return StreamReadFloat(m_stream, value);
}

bool cStateReader::Bool(bool& value) {
  if (!m_ok || BytesLeft() < 1) return Fail();
  StreamReadBool(m_stream, value);
  return true;
}

bool cStateReader::Bytes(void* buffer, uint32_t size) {
  if (!m_ok || BytesLeft() < size) return Fail();
  return m_stream.Read(buffer, size) == size || Fail();
}

bool cStateReader::String(std::string& text) {
  return (m_ok && StreamReadString(m_stream, text)) || Fail();
}

bool cStateReader::WString(std::u16string& text) {
  return (m_ok && StreamReadWString(m_stream, text)) || Fail();
}

bool cStateReader::StringVector(std::vector<std::string>& texts) {
  texts.clear();
  return (m_ok && StreamReadStringVector(m_stream, texts)) || Fail();
}

bool cStateReader::StringList(std::list<std::string>& texts) {
  texts.clear();
  return (m_ok && StreamReadStringList(m_stream, texts)) || Fail();
}

bool cStateReader::Count(uint32_t& count, uint32_t minBytesEach) {
  uint32_t read = 0;
  if (!U32(read)) return false;
  // Dividing the bytes left cannot overflow as count times size could. With 10 bytes left and
  // entries of 4, 10 / 4 = 2, so a count of 3 is refused. A minBytesEach of 0 skips the check.
  if (minBytesEach && read > BytesLeft() / minBytesEach) return Fail();
  count = read;
  return true;
}

bool cStateReader::Block(cMemoryStream& block) {
  uint32_t size = 0;
  // Counted as one-byte entries, so the size is known to fit the bytes left before SetSize uses
  // it.
  if (!Count(size, 1)) return false;
  block = cMemoryStream();
  block.SetSize(size);
  if (size && m_stream.Read(block.GetData(), size) != size) return Fail();
  block.Seek(0, cStream::soBegin);
  return true;
}

void WriteStateBlock(cStream& stream, const cMemoryStream& block) {
  const uint32_t size = block.GetSize();
  stream.WriteUInt32(&size);
  if (size) stream.Write(block.GetData(), size);
}
