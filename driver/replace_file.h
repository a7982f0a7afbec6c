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
// closes it, renames it over path and flushes the directory, checking every
// step. On any failure, exceptions from `write` included, the temporary file
// is removed and path is left as it was. A replaced file keeps its permission
// bits. While the temporary file exists, every signal that would end the
// process and can be caught (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, the
// timers, the user and real-time signals, the faults) removes it before it
// ends the process as it would have, and SIGXFSZ is ignored, so that a
// file-size limit is a write error.
void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write);

// Makes the checks of replaceFile that do not depend on the content: path is
// not a directory, and a temporary file can be created beside it (it is
// removed again). For a run to call before a long computation; replaceFile
// checks again. Throws OutputError with the same messages.
void checkReplaceable(const std::string& path);

}  // namespace groebner
