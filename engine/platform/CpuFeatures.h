#pragma once
// What the processor offers beyond the build's baseline, asked once.

namespace platform {

// True on x86-64 processors with AVX2; code compiled for it (a function with
// __attribute__((target("avx2")))) may then run.
bool HasAvx2();

// True when the process may run on more than one processor and the
// machine's load average is below their number (read at most once a
// second), or the caller runs at real-time priority: only then does a short
// busy wait for another thread pay. On an
// oversubscribed machine the spinning thread takes the processor, or with a
// yield its turn, from the thread it waits for.
bool HasIdleCpus();

}  // namespace platform
