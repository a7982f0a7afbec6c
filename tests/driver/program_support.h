#pragma once
// Helpers of the tests that run the program: a scratch directory, file
// contents and directory listings, and the program started in a directory
// of its own with a hook that the child runs before it becomes the program.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace groebner::program_test {

namespace fs = std::filesystem;

inline std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

inline std::vector<std::string> entriesOf(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh scratch directory with an empty "work" directory inside.
class Scratch {
public:
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "groebner-test-XXXXXX").string();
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

struct Ending {
    int status;  // the exit status, or 128 + the signal that ended the program
    std::string err;
};

// The program started in workDirectory with its standard error going to a
// file beside it; `prepare` runs in the child first (limits, user).
class Started {
public:
    Started(const fs::path& workDirectory, const std::function<void()>& prepare = {},
            std::vector<std::string> arguments = {})
        : errPath_(workDirectory.parent_path() / "stderr") {
        arguments.insert(arguments.begin(), "groebner");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open("/dev/null", O_WRONLY);
            const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
                chdir(workDirectory.c_str()) != 0)
                _exit(126);
            if (prepare)
                prepare();
            execv(GROEBNER_BINARY, argv.data());
            _exit(127);
        }
    }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t pid() const { return pid_; }

    Ending wait() {
        int waitStatus = 0;
        waitpid(pid_, &waitStatus, 0);
        const int status =
            WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        return {status, contentOf(errPath_)};
    }

private:
    fs::path errPath_;
    pid_t pid_;
};

inline Ending runProgramIn(const fs::path& workDirectory,
                           const std::function<void()>& prepare = {}) {
    return Started(workDirectory, prepare).wait();
}

}  // namespace groebner::program_test
