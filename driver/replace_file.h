#pragma once
// Atomic replacement of a file: readers of the file see either its previous
// content or the complete new one, never a part, and a failure leaves the
// previous content in place.

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

namespace groebner {

// A failure to write the output file; the message gives the system's reason.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a temporary file beside path with `write`, flushes it to the disk,
// closes it and renames it over path, checking every step. On any failure,
// exceptions from `write` included, the temporary file is removed and path is
// left as it was. A replaced file keeps its permission bits.
void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write);

}  // namespace groebner
