/*
 * Splits a command line into arguments in one left-to-right scan, joins argv back into such a
 * line, and finds an argument by linear search. Splitting and joining share one test for white
 * space, so an argument that a blank would break in two is quoted.
 */
#include "foundation/CommandLine.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void SplitCommandLine(std::vector<std::string>& out, const char* commandLine) {
  if (!commandLine) return;
  const char* p = commandLine;
  for (;;) {
    while (IsSpace(*p)) ++p;
    // Reached after skipping blanks, so trailing ones add no empty argument.
    if (!*p) return;
    std::string argument;
    if (*p == '"') {
      while (*p == '"') ++p;
      while (*p && *p != '"') argument.push_back(*p++);
      while (*p == '"') ++p;
    } else {
      while (*p && !IsSpace(*p)) argument.push_back(*p++);
    }
    if (!argument.empty()) out.push_back(argument);
  }
}

int FindString(const std::vector<std::string>& list, const std::string& text) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

std::string JoinCommandLine(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    if (i > 1) line.push_back(' ');
    bool quote = false;
    for (char c : arg) quote = quote || IsSpace(c);
    if (quote)
      line += "\"" + arg + "\"";
    else
      line += arg;
  }
  return line;
}
