#pragma once
// Writes a byte-swapped copy of a "gscene" file for big-endian targets: the
// same layout and offsets, every 32-bit and 16-bit value reversed, the string
// pool and reserved words as stored. The input must be laid out without gaps,
// as the writer lays it out.

class cStream;

// False (logged) when the source is not a sound gscene file.
bool ConvertGScene(cStream& source, cStream& target);
