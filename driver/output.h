#pragma once
// Writing the result: to a named file, replaced atomically, or to standard
// output for the path "-", in both cases only as a whole.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace groebner {

// How diagnostics name an operand: the path as given, or `standardName`
// ("<stdin>", "<stdout>") for "-".
std::string displayName(const std::string& path, std::string_view standardName);

// For "-", `write` fills a buffer in memory that then goes to standard output
// in one piece; otherwise the file is replaced by replaceFile. Failures throw
// OutputError.
void writeOutput(const std::string& path, const std::function<void(std::FILE*)>& write);

}  // namespace groebner
