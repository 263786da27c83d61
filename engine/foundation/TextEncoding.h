#pragma once
// Narrow text is UTF-8, wide text is UTF-16 code units (std::u16string).

#include <cstddef>
#include <cstdint>
#include <string>

// Reads up to the first zero byte. Bytes outside well-formed one- to
// three-byte sequences give U+FFFD (a four-byte character gives four of them);
// a sequence cut short by the end gives U+FFFD and ends the conversion.
void Utf8ToWide(const char* text, std::u16string& out);
void Utf8ToWide(const std::string& text, std::u16string& out);
std::u16string StringToWide(const std::string& text);

// Every unit is encoded on its own (a surrogate becomes three bytes).
void WideToUtf8(const std::u16string& text, std::string& out);
std::string WideToString(const std::u16string& text);

// ASCII letters only: UTF-8 multi-byte sequences are left untouched.
std::string ToLowerNarrow(const std::string& text);
// Latin, Greek, Cyrillic, Armenian and full-width letters.
std::u16string ToLowerWide(const std::u16string& text);
char16_t ToLowerWideChar(char16_t c);

// RFC 1950 Adler-32; 1 for an empty range.
uint32_t Adler32(const void* data, size_t length);
