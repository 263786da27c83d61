#pragma once
// The binary encodings of texts and text collections used by every saved
// record and binary resource format: a u32 little-endian byte count followed
// by the bytes (no terminator); lists and vectors are a u32 count followed by
// the texts. Writers reverse each u32 count/length while BigEndianSwitch is
// set; readers never reverse. Readers check every length and count against
// the bytes left in the stream before allocating: an implausible one gives
// an empty result and false.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cStream;

// Process-wide byte-order switch for writers; set only by the pack builder's
// "-reorder" option, false during play.
extern bool BigEndianSwitch;

uint32_t ByteSwap32(uint32_t value);
// Writes a u32, reversed while BigEndianSwitch is set.
void StreamWriteU32(cStream& stream, uint32_t value);
// Reads a little-endian u32; false (value 0) when fewer than 4 bytes came.
bool StreamReadU32(cStream& stream, uint32_t& value);

void StreamWriteString(cStream& stream, const std::string& text);
bool StreamReadString(cStream& stream, std::string& text);
void StreamWriteStringList(cStream& stream, const std::list<std::string>& list);
// Empties the list first.
bool StreamReadStringList(cStream& stream, std::list<std::string>& list);
void StreamWriteStringVector(cStream& stream, const std::vector<std::string>& vector);
// Resizes the vector to the stored count, then reads over its elements.
bool StreamReadStringVector(cStream& stream, std::vector<std::string>& vector);

// Wide text: a u32 count of UTF-16 units (reversed while BigEndianSwitch is
// set), then the units, two bytes each, little-endian and never reversed.
void StreamWriteWString(cStream& stream, const std::u16string& text);
// Empty text and false when the count is missing or asks for more than the
// bytes left.
bool StreamReadWString(cStream& stream, std::u16string& text);

void StreamWriteBool(cStream& stream, bool value);
// Any non-zero byte is true; a missing byte reads as false.
void StreamReadBool(cStream& stream, bool& value);

// Removes the first element equal to text; false when none matched.
bool RemoveFromStringVector(std::vector<std::string>& vector, const std::string& text);
