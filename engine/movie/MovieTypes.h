#pragma once
// Switches movie playback on: the job manager (with its worker thread when
// threaded), the colour tables, the resource types "webm" and "mp4" and the
// movie object types.

#include <string>

void RegisterMovieTypes(const std::string& shaderName, bool threaded);

// The movie shader is used only when named and effects are on; never here,
// so frames are converted on the CPU.
const std::string& GetMovieShaderName();
bool IsMovieShaderActive();
