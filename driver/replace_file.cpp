#include "driver/replace_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace groebner {

namespace {

[[noreturn]] void failWithReason(const std::string& what, int reason = errno) {
    throw OutputError(what + ": " + std::strerror(reason));
}

// The permission bits of the file that is replaced; for a new file, those
// that creating it would give under the umask.
mode_t permissionsFor(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        return existing.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A temporary file in the directory of the target, removed again unless it
// has been renamed over the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {}

    ~TemporaryFile() {
        if (stream_ != nullptr)
            std::fclose(stream_);
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file, readable and writable by its owner alone until the
    // given permissions are set, and opens it for writing.
    void create(mode_t permissions) {
        const int descriptor = mkstemp(path_.data());
        if (descriptor < 0)
            failWithReason("cannot create a temporary file beside it");
        created_ = true;
        if (fchmod(descriptor, permissions) != 0 ||
            (stream_ = fdopen(descriptor, "w")) == nullptr) {
            const int reason = errno;
            ::close(descriptor);
            failWithReason("cannot prepare the temporary file", reason);
        }
    }

    std::FILE* stream() const { return stream_; }

    // Flushes the written text to the disk before the rename makes it the
    // target, so that the target is never seen half written, even after a crash.
    void finish() {
        if (std::fflush(stream_) != 0 || std::ferror(stream_))
            failWithReason("cannot write the file");
        if (fsync(fileno(stream_)) != 0)
            failWithReason("cannot write the file to the disk");
        std::FILE* stream = stream_;
        stream_ = nullptr;
        if (std::fclose(stream) != 0)
            failWithReason("cannot close the file");
    }

    void renameOver(const std::string& target) {
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            failWithReason("cannot replace the file");
        renamed_ = true;
    }

private:
    std::string path_;
    bool created_ = false;
    std::FILE* stream_ = nullptr;
    bool renamed_ = false;
};

}  // namespace

void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write) {
    TemporaryFile temporary(path);
    temporary.create(permissionsFor(path));
    write(temporary.stream());
    temporary.finish();
    temporary.renameOver(path);
}

}  // namespace groebner
