#pragma once
// What the processor offers beyond the build's baseline, asked once.

namespace platform {

// True on x86-64 processors with AVX2; code compiled for it (a function with
// __attribute__((target("avx2")))) may then run.
bool HasAvx2();

}  // namespace platform
