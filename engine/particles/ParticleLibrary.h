#pragma once
// Connects the particle library to the layers below it, which cannot include
// it: the graphics device's type registration hooks and the emitter
// objects' runtime factory. The game and the test
// bench call it once at start-up, before the graphics device is made.

void InstallParticleLibrary();
