/*
 * Converts numbers, flags and colours to and from text, parses matrices, and splits, trims and
 * replaces within strings. The single-value parsers report no errors: text that does not start
 * with a number gives zero. ParseFloats and ParseMatrix3x4 instead return how many values they
 * read.
 */
#include "foundation/StringUtils.h"

#include "foundation/TextEncoding.h"
#include "foundation/cMatrix4.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

bool ParseBool(const std::string& text, bool& out) {
  // The match is exact, so "True" and " 1" both give false.
  out = text == "1" || text == "true";
  return out;
}

bool ParseBoolValue(const std::string& text) {
  bool value;
  return ParseBool(text, value);
}

int ParseInt(const std::string& text) {
  // atoi has undefined behaviour out of range; strtol saturates instead.
  long value = std::strtol(text.c_str(), nullptr, 10);
  // Matters where long is 64 bits: 3000000000 then passes through strtol intact and is clamped
  // here.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

float ParseFloat(const std::string& text) {
  return std::strtof(text.c_str(), nullptr);
}

int ParseFloats(const std::string& text, float* out, int count) {
  const char* p = text.c_str();
  int n = 0;
  while (n < count) {
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    // strtof leaves end at p when it finds no number. It skips blanks but not commas, so "1 2 x"
    // gives 2 values and "1,2" gives 1.
    if (end == p) break;
    out[n++] = v;
    p = end;
  }
  return n;
}

int ParseMatrix3x4(const std::string& text, cMatrix4& matrix) {
  float values[12];
  const int n = ParseFloats(text, values, 12);
  // Values fill four rows of three, so k = 7 lands in m[2][1]. With fewer than 12 values, the
  // remaining cells keep what the caller had there.
  for (int k = 0; k < n; ++k) matrix.m[k / 3][k % 3] = values[k];
  for (int row = 0; row < 4; ++row) matrix.m[row][3] = row == 3 ? 1.0f : 0.0f;
  return n;
}

uint32_t HexToColor(const std::string& text) {
  unsigned long long value = std::strtoull(text.c_str(), nullptr, 16);
  return static_cast<uint32_t>(value > 0xffffffffULL ? 0xffffffffULL : value);
}

void SplitString(const std::string& text, const std::string& delimiters, std::vector<std::string>& out) {
  // Each character of delimiters separates on its own, and runs of them yield no empty pieces:
  // ",a,,b," with "," appends "a" and "b". Earlier contents of out are kept.
  size_t start = text.find_first_not_of(delimiters);
  while (start != std::string::npos) {
    size_t end = text.find_first_of(delimiters, start);
    out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = text.find_first_not_of(delimiters, end);
  }
}

std::string IntToString(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%i", value);
  return buffer;
}

std::u16string IntToWideString(int value) { return StringToWide(IntToString(value)); }

const std::string& BoolToString(bool value) {
  // Script rules turn a flag into their value twice a frame each.
  static const std::string kTrueText = "true";
  static const std::string kFalseText = "false";
  return value ? kTrueText : kFalseText;
}

std::string FloatToString(float value) {
  // "%f" of the largest float is 47 characters (39 digits, sign, point, six).
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
  if (length < 0) return std::string();
  return std::string(text, std::min(static_cast<size_t>(length), sizeof text - 1));
}

std::string ColorToHex(uint32_t argb) {
  char buffer[16];
  // Leading zeros are not printed: 0x00ff0000 becomes "ff0000", which HexToColor reads back as the
  // same value.
  std::snprintf(buffer, sizeof buffer, "%x", argb);
  return buffer;
}

void TrimBlanks(std::string& text) {
  // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is signed,
  // and would be trimmed as blanks.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  size_t last = text.size();
  while (last > 0 && isBlank(text[last - 1])) --last;
  size_t first = 0;
  while (first < last && isBlank(text[first])) ++first;
  // The tail goes first because last is an index into the untrimmed text; erasing the front would
  // shift it.
  text.erase(last);
  text.erase(0, first);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // An empty pattern matches at every position, so the loop below would never end.
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement containing the pattern is not
  // replaced again: "a" to "aa" turns "aba" into "aabaa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}
