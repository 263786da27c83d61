#pragma once
// Every scene object type of engine/scene registers in this one list
// (BuiltinTypes.cpp): a new type is its class file plus one line there. Higher
// layers (movies, particles, front end, game) register their own types on the
// scene manager's factory after this list, from their own start-up code.

class cGameObjectFactory;

void RegisterBuiltinTypes(cGameObjectFactory& factory);
