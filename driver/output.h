#pragma once
// Writing the result, only ever as a whole: to standard output for the path
// "-"; to a named regular file, replaced atomically; in place to a named
// character device, FIFO or socket, which cannot be replaced by a file.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace groebner {

// How diagnostics name an operand: the path as given, or `standardName`
// ("<stdin>", "<stdout>") for "-".
std::string displayName(const std::string& path, std::string_view standardName);

// What a named OUTPUT is once the symbolic links at its end are followed,
// link to link: `path` names the file that is written, which for a link that
// leads nowhere is the file it names, created as a missing file is.
struct OutputTarget {
    std::string path;
    bool inPlace = false;  // a character device, FIFO or socket: written directly
};

// Throws OutputError for a path that cannot take the output: a directory, a
// block device, a loop of links.
OutputTarget outputTarget(const std::string& path);

// The checks that do not depend on the content, for a run to make before a
// long computation and before the input is read: what outputTarget refuses, a
// device or FIFO that may not be written, a file beside which no temporary
// file can be created. writeOutput checks again.
void checkOutput(const std::string& path);

// `write` fills a buffer in memory, which then goes to standard output ("-")
// or the device, FIFO or socket in one piece; a regular file is replaced by
// replaceFile. Failures throw OutputError.
void writeOutput(const std::string& path, const std::function<void(std::FILE*)>& write);

}  // namespace groebner
