#include "driver/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace groebner {

namespace {

[[noreturn]] void failWithReason(const std::string& what, int reason = errno) {
    throw OutputError(what + ": " + std::strerror(reason));
}

// The rename would fail on a directory only after all the writing.
void checkNotADirectory(const std::string& path) {
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
        failWithReason("cannot replace the file", EISDIR);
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

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The temporary file that a signal must remove, as the handler sees it: a
// fixed buffer, written only while the signals are blocked.
char signalledTemporary[PATH_MAX];
volatile sig_atomic_t temporaryExists = 0;

// Every signal whose default action ends the process and that a handler can
// catch: the requests to stop, the timers and resource limits, a broken pipe
// (a status line or log whose reader went away), the faults of the program
// itself and the real-time signals. SIGKILL and SIGSTOP cannot be caught;
// SIGXFSZ is ignored instead (see SignalGuard); SIGPIPE from a pipe or FIFO
// OUTPUT is ignored by the in-place writing, which has no temporary file.
constexpr std::array<int, 20> fixedEndingSignals = {
    SIGHUP, SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,   SIGPIPE, SIGXCPU, SIGVTALRM,
    SIGPROF, SIGPOLL, SIGPWR, SIGSTKFLT, SIGSYS, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// SIGSEGV as well; the real-time signals are counted at run time.
struct EndingSignals {
    std::array<int, fixedEndingSignals.size() + 1 + _NSIG> numbers{};
    std::size_t count = 0;

    EndingSignals() {
        for (const int signal : fixedEndingSignals)
            numbers[count++] = signal;
        numbers[count++] = SIGSEGV;
        for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal)
            numbers[count++] = signal;
    }
    const int* begin() const { return numbers.data(); }
    const int* end() const { return numbers.data() + count; }
};

const EndingSignals& endingSignals() {
    static const EndingSignals signals;
    return signals;
}

extern "C" void removeTemporaryAndDie(int signal) {
    if (temporaryExists)
        ::unlink(signalledTemporary);
    // Dies of the same signal, so that the parent sees what happened.
    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
}

sigset_t signalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : endingSignals())
        sigaddset(&set, signal);
    return set;
}

// Installs the handlers for the life of the temporary file and puts back the
// earlier dispositions after. A signal that was ignored stays ignored.
class SignalGuard {
public:
    SignalGuard() {
        struct sigaction handler{};
        handler.sa_handler = removeTemporaryAndDie;
        handler.sa_mask = signalSet();
        for (const int signal : endingSignals()) {
            sigaction(signal, nullptr, &previous_[signal]);
            if (previous_[signal].sa_handler != SIG_IGN)
                sigaction(signal, &handler, nullptr);
        }
        struct sigaction ignore{};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, &previousFileSize_);
    }
    ~SignalGuard() {
        for (const int signal : endingSignals())
            sigaction(signal, &previous_[signal], nullptr);
        sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    }
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

private:
    std::array<struct sigaction, _NSIG> previous_{};  // by signal number
    struct sigaction previousFileSize_{};
};

// Blocks the ending signals for a scope, so that the handler never sees the
// temporary file half registered.
class SignalsBlocked {
public:
    SignalsBlocked() {
        const sigset_t set = signalSet();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsBlocked(const SignalsBlocked&) = delete;
    SignalsBlocked& operator=(const SignalsBlocked&) = delete;

private:
    sigset_t previous_;
};

// A temporary file in the directory of the target, removed again unless it
// has been renamed over the target, by a signal handler too.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {}

    ~TemporaryFile() {
        if (stream_ != nullptr)
            std::fclose(stream_);
        const SignalsBlocked blocked;
        if (created_ && !renamed_)
            ::unlink(path_.c_str());
        temporaryExists = 0;
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates the file, readable and writable by its owner alone until the
    // given permissions are set, and opens it for writing.
    void create(mode_t permissions) {
        if (path_.size() >= sizeof signalledTemporary)
            failWithReason("cannot create a temporary file beside it", ENAMETOOLONG);
        int descriptor;
        {
            const SignalsBlocked blocked;
            descriptor = mkstemp(path_.data());
            if (descriptor < 0)
                failWithReason("cannot create a temporary file beside it");
            created_ = true;
            std::memcpy(signalledTemporary, path_.c_str(), path_.size() + 1);
            temporaryExists = 1;
        }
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
        const SignalsBlocked blocked;
        if (std::rename(path_.c_str(), target.c_str()) != 0)
            failWithReason("cannot replace the file");
        renamed_ = true;
        temporaryExists = 0;
    }

    void remove() {
        const SignalsBlocked blocked;
        if (::unlink(path_.c_str()) == 0)
            created_ = false;
        temporaryExists = 0;
    }

private:
    std::string path_;
    bool created_ = false;
    std::FILE* stream_ = nullptr;
    bool renamed_ = false;
};

// The rename is durable only once the directory that records it is on disk.
void syncDirectory(const std::string& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        failWithReason("the file is replaced, but its directory cannot be opened to sync it");
    // Some file systems cannot sync a directory at all (EINVAL): nothing more
    // can be done there.
    if (fsync(descriptor) != 0 && errno != EINVAL) {
        const int reason = errno;
        ::close(descriptor);
        failWithReason("the file is replaced, but its directory cannot be written to the disk",
                       reason);
    }
    ::close(descriptor);
}

}  // namespace

void replaceFile(const std::string& path, const std::function<void(std::FILE*)>& write) {
    checkNotADirectory(path);
    // Nothing may fail for want of memory once the file is replaced.
    const std::string directory = directoryOf(path);
    const SignalGuard signals;
    TemporaryFile temporary(path);
    temporary.create(permissionsFor(path));
    write(temporary.stream());
    temporary.finish();
    temporary.renameOver(path);
    syncDirectory(directory);
}

void checkReplaceable(const std::string& path) {
    checkNotADirectory(path);
    const SignalGuard signals;
    TemporaryFile probe(path);
    probe.create(0600);
    probe.remove();
}

}  // namespace groebner
