#pragma once
// Splitting a command line into arguments and finding one.

#include <string>
#include <vector>

// Appends the arguments of `commandLine` (null is an empty line). Arguments
// are separated by blanks, tabs and line breaks; a leading double quote runs
// to the next double quote.
void SplitCommandLine(std::vector<std::string>& out, const char* commandLine);

// Index of the first element equal to `text` (case-sensitive), or -1.
int FindString(const std::vector<std::string>& list, const std::string& text);

// Joins argv[1..] with blanks, quoting arguments that hold white space, so
// SplitCommandLine gives them back.
std::string JoinCommandLine(int argc, const char* const* argv);
