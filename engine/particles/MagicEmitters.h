#pragma once
// Start-up of our emitter layer: the object type "magic_emitter", the
// resource type "ptc", and the magic lock, which outlives the scene manager
// (the scene, with every emitter object, is destroyed right before it).

void InitMagicEmitters();
