#pragma once
// Test helpers that run the built program as a user would: in a scratch
// directory of its own, with arguments, standard input and environment, and
// its standard output and error collected.

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace groebner::driver_test {

namespace fs = std::filesystem;

inline std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// A file or a directory tree as relative path -> content ("/" for a directory).
inline std::map<std::string, std::string> snapshot(const fs::path& path) {
    std::map<std::string, std::string> entries;
    if (!fs::exists(fs::symlink_status(path)))
        return entries;
    if (!fs::is_directory(path)) {
        entries["."] = contentOf(path);
        return entries;
    }
    entries["."] = "/";
    for (const auto& entry : fs::recursive_directory_iterator(path))
        entries[fs::relative(entry.path(), path).string()] =
            entry.is_directory() ? "/" : contentOf(entry.path());
    return entries;
}

inline std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Invocation {
    std::vector<std::string> arguments;
    std::string standardInput;  // fed through a file
    std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
    bool standardOutputFull = false;  // standard output is /dev/full, where writes fail
    int processors = 0;  // > 0: the affinity mask keeps the first this many of ours
    std::uint64_t addressSpace = 0;  // > 0: the limit on the address space (RLIMIT_AS), bytes
};

// Narrows this process's affinity mask to the first `count` processors of it.
inline bool keepProcessors(int count) {
    cpu_set_t ours;
    CPU_ZERO(&ours);
    if (sched_getaffinity(0, sizeof ours, &ours) != 0)
        return false;
    cpu_set_t kept;
    CPU_ZERO(&kept);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
        if (CPU_ISSET(cpu, &ours)) {
            CPU_SET(cpu, &kept);
            ++taken;
        }
    return CPU_COUNT(&kept) == count && sched_setaffinity(0, sizeof kept, &kept) == 0;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with the given working directory; its standard streams are
// files beside that directory.
inline Outcome runProgramIn(const fs::path& workDirectory, const Invocation& invocation = {}) {
    const fs::path inPath = workDirectory.parent_path() / "stdin";
    const fs::path outPath = workDirectory.parent_path() / "stdout";
    const fs::path errPath = workDirectory.parent_path() / "stderr";
    writeFile(inPath, invocation.standardInput);
    std::vector<char*> argv{const_cast<char*>("groebner")};
    for (const std::string& argument : invocation.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = invocation.standardOutputFull
                            ? open("/dev/full", O_WRONLY)
                            : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0 || chdir(workDirectory.c_str()) != 0 ||
            (invocation.processors > 0 && !keepProcessors(invocation.processors)))
            _exit(126);
        if (invocation.addressSpace > 0) {
            const rlimit limit{invocation.addressSpace, invocation.addressSpace};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
        }
        for (const auto& [name, value] : invocation.environment)
            setenv(name.c_str(), value.c_str(), 1);
        execv(GROEBNER_BINARY, argv.data());
        _exit(127);
    }
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    const int status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
    return {status, invocation.standardOutputFull ? "" : contentOf(outPath), contentOf(errPath)};
}

// A fresh scratch directory with an empty "work" directory inside.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "groebner-e2e-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        fs::create_directory(work());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::permissions(work(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    fs::path root() const { return root_; }
    fs::path work() const { return root_ / "work"; }

private:
    fs::path root_;
};

}  // namespace groebner::driver_test
