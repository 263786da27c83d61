#pragma once
// The compiled scene form: a 64-byte header of eight (offset, count) pairs,
// offsets counted from the end of the header, then the tables back to back:
// string pool, string offsets, nodes (72 bytes), matrices (64), colours (16),
// motion speeds (8), properties (8), clips (32). Little-endian; the link
// fields of nodes and clips are written as 0 and ignored on reading.
//
// The reader accepts a form only when every table lies inside the data,
// every range is first <= end <= count, every index lies inside its table
// (-1 allowed for strings), every non-empty child range starts after its
// parent, no node has two parents and none lies more than kXmlMaxDepth
// levels below the root, so building objects from it always ends, never
// reads outside the tables and never exhausts the stack. The strings it
// copies out of the pool may total at most four times the pool's size.

#include "scene/cSceneNodeView.h"

#include <cstdint>
#include <memory>
#include <string>

class cStream;

namespace SceneFormat
{
constexpr uint32_t kHeaderSize = 64;
constexpr uint32_t kNodeSize = 72;
constexpr uint32_t kMatrixSize = 64;
constexpr uint32_t kColorSize = 16;
constexpr uint32_t kSpeedSize = 8;
constexpr uint32_t kPropertySize = 8;
constexpr uint32_t kClipSize = 32;

// Writes at the stream's position.
void Write(cStream& stream, const cSceneTables& tables);
// Null with `error` set when the form is damaged.
std::unique_ptr<cSceneTables> Read(const uint8_t* data, uint32_t size, std::string& error);
} // namespace SceneFormat
