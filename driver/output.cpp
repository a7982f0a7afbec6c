#include "driver/output.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "driver/replace_file.h"

namespace groebner {

namespace {

[[noreturn]] void failWithReason(const std::string& what) {
    throw OutputError(what + ": " + std::strerror(errno));
}

void writeStandardOutput(const std::function<void(std::FILE*)>& write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* buffer = open_memstream(&data, &size);
    if (buffer == nullptr)
        failWithReason("cannot make a buffer for the output");
    try {
        write(buffer);
    } catch (...) {
        std::fclose(buffer);
        std::free(data);
        throw;
    }
    const bool buffered = std::fclose(buffer) == 0;  // sets data and size
    const std::unique_ptr<char, decltype(&std::free)> text(data, &std::free);
    if (!buffered)
        failWithReason("cannot fill the buffer for the output");
    if (std::fwrite(text.get(), 1, size, stdout) != size || std::fflush(stdout) != 0)
        failWithReason("cannot write the output");
}

}  // namespace

std::string displayName(const std::string& path, std::string_view standardName) {
    return path == "-" ? std::string(standardName) : path;
}

void writeOutput(const std::string& path, const std::function<void(std::FILE*)>& write) {
    if (path == "-")
        writeStandardOutput(write);
    else
        replaceFile(path, write);
}

}  // namespace groebner
