#pragma once
// Registration of the texture resource types and their file extensions with
// the resource manager; the graphics device calls these when it is made.

void RegisterDdsTextureType();
void RegisterJpgTextureType();
void RegisterJimgTextureType();
void RegisterAlphaTextureType();
void RegisterTextureType();
