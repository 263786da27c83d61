#pragma once
// Integer vectors and floats in saved data. Vectors are a u32 count followed
// by the elements as one raw block of 4-byte values; only the count goes
// through BigEndianSwitch (the elements never do, so readers of this program
// can read what the pack builder reordered). Readers never reverse and check
// every count against the bytes left before allocating.

#include <vector>

class cStream;

void StreamWriteIntVector(cStream& stream, const std::vector<int>& vector);
// Empties the vector first; false (vector empty) when the count is missing or
// larger than the bytes left allow.
bool StreamReadIntVector(cStream& stream, std::vector<int>& vector);

// A little-endian float; false (value 0) when fewer than 4 bytes came.
bool StreamReadFloat(cStream& stream, float& value);
