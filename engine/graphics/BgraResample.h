#pragma once
// Bilinear resampling of B, G, R, A pictures with pixel centres aligned
// (pixel i of the output samples the picture at (i + 1/2) * scale - 1/2,
// edges clamped): wallpapers of any size, and shots of the game picture
// from back buffers of any size. The same size copies the pixels exactly.

#include <cstddef>
#include <cstdint>

// `picture` is pictureWidth x pictureHeight B, G, R, A pixels, top row
// first. The output is width x height pixels of `channels` bytes (3: B, G, R;
// 4: B, G, R, A), rows `stride` bytes apart.
void ResampleBgra(const uint8_t* picture, int pictureWidth, int pictureHeight, uint8_t* out, int width, int height,
                  size_t stride, int channels);
