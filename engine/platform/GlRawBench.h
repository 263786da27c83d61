#pragma once
// A plain OpenGL loop for benchmarks: the same textured quads the engine
// draws, with one fixed program and no state tracking, as the yardstick the
// device layer is measured against.

namespace platform {

// Draws `quads` textured quads per frame, one draw call each, for `frames`
// frames on a context of its own; returns the seconds per frame, or a
// negative value when no context could be made.
double RawGlQuadSecondsPerFrame(int quads, int frames);

}  // namespace platform
