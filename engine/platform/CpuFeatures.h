#pragma once
// What the processor offers beyond the build's baseline, asked once.

namespace platform {

// True on x86-64 processors with AVX2; code compiled for it (a function with
// __attribute__((target("avx2")))) may then run.
bool HasAvx2();

// True when the process may run on more than one processor (asked once, at
// the first call): only then can a busy wait see another thread's progress.
bool HasParallelCpus();

}  // namespace platform
