#pragma once
// Connects the particle library to the layers below it, which cannot include
// it: the graphics device's type registration hooks and the runtime
// factories of emitter and particle-system objects. The game and the test
// bench call it once at start-up, before the graphics device is made.

void InstallParticleLibrary();
