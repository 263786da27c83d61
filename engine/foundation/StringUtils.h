#pragma once
// Text forms of the values that properties and settings carry. Everything is
// formatted and parsed in the C locale.

#include <cstdint>
#include <string>
#include <vector>

struct cMatrix4;

// True only for exactly "1" or exactly "true" (case-sensitive, no trimming);
// writes the result to `out` and returns it.
bool ParseBool(const std::string& text, bool& out);
bool ParseBoolValue(const std::string& text);

// Decimal value of the leading digits, as atoi reads them (0 when there are
// none); values beyond the int range saturate instead of overflowing.
int ParseInt(const std::string& text);
// Leading number of the text, as atof reads it (0 when there is none).
float ParseFloat(const std::string& text);
// Up to `count` floats separated by white space, as "%f %f ..." reads them:
// reading stops at the first text that is not a number. Returns how many
// were read; the rest of `out` is untouched.
int ParseFloats(const std::string& text, float* out, int count);
// Up to twelve numbers into the first three columns of rows 0..3 in row
// order (row 3 is the translation); the fourth column becomes (0, 0, 0, 1).
// Values not read keep what the matrix held. Returns how many were read.
int ParseMatrix3x4(const std::string& text, cMatrix4& matrix);
// Hexadecimal ARGB colour ("ff336699"), read with "%x" rules; an optional
// "0x" prefix is accepted. Not the scene colour reader, which also takes floats.
uint32_t HexToColor(const std::string& text);

// Appends to `out` (kept as it is) the pieces of `text` separated by runs of
// any of the `delimiters` characters; no piece is ever empty, so "" or a text
// of delimiters only appends nothing.
void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out);

std::string IntToString(int value);           // "%i"
std::u16string IntToWideString(int value);    // "%i", widened
const std::string& BoolToString(bool value);  // "true" or "false"
std::string FloatToString(float value);       // "%f": six decimals
std::string ColorToHex(uint32_t argb);        // "%x"

// Removes the characters of codes 0 to 32 at both ends, in place; bytes of
// 128 and above (UTF-8 sequences) are never removed.
void TrimBlanks(std::string& text);

// Replaces every occurrence of `from` (not empty) by `to`, in place; the
// search goes on after the inserted text, so `to` may contain `from`.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to);
