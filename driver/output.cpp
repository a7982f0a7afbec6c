/*
 * Delivers the finished output to standard output, a replaced file or a device, FIFO or socket.
 * Checking early and writing later both resolve a named path through the same link-following step,
 * which also decides between replacement and writing in place. Standard output and in-place
 * targets get text rendered in memory beforehand, so a callback that throws sends nothing to them.
 * System failures become OutputError with the text of errno, which therefore has to survive any
 * cleanup on the way.
 */
#include "driver/output.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "driver/replace_file.h"

namespace groebner {

namespace {

// The default argument is evaluated at each call, so it takes errno as the failed call left it; a
// caller that cleans up first passes a saved value.
[[noreturn]] void failWithReason(const std::string& what, int reason = errno) {
    throw OutputError(what + ": " + std::strerror(reason));
}

// As the kernel allows when it resolves a path.
constexpr int linkHopsAllowed = 40;

// What the symbolic link at `path` names, relative to the link's directory
// when it is a relative name.
std::string linkTarget(const std::string& path) {
    std::vector<char> name(PATH_MAX);
    const ssize_t length = readlink(path.c_str(), name.data(), name.size());
    if (length < 0)
        failWithReason("cannot read the symbolic link");
    // readlink neither ends the name with a NUL nor reports truncation, so a completely filled
    // buffer may hold a cut name and counts as too long.
    if (static_cast<std::size_t>(length) == name.size())
        failWithReason("cannot read the symbolic link", ENAMETOOLONG);
    std::string target(name.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (target.starts_with('/') || slash == std::string::npos)
        return target;
    // A link out/latest that holds run.txt gives out/run.txt; without a slash in the path, the
    // target is already relative to the working directory.
    return path.substr(0, slash + 1) + target;
}

// The output, written into memory; the buffer is freed with it.
class Rendered {
public:
    explicit Rendered(const std::function<void(std::FILE*)>& write) {
        char* data = nullptr;
        std::FILE* buffer = open_memstream(&data, &size_);
        if (buffer == nullptr)
            failWithReason("cannot make a buffer for the output");
        try {
            write(buffer);
        } catch (...) {
            // The destructor does not run when a constructor throws, and text_ does not own the
            // buffer yet. Closing comes first because it settles the final value of data.
            std::fclose(buffer);
            std::free(data);
            throw;
        }
        const bool buffered = std::fclose(buffer) == 0;  // sets data and size
        // Taking ownership before the check lets the member free the buffer if the next line
        // throws.
        text_.reset(data);
        if (!buffered)
            failWithReason("cannot fill the buffer for the output");
    }
    const char* data() const { return text_.get(); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<char, decltype(&std::free)> text_{nullptr, &std::free};
    std::size_t size_ = 0;
};

void writeStandardOutput(const std::function<void(std::FILE*)>& write) {
    const Rendered text(write);
    // fwrite may only fill stdio's buffer, so an error such as a full disk can first show at the
    // flush.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0)
        failWithReason("cannot write the output");
}

// A descriptor that writes into the device, FIFO or socket at `path`; a FIFO
// blocks until a reader opens it. open() refuses a socket: it is connected to.
int openInPlace(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    // ENXIO is what open() reports for a socket, but other files can give it too, so stat decides
    // before connecting.
    if (descriptor >= 0 || errno != ENXIO)
        return descriptor;
    struct stat status;
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode))
        return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating NUL must fit as well, so a path exactly as long as sun_path is refused.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return -1;
    if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // close may overwrite errno, which the caller reads for its message.
        const int reason = errno;
        ::close(socket);
        errno = reason;
        return -1;
    }
    return socket;
}

// A reader that goes away early is a write error (EPIPE), not a signal that
// ends the run without a word.
class BrokenPipeIgnored {
public:
    BrokenPipeIgnored() {
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        // The disposition belongs to the whole process, so the previous one is kept and put back
        // on every exit from the scope, exceptions included.
        sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~BrokenPipeIgnored() { sigaction(SIGPIPE, &previous_, nullptr); }
    BrokenPipeIgnored(const BrokenPipeIgnored&) = delete;
    BrokenPipeIgnored& operator=(const BrokenPipeIgnored&) = delete;

private:
    struct sigaction previous_{};
};

void writeInPlace(const std::string& path, const std::function<void(std::FILE*)>& write) {
    const Rendered text(write);
    // Installed after rendering, so the callback runs under the usual SIGPIPE handling, and before
    // the first write.
    const BrokenPipeIgnored brokenPipe;
    const int descriptor = openInPlace(path);
    if (descriptor < 0)
        failWithReason("cannot open the output");
    std::size_t written = 0;
    // A write may take only part: after 4096 of 10000 bytes, the next starts at offset 4096 with
    // 5904 left.
    while (written < text.size()) {
        const ssize_t wrote = ::write(descriptor, text.data() + written, text.size() - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            // A return of 0 sets no errno, so EIO stands in for a reason.
            const int reason = wrote < 0 ? errno : EIO;
            ::close(descriptor);
            failWithReason("cannot write the output", reason);
        }
        written += static_cast<std::size_t>(wrote);
    }
    // Linux has released the descriptor even when close reports EINTR, so that case is neither
    // retried nor treated as failure.
    if (::close(descriptor) != 0 && errno != EINTR)
        failWithReason("cannot write the output");
}

}  // namespace

std::string displayName(const std::string& path, std::string_view standardName) {
    return path == "-" ? std::string(standardName) : path;
}

OutputTarget outputTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0;; ++hops) {
        struct stat status;
        // What cannot be looked at (a missing file, a missing directory) is
        // left to the creation of the temporary file, which says why.
        if (lstat(current.c_str(), &status) != 0 || S_ISREG(status.st_mode))
            return {current, false};
        // lstat looks at the link itself, so the loop ends with the path of the final file instead
        // of the link's. Forty links are followed; a forty-first fails with ELOOP.
        if (S_ISLNK(status.st_mode)) {
            if (hops == linkHopsAllowed)
                failWithReason("cannot follow the symbolic link", ELOOP);
            current = linkTarget(current);
            continue;
        }
        if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
            return {current, true};
        if (S_ISDIR(status.st_mode))
            failWithReason("cannot replace the file", EISDIR);
        throw OutputError("cannot replace the file: it is neither a regular file nor a "
                          "character device, FIFO or socket");
    }
}

void checkOutput(const std::string& path) {
    const OutputTarget target = outputTarget(path);
    // access asks about permission without opening, since opening a FIFO here would block until a
    // reader came.
    if (!target.inPlace)
        checkReplaceable(target.path);
    else if (access(target.path.c_str(), W_OK) != 0)
        failWithReason("cannot open the output");
}

void writeOutput(const std::string& path, const std::function<void(std::FILE*)>& write) {
    if (path == "-")
        return writeStandardOutput(write);
    // Resolved afresh, as links and files may have changed since checkOutput ran.
    const OutputTarget target = outputTarget(path);
    if (target.inPlace)
        writeInPlace(target.path, write);
    else
        replaceFile(target.path, write);
}

}  // namespace groebner
